#include "support/Notifications.h"

WebViewHandlers NotificationRecorder::handlers()
{
    WebViewHandlers handlers;
    handlers.created = [](WebViewHandle *) {};
    handlers.loadStop = [this](WebViewHandle *, const std::optional<QUrl> &) {
        received << "stop";
    };
    handlers.loadError = [this](WebViewHandle *, const std::optional<QUrl> &, int code,
                                const QString &description, bool) {
        received << "error";
        errorCodes << code;
        errorDescriptions << description;
    };
    handlers.historyChanged = [this](WebViewHandle *, bool canGoBack) { history << canGoBack; };
    return handlers;
}

RefusingPort::RefusingPort()
{
    if (holder.bind(QHostAddress::LocalHost, 0))
        number = holder.localPort();
}
