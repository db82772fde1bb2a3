#pragma once

#include "core/StateFile.h"
#include "policy/ProxySettings.h"
#include "policy/UpdateFeed.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVersionNumber>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkReply;

// Where the program hears of newer versions (none: it never looks), and the 32 bytes of the
// Ed25519 public key the feed is signed with.
struct UpdateFeedSource {
    QUrl address;
    QByteArray publicKey;
    std::optional<ProxySettings> proxy; // the administrator's, in place of the system's
};

// The proxy of the update's fetches, as the pages' own requests go: the administrator's where
// set, else the one the system names for each address.
class UpdateProxies : public QNetworkProxyFactory {
public:
    std::optional<QNetworkProxy> managed;
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;
};

// What the user gave the window's sign-in question of a proxy (its host, the realm) in this run;
// none where the user gave none.
struct ProxyCredentials {
    QString user;
    QString password;
};
using ProxySignIn =
    std::function<std::optional<ProxyCredentials>(const QString &host, const QString &realm)>;
// The update's fetches sign in to a proxy that asks with what `signIn` gives; credentials the
// proxy refused are not sent again. Nothing is asked and nothing is kept.
void signInToProxies(QNetworkAccessManager &network, ProxySignIn signIn);

// The proxy the update's fetches take for the administrator's settings: none (direct) or a
// server; nothing (the system's) for the rest, as Qt cannot run a configuration script.
std::optional<QNetworkProxy> networkProxyFor(const ProxySettings &managed);

// Word of a newer version: fetches the update feed and its signature (the feed's address with
// ".sig") through the system's proxy, a little while after start() and then once a day while
// the program runs, and tells of a newer version when the feed is believed (judgeUpdateFeed)
// and the user has not put that version away. What was believed last and what was put away are
// kept in the program's state. Anything else (no network, an error page, a bad certificate, a
// feed not believed) is a line in the log, and the next day's check tries again. Nothing is
// downloaded but the feed, and nothing is run.
class UpdateFeedCheck : public QObject {
    Q_OBJECT

public:
    struct Schedule {
        std::chrono::milliseconds firstCheck = std::chrono::seconds(5);
        std::chrono::milliseconds betweenChecks = std::chrono::hours(24);
        // How often the time since the last check is looked at: by the clock on the wall, so
        // that a computer that sleeps at night still checks once a day.
        std::chrono::milliseconds look = std::chrono::hours(1);
        std::function<QDateTime()> wallClock = &QDateTime::currentDateTimeUtc;
        // The longest a fetch may go without a byte.
        std::chrono::milliseconds transferTimeout = std::chrono::seconds(30);
        // The longest the feed and its signature may take together, however they trickle in.
        std::chrono::milliseconds longestCheck = std::chrono::minutes(2);
    };

    // `publicKey`: the 32 bytes of the feed's Ed25519 key.
    UpdateFeedCheck(QUrl feed, QByteArray publicKey, QVersionNumber ownVersion, QString statePath,
                    Schedule schedule, QObject *parent = nullptr);
    UpdateFeedCheck(QUrl feed, QByteArray publicKey, QVersionNumber ownVersion, QString statePath,
                    QObject *parent = nullptr);

    // The administrator's proxy in place of the system's: none (direct) or a server. A
    // configuration script leaves the system's, which Qt asks (WinHTTP, libproxy).
    void useProxy(const ProxySettings &managed);
    // A proxy that asks for a password is signed in to as the user signed in to it in the window.
    void useProxySignIn(ProxySignIn signIn) { signInToProxies(network, std::move(signIn)); }
    // The checks begin (the first page has loaded); once only.
    void start();
    // Fetches the feed now, unless a fetch is under way.
    void checkNow();
    // The user put `version` away: it is not told of again, nor any older one.
    void skip(const QVersionNumber &version);

Q_SIGNALS:
    // A newer version, believed, that the user has not put away.
    void available(const AvailableUpdate &update);
    // A check has ended, whatever came of it.
    void checked();

private:
    QNetworkReply *fetch(const QUrl &address, qint64 largest);
    void handleFetched();
    void handleLook();
    void finish(const QString &failure);
    void handleDeadline();

    QUrl feed;
    QByteArray publicKey;
    QVersionNumber ownVersion;
    StateFile state;
    Schedule schedule;
    QNetworkAccessManager network;
    UpdateProxies *proxies = new UpdateProxies; // the manager's
    QTimer looks;
    QDateTime lastCheck;
    QPointer<QNetworkReply> document;
    QPointer<QNetworkReply> signature;
    QTimer deadline;
};
