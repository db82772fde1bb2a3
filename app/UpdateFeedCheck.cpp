/*
 * Looks once a day for a newer version: it fetches the feed and its signature side by side, has
 * both judged once both are finished, and announces an update the user has not put away. A
 * repeating timer compares the wall clock with the last check, and a second timer bounds each
 * check as a whole. The two replies double as the mark of a running check, and every check ends in
 * finish(). The state file carries the time of the last feed believed and the skipped version
 * between runs. Proxy choice and proxy sign-in for the update connections are here too.
 */
#include "app/UpdateFeedCheck.h"

#include "core/Logging.h"
#include "core/ProductName.h"

#include <QAuthenticator>
#include <QJsonObject>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>

#include <memory>

namespace {

// Set on a reply just before it is aborted, so that failureOf can tell the program's own reasons
// from a network error.
const char tooLargeProperty[] = "tarnwellTooLarge";
const char tooSlowProperty[] = "tarnwellTooSlow";

// What of a finished fetch failed; empty where it brought a document.
QString failureOf(QNetworkReply *reply)
{
    // These two come first because an aborted reply also carries an error, which would only say
    // that the operation was cancelled.
    if (reply->property(tooLargeProperty).toBool())
        return QStringLiteral("%1 is too large").arg(reply->url().toDisplayString());
    if (reply->property(tooSlowProperty).toBool())
        return QStringLiteral("%1 took too long").arg(reply->url().toDisplayString());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An HTTP failure such as 404 sets the reply's error as well; testing the status first reports
    // the number.
    if (status.isValid() && status.toInt() != 200)
        return QStringLiteral("%1: status %2")
            .arg(reply->url().toDisplayString())
            .arg(status.toInt());
    if (reply->error() != QNetworkReply::NoError)
        return QStringLiteral("%1: %2").arg(reply->url().toDisplayString(), reply->errorString());
    return {};
}

} // namespace

UpdateFeedCheck::UpdateFeedCheck(QUrl feed, QByteArray publicKey, QVersionNumber ownVersion,
                                 QString statePath, Schedule schedule, QObject *parent)
    : QObject(parent)
    , feed(std::move(feed))
    , publicKey(std::move(publicKey))
    , ownVersion(std::move(ownVersion))
    , state(std::move(statePath))
    , schedule(schedule)
{
    // Qt follows a redirect of the feed to https only (NoLessSafeRedirectPolicy).
    network.setProxyFactory(proxies);
    // A very coarse timer keeps only to whole seconds, which is enough here, as handleLook decides
    // by the wall clock.
    looks.setTimerType(Qt::VeryCoarseTimer);
    connect(&looks, &QTimer::timeout, this, &UpdateFeedCheck::handleLook);
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, &UpdateFeedCheck::handleDeadline);
}

UpdateFeedCheck::UpdateFeedCheck(QUrl feed, QByteArray publicKey, QVersionNumber ownVersion,
                                 QString statePath, QObject *parent)
    : UpdateFeedCheck(std::move(feed), std::move(publicKey), std::move(ownVersion),
                      std::move(statePath), Schedule{}, parent)
{
}

QList<QNetworkProxy> UpdateProxies::queryProxy(const QNetworkProxyQuery &query)
{
    // The administrator's proxy answers for every address; without one, the system's settings are
    // asked for each query.
    return managed ? QList<QNetworkProxy>{*managed} : systemProxyForQuery(query);
}

std::optional<QNetworkProxy> networkProxyFor(const ProxySettings &managed)
{
    switch (managed.mode) {
    case ProxySettings::Mode::Direct:
        return QNetworkProxy(QNetworkProxy::NoProxy);
    case ProxySettings::Mode::Manual:
        // Only the proxy given for https is used.
        return QNetworkProxy(QNetworkProxy::HttpProxy, managed.https.host,
                             quint16(managed.https.port));
    case ProxySettings::Mode::Unset:
    case ProxySettings::Mode::None:
    case ProxySettings::Mode::Automatic:
        break;
    }
    // No value means the system's proxy, as queryProxy falls back to it; this is not the same as
    // NoProxy, which connects directly.
    return std::nullopt;
}

void signInToProxies(QNetworkAccessManager &network, ProxySignIn signIn)
{
    // Shared by the handler's copies and kept as long as the connection, so it covers all fetches
    // through this network manager.
    auto refused = std::make_shared<QSet<QString>>();
    QObject::connect(&network, &QNetworkAccessManager::proxyAuthenticationRequired, &network,
                     [signIn = std::move(signIn), refused](const QNetworkProxy &proxy,
                                                           QAuthenticator *authenticator) {
                         const std::optional<ProxyCredentials> given =
                             signIn(proxy.hostName(), authenticator->realm());
                         // Leaving the authenticator untouched makes the request fail with the
                         // proxy's refusal instead of asking again.
                         if (!given)
                             return;
                         // Asked again with them: the proxy refused them; the fetch fails.
                         const QString tried = QStringList{proxy.hostName(), authenticator->realm(),
                                                           given->user, given->password}
                                                   .join(u'\n');
                         // The password is part of the key, so a corrected password is tried even
                         // after an older one was refused, while the same four values are given
                         // only once.
                         if (refused->contains(tried))
                             return;
                         refused->insert(tried);
                         authenticator->setUser(given->user);
                         authenticator->setPassword(given->password);
                     });
}

void UpdateFeedCheck::useProxy(const ProxySettings &managed)
{
    // The network manager holds this same factory, so the change applies to later queries without
    // setting it again.
    proxies->managed = networkProxyFor(managed);
}

