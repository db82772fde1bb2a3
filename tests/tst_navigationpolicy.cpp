// Which navigations and new windows a page gets, decided from plain facts without the engine.
#include "policy/NavigationPolicy.h"

#include <QTest>

using namespace Qt::StringLiterals;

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
    void blankPage_data();
    void blankPage();
};

namespace {
const QUrl service("https://app.tarnwell.example.com/");
const QUrl servicePage("https://app.tarnwell.example.com/projects");
const QUrl providerPage("https://login.provider.example.org/authorize");
} // namespace

// The service is app.tarnwell.example.com, whose site is example.com.
void NavigationPolicyTest::navigation_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("linkClicked");
    QTest::addColumn<QUrl>("currentPage");
    QTest::addColumn<NavigationDecision>("decision");
    using D = NavigationDecision;

    QTest::newRow("link within the service")
        << "https://app.tarnwell.example.com/a" << true << true << servicePage << D::LoadHere;
    QTest::newRow("link to another host of the service's site")
        << "https://files.example.com/x" << true << true << servicePage << D::LoadHere;
    QTest::newRow("link to another site")
        << "https://news.example.net/" << true << true << servicePage << D::SystemBrowser;
    QTest::newRow("http link to another site")
        << "http://example.org/" << true << true << servicePage << D::SystemBrowser;
    QTest::newRow("link to a look-alike site, not counted by dots")
        << "https://tarnwell.example.com.evil.example.net/" << true << true << servicePage
        << D::SystemBrowser;
    QTest::newRow("link to a site under a two-part suffix")
        << "https://shop.example.co.uk/" << true << true << servicePage << D::SystemBrowser;
    QTest::newRow("redirect to another site (a sign-in)")
        << "https://login.provider.example.org/authorize" << true << false << servicePage
        << D::LoadHere;
    // Qt 6.4 reports a script's change of location after the load as a clicked link.
    QTest::newRow("script to another site, as the engine reports it")
        << "https://login.provider.example.org/authorize" << true << true << servicePage
        << D::SystemBrowser;
    QTest::newRow("link within the provider's own site")
        << "https://www.provider.example.org/help" << true << true << providerPage << D::LoadHere;
    QTest::newRow("link in a frame to another site")
        << "https://ads.example.net/" << false << true << servicePage << D::LoadHere;
    QTest::newRow("frame with about:blank")
        << "about:blank" << false << false << servicePage << D::LoadHere;
    QTest::newRow("data: link at the top")
        << "data:text/html,<h1>Sign in again</h1>" << true << true << servicePage << D::Refuse;
    QTest::newRow("blob: link at the top")
        << "blob:https://app.tarnwell.example.com/1" << true << true << servicePage << D::Refuse;
    QTest::newRow("about: link at the top")
        << "about:blank" << true << true << servicePage << D::Refuse;
    QTest::newRow("data: by script, left to the engine")
        << "data:text/html,x" << true << false << servicePage << D::LoadHere;
    QTest::newRow("mailto: link") << "mailto:a@example.com" << true << true << servicePage
                                  << D::HandToSystem;
    QTest::newRow("tel: link") << "tel:+15551234" << true << true << servicePage << D::HandToSystem;
    QTest::newRow("mailto: by script")
        << "mailto:a@example.com" << true << false << servicePage << D::Refuse;
    QTest::newRow("mailto: link in a frame")
        << "mailto:a@example.com" << false << true << servicePage << D::Refuse;
    QTest::newRow("file: link") << "file:///etc/passwd" << true << true << servicePage << D::Refuse;
    QTest::newRow("filesystem: link") << "filesystem:https://app.tarnwell.example.com/t/x" << true
                                      << true << servicePage << D::Refuse;
    QTest::newRow("javascript: link")
        << "javascript:alert(1)" << true << true << servicePage << D::Refuse;
    QTest::newRow("unknown scheme link") << "calc:1+1" << true << true << servicePage << D::Refuse;
    QTest::newRow("no scheme") << "relative/path" << true << true << servicePage << D::Refuse;
}

void NavigationPolicyTest::navigation()
{
    QFETCH(QString, target);
    QFETCH(bool, mainFrame);
    QFETCH(bool, linkClicked);
    QFETCH(QUrl, currentPage);
    QFETCH(NavigationDecision, decision);
    QCOMPARE(navigationDecision({QUrl(target), mainFrame, linkClicked, service, currentPage}),
             decision);
}

