/*
 * Fetches one installer at a time into a ".part" file, counting and hashing the bytes as they
 * arrive, and renames it to its final name once status, size and hash agree with the feed. A
 * non-null reply marks a running fetch; fail() clears it, and the handlers test it after each step
 * that may have failed. Each fetch that gets as far as the network ends in either ready or failed,
 * unless the object goes first.
 */
#include "app/UpdateDownload.h"

#include "app/UpdateFeedCheck.h"
#include "core/ProductName.h"

#include <QDir>
#include <QNetworkReply>
#include <QNetworkRequest>

UpdateDownload::UpdateDownload(QString folder, std::optional<QNetworkProxy> proxy, QObject *parent)
    : QObject(parent)
    , folder(std::move(folder))
{
    auto *proxies = new UpdateProxies;
    proxies->managed = std::move(proxy);
    // The network manager takes ownership of the factory, so it is not deleted here.
    network.setProxyFactory(proxies);
    stall.setSingleShot(true);
    connect(&stall, &QTimer::timeout, this, [this] {
        fail(tr("the download was interrupted (nothing came for %1 s)")
                 .arg(std::chrono::duration_cast<std::chrono::seconds>(transferTimeout).count()));
    });
}

UpdateDownload::~UpdateDownload()
{
    if (reply)
        reply->abort();
    // A file still open here was never checked; a checked one is closed before its rename.
    if (file.isOpen())
        file.remove();
}

QString UpdateDownload::installerFile(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("%1-update-setup.exe").arg(desktopEntryName()));
}

void UpdateDownload::start(const UpdateInstaller &installer)
{
    if (reply)
        return;
    expected = installer;
    received = 0;
    // The hash object serves every fetch, so bytes of an earlier, failed one must not count.
    hash.reset();
    QDir().mkpath(folder);
    // ".part" until it is checked.
    file.setFileName(installerFile(folder) + QStringLiteral(".part"));
    // Truncating drops whatever an earlier run left under this name. On failure the reply is still
    // null, so start() can be called again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Q_EMIT failed(tr("the installer cannot be written to %1").arg(folder));
        return;
    }
    QNetworkRequest request(installer.address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    reply = network.get(request);
    connect(reply, &QNetworkReply::readyRead, this, &UpdateDownload::handleReadable);
    connect(reply, &QNetworkReply::finished, this, &UpdateDownload::handleFinished);
    stall.start(transferTimeout);
    Q_EMIT progress(0);
}

void UpdateDownload::handleReadable()
{
    const QByteArray bytes = reply->readAll();
    // Restarting the single-shot timer measures the silence since the last bytes, not the length
    // of the whole download.
    stall.start(transferTimeout);
    received += bytes.size();
    // Tested before the write, so the file never grows beyond the stated size and the percentage
    // stays within 100: 30 of 120 MB gives 25.
    if (received > expected.size) {
        fail(tr("the installer is larger than the feed says"));
        return;
    }
    hash.addData(bytes);
    if (file.write(bytes) != bytes.size()) {
        fail(tr("the installer cannot be written to %1").arg(folder));
        return;
    }
    Q_EMIT progress(int(received * 100 / expected.size));
}

void UpdateDownload::handleFinished()
{
    if (!reply)
        return;
    // The last bytes may still be unread. Taking them in can itself fail, which clears the reply
    // and is why it is tested again below.
    if (reply->bytesAvailable() > 0)
        handleReadable();
    if (!reply)
        return;
    // The status is looked at before the network error, so that an error page is reported by its
    // number. Only 200 passes; a reply without an HTTP status is judged by the other tests.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200)
        fail(tr("the server answered %1").arg(status.toInt()));
    else if (reply->error() != QNetworkReply::NoError)
        fail(tr("the download was interrupted (%1)").arg(reply->errorString()));
    else if (received != expected.size)
        fail(tr("the installer is smaller than the feed says"));
    else if (hash.result() != expected.sha256)
        fail(tr("the installer is not the file the feed names"));
    if (!reply)
        return;
    stall.stop();
    reply->deleteLater();
    // Cleared before ready or failed is emitted, so a slot may start another fetch at once.
    reply = nullptr;
    file.close();
    const QString checked = installerFile(folder);
    // QFile::rename does not overwrite, so an installer from an earlier download has to go first.
    QFile::remove(checked);
    if (!file.rename(checked)) {
        file.remove();
        Q_EMIT failed(tr("the installer cannot be written to %1").arg(folder));
        return;
    }
    // Only the user runs it (Windows' own checks apply to a file from the cache as to any).
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Q_EMIT ready(checked);
}

// What came is removed: nothing is kept that was not checked.
void UpdateDownload::fail(const QString &reason)
{
    stall.stop();
    if (reply) {
        QNetworkReply *ended = reply;
        reply = nullptr;
        // abort() emits finished at once; without the disconnect and the cleared pointer,
        // handleFinished would run for a fetch already given up.
        ended->disconnect(this);
        ended->abort();
        ended->deleteLater();
    }
    file.remove();
    Q_EMIT failed(reason);
}
