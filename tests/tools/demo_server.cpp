// Serves a folder over HTTPS on 127.0.0.1 for the demo: demo_server FOLDER PORT CERT KEY.
#include "support/TestHttpsServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

#include <cstdio>

// Serves one folder over HTTPS until the process is ended: the certificate and key are read from
// files and handed to the server, which gets its document root before it starts to listen. Bad
// arguments or unreadable files end it with status 2, a failed listen with status 1.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: demo_server FOLDER PORT CERTIFICATE KEY\n");
        return 2;
    }
    QFile certificateFile(arguments[3]);
    QFile keyFile(arguments[4]);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "demo_server: cannot read the certificate or the key\n");
        return 2;
    }
    // The key is parsed as an elliptic-curve key, so one of another algorithm, such as RSA, gives
    // a null QSslKey.
    TestHttpsServer server(QSslCertificate(certificateFile.readAll()),
                           QSslKey(keyFile.readAll(), QSsl::Ec));
    server.setDocumentRoot(QDir(arguments[1]).absolutePath());
    if (!server.listen(quint16(arguments[2].toUInt()))) {
        std::fprintf(stderr, "demo_server: port %s is taken\n", qPrintable(arguments[2]));
        return 1;
    }
    std::printf("demo_server: serving %s at %s\n", qPrintable(arguments[1]),
                qPrintable(server.url().toString()));
    // Piped output is buffered in full, and exec() blocks, so without the flush a waiting script
    // would not see the address.
    std::fflush(stdout);
    return application.exec();
}
