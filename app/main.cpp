#include "StartUrl.h"
#include "app/DesktopProxySettings.h"
#include "app/EngineSwitches.h"
#include "app/MyApp.h"
#include "app/ProgramArguments.h"
#include "app/ProgramPolicies.h"
#include "app/SceneGraphSetup.h"
#include "app/SingleInstance.h"
#include "app/UpdateDownload.h"
#include "app/UpdateInstall.h"
#include "app/WaylandSeat.h"
#include "core/Logging.h"
#include "core/OutsideFile.h"
#include "policy/LoginStart.h"
#include "policy/ServiceLinks.h"
#include "policy/UpdateFeed.h"
#include "webengine/parts/Spelling.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    MyApp::prepareToolkit();
    const QStringList arguments = programArguments(argc, argv);

    // The administrator's policies, read once, before anything they change starts.
    QStringList policySources;
    ManagedPolicies policies = readProgramPolicies(QString::fromUtf8(policyFile), &policySources);
    // The program takes no arguments: the toolkit gets the program name alone, so that nothing
    // on the command line reaches Qt or, behind --webEngineArgs, the engine. (On Windows Qt
    // reads the real command line unless it is handed a different argv, as here.)
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argv[0], nullptr};
    if (arguments == QStringList{QStringLiteral("--policies")}) {
        // What the run would do with them, decided as the run decides it (and without the
        // toolkit, which would add its own words to what is told).
        decidePoliciesInEffect(policies, Spelling::programDictionaryNames(programFolder()));
        const QStringList inForce = policies.describe();
        std::printf("Policies read from: %s\n%s\n", qUtf8Printable(policySources.join(u", ")),
                    inForce.isEmpty() ? "No policy is in force."
                                      : qUtf8Printable(inForce.join(u'\n')));
        return 0;
    }
    avoidSeatlessTextInput();
    QApplication application(toolkitArgc, toolkitArgv);

    // The one argument taken is a link of the service's (the desktop hands tarnwell: links to
    // the program): the window opens there. Anything else only shows the window.
    const QUrl service(QString::fromUtf8(startUrl));
    // Or, from the desktop's entry that starts it at the user's sign-in, the start hidden in the
    // tray.
    const std::optional<QUrl> link = serviceLinkAddress(arguments, service);
    const bool startHidden = arguments == QStringList{hiddenStartArgument()};
    if (!arguments.isEmpty() && !link && !startHidden)
        qCWarning(tarnwellLog) << "Not opened, as it is no link of the service's:" << arguments;

    // A second start hands over to the program already running on the profile (with its link)
    // and ends before the engine starts. A start at sign-in finds the window as it is.
    SingleInstance instance(MyApp::dataFolder());
    if (!instance.isFirst()) {
        if (startHidden)
            return 0;
        return instance.handOver(link ? std::optional(arguments.constFirst()) : std::nullopt) ? 0
                                                                                              : 1;
    }

    // AutomaticUpdates: an installer fetched and checked in an earlier run installs now, before
    // the engine starts; it starts the program again once it is done.
    const bool automaticUpdates = programInstallsUpdates && policies.automaticUpdates.value();
    const QString keptInstaller = UpdateDownload::installerFile(keptInstallerFolder());
    if (programInstallsUpdates &&
        runsKeptInstaller(keptInstallerRecord(), keptInstaller,
                          QVersionNumber::fromString(QCoreApplication::applicationVersion()),
                          automaticUpdates) &&
        startInstaller(keptInstaller))
        return 0;

    const PoliciesInEffect policiesInEffect =
        decidePoliciesInEffect(policies, Spelling::programDictionaryNames(programFolder()));
    setUpSceneGraph();
    addEngineSwitches(policiesInEffect.engineSwitches);
    const ProxyChoice proxy =
        chooseProxy(policiesInEffect.proxy, readDesktopProxySettings, outsideFileProblem);
    addEngineSwitches(proxy.engineSwitches);
    if (!proxy.desktopsRefused.isEmpty())
        qCWarning(tarnwellLog).noquote()
            << "The desktop's proxy settings are not used, as" << proxy.desktopsRefused;
    // A proxy's sign-in question names it with its port.
    QStringList environmentProxies;
    for (const char *variable : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"})
        if (qEnvironmentVariableIsSet(variable))
            environmentProxies << qEnvironmentVariable(variable);
    Spelling::useProgramDictionaries();

    // UpdateCheck off: no feed is read.
    const bool checkForUpdates = policies.updateCheck.value();
    ProgramStart start;
    start.link = link;
    start.hidden = startHidden;
    start.trayPolicies = {policies.keepRunningInTray.set(), policies.startAtLogin.set()};
    start.automaticUpdates = automaticUpdates;
    start.profilePolicies = {policiesInEffect.downloadFolder, policiesInEffect.spellingLanguages,
                             proxyServersNamed(proxy.settings, environmentProxies)};
    MyApp app(service,
              checkForUpdates
                  ? UpdateFeedSource{QUrl(QString::fromUtf8(updateFeed)),
                                     updateKeyFromBase64(updateKey), policiesInEffect.proxy}
                  : UpdateFeedSource{},
              start);
    forgetEngineSwitches();
    QObject::connect(&instance, &SingleInstance::showRequested, &instance,
                     [&app] { app.showWindow(); });
    // The link comes from another process: it is checked again here.
    QObject::connect(&instance, &SingleInstance::linkRequested, &instance,
                     [&app, service](const QString &requested) {
                         app.openLink(serviceLinkAddress({requested}, service));
                     });
    return application.exec();
}
