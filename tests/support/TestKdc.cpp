/*
 * Builds a Kerberos realm in a temporary folder by writing its configuration and running the MIT
 * tools on it, then keeps krb5kdc as a child process for the life of the object. The steps of
 * start() depend on each other in order: files, database, principals, KDC, ticket. Every program
 * gets its variables from environment(), which is what makes them all work on the same folder.
 * run() is for the tools that end by themselves, and what they print becomes the error text when
 * they fail.
 */
#include "support/TestKdc.h"

#include <QFile>
#include <QTcpServer>
#include <QTest>

namespace {

// A short write counts as a failure too.
bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A port free on 127.0.0.1 a moment ago, for the KDC (it takes no port 0).
quint16 freePort()
{
    // The probe stops listening when it is destroyed on return, which leaves the port to the KDC.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

TestKdc::TestKdc() = default;

TestKdc::~TestKdc()
{
    // The KDC has to be gone before the members are destroyed, as its database lies in the folder
    // that is removed with them.
    if (kdc.state() != QProcess::NotRunning) {
        kdc.kill();
        kdc.waitForFinished();
    }
}

QProcessEnvironment TestKdc::environment(QProcessEnvironment base) const
{
    // These replace variables of the same name in `base`; the others, PATH among them, stay as
    // they were.
    base.insert(QStringLiteral("KRB5_CONFIG"), folder.filePath(QStringLiteral("krb5.conf")));
    base.insert(QStringLiteral("KRB5_KDC_PROFILE"), folder.filePath(QStringLiteral("kdc.conf")));
    base.insert(QStringLiteral("KRB5CCNAME"),
                QStringLiteral("FILE:") + folder.filePath(QStringLiteral("ccache")));
    return base;
}

// `error` is written only on failure and must not be null.
bool TestKdc::run(const QString &program, const QStringList &arguments, const QByteArray &input,
                  QString *error) const
{
    QProcess process;
    process.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment()));
    // The tools report failures on standard error; merged, those lines reach the error text
    // through readAll().
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        *error = program + QStringLiteral(" does not start (krb5-kdc, krb5-admin-server and "
                                          "krb5-user installed?)");
        return false;
    }
    process.write(input);
    // Closing the channel gives the program an end of input, so one that asks for more does not
    // wait for it until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        *error = program + u' ' + arguments.join(u' ') + QStringLiteral(": ") +
                 QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

bool TestKdc::start(const QString &user, const QString &host, QString *error)
{
    if (!folder.isValid()) {
        *error = QStringLiteral("no folder for the realm");
        return false;
    }
    const QByteArray port = QByteArray::number(freePort());
    const QByteArray dir = folder.path().toUtf8();
    const QByteArray name = realm;
    // The client settings keep DNS out of it, so the host name stays as given and matches the
    // principal HTTP/`host`. A udp_preference_limit of 1 makes clients try TCP first. The && stops
    // at the first file that fails.
    const bool written =
        writeFile(folder.filePath(QStringLiteral("krb5.conf")),
                  "[libdefaults]\n default_realm = " + name +
                      "\n dns_lookup_kdc = false\n dns_lookup_realm = false\n rdns = false\n"
                      " dns_canonicalize_hostname = false\n udp_preference_limit = 1\n"
                      "[realms]\n " +
                      name + " = {\n  kdc = 127.0.0.1:" + port + "\n }\n[domain_realm]\n " +
                      host.toUtf8() + " = " + name + "\n") &&
        writeFile(folder.filePath(QStringLiteral("kdc.conf")),
                  "[kdcdefaults]\n kdc_ports = " + port + "\n kdc_tcp_ports = " + port +
                      "\n[realms]\n " + name + " = {\n  database_name = " + dir +
                      "/principal\n  key_stash_file = " + dir + "/stash\n  acl_file = " + dir +
                      "/kadm5.acl\n }\n[logging]\n kdc = FILE:" + dir + "/kdc.log\n") &&
        writeFile(folder.filePath(QStringLiteral("kadm5.acl")), "");
    if (!written) {
        *error = QStringLiteral("the realm's files cannot be written");
        return false;
    }
    // The spaces in it are why the addprinc command puts it in quotes. kinit is given the same
    // password on its standard input.
    const QString password = QStringLiteral("a password of the test's");
    // The database has to exist before principals can be added. The stash file (-s) lets krb5kdc
    // open it without asking for the master password, and kadmin.local works on it directly, with
    // no admin server running. The first step that fails ends the chain and leaves its reason in
    // `error`.
    if (!run(QStringLiteral("kdb5_util"),
             {QStringLiteral("create"), QStringLiteral("-s"), QStringLiteral("-r"),
              QString::fromLatin1(realm), QStringLiteral("-P"), QStringLiteral("master of tests")},
             {}, error) ||
        !run(QStringLiteral("kadmin.local"),
             {QStringLiteral("-r"), QString::fromLatin1(realm), QStringLiteral("-q"),
              QStringLiteral("addprinc -pw \"%1\" %2").arg(password, user)},
             {}, error) ||
        !run(QStringLiteral("kadmin.local"),
             {QStringLiteral("-r"), QString::fromLatin1(realm), QStringLiteral("-q"),
              QStringLiteral("addprinc -randkey HTTP/%1").arg(host)},
             {}, error))
        return false;

    kdc.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment()));
    kdc.setProcessChannelMode(QProcess::MergedChannels);
    // With -n the KDC stays in the foreground, so `kdc` is the server itself: its state tells
    // whether it still runs, and the destructor can kill it.
    kdc.start(QStringLiteral("krb5kdc"),
              {QStringLiteral("-n"), QStringLiteral("-r"), QString::fromLatin1(realm)});
    if (!kdc.waitForStarted()) {
        *error = QStringLiteral("krb5kdc does not start");
        return false;
    }
    // The KDC answers once it listens: kinit is tried until it gets the ticket.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Failed attempts write to `error` as well, so it may hold text after a success; only the
        // return value counts. After 50 attempts the last message of kinit is what the caller
        // gets.
        if (run(QStringLiteral("kinit"), {user}, password.toUtf8() + '\n', error))
            return true;
        // A KDC that has ended will not answer any more, and its own output says more than
        // kinit's.
        if (kdc.state() == QProcess::NotRunning) {
            *error = QStringLiteral("krb5kdc ended: ") + QString::fromLocal8Bit(kdc.readAll());
            return false;
        }
        QTest::qWait(200);
    }
    return false;
}

// Only standard output is returned, so the text is empty when klist fails to start or prints just
// an error.
QString TestKdc::tickets() const
{
    QProcess klist;
    klist.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment()));
    klist.start(QStringLiteral("klist"));
    klist.waitForFinished(10000);
    return QString::fromLocal8Bit(klist.readAllStandardOutput());
}

// Empty as long as there is no log file.
QString TestKdc::log() const
{
    QFile file(folder.filePath(QStringLiteral("kdc.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}
