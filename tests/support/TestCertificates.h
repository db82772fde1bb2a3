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
