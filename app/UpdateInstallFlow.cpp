#include "app/UpdateInstallFlow.h"

#include "app/UpdateInstall.h"
#include "core/Logging.h"
#include "core/ProductName.h"
#include "screen/WebViewPage.h"

#include <QCoreApplication>

UpdateInstallFlow::UpdateInstallFlow(WebViewPage *page, std::optional<QNetworkProxy> proxy,
                                     ProxySignIn signIn, bool automaticUpdates)
    : page(page)
    , proxy(std::move(proxy))
    , signIn(std::move(signIn))
    , automaticUpdates(automaticUpdates)
{
}

void UpdateInstallFlow::install(const AvailableUpdate &update)
{
    const QString version = update.version.toString();
    if (!download) {
        download.emplace(keptInstallerFolder(), proxy);
        download->useProxySignIn(signIn);
        QObject::connect(&*download, &UpdateDownload::progress, page, [this, version](int percent) {
            page->showUpdateStatus(
                QCoreApplication::translate("UpdateInstallFlow", "Downloading %1 %2: %3%")
                    .arg(productName(), version)
                    .arg(percent),
                true);
        });
        QObject::connect(
            &*download, &UpdateDownload::failed, page, [this, version](const QString &why) {
                qCWarning(tarnwellLog).noquote() << "The update's installer was not kept:" << why;
                page->showUpdateStatus(QCoreApplication::translate(
                                           "UpdateInstallFlow", "%1 %2 could not be downloaded: %3")
                                           .arg(productName(), version, why),
                                       false);
            });
        QObject::connect(&*download, &UpdateDownload::ready, page,
                         [this, update](const QString &file) { handleReady(update, file); });
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, page, [this] {
            if (!checkedInstaller.isEmpty())
                startInstaller(checkedInstaller);
        });
    }
    download->start(*update.installer);
}

void UpdateInstallFlow::handleReady(const AvailableUpdate &update, const QString &file)
{
    const QString version = update.version.toString();
    keepCheckedInstaller(keptInstallerRecord(), update.version, update.installer->sha256);
    if (automaticUpdates) {
        page->showUpdateStatus(
            QCoreApplication::translate("UpdateInstallFlow", "%1 %2 is installed at the next start")
                .arg(productName(), version),
            true);
        return;
    }
    checkedInstaller = file;
    page->showUpdateStatus(QCoreApplication::translate("UpdateInstallFlow",
                                                       "%1 %2 is installed once the window closes")
                               .arg(productName(), version),
                           true);
    // The pages are asked, as at the close box; the installer starts as the program ends.
    page->close();
}
