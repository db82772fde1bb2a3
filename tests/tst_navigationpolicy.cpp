// Which navigations and new windows a page gets, decided from plain facts without the engine.
#include "webengine/NavigationPolicy.h"

#include <QTest>

Q_DECLARE_METATYPE(NavigationDecision)

class NavigationPolicyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void navigation_data();
    void navigation();
    void newWindow_data();
    void newWindow();
};

void NavigationPolicyTest::navigation_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("linkClicked");
    QTest::addColumn<NavigationDecision>("decision");
    using D = NavigationDecision;

    QTest::newRow("https link") << "https://app.example.test/a" << true << true << D::LoadHere;
    QTest::newRow("http by script") << "http://example.test/" << true << false << D::LoadHere;
    QTest::newRow("frame with about:blank") << "about:blank" << false << false << D::LoadHere;
    QTest::newRow("mailto: link") << "mailto:a@example.com" << true << true << D::HandToSystem;
    QTest::newRow("tel: link") << "tel:+15551234" << true << true << D::HandToSystem;
    QTest::newRow("mailto: by script") << "mailto:a@example.com" << true << false << D::Refuse;
    QTest::newRow("mailto: link in a frame")
        << "mailto:a@example.com" << false << true << D::Refuse;
    QTest::newRow("file: link") << "file:///etc/passwd" << true << true << D::Refuse;
    QTest::newRow("file: by script") << "file:///etc/passwd" << true << false << D::Refuse;
    QTest::newRow("unknown scheme link") << "calc:1+1" << true << true << D::Refuse;
    QTest::newRow("scheme in upper case") << "CALC:1" << true << true << D::Refuse;
    QTest::newRow("javascript: link") << "javascript:alert(1)" << true << true << D::Refuse;
    QTest::newRow("no scheme") << "relative/path" << true << true << D::Refuse;
}

void NavigationPolicyTest::navigation()
{
    QFETCH(QString, target);
    QFETCH(bool, mainFrame);
    QFETCH(bool, linkClicked);
    QFETCH(NavigationDecision, decision);
    QCOMPARE(navigationDecision({QUrl(target), mainFrame, linkClicked}), decision);
}

void NavigationPolicyTest::newWindow_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("userInitiated");
    QTest::addColumn<NavigationDecision>("decision");
    using D = NavigationDecision;

    QTest::newRow("link from a click") << "https://app.example.test/b" << true << D::LoadHere;
    QTest::newRow("without a user action") << "https://app.example.test/b" << false << D::Refuse;
    QTest::newRow("file: from a click") << "file:///etc/passwd" << true << D::Refuse;
    QTest::newRow("unknown scheme from a click") << "calc:1" << true << D::Refuse;
    QTest::newRow("mailto: from a click") << "mailto:a@example.com" << true << D::Refuse;
}

void NavigationPolicyTest::newWindow()
{
    QFETCH(QString, target);
    QFETCH(bool, userInitiated);
    QFETCH(NavigationDecision, decision);
    QCOMPARE(newWindowDecision(QUrl(target), userInitiated), decision);
}

QTEST_APPLESS_MAIN(NavigationPolicyTest)
#include "tst_navigationpolicy.moc"
