// Which navigations and new windows a page gets, decided from plain facts without the engine.
#include "policy/Askers.h"
#include "policy/NavigationPolicy.h"
#include "policy/ShownSite.h"
#include "policy/Sites.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(NavigationDecision)

class NavigationPolicyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sites_data();
    void sites();
    void navigation_data();
    void navigation();
    void newWindow_data();
    void newWindow();
    void systemHandlerAddress_data();
    void systemHandlerAddress();
    void blankPage_data();
    void blankPage();
    void askerName_data();
    void askerName();
    void foreignSiteName_data();
    void foreignSiteName();
    void nearestServiceEntry_data();
    void nearestServiceEntry();
};

namespace {
const QUrl service("https://app.tarnwell.example.com/");
const QUrl servicePage("https://app.tarnwell.example.com/projects");
const QUrl providerPage("https://login.provider.example.org/authorize");
} // namespace

void NavigationPolicyTest::sites_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("site");
    QTest::newRow("the service") << "app.tarnwell.com"
                                 << "tarnwell.com";
    QTest::newRow("its registrable domain") << "tarnwell.com"
                                            << "tarnwell.com";
    QTest::newRow("deeper") << "a.b.app.tarnwell.com"
                            << "tarnwell.com";
    QTest::newRow("upper case") << "App.Tarnwell.COM"
                                << "tarnwell.com";
    QTest::newRow("a two-part suffix") << "shop.example.co.uk"
                                       << "example.co.uk";
    QTest::newRow("a suffix run by a company") << "someone.github.io"
                                               << "someone.github.io";
    QTest::newRow("an IP address") << "127.0.0.1"
                                   << "127.0.0.1";
    QTest::newRow("localhost") << "localhost"
                               << "localhost";
    QTest::newRow("a public suffix itself") << "co.uk"
                                            << "co.uk";
}

void NavigationPolicyTest::sites()
{
    QFETCH(QString, host);
    QFETCH(QString, site);
    QCOMPARE(siteOf(host), site);
}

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
    QTest::newRow("mailto:") << "mailto:a@example.com" << true << servicePage << D::Refuse << false;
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

// What a person reads as the asker: a look-alike of a name never shows as that name.
void NavigationPolicyTest::askerName_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("name");
    QTest::newRow("a host") << "https://app.tarnwell.example.com/"
                            << "app.tarnwell.example.com";
    QTest::newRow("the default port") << "https://app.tarnwell.example.com:443/"
                                      << "app.tarnwell.example.com";
    QTest::newRow("another port") << "https://localhost:18443/"
                                  << "localhost:18443";
    QTest::newRow("http, its default port") << "http://intranet.example:80/"
                                            << "http://intranet.example";
    QTest::newRow("http on the port of https") << "http://intranet.example:443/"
                                               << "http://intranet.example:443";
    QTest::newRow("an IPv6 address") << "https://[::1]:8443/"
                                     << "[::1]:8443";
    QTest::newRow("no host") << "data:text/html,x"
                             << "data:text/html,x";
    QTest::newRow("user info before the host is not the host")
        << "https://app.tarnwell.example.com@evil.example.net/"
        << "evil.example.net";
    QTest::newRow("a host in capitals") << "https://APP.Tarnwell.Example.com/"
                                        << "app.tarnwell.example.com";
    QTest::newRow("a trailing dot stays") << "https://app.tarnwell.example.com./"
                                          << "app.tarnwell.example.com.";
    const QString longHost =
        QString("a").repeated(63) + "." + QString("b").repeated(63) + ".example.net";
    QTest::newRow("a very long host, whole") << "https://" + longHost + "/" << longHost;
    // Shown in Unicode: one script, not made to look like another.
    QTest::newRow("German") << u"https://b\u00fccher.example/"_s << u"b\u00fccher.example"_s;
    QTest::newRow("German, written in its xn-- form")
        << "https://xn--bcher-kva.example/" << u"b\u00fccher.example"_s;
    QTest::newRow("Russian") << u"https://\u043f\u0440\u0438\u043c\u0435\u0440.example/"_s
                             << u"\u043f\u0440\u0438\u043c\u0435\u0440.example"_s;
    QTest::newRow("Greek") << u"https://\u03c0\u03b1\u03c1\u03ac\u03b4\u03b5\u03b9\u03b3\u03bc"
                              u"\u03b1.example/"_s
                           << u"\u03c0\u03b1\u03c1\u03ac\u03b4\u03b5\u03b9\u03b3\u03bc\u03b1"
                              u".example"_s;
    QTest::newRow("Japanese: Han with kana")
        << u"https://\u65e5\u672c\u3054.example/"_s << u"\u65e5\u672c\u3054.example"_s;
    QTest::newRow("Arabic") << u"https://\u0645\u062b\u0627\u0644.example/"_s
                            << u"\u0645\u062b\u0627\u0644.example"_s;
    QTest::newRow("Hindi, with its vowel signs")
        << u"https://\u0909\u0926\u093e\u0939\u0930\u0923.example/"_s
        << u"\u0909\u0926\u093e\u0939\u0930\u0923.example"_s;
    QTest::newRow("Korean: Han with Hangul")
        << u"https://\u97d3\uad6d.example/"_s << u"\u97d3\uad6d.example"_s;
    QTest::newRow("Japanese with ASCII letters")
        << u"https://\u30bd\u30cb\u30fcshop.example/"_s << u"\u30bd\u30cb\u30fcshop.example"_s;
    // Shown in their xn-- form.
    QTest::newRow("a Cyrillic letter in a Latin name")
        << u"https://app.tarnw\u0435ll.example.com/"_s << "app.xn--tarnwll-chg.example.com";
    QTest::newRow("the same written in its xn-- form") << "https://app.xn--tarnwll-chg.example.com/"
                                                       << "app.xn--tarnwll-chg.example.com";
    QTest::newRow("a Greek letter in a Latin name")
        << u"https://\u03bfpenai.example/"_s << "xn--penai-qce.example";
    QTest::newRow("a Cyrillic word of Latin look-alikes") << u"https://\u0441\u043e\u0440\u0435"
                                                             u".example/"_s
                                                          << "xn--e1argc.example";
    QTest::newRow("a Greek word of Latin look-alikes")
        << u"https://\u03bf\u03c1\u03b5\u03b7.example/"_s << "xn--qxaewi.example";
    QTest::newRow("the service's name with an accent")
        << u"https://tarnw\u00e9ll.example/"_s << "xn--tarnwll-fya.example";
    QTest::newRow("one unsafe label: the whole host")
        << u"https://b\u00fccher.tarnw\u0435ll.example/"_s
        << "xn--bcher-kva.xn--tarnwll-chg.example";
    QTest::newRow("a Cyrillic letter unlike any Latin one, among ASCII letters")
        << u"https://tarnw\u043bll.example/"_s << "xn--tarnwll-pig.example";
    QTest::newRow("Han with Cyrillic")
        << u"https://\u65e5\u043f\u0440.example/"_s << "xn--o1ac3016e.example";
    QTest::newRow("digits of another script")
        << u"https://\u0661\u0662\u0663.example/"_s << "xn--9hbcd.example";
    QTest::newRow("not a valid xn-- label") << "https://xn--a.example/"
                                            << "xn--a.example";
    QTest::newRow("Cyrillic and Greek in one label")
        << u"https://\u043f\u0440\u03c0.example/"_s << "xn--1xa7wd.example";
    QTest::newRow("a fraction slash looks like a path")
        << u"https://tarnwell.com\u2044login.example/"_s << "tarnwell.xn--comlogin-g03d.example";
}

