#include "support/TestHttpsServer.h"

#include <QDir>
#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

QByteArray contentTypeFor(const QString &name)
{
    if (name.endsWith(".html"))
        return "text/html; charset=utf-8";
    if (name.endsWith(".js"))
        return "text/javascript";
    if (name.endsWith(".css"))
        return "text/css";
    if (name.endsWith(".png"))
        return "image/png";
    return "application/octet-stream";
}

} // namespace

TestHttpsServer::TestHttpsServer(const QSslCertificate &certificate, const QSslKey &key,
                                 QObject *parent)
    : QObject(parent)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server.setSslConfiguration(configuration);
    // Handshakes that fail (the engine refusing an untrusted certificate) just end.
    server.setHandshakeTimeout(10000);
    connect(&server, &QSslServer::pendingConnectionAvailable, this,
            &TestHttpsServer::handleConnection);
    connect(&server, &QSslServer::startedEncryptionHandshake, this, [this] { ++handshakes; });
}

void TestHttpsServer::askForClientCertificates(const QSslCertificate &ca)
{
    QSslConfiguration configuration = server.sslConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::QueryPeer);
    configuration.setCaCertificates({ca});
    server.setSslConfiguration(configuration);
}

bool TestHttpsServer::listen(quint16 port)
{
    return server.listen(QHostAddress::LocalHost, port);
}

void TestHttpsServer::close()
{
    server.close();
    const auto sockets = buffers.keys();
    for (QSslSocket *socket : sockets)
        socket->abort();
}

QUrl TestHttpsServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("https://localhost:%1%2").arg(port()).arg(path));
}

void TestHttpsServer::route(const QString &path,
                            std::function<HttpResponse(const HttpRequest &)> handler)
{
    routes.insert(path, std::move(handler));
}

void TestHttpsServer::route(const QString &path, const HttpResponse &response)
{
    route(path, [response](const HttpRequest &) { return response; });
}

HttpResponse TestHttpsServer::attachment(const HttpRequest &request)
{
    const QByteArray name =
        QUrlQuery(request.target).queryItemValue("name", QUrl::FullyDecoded).toUtf8();
    return HttpResponse{200,
                        "application/octet-stream",
                        {{"Content-Disposition", "attachment; filename=\"" + name + "\""}},
                        "attached " + name};
}

int TestHttpsServer::requestCount(const QString &path) const
{
    return int(requestsFor(path).size());
}

QList<HttpRequest> TestHttpsServer::requestsFor(const QString &path) const
{
    QList<HttpRequest> matching;
    for (const HttpRequest &request : received)
        if (request.path == path)
            matching.append(request);
    return matching;
}

void TestHttpsServer::handleConnection()
{
    while (QTcpSocket *connection = server.nextPendingConnection()) {
        auto *socket = static_cast<QSslSocket *>(connection);
        socket->setParent(this);
        buffers.insert(socket, {});
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { handleReadable(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            buffers.remove(socket);
            socket->deleteLater();
        });
        handleReadable(socket);
    }
}

void TestHttpsServer::handleReadable(QSslSocket *socket)
{
    QByteArray &buffer = buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        HttpRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = QUrl(QString::fromLatin1(requestLine.value(1)));
        request.path = request.target.path();
        const QStringList peerNames =
            socket->peerCertificate().subjectInfo(QSslCertificate::CommonName);
        request.clientName = peerNames.value(0);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype bodyLength = request.headers.value("content-length").toLongLong();
        if (buffer.size() < end + 4 + bodyLength)
            return;
        buffer.remove(0, end + 4 + bodyLength);

        received.append(request);
        Q_EMIT requestReceived(request);
        const HttpResponse response = respond(request);
        if (response.delayMs > 0) {
            QTimer::singleShot(response.delayMs, socket,
                               [this, socket, response] { send(socket, response); });
        } else {
            send(socket, response);
        }
    }
}

HttpResponse TestHttpsServer::respond(const HttpRequest &request)
{
    if (auto route = routes.constFind(request.path); route != routes.constEnd())
        return (*route)(request);
    const QString name = request.path.endsWith('/') ? request.path + "index.html" : request.path;
    // Only files inside the document root.
    const QString file = QDir::cleanPath(documentRoot + name);
    QFile fixture(file);
    if (file.startsWith(documentRoot + '/') && fixture.open(QIODevice::ReadOnly))
        return HttpResponse{200, contentTypeFor(name), {}, fixture.readAll()};
    return HttpResponse{404, "text/html; charset=utf-8", {}, "<html><body>Not found</body></html>"};
}

void TestHttpsServer::send(QSslSocket *socket, const HttpResponse &response)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      reasonPhrase(response.status) + "\r\n";
    if (response.status != 204) {
        head += "Content-Type: " + response.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    }
    bool cachePolicySet = false;
    for (const auto &[name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
        cachePolicySet = cachePolicySet || name.compare("Cache-Control", Qt::CaseInsensitive) == 0;
    }
    if (!cachePolicySet)
        head += "Cache-Control: no-store\r\n";
    head += "\r\n";
    if (response.dropAfterHalf || response.stallAfterHalf) {
        socket->write(head + response.body.left(response.body.size() / 2));
        socket->flush();
        if (response.dropAfterHalf)
            socket->disconnectFromHost();
        return;
    }
    if (response.trickleEveryMs > 0) {
        socket->write(head);
        auto *trickle = new QTimer(socket);
        connect(trickle, &QTimer::timeout, socket,
                [socket, trickle, body = response.body]() mutable {
                    if (body.isEmpty())
                        return trickle->stop();
                    socket->write(body.left(1));
                    body.remove(0, 1);
                });
        trickle->start(response.trickleEveryMs);
        return;
    }
    socket->write(head + response.body);
}
