// A page's own dialogs on the real engine: they name the site, a dialog after a dialog can be
// stopped, input waits while one is open, and a look-alike host is named as it is.
#include "EngineBrowserFixture.h"

class EnginePageDialogs : public EngineBrowserFixture {
    Q_OBJECT

public:
    using EngineBrowserFixture::EngineBrowserFixture;

private Q_SLOTS:
    void pageDialogsNameTheSite();
    void dialogAfterDialogCanBeStopped();
    void inputWaitsWhileAPageDialogIsOpen();
    void lookAlikeHostIsNamedAsItIs_data();
    void lookAlikeHostIsNamedAsItIs();
};

// alert, confirm and prompt say which site asks, in their caption and their text, and are wide
// enough for the caption; the page's words are text, never markup.
void EnginePageDialogs::pageDialogsNameTheSite()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    const QString says = u"localhost:%1 says"_s.arg(server.port());
    DialogAnswers alerts(says, u"OK"_s);
    evaluate(screen.view, "alert('<b>Saved</b>')");
    QCOMPARE(alerts.asked, QStringList{says + u"\n\n<b>Saved</b>"_s});
    QVERIFY2(alerts.widths.constFirst() >=
                 screen.page.fontMetrics().horizontalAdvance(says) + PageDialogs::titleBarRoom,
             qPrintable(QString::number(alerts.widths.constFirst())));
    QCOMPARE(evaluate(screen.view, "confirm('Delete it?')").toBool(), true);
    QCOMPARE(alerts.asked.size(), 2);
    QCOMPARE(alerts.formats, QList<Qt::TextFormat>({Qt::PlainText, Qt::PlainText}));

    QString promptTitle;
    QString promptText;
    bool promptOffersToStop = false; // it comes right after another dialog
    int promptWidth = 0;
    QTimer answering;
    answering.setInterval(50);
    connect(&answering, &QTimer::timeout, this, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QInputDialog *>(widget);
                dialog && dialog->isVisible()) {
                promptTitle = dialog->windowTitle();
                promptText = dialog->labelText();
                promptOffersToStop = dialog->findChild<QCheckBox *>() != nullptr;
                promptWidth = dialog->width();
                dialog->setTextValue("Ann");
                dialog->accept();
            }
    });
    answering.start();
    QCOMPARE(evaluate(screen.view, "prompt('Your name?', 'someone')").toString(), "Ann");
    QCOMPARE(promptTitle, says);
    QCOMPARE(promptText, says + u"\n\nYour name?"_s);
    QVERIFY(promptOffersToStop);
    QVERIFY2(promptWidth >=
                 screen.page.fontMetrics().horizontalAdvance(says) + PageDialogs::titleBarRoom,
             qPrintable(QString::number(promptWidth)));

    // A frame without an origin of its own asks in its page's name (were it unnamed, the
    // second answerer takes it and the row fails instead of waiting).
    DialogAnswers unnamed(u" says"_s, u"OK"_s);
    for (const QString &frame : {u"src: 'data:text/html,<script>alert(1)</script>'"_s,
                                 u"sandbox: 'allow-scripts allow-modals', "
                                 u"srcdoc: '<script>alert(2)</script>'"_s})
        evaluate(screen.view, u"document.body.appendChild(Object.assign("
                              u"document.createElement('iframe'), {%1}))"_s.arg(frame));
    QTRY_COMPARE_WITH_TIMEOUT(alerts.asked.size() + unnamed.asked.size(), 4, 15000);
    QStringList fromFrames = alerts.asked.mid(2);
    fromFrames.sort(); // the frames load side by side
    QCOMPARE(fromFrames, QStringList({says + u"\n\n1"_s, says + u"\n\n2"_s}));
}

