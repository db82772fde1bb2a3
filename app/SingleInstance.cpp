#include "app/SingleInstance.h"

#include "core/Logging.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

const QByteArray showRequest = "show\n";
const QByteArray openRequest = "open "; // followed by the link, percent-encoded, and a newline
const QByteArray showAnswer = "shown\n";
// No request is longer: a link of 2 KB whose every byte is percent-encoded, and the rest.
constexpr qint64 longestRequest = 3 * 2048 + 16;

#ifdef Q_OS_UNIX
// Whether `path` is a folder of this user's that no one else may write into (not a link to
// one), so that no other user can put a socket of theirs there.
bool isUsersOwnFolder(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether the socket at `path` is of this user's, in a folder of this user's.
bool isUsersOwnSocket(const QString &path)
{
    struct stat status;
    return isUsersOwnFolder(QFileInfo(path).absolutePath()) &&
           ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == ::geteuid();
}

// Whether the program at the other end of `socket` runs as this user.
bool peerIsUser(const QLocalSocket &socket)
{
#ifdef SO_PEERCRED
    struct ucred peer;
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) ==
               0 &&
           peer.uid == ::geteuid();
#else
    uid_t user;
    gid_t group;
    return ::getpeereid(int(socket.socketDescriptor()), &user, &group) == 0 && user == ::geteuid();
#endif
}

// The longest path a Unix socket may have (sun_path, less its terminating zero).
constexpr qsizetype longestSocketPath = sizeof(sockaddr_un::sun_path) - 1;
#endif

// Named after the profile's folder, which is the user's own. On Unix the name is a socket file
// in a folder no other user may write into: the user's runtime folder where it is theirs, else
// the profile's folder; on Windows a pipe that the server opens to its user alone.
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
    for (const QString &candidate : {runtime, folder}) {
        const QString path = QDir(candidate).filePath(name);
        if (!candidate.isEmpty() && isUsersOwnFolder(candidate) &&
            QFile::encodeName(path).size() <= longestSocketPath)
            return path;
    }
    // No such folder, or too long a path: a folder of the user's own in the shared temporary
    // folder, made for it.
    const QString own = QDir::temp().filePath(QStringLiteral("tarnwell-%1").arg(::geteuid()));
    ::mkdir(QFile::encodeName(own).constData(), S_IRWXU);
    return QDir(own).filePath(name);
#else
    return name;
#endif
}

} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent)
    , lock(QDir(folder).filePath(QStringLiteral("instance.lock")))
{
    // Made first: whether the channel may be in it depends on it.
    QDir().mkpath(folder);
    serverName = serverNameFor(folder);
    // Never stale by age, only when its program is gone.
    lock.setStaleLockTime(0);
    // A lock that cannot be made at all (a read-only folder) must not keep the user out.
    first = lock.tryLock(0) || lock.error() != QLockFile::LockFailedError;
    if (!first)
        return;
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::handleConnection);
    listen();
    connect(&listenCheck, &QTimer::timeout, this, &SingleInstance::handleListenCheck);
    listenCheck.start(listenCheckInterval);
}

void SingleInstance::listen()
{
    server->close();
#ifdef Q_OS_UNIX
    // The socket goes only into a folder of the user's own, never into another's.
    if (!isUsersOwnFolder(QFileInfo(serverName).absolutePath())) {
        qCWarning(tarnwellLog, "No folder of the user's own for the single-instance channel");
        return;
    }
#endif
    // A socket file left by a program that died would refuse the name.
    QLocalServer::removeServer(serverName);
    if (!server->listen(serverName))
        qCWarning(tarnwellLog, "The single-instance channel does not listen: %s",
                  qUtf8Printable(server->errorString()));
}

// Qt closes the server when it cannot take a connection (no descriptor left); somebody may have
// removed its socket file.
void SingleInstance::handleListenCheck()
{
#ifdef Q_OS_UNIX
    const bool socketThere = isUsersOwnSocket(serverName);
#else
    const bool socketThere = true;
#endif
    if (!server->isListening() || !socketThere)
        listen();
}

void SingleInstance::handleConnection()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        if (clients >= mostClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++clients;
        connect(socket, &QObject::destroyed, this, [this] { --clients; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never sends a whole request is let go.
        QTimer::singleShot(longestRequestTime, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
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
#ifdef Q_OS_UNIX
        // A link goes only to a program of the user's.
        if (!isUsersOwnSocket(serverName)) {
            QThread::msleep(100);
            continue;
        }
#endif
        socket.connectToServer(serverName);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
#ifdef Q_OS_UNIX
            if (!peerIsUser(socket))
                return false;
#endif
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
