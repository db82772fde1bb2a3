#pragma once

#include <QObject>

class QSocketNotifier;

// Ends of the program that come from outside its window: on Linux and other Unix systems the
// signals a desktop session, systemctl, kill or a terminal send (SIGTERM, SIGHUP, SIGINT); on
// Windows the end of the user's session (log off, shut down), which Qt reports as a request
// to commit data. Each becomes endRequested(), so that the program closes as from its window.
class EndRequests : public QObject {
    Q_OBJECT

public:
    explicit EndRequests(QObject *parent = nullptr);
    ~EndRequests() override;

Q_SIGNALS:
    void endRequested();

private:
#ifdef Q_OS_UNIX
    void handleSignalReceived();
    QSocketNotifier *notifier = nullptr;
#endif
};