void NavigationPolicyTest::newWindow_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("userInitiated");
    QTest::addColumn<QUrl>("opener");
    QTest::addColumn<NavigationDecision>("decision");
    QTest::addColumn<bool>("popUp");
    using D = NavigationDecision;

    QTest::newRow("the service's page from a click")
        << "https://app.tarnwell.example.com/b" << true << servicePage << D::LoadHere << false;
    QTest::newRow("empty, its address set later")
        << "" << true << servicePage << D::LoadHere << false;
    QTest::newRow("about:blank, its address set later")
        << "about:blank" << true << servicePage << D::LoadHere << false;
    QTest::newRow("about:blank as the engine names it")
        << "about:blank#blocked" << true << servicePage << D::LoadHere << false;
    QTest::newRow("another site from a click")
        << "https://news.example.net/" << true << servicePage << D::SystemBrowser << false;
    QTest::newRow("the opener's own site")
        << "https://www.provider.example.org/" << true << providerPage << D::LoadHere << false;
    QTest::newRow("without a user action")
        << "https://app.tarnwell.example.com/b" << false << servicePage << D::Refuse << false;
    QTest::newRow("data:") << "data:text/html,<h1>Sign in again</h1>" << true << servicePage
                           << D::Refuse << false;
    QTest::newRow("blob:") << "blob:https://app.tarnwell.example.com/1" << true << servicePage
                           << D::Refuse << false;
    QTest::newRow("about: other than blank")
        << "about:srcdoc" << true << servicePage << D::Refuse << false;
    QTest::newRow("javascript:") << "javascript:alert(1)" << true << servicePage << D::Refuse
                                 << false;
    QTest::newRow("file:") << "file:///etc/passwd" << true << servicePage << D::Refuse << false;
    QTest::newRow("unknown scheme") << "calc:1" << true << servicePage << D::Refuse << false;
    QTest::newRow("mailto: goes to the system")
        << "mailto:a@example.com" << true << servicePage << D::HandToSystem << false;
    QTest::newRow("tel: goes to the system")
        << "tel:+441234567890" << true << servicePage << D::HandToSystem << false;
    QTest::newRow("mailto: as a pop-up goes to the system")
        << "mailto:a@example.com" << true << servicePage << D::HandToSystem << true;
    QTest::newRow("mailto: without a user action")
        << "mailto:a@example.com" << false << servicePage << D::Refuse << false;
    QTest::newRow("sign-in pop-up of a provider") << "https://login.provider.example.org/authorize"
                                                  << true << servicePage << D::OpenPopUp << true;
    QTest::newRow("pop-up of the service")
        << "https://app.tarnwell.example.com/help" << true << servicePage << D::OpenPopUp << true;
    QTest::newRow("empty pop-up") << "" << true << servicePage << D::OpenPopUp << true;
    QTest::newRow("pop-up without a user action") << "https://login.provider.example.org/authorize"
                                                  << false << servicePage << D::Refuse << true;
    QTest::newRow("data: pop-up") << "data:text/html,<h1>Sign in again</h1>" << true << servicePage
                                  << D::Refuse << true;
}

void NavigationPolicyTest::newWindow()
{
    QFETCH(QString, target);
    QFETCH(bool, userInitiated);
    QFETCH(QUrl, opener);
    QFETCH(NavigationDecision, decision);
    QFETCH(bool, popUp);
    QCOMPARE(newWindowDecision({QUrl(target), userInitiated, popUp, service, opener}), decision);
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
    QTest::newRow("the address as a field") << "mailto:?to=a@example.com&subject=s"
                                            << "mailto:?to=a@example.com&subject=s";
    QTest::newRow("a fragment is dropped") << "mailto:a@example.com?subject=Hi#attach=x"
                                           << "mailto:a@example.com?subject=Hi";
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

void NavigationPolicyTest::blankPage_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("blank");
    QTest::newRow("about:blank") << "about:blank" << true;
    QTest::newRow("as the engine names a blocked one") << "about:blank#blocked" << true;
    QTest::newRow("about:srcdoc") << "about:srcdoc" << false;
    QTest::newRow("about:blank with a query") << "about:blank?x" << false;
    QTest::newRow("a page") << "https://app.tarnwell.example.com/" << false;
    QTest::newRow("nothing") << "" << false;
}

void NavigationPolicyTest::blankPage()
{
    QFETCH(QString, address);
    QFETCH(bool, blank);
    QCOMPARE(isBlankPage(QUrl(address)), blank);
}

QTEST_APPLESS_MAIN(NavigationPolicyTest)
#include "tst_navigationpolicy.moc"
