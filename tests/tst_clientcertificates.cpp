// Which server a request for the user's certificate is about.
#include "policy/ClientCertificates.h"

#include <QTest>

class ClientCertificatesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void serverKey_data();
    void serverKey();
};

// The engine names the server by host and port alone ("//host:port").
void ClientCertificatesTest::serverKey_data()
{
    QTest::addColumn<QUrl>("server");
    QTest::addColumn<QString>("key");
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

QTEST_GUILESS_MAIN(ClientCertificatesTest)
#include "tst_clientcertificates.moc"
