#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// What the user gave a proxy's sign-in question in this run, by proxy and realm, so that the
// program's own fetches through that proxy (the update check) sign in as the pages do. Kept in
// memory for the run only, never written anywhere, as the engine keeps its own.
class ProxySignIns : public QObject {
    Q_OBJECT

public:
    struct Credentials {
        QString user;
        QString password;
    };

    explicit ProxySignIns(QObject *parent = nullptr);

    void remember(const QString &proxyHost, const QString &realm, Credentials credentials);
    std::optional<Credentials> forProxy(const QString &proxyHost, const QString &realm) const;

    // The proxies the engine was given or reads ("host:port"), from which a proxy's question
    // takes its port: the engine names the proxy that asks by its host alone.
    void setKnownServers(const QStringList &servers) { knownServers = servers; }
    // "host:port" where one known proxy has that host; else the host as it is.
    QString nameOf(const QString &proxyHost) const;

private:
    QHash<QString, Credentials> given; // by "host realm"
    QStringList knownServers;
};
