#pragma once

#include <QWebEnginePage>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

// The page of the one web view, with what a desktop web view is expected to do by itself:
// new windows open in this page, only web addresses are followed (mailto: and tel: links go
// to the system's handler), and requests for devices, location or notifications are denied.
class EnginePage : public QWebEnginePage {
    Q_OBJECT

public:
    EnginePage(QWebEngineProfile *profile, QObject *parent);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    void handleNewWindowRequested(QWebEngineNewWindowRequest &request);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    void handlePermissionRequested(QWebEnginePermission permission);
#else
    void handleFeaturePermissionRequested(const QUrl &origin, Feature feature);
#endif
};
