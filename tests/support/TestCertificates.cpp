#include "support/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtDebug>

namespace {

bool run(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(' ') << "failed:" << process.readAll()
                             << process.errorString();
        return false;
    }
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QStringList ecKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
// intranet.test and the look-alike hosts: hosts that only the tests' proxy knows (the engine
// sends loopback addresses past any proxy). app.xn--tarnwll-chg.test is "app.tarnwell.test"
// with a Cyrillic "е"; xn--bcher-kva.test is "bücher.test".
const QString serverNames = "subjectAltName=DNS:localhost,IP:127.0.0.1,DNS:intranet.test,"
                            "DNS:app.xn--tarnwll-chg.test,DNS:xn--bcher-kva.test";

} // namespace

TestCertificates makeTestCertificates(const QString &folder)
{
    QFile extensions(folder + "/server.ext");
    TestCertificates certificates;
    if (!extensions.open(QIODevice::WriteOnly))
        return certificates;
    extensions.write(serverNames.toUtf8() + "\nbasicConstraints=CA:FALSE\n"
                                            "extendedKeyUsage=serverAuth\n"
                                            "keyUsage=digitalSignature\n");
    extensions.close();

    const bool made =
        run("openssl",
            QStringList{"req", "-x509"} + ecKey +
                QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "3", "-subj",
                            "/CN=Tarnwell Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                            "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
            folder) &&
        run("openssl",
            QStringList{"req"} + ecKey +
                QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj",
                            "/CN=localhost"},
            folder) &&
        run("openssl",
            {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
             "-CAcreateserial", "-out", "server.pem", "-days", "3", "-extfile", "server.ext"},
            folder) &&
        run("openssl",
            QStringList{"req", "-x509"} + ecKey +
                QStringList{"-keyout", "untrusted.key", "-out", "untrusted.pem", "-days", "3",
                            "-subj", "/CN=localhost", "-addext", serverNames},
            folder);
    if (!made)
        return certificates;

    certificates.caFile = folder + "/ca.pem";
    certificates.caCertificate = QSslCertificate(readFile(folder + "/ca.pem"));
    certificates.serverCertificate = QSslCertificate(readFile(folder + "/server.pem"));
    certificates.serverKey = QSslKey(readFile(folder + "/server.key"), QSsl::Ec);
    certificates.untrustedCertificate = QSslCertificate(readFile(folder + "/untrusted.pem"));
    certificates.untrustedKey = QSslKey(readFile(folder + "/untrusted.key"), QSsl::Ec);
    return certificates;
}

bool trustInHome(const TestCertificates &certificates, const QString &home)
{
    const QString database = home + "/.pki/nssdb";
    if (!QDir().mkpath(database))
        return false;
    return run("certutil", {"-N", "-d", "sql:" + database, "--empty-password"}, home) &&
           run("certutil",
               {"-A", "-d", "sql:" + database, "-n", "Tarnwell Test CA", "-t", "C,,", "-i",
                certificates.caFile},
               home);
}

bool addClientCertificates(const QString &folder, const QString &home, const QStringList &names)
{
    QFile extensions(folder + "/client.ext");
    if (!extensions.open(QIODevice::WriteOnly))
        return false;
    extensions.write("basicConstraints=CA:FALSE\nextendedKeyUsage=clientAuth\n"
                     "keyUsage=digitalSignature\n");
    extensions.close();
    const QString database = "sql:" + home + "/.pki/nssdb";
    for (const QString &name : names) {
        const QString file = QString(name).replace(' ', '-').toLower();
        const bool added =
            run("openssl",
                QStringList{"req"} + ecKey +
                    QStringList{"-keyout", file + ".key", "-out", file + ".csr", "-subj",
                                "/CN=" + name + "/O=Tarnwell Tests"},
                folder) &&
            run("openssl",
                {"x509", "-req", "-in", file + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                 "-CAcreateserial", "-out", file + ".pem", "-days", "3", "-extfile", "client.ext"},
                folder) &&
            run("openssl",
                {"pkcs12", "-export", "-in", file + ".pem", "-inkey", file + ".key", "-name", name,
                 "-out", file + ".p12", "-passout", "pass:"},
                folder) &&
            run("pk12util", {"-i", file + ".p12", "-d", database, "-W", ""}, folder);
        if (!added)
            return false;
    }
    return true;
}
