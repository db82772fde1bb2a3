#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSslServer>
#include <QUrl>

#include <functional>

class QSslCertificate;
class QSslKey;
class QSslSocket;

struct HttpRequest {
    QByteArray method;
    QString path;                          // without the query
    QUrl target;                           // path and query as sent
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QString clientName; // the common name of the client's certificate, where it sent one
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;             // answer this much later
    bool dropAfterHalf = false;  // send half of the body, then close the connection
    bool stallAfterHalf = false; // send half of the body, then nothing (the connection open)
    int trickleEveryMs = 0;      // send the body one byte at a time, this far apart
};

// An HTTPS/1.1 server on 127.0.0.1 for the tests and the demo. It serves the fixture pages from
// the test's resources (":/fixtures/NAME" at "/NAME") or the files of a folder, answers routes
// set by the test, and records every request it received.
class TestHttpsServer : public QObject {
    Q_OBJECT

public:
    TestHttpsServer(const QSslCertificate &certificate, const QSslKey &key,
                    QObject *parent = nullptr);

    bool listen(quint16 port = 0);
    void close();
    quint16 port() const { return server.serverPort(); }
    // https://localhost:PORT/PATH
    QUrl url(const QString &path = QStringLiteral("/")) const;

    void route(const QString &path, std::function<HttpResponse(const HttpRequest &)> handler);
    void route(const QString &path, const HttpResponse &response);
    // A download: "attached NAME" as the file NAME given in the query (?name=NAME).
    static HttpResponse attachment(const HttpRequest &request);
    // Asks each client for a certificate that `ca` issued, and takes the connection without one
    // too (HttpRequest::clientName tells which was sent). Before listen().
    void askForClientCertificates(const QSslCertificate &ca);
    // Serves the files of `folder` in place of the fixture pages.
    void setDocumentRoot(const QString &folder) { documentRoot = folder; }

    const QList<HttpRequest> &requests() const { return received; }
    int requestCount(const QString &path) const;
    // The requests for `path`, newest last.
    QList<HttpRequest> requestsFor(const QString &path) const;
    void clearRequests() { received.clear(); }
    // TLS handshakes begun, including those the client broke off.
    int handshakeCount() const { return handshakes; }

Q_SIGNALS:
    void requestReceived(const HttpRequest &request);

private:
    void handleConnection();
    void handleReadable(QSslSocket *socket);
    HttpResponse respond(const HttpRequest &request);
    void send(QSslSocket *socket, const HttpResponse &response);

    QSslServer server;
    QString documentRoot = QStringLiteral(":/fixtures");
    QHash<QString, std::function<HttpResponse(const HttpRequest &)>> routes;
    QList<HttpRequest> received;
    QHash<QSslSocket *, QByteArray> buffers;
    int handshakes = 0;
};
