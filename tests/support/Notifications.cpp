#include "support/Notifications.h"

#include <QTcpServer>

WebViewHandlers NotificationRecorder::handlers()
{
    WebViewHandlers handlers;
    handlers.created = [](WebViewHandle *) {};
    handlers.loadStop = [this](WebViewHandle *, const std::optional<QUrl> &) {
        received << "stop";
    };
    handlers.loadError = [this](WebViewHandle *, const std::optional<QUrl> &, int code,
                                const QString &description) {
        received << "error";
        errorCodes << code;
        errorDescriptions << description;
    };
    return handlers;
}

quint16 unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}
