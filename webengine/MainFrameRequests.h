#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Watches the requests of one page for those of its main frame and keeps the last one's
// method: whether the page shown is the answer to a form post, which a reload or a retry would
// send again, is known only here. It changes no request.
class MainFrameRequests : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // Whether the last main-frame request was a plain GET (one without a body).
    bool lastWasPlainGet() const { return lastMethod == "GET"; }

private:
    QByteArray lastMethod = "GET";
};
