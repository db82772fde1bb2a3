// A server that asks for the user's certificate, on the real engine with certificates in the
// user's NSS database: the question names the server and lists them, nothing is sent until the
// user chooses, and the choice holds for the server.
#include "support/EngineTestMain.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "webengine/EngineWebView.h"
#include "webengine/EngineWebViewComponent.h"
#include "webengine/parts/ClientCertificateDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <memory>

using namespace Qt::StringLiterals;

class EngineClientCertificates : public QObject {
    Q_OBJECT

public:
    explicit EngineClientCertificates(const EngineTestEnvironment &environment)
        : certificatesAdded(addClientCertificates(environment.home + "/certificates",
                                                  environment.home, {"Ann Example", "Bob Example"}))
        , certificates(environment.certificates)
    {
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(certificatesAdded); }
    void askedUntilTheUserChooses_data();
    void askedUntilTheUserChooses();
    void secondPageJoinsTheQuestion();
    void questionGoesWithThePage();
    void manyServersAskOneAtATime();

private:
    static ClientCertificateDialog *openQuestion()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<ClientCertificateDialog *>(widget);
                dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }
    static QPushButton *button(QDialog *dialog, const QString &text)
    {
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    // A server of its own, which asks for a certificate. The engine keeps an answer per server
    // (host and port) for the run: each server stays until the test ends, so that no later one
    // gets a port an earlier one had, with its answer.
    TestHttpsServer *askingServer()
    {
        auto server = std::make_unique<TestHttpsServer>(certificates.serverCertificate,
                                                        certificates.serverKey);
        server->askForClientCertificates(certificates.caCertificate);
        if (!server->listen())
            return nullptr;
        askingServers.push_back(std::move(server));
        return askingServers.back().get();
    }
    static QString clientOfLast(const TestHttpsServer &server, const QString &path)
    {
        return server.requestsFor(path).constLast().clientName;
    }

    bool certificatesAdded;
    TestCertificates certificates;
    EngineWebViewComponent component;
    std::vector<std::unique_ptr<TestHttpsServer>> askingServers;
};

// Each row answers the question one way, on a server of its own (a port of its own), then loads
// another page of that server: `sent` is the certificate the server got both times.
void EngineClientCertificates::askedUntilTheUserChooses_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("sent");
    QTest::newRow("Ann's chosen") << "Ann Example"
                                  << "Ann Example";
    QTest::newRow("Bob's chosen") << "Bob Example"
                                  << "Bob Example";
    QTest::newRow("Continue without") << "without"
                                      << "";
    QTest::newRow("Enter: the default goes on without") << "enter"
                                                        << "";
    QTest::newRow("Escape: none") << "escape"
                                  << "";
}

