#include "webengine/parts/CookiesOnDisk.h"

#include "core/Logging.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QThread>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

void CookiesOnDisk::follow(QWebEngineProfile &profile)
{
    databaseFolder = profile.persistentStoragePath();
    QWebEngineCookieStore *store = profile.cookieStore();
    // The profile keeps session cookies on disk too: every change counts.
    const auto changed = [this](const QNetworkCookie &) { handleChanged(); };
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, store, changed);
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, store, changed);
}

void CookiesOnDisk::handleChanged()
{
    atLastChange = stampOfDatabase();
}

// The engine's cookie database, in the profile's folder or, in later engines, in its Network
// folder.
CookiesOnDisk::Stamp CookiesOnDisk::stampOfDatabase() const
{
    const QDir folder(databaseFolder);
    for (const QString &name : {QStringLiteral("Cookies"), QStringLiteral("Network/Cookies")}) {
        const QFileInfo database(folder.filePath(name));
        if (database.exists())
            return {database.lastModified().toMSecsSinceEpoch(), database.size()};
    }
    return {};
}

CookiesOnDisk::~CookiesOnDisk()
{
    if (!atLastChange)
        return;
    QElapsedTimer waited;
    waited.start();
    while (stampOfDatabase() == *atLastChange) {
        if (waited.elapsed() >= longestWaitMs) {
            qCWarning(tarnwellLog, "The cookies were not written within %d ms of the end",
                      longestWaitMs);
            return;
        }
        QThread::msleep(10);
    }
    qCDebug(tarnwellLog, "The cookies were written %lld ms after the end", waited.elapsed());
}
