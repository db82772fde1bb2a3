#pragma once

#include <QString>
#include <QStringList>

class QMenu;
class QWebEngineProfile;
class QWebEngineView;

// Spelling marked in the pages' text fields, with the dictionaries installed with the program,
// for the user's language and English.
namespace Spelling {

// Points the engine at the program's own dictionaries; before the engine starts.
void useProgramDictionaries();

// The names of the program's dictionaries ("de-DE", "en-US"), beside the program in
// `programFolder` or where its package puts them.
QStringList programDictionaryNames(const QString &programFolder);

// Turns the checking on for the profile: in the administrator's `managedLanguages` (each one of
// programDictionaryNames()), else in the user's languages the program has dictionaries for.
void setUp(QWebEngineProfile &profile, const QStringList &managedLanguages = {});

// "Add to dictionary" for the misspelled word under the pointer, after the suggestions that
// lead the view's standard context menu; nothing where the menu is not on such a word.
void addDictionaryEntry(QMenu &menu, QWebEngineView &view);

} // namespace Spelling
