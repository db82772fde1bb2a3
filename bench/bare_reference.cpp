// The floor for the benchmark: the smallest Qt WebEngine program that shows a web view on the
// given address, on a named (disk) profile. bare_reference URL
#include <QApplication>
#include <QWebEngineProfile>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("BareReference"));
    QApplication application(argc, argv);
    QWebEngineProfile profile(QStringLiteral("BareReference"));
    {
        QWebEngineView view(&profile);
        view.setWindowTitle(QStringLiteral("Bare reference"));
        view.resize(1280, 800);
        view.load(QUrl(application.arguments().value(1)));
        view.show();
        application.exec();
    }
    return 0;
}
