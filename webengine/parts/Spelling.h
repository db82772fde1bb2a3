#pragma once

#include <QString>

class QMenu;
class QWebEngineProfile;
class QWebEngineView;

// Spelling marked in the pages' text fields, with the dictionaries installed with the program,
// for the user's language and English.
namespace Spelling {

// Points the engine at the program's own dictionaries; before the engine starts.
void useProgramDictionaries();

// Turns the checking on for the profile, in the languages the program has dictionaries for.
void setUp(QWebEngineProfile &profile);

// The suggestions for the misspelled word under the pointer, first in the view's context menu;
// nothing where the menu is not on one.
void addSuggestions(QMenu &menu, QWebEngineView &view);

} // namespace Spelling
