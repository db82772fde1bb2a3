// Closing and leaving on the real engine: the close box and Back ask where a page asks, every
// page from the top, and the close box works while a page shows its dialogs.
#include "EngineFaultsFixture.h"

class EngineClosing : public EngineFaultsFixture {
    Q_OBJECT

public:
    using EngineFaultsFixture::EngineFaultsFixture;

private Q_SLOTS:
    void closingAsksWhereThePageAsks_data();
    void closingAsksWhereThePageAsks();
    void leavingIsAskedOneWay_data();
    void leavingIsAskedOneWay();
    void closingAsksEveryPageFromTheTop_data();
    void closingAsksEveryPageFromTheTop();
    void pageRemovedUnderItsDialogStaysUntilItEnds();
    void closeBoxWorksWhileAPageShowsDialogs_data();
    void closeBoxWorksWhileAPageShowsDialogs();
    void popUpAsksItsPageOnEveryClose_data();
    void popUpAsksItsPageOnEveryClose();
};

// Rows: what the page holds when the window is closed, and the answers given to "Leave site?"
// one close after the other ("-": the question must not come).
void EngineClosing::closingAsksWhereThePageAsks_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("nothing unsaved: closes at once") << "empty" << QStringList{"-"};
    QTest::newRow("unsaved text: Stay keeps the window, Leave closes")
        << "text" << QStringList{"Stay", "Leave"};
    QTest::newRow("a renderer that does not answer holds the close a few seconds at most")
        << "hung" << QStringList{"-"};
    QTest::newRow("unsaved text, ended from outside: closes without asking")
        << "text" << QStringList{"outside"};
}

void EngineClosing::closingAsksWhereThePageAsks()
{
    QFETCH(QString, page);
    QFETCH(QStringList, answers);
    open(server.url("/leave.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    // The page may ask only after the user has done something in it.
    clickInPage(view, centreOfElement(view, "text"), Qt::LeftButton, QPoint(600, 300));
    if (page == "text")
        evaluate(view, "document.getElementById('text').value = 'a letter not sent'");
    // A renderer that answers nothing at all: stopped.
    const qint64 renderer = view->page()->renderProcessPid();
    if (page == "hung")
        QCOMPARE(::kill(pid_t(renderer), SIGSTOP), 0);
    const auto resume = qScopeGuard([&] {
        if (page == "hung")
            ::kill(pid_t(renderer), SIGKILL);
    });

    DialogAnswers leaving(u"Leave site?"_s, QString());
    for (const QString &answer : answers) {
        leaving.answer = answer;
        QElapsedTimer closing;
        closing.start();
        if (answer == "outside")
            component.closeWithoutAsking();
        window->close();
        if (answer == "Stay") {
            QTRY_COMPARE_WITH_TIMEOUT(leaving.asked.size(), 1, 10000);
            QTest::qWait(4000); // longer than a renderer that does not answer is waited for
            QVERIFY(window->isVisible());
            QCOMPARE(view->url().path(), u"/leave.html"_s);
            QCOMPARE(evaluate(view, "document.getElementById('text').value").toString(),
                     u"a letter not sent"_s);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 10000);
            QVERIFY2(closing.elapsed() < 5000, qPrintable(QString::number(closing.elapsed())));
        }
    }
    const bool noQuestion = answers.contains("-") || answers.contains("outside");
    QCOMPARE(leaving.asked.size(), noQuestion ? 0 : answers.size());
    // The question says which site asks.
    for (const QString &asked : std::as_const(leaving.asked))
        QCOMPARE(asked, u"localhost:%1 says"_s.arg(server.port()));
}

// Every way an editor with unsaved text goes asks the one question, naming the site, Stay the
// default: Stay keeps the page and its text, the other answer lets it go.
void EngineClosing::leavingIsAskedOneWay_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("go");
    QTest::addColumn<QString>("after");
    QTest::newRow("back from an opened page") << "back"
                                              << "Leave site?"
                                              << "Leave"
                                              << "/leave.html";
    QTest::newRow("window.close() of an opened page") << "close"
                                                      << "Leave site?"
                                                      << "Leave"
                                                      << "/leave.html";
    QTest::newRow("a link") << "link"
                            << "Leave site?"
                            << "Leave"
                            << "/page2.html";
    QTest::newRow("a script's navigation") << "script"
                                           << "Leave site?"
                                           << "Leave"
                                           << "/page2.html";
    QTest::newRow("the reload key") << "reload"
                                    << "Reload site?"
                                    << "Reload"
                                    << "/leave.html";
}

