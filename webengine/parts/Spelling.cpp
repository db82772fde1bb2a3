#include "webengine/parts/Spelling.h"

#include "policy/SpellingLanguages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMenu>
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
    if (first)
        menu.insertSeparator(first);
}
