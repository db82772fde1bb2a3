#pragma once

#include "screen/WebView.h"

#include <QList>
#include <QStringList>

// The notifications of one web view as a screen gets them: "stop" and "error" in order, with
// the code and description of each error.
struct NotificationRecorder {
    QStringList received;
    QList<int> errorCodes;
    QStringList errorDescriptions;

    int count(const QString &kind) const { return int(received.count(kind)); }
    WebViewHandlers handlers();
};

// A port on 127.0.0.1 that nothing listens on: taken, then given back.
quint16 unusedPort();
