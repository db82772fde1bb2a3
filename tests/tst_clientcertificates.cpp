// Which server a request for the user's certificate is about.
#include "policy/ClientCertificates.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks two pure functions behind the request for a client certificate: one turns the server's
// address into a "host:port" key, the other makes a certificate's name fit to show. Each has a
// table of rows and a check that runs once per row. The keys must be equal for the same server and
// differ between ports; the shown names must keep ordinary text and reveal what was replaced or
// cut.
class ClientCertificatesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void serverKey_data();
    void serverKey();
    void namesShownOnOneLine_data();
    void namesShownOnOneLine();
};

// The engine names the server by host and port alone ("//host:port").
void ClientCertificatesTest::serverKey_data()
{
    QTest::addColumn<QUrl>("server");
    QTest::addColumn<QString>("key");
    // The leading slashes make QUrl read a host and a port; without them "intranet.test" would be
    // parsed as the scheme.
    QTest::newRow("as the engine names it") << QUrl("//intranet.test:8443") << "intranet.test:8443";
    QTest::newRow("without a port: https's") << QUrl("//intranet.test") << "intranet.test:443";
    QTest::newRow("case does not matter") << QUrl("//Intranet.TEST:443") << "intranet.test:443";
    QTest::newRow("another port, another server")
        << QUrl("//intranet.test:444") << "intranet.test:444";
}

void ClientCertificatesTest::serverKey()
{
    QFETCH(QUrl, server);
    QFETCH(QString, key);
    QCOMPARE(certificateServerKey(server), key);
}

// A holder's name cannot pass for another: it stays on one line, reads in its own order, and
// leaves room for the issuer and the expiry.
void ClientCertificatesTest::namesShownOnOneLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    const QString replaced(QChar::ReplacementCharacter);
    QTest::newRow("a plain name") << "Ann Example"
                                  << "Ann Example";
    QTest::newRow("a name in another script") << u"Анна Пример"_s << u"Анна Пример"_s;
    // U+200D stays here because some scripts need it to form their letters, whereas a download's
    // file name loses it.
    QTest::newRow("joiners that a script needs stay") << u"मिली\u200dजुली"_s << u"मिली\u200dजुली"_s;
    QTest::newRow("a line break: one line") << "Ann Example\nBob Example"
                                            << "Ann Example" + replaced + "Bob Example";
    QTest::newRow("a right-to-left override")
        << u"Ann \u202Eelpmaxe boB"_s << "Ann " + replaced + "elpmaxe boB";
    QTest::newRow("an isolate") << u"\u2067Bob\u2069"_s << replaced + "Bob" + replaced;
    // Seven controls are each replaced one for one: three single ones, then the first and last of
    // U+202A to U+202E and of U+2066 to U+2069.
    QTest::newRow("every bidirectional control, the ranges' ends too")
        << u"a\u061Cb\u200Ec\u200Fd\u202Ae\u202Ef\u2066g\u2069h"_s
        << "a" + replaced + "b" + replaced + "c" + replaced + "d" + replaced + "e" + replaced +
               "f" + replaced + "g" + replaced + "h";
    // U+2029 is replaced as a paragraph break, while U+2030, U+2065 and U+206A lie just outside
    // the two ranges and must stay.
    QTest::newRow("beside the ranges: ordinary punctuation stays")
        << u"a\u2029b\u2030c\u2065d\u206Ae"_s << "a" + replaced + u"b\u2030c\u2065d\u206Ae"_s;
    QTest::newRow("a line separator") << u"Ann\u2028Bob"_s << "Ann" + replaced + "Bob";
    // The ellipsis comes on top of the limit: 64 letters and the mark make 65 characters.
    QTest::newRow("10,000 characters: cut")
        << QString(10000, u'A') << QString(64, u'A') + u"\u2026"_s;
    QTest::newRow("exactly as long as shown") << QString(64, u'A') << QString(64, u'A');
    const QString emoji = u"\U0001F600"_s;
    // Each emoji takes two UTF-16 code units, so 64 of them are 128 units; counting units would
    // leave only 32.
    QTest::newRow("characters, not code units")
        << emoji.repeated(70) << emoji.repeated(64) + u"\u2026"_s;
}

void ClientCertificatesTest::namesShownOnOneLine()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(certificateNameShown(name, certificateNameShownLimit), shown);
}

QTEST_GUILESS_MAIN(ClientCertificatesTest)
#include "tst_clientcertificates.moc"
