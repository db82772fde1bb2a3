#pragma once

#include <QHash>
#include <QObject>
#include <QString>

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

private:
    QHash<QString, Credentials> given; // by "host realm"
};