void EngineClosing::leavingIsAskedOneWay()
{
    QFETCH(QString, how);
    QFETCH(QString, title);
    QFETCH(QString, go);
    QFETCH(QString, after);
    open(server.url("/leave.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&*window));
    const bool opened = how == "back" || how == "close";
    if (opened)
        openFrom("openEditor", "/leave.html?opened");
    const QString editor = shownAddress();
    writeUnsaved("a letter not sent");
    const int loads = server.requestCount("/leave.html");

    const auto leave = [&] {
        if (how == "back")
            view->goBack();
        else if (how == "close")
            evaluate(view, "window.close()");
        else if (how == "link")
            clickInPage(view, centreOfElement(view, "next"), Qt::LeftButton, QPoint(600, 300));
        else if (how == "script")
            evaluate(view, "location.href = '/page2.html'");
        else
            QTest::keyClick(window->windowHandle(), Qt::Key_F5);
    };
    DialogAnswers answers(title, u"Stay"_s);
    leave();
    QTRY_COMPARE_WITH_TIMEOUT(answers.asked.size(), 1, 10000);
    QTest::qWait(1000);
    QCOMPARE(shownAddress(), editor);
    QCOMPARE(view->pageCount(), opened ? 2 : 1);
    QCOMPARE(evaluate(view, "document.getElementById('text').value").toString(),
             u"a letter not sent"_s);

    answers.answer = go;
    leave();
    QTRY_COMPARE_WITH_TIMEOUT(answers.asked.size(), 2, 10000);
    if (how == "reload")
        QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/leave.html"), loads + 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(shownAddress() == after && !view->page()->isLoading(), 15000);
    QCOMPARE(view->pageCount(), 1);
    if (how == "reload") {
        QCOMPARE(evaluate(view, "document.getElementById('text').value.trim()").toString(),
                 QString());
    }
    QCOMPARE(answers.asked, QStringList(2, u"localhost:%1 says"_s.arg(server.port())));
    QCOMPARE(answers.defaults, QStringList(2, u"Stay"_s));
}

// Two editors with unsaved text under a plain page: the close box asks the editors from the
// top down, each shown while it asks, and the first Stay keeps the window as it was.
void EngineClosing::closingAsksEveryPageFromTheTop_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("shownWhenAsked");
    QTest::addColumn<bool>("closed");
    const QString upper = u"/leave.html?opened"_s;
    const QString lower = u"/leave.html"_s;
    QTest::newRow("Stay for the upper editor")
        << QStringList{"Stay"} << QStringList{upper} << false;
    QTest::newRow("Leave the upper editor, Stay for the lower")
        << QStringList{"Leave", "Stay"} << QStringList{upper, lower} << false;
    QTest::newRow("Leave both") << QStringList{"Leave", "Leave"} << QStringList{upper, lower}
                                << true;
}

void EngineClosing::closingAsksEveryPageFromTheTop()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, shownWhenAsked);
    QFETCH(bool, closed);
    open(server.url("/leave.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    writeUnsaved("the lower letter");
    openFrom("openEditor", "/leave.html?opened");
    writeUnsaved("the upper letter");
    openFrom("openPlain", "/page3.html");

    DialogAnswers leaving(u"Leave site?"_s, QString());
    leaving.answers = answers;
    QStringList shown;
    leaving.whenAsked = [&] { shown << shownAddress(); };
    window->close();
    QTRY_COMPARE_WITH_TIMEOUT(leaving.asked.size(), answers.size(), 10000);
    if (closed) {
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 10000);
    } else {
        QTest::qWait(2000);
        QVERIFY(window->isVisible());
        QCOMPARE(view->pageCount(), 3);
        QCOMPARE(shownAddress(), u"/page3.html"_s);
    }
    QCOMPARE(leaving.asked.size(), answers.size());
    QCOMPARE(shown, shownWhenAsked);
}

// A page is removed from the stack while its alert() waits in its own event loop (the
// engine's call that showed it has not returned): it is deleted only once the dialog ended.
void EngineClosing::pageRemovedUnderItsDialogStaysUntilItEnds()
{
    PageStack stack(nullptr);
    stack.push(new EnginePage(&component.profile(), server.url(), nullptr,
                              &component.sitePermissions(), &component.signIns(), nullptr));
    auto *asking = new EnginePage(&component.profile(), server.url(), nullptr,
                                  &component.sitePermissions(), &component.signIns(), nullptr);
    stack.push(asking);
    const QPointer<EnginePage> watched(asking);
    bool aliveUnderTheDialog = false;
    QTimer answerer;
    answerer.setInterval(50);
    connect(&answerer, &QTimer::timeout, this, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || !box->text().endsWith(u"Wait for me"_s))
                continue;
            answerer.stop();
            stack.remove(asking);
            // What was deleted from the event loop would go now.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveUnderTheDialog = !watched.isNull();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answerer.start();
    asking->dialogs()->alert(server.url(), u"Wait for me"_s);
    QVERIFY(watched); // the caller of the dialog returns into a page that is still there
    QVERIFY(aliveUnderTheDialog);
    QCOMPARE(stack.depth(), 1);
    QTRY_VERIFY(!watched);
}

void EngineClosing::closeBoxWorksWhileAPageShowsDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("alert") << "alert(i)";
    QTest::newRow("confirm") << "confirm(i)";
    QTest::newRow("prompt") << "prompt(i)";
}

