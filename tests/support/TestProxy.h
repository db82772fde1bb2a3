#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// An HTTP proxy on 127.0.0.1, as a company runs one: it tunnels each CONNECT request to the
// test's server, whatever host it names, and records the hosts asked for. Given a password
// ("user:password"), it answers 407 until a request carries it.
class TestProxy : public QObject {
    Q_OBJECT

public:
    explicit TestProxy(quint16 serverPort, QByteArray password = {}, QObject *parent = nullptr);

    bool listen() { return listener.listen(QHostAddress::LocalHost); }
    quint16 port() const { return listener.serverPort(); }

    // From now on the proxy asks for `password` in `realm`.
    void askFor(QByteArray password, QByteArray realm)
    {
        this->password = std::move(password);
        this->realm = std::move(realm);
    }

    int requests = 0;         // every request, those answered 407 too
    QStringList tunnelsAsked; // "host:port" of each CONNECT request, in order, 407 or not

private:
    void handle(QTcpSocket *client);

    quint16 serverPort;
    QByteArray password;
    QByteArray realm = "Company proxy";
    QTcpServer listener;
    QHash<QTcpSocket *, QByteArray> heads;
};