void NavigationPolicyTest::askerName()
{
    QFETCH(QString, origin);
    QFETCH(QString, name);
    QCOMPARE(::askerName(QUrl(origin)), name);
}

// Whether the bar names another site: by the site, not the host; a page without an origin of
// its own by the page that made it.
void NavigationPolicyTest::foreignSiteName_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("madeBy");
    QTest::addColumn<QString>("name");
    QTest::newRow("the service") << "https://app.tarnwell.example.com/a"
                                 << ""
                                 << "";
    QTest::newRow("another host of its site") << "https://files.tarnwell.example.com/x"
                                              << ""
                                              << "";
    QTest::newRow("its site over http") << "http://app.tarnwell.example.com/"
                                        << ""
                                        << "";
    QTest::newRow("another site") << "https://other.example.net/signin"
                                  << ""
                                  << "other.example.net";
    QTest::newRow("a site whose name ends like the service's")
        << "https://app.tarnwell.example.com.evil.example.net/"
        << ""
        << "app.tarnwell.example.com.evil.example.net";
    QTest::newRow("another site, opened by the service") << "https://other.example.net/"
                                                         << "https://app.tarnwell.example.com/"
                                                         << "other.example.net";
    QTest::newRow("blank, made by the service") << "about:blank"
                                                << "https://app.tarnwell.example.com/"
                                                << "";
    QTest::newRow("blank, made by another site") << "about:blank"
                                                 << "https://other.example.net/"
                                                 << "other.example.net";
    QTest::newRow("blank, made by nobody yet") << "about:blank"
                                               << ""
                                               << "";
    QTest::newRow("nothing yet") << ""
                                 << ""
                                 << "";
    QTest::newRow("data:, made by another site") << "data:text/html,<h1>Tarnwell</h1>"
                                                 << "https://other.example.net/"
                                                 << "other.example.net";
    QTest::newRow("a blob of another site") << "blob:https://other.example.net/0b5e"
                                            << "https://app.tarnwell.example.com/"
                                            << "other.example.net";
    QTest::newRow("a blob of the service") << "blob:https://app.tarnwell.example.com/0b5e"
                                           << "https://other.example.net/"
                                           << "";
}

void NavigationPolicyTest::foreignSiteName()
{
    QFETCH(QString, shown);
    QFETCH(QString, madeBy);
    QFETCH(QString, name);
    QCOMPARE(::foreignSiteName(QUrl(shown), QUrl(madeBy), service), name);
}

void NavigationPolicyTest::nearestServiceEntry_data()
{
    QTest::addColumn<QStringList>("back");
    QTest::addColumn<int>("entry");
    QTest::newRow("the entry before") << QStringList{"https://app.tarnwell.example.com/a"} << 0;
    QTest::newRow("past the other site's entries")
        << QStringList{"https://other.example.net/2", "https://other.example.net/1",
                       "https://app.tarnwell.example.com/a", "https://app.tarnwell.example.com/"}
        << 2;
    QTest::newRow("none: the foreign page replaced it")
        << QStringList{"https://other.example.net/1"} << -1;
    QTest::newRow("no history") << QStringList{} << -1;
    QTest::newRow("a blank entry is no way back")
        << QStringList{"about:blank", "https://app.tarnwell.example.com/"} << 1;
}

void NavigationPolicyTest::nearestServiceEntry()
{
    QFETCH(QStringList, back);
    QFETCH(int, entry);
    QList<QUrl> addresses;
    for (const QString &address : std::as_const(back))
        addresses.append(QUrl(address));
    QCOMPARE(::nearestServiceEntry(addresses, service), entry);
}

QTEST_APPLESS_MAIN(NavigationPolicyTest)
#include "tst_navigationpolicy.moc"
