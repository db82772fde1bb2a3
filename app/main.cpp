#include "StartUrl.h"
#include "app/MyApp.h"
#include "app/SceneGraphSetup.h"
#include "app/SingleInstance.h"
#include "webengine/parts/Spelling.h"

#include <QApplication>

int main(int, char *argv[])
{
    MyApp::prepareToolkit();

    // The program takes no arguments: the toolkit gets the program name alone, so that nothing
    // on the command line reaches Qt or, behind --webEngineArgs, the engine. (On Windows Qt
    // reads the real command line unless it is handed a different argv, as here.)
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argv[0], nullptr};
    QApplication application(toolkitArgc, toolkitArgv);

    // A second start hands over to the program already running on the profile and ends before
    // the engine starts.
    SingleInstance instance(MyApp::dataFolder());
    if (!instance.isFirst())
        return instance.handOver() ? 0 : 1;

    setUpSceneGraph();
    Spelling::useProgramDictionaries();

    MyApp app(QUrl(QString::fromUtf8(startUrl)));
    QObject::connect(&instance, &SingleInstance::showRequested, &instance,
                     [&app] { app.showWindow(); });
    return application.exec();
}
