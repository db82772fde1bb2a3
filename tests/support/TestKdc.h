#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A Kerberos realm of the test's own: MIT's KDC (Debian's krb5-kdc) on 127.0.0.1 with its
// database in a throwaway folder, a user with a ticket in a credentials cache of the test's,
// and the service principal of a web server. Nothing of the machine's own Kerberos is read or
// changed: the programs are pointed at the realm by the variables of environment().
class TestKdc {
public:
    static constexpr char realm[] = "TARNWELL.TEST";

    TestKdc();
    ~TestKdc();

    // Makes the realm with the user `user` and the web server principal HTTP/`host`, starts
    // the KDC and gets the user's ticket; false, and why in `error`, where a step failed (the
    // packages missing among them).
    bool start(const QString &user, const QString &host, QString *error);
    // KRB5_CONFIG, KRB5CCNAME and KRB5_KDC_PROFILE for the programs that use the realm.
    QProcessEnvironment environment(QProcessEnvironment base) const;
    // The service tickets in the user's cache (klist), "HTTP/localhost@TARNWELL.TEST" among
    // them once a server got one.
    QString tickets() const;
    // What the KDC logged: each ticket it handed out (TGS_REQ ... for HTTP/...).
    QString log() const;

private:
    bool run(const QString &program, const QStringList &arguments, const QByteArray &input,
             QString *error) const;

    QTemporaryDir folder;
    QProcess kdc;
};