// A page that shows dialog after dialog: from the second in a row the user may stop them, and
// its alert, confirm and prompt are answered at once until it loads another document.
void EnginePageDialogs::dialogAfterDialogCanBeStopped()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    DialogAnswers alerts(u"localhost:%1 says"_s.arg(server.port()), u"OK"_s);
    alerts.stopDialogs = true;
    QCOMPARE(evaluate(screen.view, "for (let i = 0; i < 20; ++i) alert(i); 'went on'").toString(),
             u"went on"_s);
    QCOMPARE(alerts.offeredToStop, QList<bool>({false, true}));
    QCOMPARE(evaluate(screen.view, "confirm('Sure?')").toBool(), false);
    QCOMPARE(evaluate(screen.view, "String(prompt('Name?', 'x'))").toString(), u"null"_s);
    QCOMPARE(alerts.asked.size(), 2);

    screen.view->triggerPageAction(QWebEnginePage::Reload);
    QVERIFY(screen.rebuiltTimes(2));
    evaluate(screen.view, "alert('after a reload')");
    QCOMPARE(alerts.asked.size(), 3);
    QCOMPARE(alerts.offeredToStop.constLast(), false);
}

// While the page's dialog waits for its answer, the window's other input waits too: the back
// button, the back key and a click in the page do nothing.
void EnginePageDialogs::inputWaitsWhileAPageDialogIsOpen()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    evaluate(screen.view, "location.href = '/page2.html'");
    QVERIFY(screen.rebuiltTimes(2));
    QVERIFY(screen.page.canGoBack());
    auto *bar = screen.page.findChild<TopBar *>();
    QTRY_VERIFY(bar->backButton() && bar->backButton()->isVisible());
    evaluate(screen.view, "window.clicks = 0; document.addEventListener('click', () => ++clicks)");
    DialogAnswers alerts(u"localhost:%1 says"_s.arg(server.port()), u"OK"_s);
    alerts.whenAsked = [&] {
        QTest::mouseClick(bar->backButton(), Qt::LeftButton);
        QTest::keyClick(screen.page.windowHandle(), Qt::Key_Left, Qt::AltModifier);
        QTest::mouseClick(screen.view->focusProxy(), Qt::LeftButton, {}, QPoint(300, 300));
    };
    evaluate(screen.view, "alert('Wait')");
    QCOMPARE(alerts.asked.size(), 1);
    QTest::qWait(1500);
    QCOMPARE(screen.view->url().path(), u"/page2.html"_s);
    QCOMPARE(evaluate(screen.view, "clicks").toInt(), 0);
}

// A host that reads as another is named in its xn-- form in the bar, the window's title and a
// dialog's caption; one that reads as itself in Unicode. Served through the proxy, under the
// names the test's certificate carries.
void EnginePageDialogs::lookAlikeHostIsNamedAsItIs_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("name");
    QTest::newRow("a Cyrillic letter in a Latin name")
        << u"app.tarnw\u0435ll.test"_s << u"app.xn--tarnwll-chg.test"_s;
    QTest::newRow("German") << u"b\u00fccher.test"_s << u"b\u00fccher.test"_s;
}

void EnginePageDialogs::lookAlikeHostIsNamedAsItIs()
{
    QFETCH(QString, host);
    QFETCH(QString, name);
    ShownScreen screen(component, server.url("/index.html"));
    openBrowserPage(screen);
    SignInAnswers signIn({"ann:right"}, [&] { return askingProxy->requests; }); // if still asked
    // Through a redirect of the service's own, so that no click of an earlier row can count.
    QUrl away = server.url("/page2.html");
    away.setHost(host);
    server.route("/to-lookalike",
                 HttpResponse{302, "text/html", {{"Location", away.toEncoded()}}, {}});
    evaluate(screen.view, u"location.href = '/to-lookalike'"_s);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(screen.view, "document.body ? document.body.innerText : ''")
                                 .toString()
                                 .contains("Second page"),
                             15000);
    const QString shown = name + u':' + QString::number(server.port());
    auto *bar = screen.page.findChild<TopBar *>();
    QTRY_VERIFY(bar->siteName());
    QCOMPARE(bar->siteName()->text(), shown);
    QCOMPARE(screen.page.windowTitle(), shown + u" - Tarnwell"_s);
    DialogAnswers alerts(shown + u" says"_s, u"OK"_s);
    evaluate(screen.view, "alert('Your session expired')");
    QCOMPARE(alerts.asked.size(), 1);
}

ENGINE_TEST_MAIN(EnginePageDialogs)
#include "tst_enginepagedialogs.moc"
