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

// The engine's variable for the folder of its dictionaries.
constexpr char dictionariesVariable[] = "QTWEBENGINE_DICTIONARIES_PATH";

// The program's dictionaries: beside it (the build, Windows), else where its package puts them.
QDir programDictionaries()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const char *relative : {TARNWELL_DICTIONARIES_BESIDE, TARNWELL_DICTIONARIES_INSTALLED}) {
        const QDir folder(programFolder.filePath(QString::fromUtf8(relative)));
        if (!folder.entryList({QStringLiteral("*.bdic")}, QDir::Files).isEmpty())
            return folder;
    }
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
    return file.open(QIODevice::ReadOnly) ? file.read(1024 * 1024) : QByteArray();
}

void addToWordList(const QString &path, const QString &word)
{
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
        file.write(dictionaryWithWord(readWordList(path), word)) < 0 || !file.commit())
        qCWarning(tarnwellLog) << "Could not add a word to" << path << file.errorString();
}

} // namespace

void Spelling::useProgramDictionaries()
{
    qputenv(dictionariesVariable, QFile::encodeName(programDictionaries().absolutePath()));
}

void Spelling::setUp(QWebEngineProfile &profile)
{
    QStringList dictionaries;
    const QFileInfoList files =
        programDictionaries().entryInfoList({QStringLiteral("*.bdic")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files)
        dictionaries.append(file.completeBaseName());
    const QStringList languages = spellingLanguages(QLocale::system().uiLanguages(), dictionaries);
    profile.setSpellCheckLanguages(languages);
    profile.setSpellCheckEnabled(!languages.isEmpty());
    if (languages.isEmpty())
        qCWarning(tarnwellLog, "No dictionaries for the spelling in %s",
                  qUtf8Printable(programDictionaries().path()));
    else
        qCDebug(tarnwellLog, "Spelling checked in %s", qUtf8Printable(languages.join(u", ")));
}

void Spelling::addSuggestions(QMenu &menu, QWebEngineView &view)
{
    const QWebEngineContextMenuRequest *request = view.lastContextMenuRequest();
    if (!request || request->misspelledWord().isEmpty())
        return;
    QAction *first = menu.actions().value(0);
    const QStringList suggestions = request->spellCheckerSuggestions();
    for (const QString &suggestion : suggestions) {
        QAction *action = new QAction(suggestion, &menu);
        QObject::connect(action, &QAction::triggered, &view,
                         [&view, suggestion] { view.page()->replaceMisspelledWord(suggestion); });
        menu.insertAction(first, action);
    }
    if (suggestions.isEmpty()) {
        QAction *none =
            new QAction(QCoreApplication::translate("Spelling", "No suggestions"), &menu);
        none->setEnabled(false);
        menu.insertAction(first, none);
    }
    // The user's own word: the engine reads the list when it starts, so the word counts from
    // the program's next start.
    const QString word = request->misspelledWord();
    const QString wordList = wordListOf(*view.page()->profile());
    if (dictionaryWords(readWordList(wordList)).contains(word)) {
        QAction *added = new QAction(
            QCoreApplication::translate("Spelling", "In the dictionary from the next start"),
            &menu);
        added->setEnabled(false);
        menu.insertAction(first, added);
    } else if (canAddToDictionary(word)) {
        QAction *add =
            new QAction(QCoreApplication::translate("Spelling", "Add to dictionary"), &menu);
        QObject::connect(add, &QAction::triggered, &view,
                         [wordList, word] { addToWordList(wordList, word); });
        menu.insertAction(first, add);
    }
    if (first)
        menu.insertSeparator(first);
}
