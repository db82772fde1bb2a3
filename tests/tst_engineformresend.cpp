// A form's answer on the real engine: the form is never sent again by itself, and a reload asks
// first.
#include "EngineFaultsFixture.h"

class EngineFormResend : public EngineFaultsFixture {
    Q_OBJECT

public:
    using EngineFaultsFixture::EngineFaultsFixture;

private Q_SLOTS:
    void formPostIsNeverSentAgainByItself();
    void reloadOfAFormAnswerAsksFirst();
};

// A post whose connection dropped, or whose answer's renderer died, is not sent again.
void EngineFormResend::formPostIsNeverSentAgainByItself()
{
    HttpResponse dropped{200, "text/html", {}, "<h1>Ordered</h1>" + QByteArray(100000, ' ')};
    dropped.dropAfterHalf = true;
    sendOrder(dropped);
    QTRY_COMPARE_WITH_TIMEOUT(errors(), 1, 15000);
    QTest::qWait(6000); // three retries' time, had it been a GET
    QCOMPARE(server.requestCount("/order"), 1);
    QCOMPARE(errors(), 1);

    cleanup();
    init();
    sendOrder(HttpResponse{200, "text/html", {}, "<h1>Ordered</h1>"});
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 2, 15000);
    QCOMPARE(::kill(pid_t(view->page()->renderProcessPid()), SIGKILL), 0);
    auto *notice = view->findChild<CrashNotice *>();
    QTRY_VERIFY(notice->isVisible());
    QTest::qWait(3000);
    QCOMPARE(server.requestCount("/order"), 1);
}

// F5 on the answer to a form asks before it sends the form again; by default it sends nothing.
void EngineFormResend::reloadOfAFormAnswerAsksFirst()
{
    sendOrder(HttpResponse{200, "text/html", {}, "<h1>Ordered</h1>"});
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 2, 15000);
    const auto question = [&]() -> QMessageBox * {
        for (QMessageBox *box : window->findChildren<QMessageBox *>())
            if (box->isVisible())
                return box;
        return nullptr;
    };
    view->triggerPageAction(QWebEnginePage::Reload);
    QTRY_VERIFY(question());
    QCOMPARE(question()->defaultButton()->text(), u"Don't send"_s);
    question()->defaultButton()->click();
    QTest::qWait(2000);
    QCOMPARE(server.requestCount("/order"), 1);

    view->triggerPageAction(QWebEnginePage::Reload);
    QTRY_VERIFY(question());
    for (QAbstractButton *button : question()->buttons())
        if (button->text() == u"Send again"_s)
            button->click();
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/order"), 2, 15000);
    QCOMPARE(server.requestsFor("/order").constLast().method, "POST");
    QTRY_VERIFY_WITH_TIMEOUT(stops() >= 3 && !view->page()->isLoading(), 15000);

    // The yes held for its one reload: the next asks again. Where the page moves meanwhile,
    // the question goes and nothing is sent.
    view->triggerPageAction(QWebEnginePage::Reload);
    QTRY_VERIFY(question());
    evaluate(view, "location.hash = 'moved'");
    QTRY_VERIFY(!question());
    QTest::qWait(1000);
    QCOMPARE(server.requestCount("/order"), 2);
}

ENGINE_TEST_MAIN_WITH_SWITCHES(EngineFormResend, "--use-fake-device-for-media-stream")
#include "tst_engineformresend.moc"