// A page shows one dialog after another: the window's close box still closes the window, as
// the window manager asks it to. (Were the close held, the answerer would end the dialogs one
// by one after a while, and the row fails.)
void EngineClosing::closeBoxWorksWhileAPageShowsDialogs()
{
    QFETCH(QString, dialog);
    window->setWindowTitle(u"Dialog loop"_s);
    open(server.url("/faults.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    QElapsedTimer sinceClose;
    bool held = false;
    QTimer closer;
    closer.setInterval(50);
    connect(&closer, &QTimer::timeout, this, [&] {
        QDialog *shown = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *candidate = qobject_cast<QDialog *>(widget);
                candidate && candidate->isVisible())
                shown = candidate;
        if (!shown)
            return;
        if (!sinceClose.isValid()) {
            sinceClose.start();
            QProcess::startDetached(TARNWELL_CLOSE_WINDOW, {u"Dialog loop"_s});
        } else if (sinceClose.elapsed() > 5000) {
            held = true;
            shown->reject();
        }
    });
    closer.start();
    evaluate(view, u"setTimeout(() => { for (let i = 0; i < 20; ++i) %1; }, 0)"_s.arg(dialog));
    QTRY_VERIFY_WITH_TIMEOUT(sinceClose.isValid(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 15000);
    QVERIFY(!held);
}

// A fake camera and microphone, so that requests for them reach the program's permission
// handler on a machine without devices.

ENGINE_TEST_MAIN_WITH_SWITCHES(EngineClosing, "--use-fake-device-for-media-stream")
#include "tst_engineclosing.moc"

// A mail written in a pop-up window: every close asks its page (its own close box, the owner's
// close box), Stay keeps the words; the owner minimised or hidden in the tray leaves the pop-up
// with its words, and it shows again with the owner.
void EngineClosing::popUpAsksItsPageOnEveryClose_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("answers"); // to "Leave site?", one close after the other
    QTest::newRow("its own close box") << "own close box" << QStringList{"Stay", "Leave"};
    QTest::newRow("the owner's close box") << "owner's close box" << QStringList{"Stay", "Leave"};
    QTest::newRow("the owner minimised") << "minimised" << QStringList{};
    QTest::newRow("the owner hidden in the tray") << "hidden" << QStringList{};
}

void EngineClosing::popUpAsksItsPageOnEveryClose()
{
    QFETCH(QString, how);
    QFETCH(QStringList, answers);
    open(server.url("/leave.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    const auto popUp = [this]() -> QWidget * {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget != &*window && widget->findChild<QWebEngineView *>())
                return widget;
        return nullptr;
    };
    clickInPage(view, centreOfElement(view, "openCompose"), Qt::LeftButton, QPoint(600, 300));
    QTRY_VERIFY_WITH_TIMEOUT(popUp() && popUp()->isVisible(), 15000);
    QPointer<QWidget> compose = popUp();
    auto *composeView = compose->findChild<QWebEngineView *>();
    QTRY_VERIFY_WITH_TIMEOUT(
        composeView->url().query() == u"compose"_s && !composeView->page()->isLoading(), 15000);
    QVERIFY(QTest::qWaitForWindowExposed(compose));
    clickInPage(composeView, centreOfElement(composeView, "text"), Qt::LeftButton,
                QPoint(600, 300));
    evaluate(composeView, "document.getElementById('text').value = 'a mail half written'");
    const auto words = [&] {
        return evaluate(composeView, "document.getElementById('text').value").toString();
    };

    if (how == u"minimised" || how == u"hidden") {
        if (how == u"minimised")
            window->showMinimized();
        else
            window->hide();
        QTest::qWait(1500);
        QVERIFY(compose);
        QCOMPARE(words(), u"a mail half written"_s);
        window->showNormal();
        QTRY_VERIFY_WITH_TIMEOUT(compose->isVisible(), 10000);
        return;
    }
    DialogAnswers leaving(u"Leave site?"_s, QString());
    QWidget *closed = how == u"own close box" ? compose.data() : &*window;
    for (const QString &answer : answers) {
        const int asked = leaving.asked.size();
        leaving.answer = answer;
        closed->close();
        QTRY_COMPARE_WITH_TIMEOUT(leaving.asked.size(), asked + 1, 10000);
        if (answer == u"Stay") {
            QTest::qWait(500);
            QVERIFY(compose && compose->isVisible());
            QVERIFY(window->isVisible());
            QCOMPARE(words(), u"a mail half written"_s);
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(!compose || !compose->isVisible(), 10000);
    // The owner stays where only the pop-up was closed, and goes where it was closed.
    if (how == u"own close box") {
        QTest::qWait(500);
        QVERIFY(window->isVisible());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 10000);
    }
    QCOMPARE(leaving.asked.constFirst(), u"localhost:%1 says"_s.arg(server.port()));
}
