#include "app/EndRequests.h"

#include <QGuiApplication>
#include <QSessionManager>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A signal handler may do almost nothing: it writes one byte into this pipe, and the event
// loop reads it. The pipe is the one piece of process-wide state here, as signals themselves
// are process-wide.
int signalPipe[2] = {-1, -1};
const int endSignals[] = {SIGTERM, SIGHUP, SIGINT};

void writeSignalByte(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

EndRequests::EndRequests(QObject *parent)
    : QObject(parent)
{
    if (::pipe(signalPipe) != 0)
        return;
    // Neither end blocks: a full pipe must not stop the handler (one byte waiting is enough),
    // and reading stops when the pipe is empty.
    for (int end : signalPipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &EndRequests::handleSignalReceived);

    struct sigaction action = {};
    action.sa_handler = writeSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : endSignals)
        ::sigaction(signal, &action, nullptr);
}

EndRequests::~EndRequests()
{
    // Back to the default: a signal now ends the process at once.
    for (int signal : endSignals)
        std::signal(signal, SIG_DFL);
    for (int &end : signalPipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void EndRequests::handleSignalReceived()
{
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    Q_EMIT endRequested();
}

#else

// Windows asks every program before the session ends; the program closes its window then, so
// that the profile is written out before the system ends the process.
EndRequests::EndRequests(QObject *parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &) { Q_EMIT endRequested(); });
}

EndRequests::~EndRequests() = default;

#endif
