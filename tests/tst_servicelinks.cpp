// Which link given to the program opens in the window, and where.
#include "policy/ServiceLinks.h"

#include <QTest>

using namespace Qt::StringLiterals;

class ServiceLinksTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void links_data();
    void links();
};

void ServiceLinksTest::links_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("opened"); // empty: refused, only the window shows

    const QString longPath = u"tarnwell://inbox/"_s + QString(2048 - 17, u'a');
    QTest::newRow("a path with query and fragment") << QStringList{u"tarnwell://inbox?x=2#top"_s}
                                                    << u"https://app.tarnwell.com/inbox?x=2#top"_s;
    QTest::newRow("a deeper path") << QStringList{u"tarnwell://inbox/42/reply"_s}
                                   << u"https://app.tarnwell.com/inbox/42/reply"_s;
    QTest::newRow("the scheme in capitals")
        << QStringList{u"TARNWELL://inbox"_s} << u"https://app.tarnwell.com/inbox"_s;
    QTest::newRow("nothing after the scheme")
        << QStringList{u"tarnwell://"_s} << u"https://app.tarnwell.com/"_s;
    QTest::newRow("only a query") << QStringList{u"tarnwell://?invite=7"_s}
                                  << u"https://app.tarnwell.com/?invite=7"_s;
    QTest::newRow("an address of the service")
        << QStringList{u"https://app.tarnwell.com/meet/abc?join=1"_s}
        << u"https://app.tarnwell.com/meet/abc?join=1"_s;
    QTest::newRow("its host in capitals, its default port")
        << QStringList{u"https://APP.tarnwell.com:443/x"_s} << u"https://app.tarnwell.com:443/x"_s;
    QTest::newRow("2 KB exactly") << QStringList{longPath}
                                  << u"https://app.tarnwell.com/"_s + longPath.mid(11);

    QTest::newRow("nothing") << QStringList{} << QString();
    QTest::newRow("two links") << QStringList{u"tarnwell://a"_s, u"tarnwell://b"_s} << QString();
    QTest::newRow("an option") << QStringList{u"--remote-debugging-port=9222"_s} << QString();
    QTest::newRow("an option that looks like a link")
        << QStringList{u"-tarnwell://inbox"_s} << QString();
    QTest::newRow("over 2 KB") << QStringList{longPath + u'a'} << QString();
    QTest::newRow("user info") << QStringList{u"tarnwell://evil@host/inbox"_s} << QString();
    QTest::newRow("user info with a password")
        << QStringList{u"tarnwell://user:pass@app.tarnwell.com/"_s} << QString();
    QTest::newRow("a port") << QStringList{u"tarnwell://inbox:8080/x"_s} << QString();
    QTest::newRow("user info in an address")
        << QStringList{u"https://evil@app.tarnwell.com/"_s} << QString();
    QTest::newRow("another host") << QStringList{u"https://evil.example/"_s} << QString();
    QTest::newRow("a host of the site, not of the origin")
        << QStringList{u"https://mail.tarnwell.com/"_s} << QString();
    QTest::newRow("a host that ends like it")
        << QStringList{u"https://app.tarnwell.com.evil.example/"_s} << QString();
    QTest::newRow("another port") << QStringList{u"https://app.tarnwell.com:8443/"_s} << QString();
    QTest::newRow("http") << QStringList{u"http://app.tarnwell.com/"_s} << QString();
    QTest::newRow("file") << QStringList{u"file:///etc/passwd"_s} << QString();
    QTest::newRow("javascript") << QStringList{u"javascript:alert(1)"_s} << QString();
    QTest::newRow("the scheme without slashes") << QStringList{u"tarnwell:inbox"_s} << QString();
    QTest::newRow("a path") << QStringList{u"/etc/passwd"_s} << QString();
    QTest::newRow("a newline") << QStringList{u"tarnwell://inbox\nx"_s} << QString();
    QTest::newRow("a newline, encoded") << QStringList{u"tarnwell://inbox%0Ax"_s} << QString();
    QTest::newRow("a right-to-left override")
        << QStringList{u"tarnwell://inbox/\u202Etxt.exe"_s} << QString();
    QTest::newRow("a right-to-left override, encoded")
        << QStringList{u"tarnwell://inbox/%E2%80%AEtxt.exe"_s} << QString();
    QTest::newRow("a zero-width space") << QStringList{u"tarnwell://in\u200Bbox"_s} << QString();
}

void ServiceLinksTest::links()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, opened);
    const std::optional<QUrl> address =
        serviceLinkAddress(arguments, QUrl(u"https://app.tarnwell.com/"_s));
    QCOMPARE(address.has_value() ? address->toString() : QString(), opened);
}

QTEST_GUILESS_MAIN(ServiceLinksTest)
#include "tst_servicelinks.moc"
