// Whose page the window shows, and the way back to the service.
#include "policy/ShownSite.h"

#include <QTest>

class ShownSiteTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addressAnsweringFor_data();
    void addressAnsweringFor();
    void foreignSiteName_data();
    void foreignSiteName();
    void nearestServiceEntry_data();
    void nearestServiceEntry();
};

namespace {
const QUrl service("https://app.tarnwell.example.com/");
}

// Who answers for a page: its own address where it is a web page, the inner address of a
// blob:, else the page that made it.
void ShownSiteTest::addressAnsweringFor_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("madeBy");
    QTest::addColumn<QString>("answering");
    const QString opener = "https://app.tarnwell.example.com/inbox";
    QTest::newRow("a page over https")
        << "https://other.example.net/a" << opener << "https://other.example.net/a";
    QTest::newRow("a page over http")
        << "http://other.example.net/" << opener << "http://other.example.net/";
    QTest::newRow("a blank page: its opener") << "about:blank" << opener << opener;
    QTest::newRow("a data: page: its opener") << "data:text/html,<p>x" << opener << opener;
    QTest::newRow("a blob: its site")
        << "blob:https://other.example.net/0b5e" << opener << "https://other.example.net/0b5e";
    QTest::newRow("a blob of no web page: its opener") << "blob:null/0b5e" << opener << opener;
    QTest::newRow("a file: its opener") << "file:///etc/passwd" << opener << opener;
    QTest::newRow("javascript: its opener") << "javascript:alert(1)" << opener << opener;
    QTest::newRow("a blank page of no opener") << "about:blank"
                                               << ""
                                               << "";
}

void ShownSiteTest::addressAnsweringFor()
{
    QFETCH(QString, address);
    QFETCH(QString, madeBy);
    QFETCH(QString, answering);
    QCOMPARE(::addressAnsweringFor(QUrl(address), QUrl(madeBy)), QUrl(answering));
}

// Whether the bar names another site: by the site, not the host; a page without an origin of
// its own by the page that made it.
void ShownSiteTest::foreignSiteName_data()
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

void ShownSiteTest::foreignSiteName()
{
    QFETCH(QString, shown);
    QFETCH(QString, madeBy);
    QFETCH(QString, name);
    QCOMPARE(::foreignSiteName(QUrl(shown), QUrl(madeBy), service), name);
}

void ShownSiteTest::nearestServiceEntry_data()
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

void ShownSiteTest::nearestServiceEntry()
{
    QFETCH(QStringList, back);
    QFETCH(int, entry);
    QList<QUrl> addresses;
    for (const QString &address : std::as_const(back))
        addresses.append(QUrl(address));
    QCOMPARE(::nearestServiceEntry(addresses, service), entry);
}

QTEST_APPLESS_MAIN(ShownSiteTest)
#include "tst_shownsite.moc"
