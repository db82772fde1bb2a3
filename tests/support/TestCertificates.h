#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// Certificates made for one test run in a throwaway folder: a CA, a server certificate it
// signed for localhost and 127.0.0.1, and a self-signed one that nothing trusts.
struct TestCertificates {
    QSslCertificate caCertificate;
    QSslCertificate serverCertificate;
    QSslKey serverKey;
    QSslCertificate untrustedCertificate;
    QSslKey untrustedKey;
    QString caFile;
};

// Makes the certificates in `folder` (with openssl). Empty certificates when that failed.
TestCertificates makeTestCertificates(const QString &folder);

// Trusts the CA in the NSS database under `home`, which is where the engine looks (certutil).
bool trustInHome(const TestCertificates &certificates, const QString &home);

// Makes a client certificate for each of `names` (its subject's common name), signed by the
// run's CA, and puts it with its key into the NSS database under `home`, where the engine offers
// it to a server that asks (openssl, pk12util). The CA's files are in `folder`.
bool addClientCertificates(const QString &folder, const QString &home, const QStringList &names);
