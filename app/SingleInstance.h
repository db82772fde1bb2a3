#pragma once

#include <QLockFile>
#include <QObject>

#include <optional>

class QLocalServer;

// One program per profile. The first start holds a lock in the folder the profile lives in and
// listens on a local server named after that folder; a later start finds the lock held, asks
// the running program to show its window (or to open a link there), and ends, before anything
// reaches the engine. A lock
// left by a program that died (a crash, kill -9) is taken over: it never blocks a start.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `folder`: the folder of the profile, which the lock guards.
    explicit SingleInstance(const QString &folder, QObject *parent = nullptr);

    // Whether this process is the one program of the profile.
    bool isFirst() const { return first; }
    // For a later start: asks the running program to show its window, and to open `link` in
    // it where one is given; true once it answered.
    bool handOver(const std::optional<QString> &link = std::nullopt, int timeoutMs = 5000);

Q_SIGNALS:
    // A later start asked this program to show its window.
    void showRequested();
    // A later start asked this program to open a link in its window. It comes from another
    // process of the user's, and is to be checked as any link given to the program.
    void linkRequested(const QString &link);

private:
    void handleConnection();

    QLockFile lock;
    QString serverName;
    QLocalServer *server = nullptr;
    bool first = false;
};
