#pragma once

#include "screen/WebView.h"

#include <QList>
#include <QStringList>
#include <QTcpSocket>

// The notifications of one web view as a screen gets them: "stop" and "error" in order, with
// the code and description of each error, and the history's state each time it is told.
struct NotificationRecorder {
    QStringList received;
    QList<bool> history;
    QList<int> errorCodes;
    QStringList errorDescriptions;

    int count(const QString &kind) const { return int(received.count(kind)); }
    WebViewHandlers handlers();
};

// A port on 127.0.0.1 that refuses connections for as long as this object holds it: a socket
// is bound to it without listening, so no other server on the machine gets it in the meantime.
class RefusingPort {
public:
    RefusingPort();
    quint16 port() const { return number; }
    // Gives the port up, for a server of the test's own to listen on it right after.
    void release() { holder.close(); }

private:
    QTcpSocket holder;
    quint16 number = 0;
};