void EngineClientCertificates::askedUntilTheUserChooses()
{
    QFETCH(QString, answer);
    QFETCH(QString, sent);
    TestHttpsServer *asking = askingServer();
    QVERIFY(asking);
    TestHttpsServer &server = *asking;
    ShownScreen screen(component, server.url(u"/index.html?%1"_s.arg(QTest::currentDataTag())));
    QTRY_VERIFY_WITH_TIMEOUT(openQuestion(), 15000);
    ClientCertificateDialog *question = openQuestion();
    QVERIFY(question->findChild<QLabel *>()->text().startsWith(
        u"localhost:%1 asks for a certificate"_s.arg(server.port())));
    auto *list = question->findChild<QTreeWidget *>();
    QCOMPARE(list->topLevelItemCount(), 2);
    QVERIFY(list->selectedItems().isEmpty());
    QPushButton *go = button(question, "Continue");
    QVERIFY(!go->isEnabled());
    QVERIFY(button(question, "Continue without")->isDefault());
    QCOMPARE(server.requestCount("/index.html"), 0); // nothing sent while the user decides

    if (answer == "without") {
        button(question, "Continue without")->click();
    } else if (answer == "enter") {
        QTest::keyClick(question, Qt::Key_Return);
    } else if (answer == "escape") {
        QTest::keyClick(question, Qt::Key_Escape);
    } else {
        const QList<QTreeWidgetItem *> rows = list->findItems(answer, Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        list->setCurrentItem(rows.first());
        QVERIFY(go->isEnabled());
        go->click();
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/index.html"), 1, 15000);
    QCOMPARE(clientOfLast(server, "/index.html"), sent);

    // Another page of the same server.
    screen.view->load(server.url("/page2.html"));
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/page2.html"), 1, 15000);
    QCOMPARE(openQuestion(), nullptr);
    QCOMPARE(clientOfLast(server, "/page2.html"), sent);
}

// Two windows ask for the same server at once: one question, and its answer for both.
void EngineClientCertificates::secondPageJoinsTheQuestion()
{
    TestHttpsServer *server = askingServer();
    QVERIFY(server);
    ShownScreen first(component, server->url("/index.html"));
    QTRY_VERIFY_WITH_TIMEOUT(openQuestion(), 15000);
    ShownScreen second(component, server->url("/page2.html"));
    QTest::qWait(2000); // the second request's time to ask
    int questions = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        questions += qobject_cast<ClientCertificateDialog *>(widget) && widget->isVisible();
    QCOMPARE(questions, 1);
    auto *list = openQuestion()->findChild<QTreeWidget *>();
    list->setCurrentItem(list->findItems("Ann Example", Qt::MatchExactly).value(0));
    button(openQuestion(), "Continue")->click();
    QTRY_COMPARE_WITH_TIMEOUT(server->requestCount("/index.html"), 1, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(server->requestCount("/page2.html"), 1, 15000);
    QCOMPARE(clientOfLast(*server, "/index.html"), "Ann Example");
    QCOMPARE(clientOfLast(*server, "/page2.html"), "Ann Example");
}

// The page that asked goes while the window stays (a link opened over the first page, left with
// Back): the question goes with it.
void EngineClientCertificates::questionGoesWithThePage()
{
    TestHttpsServer plain(certificates.serverCertificate, certificates.serverKey);
    QVERIFY(plain.listen());
    TestHttpsServer *asking = askingServer();
    QVERIFY(asking);
    ShownScreen screen(component, plain.url("/index.html"));
    QVERIFY(screen.rebuiltTimes(1));
    static_cast<EngineWebView *>(screen.view)->openLink(asking->url("/index.html"));
    QTRY_VERIFY_WITH_TIMEOUT(openQuestion(), 15000);
    QTRY_VERIFY(screen.page.canGoBack());
    screen.page.handleBackPressed();
    QTRY_COMPARE_WITH_TIMEOUT(openQuestion(), nullptr, 15000);
    QVERIFY(screen.page.isVisible());
}

// A page whose images come from 30 servers that each ask: one question at a time, each
// answered from the keyboard (Escape: none), until every server was asked once.
void EngineClientCertificates::manyServersAskOneAtATime()
{
    std::vector<TestHttpsServer *> asking;
    QByteArray images;
    for (int server = 0; server < 30; ++server) {
        asking.push_back(askingServer());
        QVERIFY(asking.back());
        images += "<img src=\"" + asking.back()->url("/pixel").toEncoded() + "\">";
    }
    TestHttpsServer plain(certificates.serverCertificate, certificates.serverKey);
    QVERIFY(plain.listen());
    plain.route("/images.html", HttpResponse{200, "text/html", {}, images});
    ShownScreen screen(component, plain.url("/images.html"));
    QSet<QString> asked;
    const auto shownQuestions = [] {
        int shown = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            shown += qobject_cast<ClientCertificateDialog *>(widget) && widget->isVisible();
        return shown;
    };
    while (asked.size() < 30) {
        QTRY_VERIFY2_WITH_TIMEOUT(openQuestion(), qPrintable(QString::number(asked.size())), 15000);
        QCOMPARE(shownQuestions(), 1);
        const QPointer<ClientCertificateDialog> question = openQuestion();
        const QString heading = question->findChild<QLabel *>()->text();
        QVERIFY2(!asked.contains(heading), qPrintable(heading));
        asked.insert(heading);
        question->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(question));
        QTest::keyClick(question->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!question || !question->isVisible(), 5000);
    }
    for (const auto &server : asking)
        QTRY_COMPARE_WITH_TIMEOUT(server->requestCount("/pixel"), 1, 15000);
    QCOMPARE(openQuestion(), nullptr);
}

ENGINE_TEST_MAIN(EngineClientCertificates)
#include "tst_engineclientcertificates.moc"
