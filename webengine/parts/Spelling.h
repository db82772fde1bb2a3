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

// "Add to dictionary" for the misspelled word under the pointer, after the suggestions that
// lead the view's standard context menu; nothing where the menu is not on such a word.
void addDictionaryEntry(QMenu &menu, QWebEngineView &view);

} // namespace Spelling
