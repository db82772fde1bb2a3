#pragma once

#include "app/UpdateFeedCheck.h"

#include "policy/UpdateFeed.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

#include <QNetworkReply>

// The installer of a newer version, fetched into the program's cache and kept only when it is
// the file the signed feed names: its size and its SHA-256 as the feed says, checked as it
// comes in (a byte beyond the size ends the fetch). Anything else (a network error, a stall, an
// error page, another size or hash) removes what came and says why; nothing is kept half.
class UpdateDownload : public QObject {
    Q_OBJECT

public:
    // `folder`: where the installer is kept (the program's cache); `proxy`: the administrator's
    // in place of the system's.
    explicit UpdateDownload(QString folder, std::optional<QNetworkProxy> proxy = {},
                            QObject *parent = nullptr);
    ~UpdateDownload() override;
    // A proxy that asks for a password is signed in to as the user signed in to it in the window.
    void useProxySignIn(ProxySignIn signIn) { signInToProxies(network, std::move(signIn)); }

    // Where the checked installer is kept in `folder`: one name, which Windows runs.
    static QString installerFile(const QString &folder);

    // Fetches `installer`, unless a fetch is under way; again after a failure.
    void start(const UpdateInstaller &installer);
    bool isRunning() const { return reply != nullptr; }
    // The longest a fetch may go without a byte. A connection that breaks is seen at once
    // mostly, but Qt's HTTP client sometimes asks again and then waits: this ends that too.
    std::chrono::milliseconds transferTimeout = std::chrono::seconds(30);

Q_SIGNALS:
    void progress(int percent);
    // The checked installer, ready to run.
    void ready(const QString &file);
    void failed(const QString &reason);

private:
    void handleReadable();
    void handleFinished();
    void fail(const QString &reason);

    QString folder;
    QNetworkAccessManager network;
    QPointer<QNetworkReply> reply;
    UpdateInstaller expected;
    QFile file;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    qint64 received = 0;
    QTimer stall;
};
