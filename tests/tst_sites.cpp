// Which site a host is on, by the Public Suffix List.
#include "policy/Sites.h"

#include <QTest>

// Checks siteOf on single hosts and isSameSite on pairs of addresses, each from a table whose rows
// Qt Test feeds to the slot of the same name. The first table fixes how a host is cut down to its
// registrable domain, the second what follows when two addresses are compared. The rows are mostly
// cases where counting labels or comparing text endings would go wrong.
class SitesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sites_data();
    void sites();
    void sameSite_data();
    void sameSite();
};

void SitesTest::sites_data()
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
    // The suffix co.uk has two labels, so the site keeps three; keeping the last two would put
    // unrelated shops on one site.
    QTest::newRow("a two-part suffix") << "shop.example.co.uk"
                                       << "example.co.uk";
    // The list holds github.io as a suffix, so "someone" is part of the site and not a subdomain
    // to cut off.
    QTest::newRow("a suffix run by a company") << "someone.github.io"
                                               << "someone.github.io";
    // An address has no registrable domain; cut like a name, it would become "0.1".
    QTest::newRow("an IP address") << "127.0.0.1"
                                   << "127.0.0.1";
    QTest::newRow("localhost") << "localhost"
                               << "localhost";
    // With no label before the suffix there is no registrable domain, and the host comes back
    // whole rather than empty.
    QTest::newRow("a public suffix itself") << "co.uk"
                                            << "co.uk";
}

void SitesTest::sites()
{
    QFETCH(QString, host);
    QFETCH(QString, site);
    QCOMPARE(siteOf(host), site);
}

// One site whatever the scheme and the host under its registrable domain; nothing is on the site
// of an address without a host.
void SitesTest::sameSite_data()
{
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("one host") << "https://app.tarnwell.com/a"
                              << "https://app.tarnwell.com/b" << true;
    QTest::newRow("hosts of one registrable domain") << "https://app.tarnwell.com/"
                                                     << "https://login.tarnwell.com/" << true;
    QTest::newRow("the scheme aside") << "http://app.tarnwell.com/"
                                      << "https://app.tarnwell.com/" << true;
    QTest::newRow("the port aside") << "https://app.tarnwell.com:8443/"
                                    << "https://app.tarnwell.com/" << true;
    QTest::newRow("another domain") << "https://app.tarnwell.com/"
                                    << "https://tarnwell.example.com/" << false;
    // The text ends in "tarnwell.com" but not at a dot, so a plain comparison of endings would
    // wrongly match.
    QTest::newRow("a name that ends like it") << "https://eviltarnwell.com/"
                                              << "https://tarnwell.com/" << false;
    QTest::newRow("neighbours under a company's suffix") << "https://one.github.io/"
                                                         << "https://two.github.io/" << false;
    // Both hosts are empty and so equal as text; they still must not count as one site.
    QTest::newRow("two addresses without a host") << "about:blank"
                                                  << "data:text/html,x" << false;
    QTest::newRow("an IP address and itself") << "https://127.0.0.1/"
                                              << "https://127.0.0.1:8443/" << true;
    QTest::newRow("neighbouring IP addresses") << "https://127.0.0.1/"
                                               << "https://127.0.0.2/" << false;
}

void SitesTest::sameSite()
{
    QFETCH(QString, one);
    QFETCH(QString, other);
    QFETCH(bool, same);
    QCOMPARE(isSameSite(QUrl(one), QUrl(other)), same);
    // The answer may not depend on which address comes first, so each row is checked both ways.
    QCOMPARE(isSameSite(QUrl(other), QUrl(one)), same);
}

QTEST_APPLESS_MAIN(SitesTest)
#include "tst_sites.moc"
