#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

const QByteArray showRequest = "show\n";
const QByteArray showAnswer = "shown\n";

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
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == showRequest) {
                Q_EMIT showRequested();
                socket->write(showAnswer);
            }
            socket->disconnectFromServer();
        });
    }
}

// The running program may have just taken the lock and not be listening yet: ask again until
// the time is up.
bool SingleInstance::handOver(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.write(showRequest);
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
