#pragma once

#include <QList>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

#include <utility>

// Watches the requests of one page for what only they tell, and changes none: whether the page
// shown is the answer to a form post, which a reload or a retry would send again (the last
// main-frame request's method), and which origin asked for each of its frames' navigations
// (a download started by a frame of another site is that site's).
class PageRequests : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // How many of the latest navigations are remembered.
    static constexpr int rememberedNavigations = 32;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // Whether the last main-frame request was a plain GET (one without a body).
    bool lastWasPlainGet() const { return lastMethod == "GET"; }
    // The origin that asked for the latest navigation to `address` of one of the page's frames;
    // empty where none is remembered or the engine named none (the user's own).
    QUrl requesterOf(const QUrl &address) const;

private:
    QByteArray lastMethod = "GET";
    QList<std::pair<QUrl, QUrl>> navigations; // address and requester, the latest last
};
