/*
 * Reads a request head from each client, checks its sign-in and turns a CONNECT into a two-way
 * copy between the client and a local server port. Until then the head is gathered in `heads`;
 * afterwards the "tunnel" property on the client's socket takes handle() out of the way.
 */
#include "support/TestProxy.h"

#include <QTcpSocket>

TestProxy::TestProxy(quint16 serverPort, QByteArray password, QObject *parent)
    : QObject(parent)
    , serverPort(serverPort)
    , password(std::move(password))
{
    connect(&listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = listener.nextPendingConnection())
            connect(client, &QTcpSocket::readyRead, this, [this, client] { handle(client); });
    });
}

void TestProxy::handle(QTcpSocket *client)
{
    if (client->property("tunnel").toBool())
        return; // the tunnel's own connection carries it on
    QByteArray &head = heads[client];
    head += client->readAll();
    if (!head.contains("\r\n\r\n"))
        return;
    ++requests;
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const bool tunnel = requestLine.size() >= 2 && requestLine[0] == "CONNECT";
    if (tunnel)
        tunnelsAsked << QString::fromLatin1(requestLine[1]);
    // For "user:pw" the head must contain "Proxy-Authorization: Basic dXNlcjpwdw==", in exactly
    // this spelling.
    const bool signedIn =
        password.isEmpty() || head.contains("Proxy-Authorization: Basic " + password.toBase64());
    // Cleared so that the client can try again on the same connection after a 407.
    head.clear();
    if (!signedIn) {
        client->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic "
                      "realm=\"" +
                      realm + "\"\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    if (!tunnel) {
        client->write("HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    client->setProperty("tunnel", true);
    // A child of the client's socket, deleted with it.
    auto *server = new QTcpSocket(client);
    // The 200 waits for the server's connection, as the client starts sending through the tunnel
    // once it sees it.
    connect(server, &QTcpSocket::connected, client,
            [client] { client->write("HTTP/1.1 200 Connection established\r\n\r\n"); });
    connect(server, &QTcpSocket::readyRead, client,
            [client, server] { client->write(server->readAll()); });
    connect(client, &QTcpSocket::readyRead, server,
            [client, server] { server->write(client->readAll()); });
    connect(client, &QTcpSocket::disconnected, server, &QTcpSocket::disconnectFromHost);
    connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
    server->connectToHost(QHostAddress::LocalHost, serverPort);
}