void UpdateFeedCheck::start()
{
    // A second call must not add another first check.
    if (looks.isActive())
        return;
    looks.start(schedule.look);
    QTimer::singleShot(schedule.firstCheck, this, &UpdateFeedCheck::checkNow);
}

// The first check is start()'s; from then on one a day.
void UpdateFeedCheck::handleLook()
{
    // Wall-clock time also counts the hours the machine slept, so an overdue check runs at the
    // first look after waking. Until the first check lastCheck is invalid and nothing happens
    // here.
    const QDateTime now = schedule.wallClock();
    // A clock set back counts as a day gone by.
    if (lastCheck.isValid() &&
        (now < lastCheck || lastCheck.msecsTo(now) >= qint64(schedule.betweenChecks.count())))
        checkNow();
}

void UpdateFeedCheck::checkNow()
{
    // Both pointers become null only when the replies of the last check are deleted, so two checks
    // never overlap.
    if (document || signature)
        return;
    // Noted at the start and whatever the outcome, so a failed check also waits its full interval
    // before the next.
    lastCheck = schedule.wallClock();
    QUrl signatureAddress = feed;
    // Only the path changes: /feed.json becomes /feed.json.sig on the same host.
    signatureAddress.setPath(feed.path() + QStringLiteral(".sig"));
    document = fetch(feed, largestUpdateFeed);
    signature = fetch(signatureAddress, largestUpdateFeedSignature);
    deadline.start(schedule.longestCheck);
}

// A server that sends a byte now and then never lets the transfer time out: the check as a
// whole ends here.
void UpdateFeedCheck::handleDeadline()
{
    for (QNetworkReply *reply : {document.data(), signature.data()})
        if (reply && !reply->isFinished()) {
            // Marked before the abort, because abort() emits finished at once and handleFetched
            // may read the mark within that call. With both replies unfinished, the first abort
            // returns early there and the second completes the check.
            reply->setProperty(tooSlowProperty, true);
            reply->abort();
        }
}

QNetworkReply *UpdateFeedCheck::fetch(const QUrl &address, qint64 largest)
{
    QNetworkRequest request(address);
    request.setTransferTimeout(int(schedule.transferTimeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("%1/%2").arg(productName(), ownVersion.toString()));
    QNetworkReply *reply = network.get(request);
    // Each piece as it comes (the progress signal is held back between its reports).
    connect(reply, &QNetworkReply::readyRead, reply, [reply, largest] {
        // Nothing is read from the reply until both are finished, so the bytes available are all
        // that came so far. Exactly `largest` bytes still pass.
        if (reply->bytesAvailable() > largest) {
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &UpdateFeedCheck::handleFetched);
    return reply;
}

void UpdateFeedCheck::handleFetched()
{
    // Runs once for each reply; the one that finishes first only waits for the other.
    if (!document->isFinished() || !signature->isFinished())
        return;
    for (const QString &failure : {failureOf(document), failureOf(signature)}) {
        if (!failure.isEmpty())
            return finish(failure);
    }

    // The whole object is read, changed and written back, so that the skipped version in the same
    // file survives.
    QJsonObject kept = state.read();
    const UpdateFeedVerdict verdict = judgeUpdateFeed(
        {document->readAll(), signature->readAll(), publicKey, ownVersion,
         QDateTime::fromString(kept.value(u"lastPublished").toString(), Qt::ISODateWithMs)});
    // A refused feed leaves lastPublished as it was.
    if (!verdict.update)
        return finish(QStringLiteral("not believed, as %1").arg(verdict.refusal));

    if (!verdict.installerRefusal.isEmpty())
        qCInfo(tarnwellLog, "Update feed: no installer of %s is offered, as %s",
               qUtf8Printable(verdict.update->version.toString()),
               qUtf8Printable(verdict.installerRefusal));
    // Stored even if the update is not announced. A failed write is only logged, and the update is
    // still offered in this run.
    kept.insert(u"lastPublished", verdict.update->published.toString(Qt::ISODateWithMs));
    if (!state.write(kept))
        qCWarning(tarnwellLog, "The time of the update feed believed was not kept");
    if (announcesUpdate(*verdict.update,
                        updateVersionFrom(kept.value(u"skippedVersion").toString())))
        Q_EMIT available(*verdict.update);
    // An empty failure ends the check without a log line.
    finish({});
}

void UpdateFeedCheck::finish(const QString &failure)
{
    if (!failure.isEmpty())
        qCInfo(tarnwellLog, "Update feed: %s; tried again in a day", qUtf8Printable(failure));
    deadline.stop();
    // Gone from the event loop: the next check waits for that.
    document->deleteLater();
    // Deletion is deferred because this runs inside a signal of one of the replies. A checkNow()
    // called directly from a slot of checked() therefore does nothing yet.
    signature->deleteLater();
    Q_EMIT checked();
}

void UpdateFeedCheck::skip(const QVersionNumber &version)
{
    QJsonObject kept = state.read();
    const QVersionNumber skipped = updateVersionFrom(kept.value(u"skippedVersion").toString());
    // The mark only moves up: after 1.3 was skipped, skipping 1.2 changes nothing. Normalising
    // drops trailing zeros, so 1.3 and 1.3.0 count as the same version.
    if (!skipped.isNull() && skipped.normalized() >= version.normalized())
        return;
    kept.insert(u"skippedVersion", version.toString());
    if (!state.write(kept))
        qCWarning(tarnwellLog, "The version put away was not kept");
}
