#pragma once

#include <QByteArray>

#include <sodium.h>

// An Ed25519 key pair made for the run, which signs update feeds as the program's makers do.
struct FeedKey {
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, Qt::Uninitialized};

    FeedKey()
    {
        if (sodium_init() < 0)
            qFatal("libsodium did not start");
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
    }
    // The signature file: base64 with a line end, as `base64` writes it.
    QByteArray sign(const QByteArray &document) const
    {
        QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(document.constData()),
                             document.size(),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return signature.toBase64() + '\n';
    }
};

// A feed document as the makers write it.
inline QByteArray updateFeedDocument(const QByteArray &version,
                                     const QByteArray &published = "2026-12-20T00:00:00Z",
                                     const QByteArray &page = "https://tarnwell.com/desktop/")
{
    return R"({"version": ")" + version + R"(", "published": ")" + published + R"(", "page": ")" +
           page + R"("})";
}
