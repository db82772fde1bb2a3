#pragma once

#include <QLockFile>
#include <QObject>
#include <QTimer>

#include <chrono>

#include <optional>

class QLocalServer;

// One program per profile. The first start holds a lock in the folder the profile lives in and
// listens on a local server named after that folder; a later start finds the lock held, asks
// the running program to show its window (or to open a link there), and ends, before anything
// reaches the engine. A lock
// left by a program that died (a crash, kill -9) is taken over: it never blocks a start.
//
// The channel is another process's way in, so it holds out: on Unix its socket is in a folder
// only the user can write to (the runtime folder where it is the user's own, else the profile's
// folder), and a later start speaks only to a socket of the user's; a client that sends no
// whole request within `longestRequestTime` is let go, at most `mostClients` are heard at once,
// and a server that stopped listening (its descriptors ran out, its socket was removed) listens
// again.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds longestRequestTime{2000};
    static constexpr int mostClients = 16;
    // How often the server looks whether it still listens.
    static constexpr std::chrono::milliseconds listenCheckInterval{1000};

    // `folder`: the folder of the profile, which the lock guards.
    explicit SingleInstance(const QString &folder, QObject *parent = nullptr);

    // Whether this process is the one program of the profile.
    bool isFirst() const { return first; }
    // For a later start: asks the running program to show its window, and to open `link` in
    // it where one is given; true once it answered.
    bool handOver(const std::optional<QString> &link = std::nullopt, int timeoutMs = 5000);
    // Where the channel is: a socket's path on Unix, a pipe's name on Windows.
    QString channel() const { return serverName; }

Q_SIGNALS:
    // A later start asked this program to show its window.
    void showRequested();
    // A later start asked this program to open a link in its window. It comes from another
    // process of the user's, and is to be checked as any link given to the program.
    void linkRequested(const QString &link);

private:
    void handleConnection();
    void listen();
    void handleListenCheck();

    QLockFile lock;
    QString serverName;
    QLocalServer *server = nullptr;
    QTimer listenCheck;
    int clients = 0;
    bool first = false;
};
