#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

namespace {

const QByteArray showRequest = "show\n";
const QByteArray openRequest = "open "; // followed by the link, percent-encoded, and a newline
const QByteArray showAnswer = "shown\n";
// No request is longer: a link of 2 KB whose every byte is percent-encoded, and the rest.
constexpr qint64 longestRequest = 3 * 2048 + 16;

// Named after the profile's folder, which is the user's own. On Unix the name is a socket file
// in the user's runtime folder, which no other user can reach; on Windows a pipe that the
// server opens to its user alone.
QString serverNameFor(const QString &folder)
{
    const QString name =
        QStringLiteral("tarnwell-%1")
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256)
                    .toHex()
                    .left(16)));
#ifdef Q_OS_UNIX
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(name);
#endif
    return name;
}

} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent)
    , lock(QDir(folder).filePath(QStringLiteral("instance.lock")))
    , serverName(serverNameFor(folder))
{
    QDir().mkpath(folder);
    // Never stale by age, only when its program is gone.
    lock.setStaleLockTime(0);
    // A lock that cannot be made at all (a read-only folder) must not keep the user out.
    first = lock.tryLock(0) || lock.error() != QLockFile::LockFailedError;
    if (!first)
        return;
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a program that died would refuse the name.
    QLocalServer::removeServer(serverName);
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::handleConnection);
    server->listen(serverName);
}

void SingleInstance::handleConnection()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > longestRequest)
                    socket->disconnectFromServer();
                return;
            }
            const QByteArray request = socket->readLine(longestRequest);
            if (request == showRequest) {
                Q_EMIT showRequested();
                socket->write(showAnswer);
            } else if (request.startsWith(openRequest) && request.endsWith('\n')) {
                Q_EMIT linkRequested(
                    QUrl::fromPercentEncoding(request.mid(openRequest.size()).chopped(1)));
                socket->write(showAnswer);
            }
            socket->disconnectFromServer();
        });
    }
}

// The running program may have just taken the lock and not be listening yet: ask again until
// the time is up.
bool SingleInstance::handOver(const std::optional<QString> &link, int timeoutMs)
{
    const QByteArray request =
        link ? openRequest + link->toUtf8().toPercentEncoding() + '\n' : showRequest;
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.write(request);
            while (!socket.canReadLine() &&
                   socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            }
            if (socket.canReadLine() && socket.readLine() == showAnswer)
                return true;
        }
        QThread::msleep(100);
    }
    return false;
}
