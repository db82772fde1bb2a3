/*
 * Connects the engine's spell checker to the dictionary files on disk and to a word list in the
 * profile's folder. useProgramDictionaries() passes the dictionary folder through the environment,
 * so it has to run before the engine looks there; setUp() then chooses languages by the file names
 * in that folder. The menu entry only writes the word list and leaves the running checker alone.
 */
#include "webengine/parts/Spelling.h"

#include "core/Logging.h"
#include "policy/DictionaryWords.h"
#include "policy/SpellingLanguages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QSaveFile>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// The engine's variable for the folder of its dictionaries, and their files' names.
constexpr char dictionariesVariable[] = "QTWEBENGINE_DICTIONARIES_PATH";
constexpr QLatin1StringView dictionaryFiles("*.bdic");

// The program's dictionaries: beside it (the build, Windows), else where its package puts them.
QDir programDictionaries(const QString &folder = QCoreApplication::applicationDirPath())
{
    const QDir programFolder(folder);
    for (const char *relative : {TARNWELL_DICTIONARIES_BESIDE, TARNWELL_DICTIONARIES_INSTALLED}) {
        const QDir folder(programFolder.filePath(QString::fromUtf8(relative)));
        // The first folder with at least one dictionary file wins; a missing folder lists nothing
        // and is passed over like an empty one.
        if (!folder.entryList({dictionaryFiles}, QDir::Files).isEmpty())
            return folder;
    }
    // Neither folder has dictionaries: the path still gives setUp() a place to name in its
    // warning, and listing it yields no languages.
    return QDir(programFolder.filePath(QStringLiteral(TARNWELL_DICTIONARIES_BESIDE)));
}

// The engine's list of the user's own words, in the profile's folder; it reads the list when it
// starts checking.
QString wordListOf(const QWebEngineProfile &profile)
{
    return QDir(profile.persistentStoragePath()).filePath(QStringLiteral("Custom Dictionary.txt"));
}

QByteArray readWordList(const QString &path)
{
    QFile file(path);
    // No list yet reads as empty bytes, so callers need no special case for a profile's first
    // word.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void addToWordList(const QString &path, const QString &word)
{
    QSaveFile file(path);
    // The folder comes first, as QSaveFile makes its temporary file beside the target. The old
    // list can still be read after open(), because only commit() replaces it; a failure before
    // that leaves it whole.
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
        file.write(dictionaryWithWord(readWordList(path), word)) < 0 || !file.commit())
        qCWarning(tarnwellLog) << "Could not add a word to" << path << file.errorString();
}

} // namespace

void Spelling::useProgramDictionaries()
{
    qputenv(dictionariesVariable, QFile::encodeName(programDictionaries().absolutePath()));
}

QStringList Spelling::programDictionaryNames(const QString &programFolder)
{
    QStringList dictionaries;
    const QFileInfoList files = programDictionaries(programFolder)
                                    .entryInfoList({dictionaryFiles}, QDir::Files, QDir::Name);
    // Only the last suffix is cut: "en-US.bdic" becomes "en-US".
    for (const QFileInfo &file : files)
        dictionaries.append(file.completeBaseName());
    return dictionaries;
}

void Spelling::setUp(QWebEngineProfile &profile, const QStringList &managedLanguages)
{
    // Managed languages are taken as given, without a look at the installed files.
    const QStringList languages =
        !managedLanguages.isEmpty()
            ? managedLanguages
            : spellingLanguages(QLocale::system().uiLanguages(),
                                programDictionaryNames(QCoreApplication::applicationDirPath()));
    profile.setSpellCheckLanguages(languages);
    profile.setSpellCheckEnabled(!languages.isEmpty());
    if (languages.isEmpty())
        qCWarning(tarnwellLog, "No dictionaries for the spelling in %s",
                  qUtf8Printable(programDictionaries().path()));
    else
        qCDebug(tarnwellLog, "Spelling checked in %s", qUtf8Printable(languages.join(u", ")));
}

void Spelling::addDictionaryEntry(QMenu &menu, QWebEngineView &view)
{
    const QWebEngineContextMenuRequest *request = view.lastContextMenuRequest();
    if (!request || request->misspelledWord().isEmpty())
        return;
    // After the engine's own suggestions, which lead its standard menu.
    const QStringList suggestions = request->spellCheckerSuggestions();
    const QList<QAction *> actions = menu.actions();
    qsizetype after = 0;
    // Counts the leading actions whose text is a suggestion: for "their", "there", "Back" with the
    // first two suggested, `after` ends at 2 and `before` is "Back".
    while (after < actions.size() && suggestions.contains(actions.at(after)->text()))
        ++after;
    // Null when the suggestions fill the whole menu; insertAction() then appends.
    QAction *before = actions.value(after);

    // The user's own word: the engine reads the list when it starts, so the word counts from
    // the program's next start.
    const QString word = request->misspelledWord();
    const QString wordList = wordListOf(*view.page()->profile());
    QAction *entry = nullptr;
    // The list is read afresh for each menu, so a word added a moment ago already gets the
    // disabled entry.
    if (dictionaryWords(readWordList(wordList)).contains(word)) {
        entry = new QAction(
            QCoreApplication::translate("Spelling", "In the dictionary from the next start"),
            &menu);
        entry->setEnabled(false);
    } else if (canAddToDictionary(word)) {
        entry = new QAction(QCoreApplication::translate("Spelling", "Add to dictionary"), &menu);
        // Path and word are captured by value, so the click doesn't depend on the request still
        // being there.
        QObject::connect(entry, &QAction::triggered, &view,
                         [wordList, word] { addToWordList(wordList, word); });
    }
    if (!entry)
        return;
    menu.insertAction(before, entry);
    // Without suggestions the entry leads the menu and needs its own separator; after suggestions
    // it joins their group.
    if (after == 0 && before)
        menu.insertSeparator(before);
}
