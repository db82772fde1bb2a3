#include "app/MyApp.h"

#include "app/UpdateInstall.h"
#include "core/Logging.h"
#include "core/ProductName.h"
#include "policy/EngineEnvironment.h"
#include "screen/WindowFront.h"
#include "webengine/parts/ProxySignIns.h"

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleHints>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

void MyApp::prepareToolkit()
{
    // The program reads no environment of its own, and none may open developer tools or
    // weaken the engine (see engineVariablesToDrop).
#ifdef Q_OS_UNIX
    const bool root = geteuid() == 0;
#else
    const bool root = false;
#endif
    for (const QString &variable : engineVariablesToDrop(root))
        qunsetenv(qPrintable(variable));

    // Names the folders the web view keeps its profile in.
    QCoreApplication::setApplicationName(productName());
    QCoreApplication::setApplicationVersion(QStringLiteral(TARNWELL_VERSION));
    // Ties the window to the installed desktop entry (its name and icon in the desktop's menu).
    QGuiApplication::setDesktopFileName(desktopEntryName());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QString MyApp::dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void MyApp::useLightLook()
{
    // From Qt 6.8 the styles follow the desktop's colour scheme, their standard palette too.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QGuiApplication::styleHints()->setColorScheme(Qt::ColorScheme::Light);
#endif
    QApplication::setPalette(QApplication::style()->standardPalette());
}

MyApp::MyApp(const QUrl &startUrl, const UpdateFeedSource &updateFeed, const ProgramStart &start)
    : tray(
          StateFile::pathFor(QStringLiteral("tray.json")), [this] { page.close(); },
          start.trayPolicies)
    , component(UserActivity::Clock{}, tray.trayIcon(), start.profilePolicies)
    , page(component, startUrl)
    , rememberedWindow(&page, StateFile::pathFor(QStringLiteral("window.json")))
    , automaticUpdates(start.automaticUpdates)
{
    // Ended from outside, the program closes as from its window's close box, but asks the page
    // nothing: the profile is written out and the process exits 0.
    QObject::connect(&endRequests, &EndRequests::endRequested, &page, [this] {
        component.closeWithoutAsking();
        page.close();
        // A window hidden in the tray ends no program by its close.
        QCoreApplication::quit();
    });

    // The service's unread count, on the launcher's entry and in the tray icon's tooltip.
    QObject::connect(&component.unreadCount(), &UnreadBadge::changed, &launcherCount,
                     [this](const UnreadCount &count) {
                         launcherCount.show(count);
                         tray.showUnreadCount(count);
                     });

    // A share of the screen is told in the tray icon's tooltip too.
    QObject::connect(&page, &WebViewPage::sharingChanged, &page,
                     [this](const QString &notice) { tray.showSharing(notice); });

    useLightLook();
    QIcon icon;
    for (int size : {32, 64, 128, 256})
        icon.addFile(QStringLiteral(":/assets/icons/tarnwell-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    tray.show(&page);

    if (!updateFeed.address.isEmpty())
        checkForUpdates(updateFeed);

    rememberedWindow.place(QSize(1280, 800));
    // Before the window shows, the link takes the start address's place as the first load.
    if (start.link)
        component.openLink(*start.link);
    // Hidden at the start only where the tray can bring the window back.
    if (start.hidden && tray.isShown()) {
        // Laid out and shown off screen: the first page loads at the size it will have, and is
        // told it is hidden, as in a window covered by others.
        showOffScreen(page);
        tray.startHidden();
    } else {
        page.show();
    }
}

// The update's fetches sign in to a proxy as the user did in the window in this run.
ProxySignIn MyApp::proxySignIn()
{
    return [this](const QString &host, const QString &realm) -> std::optional<ProxyCredentials> {
        const auto given = component.signIns().proxySignIns()->forProxy(host, realm);
        if (!given)
            return std::nullopt;
        return ProxyCredentials{given->user, given->password};
    };
}

void MyApp::checkForUpdates(const UpdateFeedSource &feed)
{
    if (feed.publicKey.isEmpty()) {
        qCWarning(tarnwellLog, "The update feed has no key it is signed with; it is not read");
        return;
    }
    updates.emplace(feed.address, feed.publicKey,
                    QVersionNumber::fromString(QCoreApplication::applicationVersion()),
                    StateFile::pathFor(QStringLiteral("update.json")));
    std::optional<QNetworkProxy> proxy;
    if (feed.proxy) {
        updates->useProxy(*feed.proxy);
        proxy = networkProxyFor(*feed.proxy);
    }
    updates->useProxySignIn(proxySignIn());
    installer.emplace(&page, proxy, proxySignIn(), automaticUpdates);
    // A little while after the first page has loaded, so that the start is not slowed.
    QObject::connect(&page, &WebViewPage::pageLoaded, &*updates, &UpdateFeedCheck::start,
                     Qt::SingleShotConnection);
    QObject::connect(&*updates, &UpdateFeedCheck::available, &page,
                     [this](const AvailableUpdate &update) {
                         std::function<void()> install;
                         if (programInstallsUpdates && update.installer)
                             install = [this, update] { installer->install(update); };
                         page.announceUpdate(
                             update.version.toString(),
                             // The user's own click hands the page to the system's browser.
                             [address = update.page] { QDesktopServices::openUrl(address); },
                             [this, version = update.version] { updates->skip(version); }, install);
                         // AutomaticUpdates: fetched without the click.
                         if (install && automaticUpdates)
                             install();
                     });
}

void MyApp::showWindow()
{
    bringToFront(page);
}

void MyApp::openLink(const std::optional<QUrl> &link)
{
    if (link)
        component.openLink(*link);
    showWindow();
}
