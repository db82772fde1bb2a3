// Spelling in a page's text, on the real engine with the program's dictionaries, for a user
// whose language is German: German and English words are checked, others are not, and the
// context menu offers the suggestions.
#include "policy/DictionaryWords.h"
#include "support/EngineTestMain.h"
#include "support/PageScript.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "webengine/EngineWebViewComponent.h"

#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QWebEngineContextMenuRequest>

using namespace Qt::StringLiterals;

class EngineSpelling : public QObject {
    Q_OBJECT

public:
    explicit EngineSpelling(const EngineTestEnvironment &environment)
        : server(environment.certificates.serverCertificate, environment.certificates.serverKey)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void wordsOfAnEarlierRunAreKnown();
    void wordsCheckedInBothLanguages_data();
    void wordsCheckedInBothLanguages();
    void wordAddedToTheDictionary();

private:
    // Whether the shown spelling page, its text focused, has been checked: the checker has been
    // over the text once its first misspelt word is marked (within 15 seconds).
    bool whenChecked(ShownScreen &screen)
    {
        if (!screen.rebuiltTimes(1))
            return false;
        screen.page.activateWindow();
        if (!QTest::qWaitForWindowActive(&screen.page))
            return false;
        evaluate(screen.view, "document.getElementById('text').focus()");
        return QTest::qWaitFor(
            [&] { return contextMenuOn(screen, "sentense") && misspeltWord(screen) == "sentense"; },
            15000);
    }
    // The context menu opened on the page's element `id`, once it is shown (null after 10 s).
    QMenu *contextMenuOn(ShownScreen &screen, const QString &id)
    {
        closeMenus();
        clickInPage(screen.view, centreOfElement(screen.view, id), Qt::RightButton);
        return shownMenu();
    }
    // The word under the last context menu that the engine took for misspelt.
    static QString misspeltWord(ShownScreen &screen)
    {
        const QWebEngineContextMenuRequest *request = screen.view->lastContextMenuRequest();
        return request ? request->misspelledWord() : QString();
    }
    static QAction *entry(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    static void closeMenus()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu *>(widget) && widget->isVisible())
                widget->close();
    }

    TestHttpsServer server;
    EngineWebViewComponent component;
};

void EngineSpelling::initTestCase()
{
    QVERIFY(server.listen());
}

void EngineSpelling::cleanup()
{
    closeMenus();
}

// The engine reads the user's words when it starts checking, here as an earlier run left them
// (the engine's own checksum line after them, which no longer matches).
void EngineSpelling::wordsOfAnEarlierRunAreKnown()
{
    const QString path = component.profile().persistentStoragePath() + "/Custom Dictionary.txt";
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile list(path);
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(
        dictionaryWithWord("checksum_v1 = 0123456789abcdef0123456789abcdef\n", "Tarnwellian"));
    list.close();

    ShownScreen screen(component, server.url("/spelling.html"));
    QVERIFY(whenChecked(screen));
    QVERIFY(contextMenuOn(screen, "Tarnwellian"));
    QCOMPARE(misspeltWord(screen), QString());
}

void EngineSpelling::wordsCheckedInBothLanguages_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("misspelt");
    QTest::addColumn<QString>("suggestion");

    QTest::newRow("English, misspelt") << "sentense" << true << "sentence";
    QTest::newRow("English") << "sentence" << false << "";
    QTest::newRow("German, misspelt") << "Fehlerr" << true << "Fehler";
    QTest::newRow("German") << "Strasse" << false << "";
    QTest::newRow("French, not checked") << "bonjour" << true << "";
}

void EngineSpelling::wordsCheckedInBothLanguages()
{
    QFETCH(QString, word);
    QFETCH(bool, misspelt);
    QFETCH(QString, suggestion);
    ShownScreen screen(component, server.url("/spelling.html"));
    QVERIFY(whenChecked(screen));
    const auto textOf = [&screen](const QString &id) {
        return evaluate(screen.view, u"document.getElementById('%1').textContent"_s.arg(id))
            .toString();
    };
    QMenu *menu = contextMenuOn(screen, word);
    QVERIFY(menu);
    QCOMPARE(misspeltWord(screen), misspelt ? textOf(word) : QString());
    if (suggestion.isEmpty())
        return;

    // The suggestions lead the menu, each once, with the entry that adds the word; one
    // replaces the word.
    QStringList leading;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            break;
        leading.append(action->text());
    }
    QCOMPARE(leading.count(suggestion), 1);
    QVERIFY2(leading.contains("Add to dictionary"), qPrintable(leading.join(", ")));
    QAction *offered = entry(menu, suggestion);
    offered->trigger();
    QTRY_COMPARE(textOf(word), suggestion);
}

void EngineSpelling::wordAddedToTheDictionary()
{
    QTest::failOnWarning(QRegularExpression("Could not add a word"));
    ShownScreen screen(component, server.url("/spelling.html"));
    QVERIFY(whenChecked(screen));

    QMenu *menu = contextMenuOn(screen, "Tarnwellish");
    QVERIFY(menu);
    QCOMPARE(misspeltWord(screen), u"Tarnwellish"_s);
    QAction *add = entry(menu, "Add to dictionary");
    QVERIFY(add);
    add->trigger();
    QFile list(component.profile().persistentStoragePath() + "/Custom Dictionary.txt");
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), QByteArray("Tarnwellian\nTarnwellish\n"));

    menu = contextMenuOn(screen, "Tarnwellish");
    QVERIFY(menu);
    QVERIFY(!entry(menu, "Add to dictionary"));
    QAction *added = entry(menu, "In the dictionary from the next start");
    QVERIFY(added && !added->isEnabled());
}

// A user whose system speaks German.
int main(int argc, char **argv)
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(variable);
    qputenv("LANG", "de_DE.UTF-8");
    return runEngineTest<EngineSpelling>(argc, argv);
}
#include "tst_enginespelling.moc"
