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
    void systemHandlerAddress_data();
    void systemHandlerAddress();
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

void NavigationPolicyTest::systemHandlerAddress_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("handed"); // "-": nothing reaches the system

    QTest::newRow("mail address") << "mailto:a@example.com"
                                  << "mailto:a@example.com";
    QTest::newRow("mail with subject and body") << "mailto:a@example.com?subject=Hi&body=See%20you"
                                                << "mailto:a@example.com?subject=Hi&body=See%20you";
    QTest::newRow("mail with cc and bcc")
        << "mailto:a@example.com?cc=b@example.com&bcc=c@example.com"
        << "mailto:a@example.com?cc=b@example.com&bcc=c@example.com";
    QTest::newRow("an attachment is dropped") << "mailto:a@example.com?attach=/etc/passwd"
                                              << "mailto:a@example.com";
    QTest::newRow("attachment among kept fields")
        << "mailto:a@example.com?subject=Hi&attachment=C:%5Csecret.txt&Attach=~/.ssh/id_rsa"
        << "mailto:a@example.com?subject=Hi";
    QTest::newRow("field names in another case are kept") << "mailto:a@example.com?SUBJECT=Hi"
                                                          << "mailto:a@example.com?SUBJECT=Hi";
    QTest::newRow("other fields are dropped") << "mailto:a@example.com?x-mailer=1&in-reply-to=2"
                                              << "mailto:a@example.com";
    QTest::newRow("plain number") << "tel:+15551234"
                                  << "tel:+15551234";
    QTest::newRow("number with separators") << "tel:+1-555-123-4"
                                            << "tel:+1-555-123-4";
    QTest::newRow("number with more than a number") << "tel:+1555;ext=1"
                                                    << "-";
    QTest::newRow("number with a query") << "tel:+1555?call=now"
                                         << "-";
    QTest::newRow("not a number") << "tel:javascript"
                                  << "-";
    QTest::newRow("another scheme") << "calc:1"
                                    << "-";
}

void NavigationPolicyTest::systemHandlerAddress()
{
    QFETCH(QString, link);
    QFETCH(QString, handed);
    const std::optional<QUrl> address = addressForSystemHandler(QUrl(link));
    QCOMPARE(address ? address->toString(QUrl::FullyEncoded) : QStringLiteral("-"), handed);
}

QTEST_APPLESS_MAIN(NavigationPolicyTest)
#include "tst_navigationpolicy.moc"
