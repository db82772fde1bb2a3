/*
 * Decides whether a fetched update feed is believed, and what follows from it. judgeUpdateFeed
 * runs its checks in a fixed order, sizes, signature, fields, then age and version, and the first
 * that fails gives the refusal. A faulty installer entry costs only the installer, not the update.
 * The remaining functions settle what happens to an installer already kept and whether the user is
 * told, comparing versions in normalized form throughout.
 */
#include "policy/UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sodium.h>

namespace {

std::optional<QByteArray> strictBase64(const QByteArray &text, qsizetype size)
{
    // Decoding stops at the first foreign character, so the line break that may end a signature
    // file has to be trimmed first.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // The exact size matters beyond the format: libsodium is handed bare pointers and reads a
    // fixed number of bytes from the signature and the key.
    if (!decoded || decoded.decoded.size() != size)
        return std::nullopt;
    return decoded.decoded;
}

bool signatureVerifies(const QByteArray &document, const QByteArray &signature,
                       const QByteArray &publicKey)
{
    // An empty key, as updateKeyFromBase64 returns for unusable text, fails here, so without a key
    // no feed is believed. sodium_init may be called repeatedly; only a negative result is a
    // failure.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(signature.constData()),
               reinterpret_cast<const unsigned char *>(document.constData()),
               static_cast<unsigned long long>(document.size()),
               reinterpret_cast<const unsigned char *>(publicKey.constData())) == 0;
}

UpdateFeedVerdict refused(const QString &why)
{
    return {std::nullopt, why};
}

} // namespace

QVersionNumber updateVersionFrom(const QString &text)
{
    // Up to nine digits a number, so that each fits an int.
    static const QRegularExpression version(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,3}$"));
    // The pattern comes first because fromString alone stops at what it cannot read and would take
    // "1.4-beta" for 1.4.
    return version.match(text).hasMatch() ? QVersionNumber::fromString(text) : QVersionNumber();
}

QByteArray updateKeyFromBase64(const QByteArray &text)
{
    return strictBase64(text, crypto_sign_PUBLICKEYBYTES).value_or(QByteArray());
}

namespace {

// The installer of the feed's "windows" object; why not, where it names none that fits.
std::optional<UpdateInstaller> installerOf(const QJsonObject &feed, QString *refusal)
{
    const QJsonValue windows = feed.value(u"windows");
    // A feed without "windows" is no fault, and the refusal stays empty. A "windows" that is no
    // object goes on as an empty one and is refused for its address.
    if (windows.isUndefined())
        return std::nullopt;
    const QJsonObject named = windows.toObject();
    const QUrl address(named.value(u"installer").toString(), QUrl::StrictMode);
    // A missing size, or one that is no number, becomes -1 and fails the range check. That check
    // runs before the conversion to qint64, so the value always fits; the comparison after it
    // refuses fractions such as 1.5.
    const double size = named.value(u"size").toDouble(-1);
    const QString sha256 = named.value(u"sha256").toString();
    // The digits are checked before decoding because fromHex skips characters that are not hex,
    // which would yield a shorter hash instead of an error.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!address.isValid() || address.scheme() != u"https" || address.host().isEmpty())
        *refusal = QStringLiteral("the installer's address is no https address");
    else if (size <= 0 || size > double(largestUpdateInstaller) || size != double(qint64(size)))
        *refusal = QStringLiteral("the installer's size is not a size up to 1 GiB");
    else if (!hex.match(sha256).hasMatch())
        *refusal = QStringLiteral("the installer's SHA-256 is not 64 hex digits");
    else
        return UpdateInstaller{address, qint64(size), QByteArray::fromHex(sha256.toLatin1())};
    return std::nullopt;
}

} // namespace

UpdateFeedVerdict judgeUpdateFeed(const UpdateFeedFacts &facts)
{
    if (facts.document.size() > largestUpdateFeed ||
        facts.signature.size() > largestUpdateFeedSignature)
        return refused(QStringLiteral("the feed or its signature is too large"));
    const std::optional<QByteArray> signature = strictBase64(facts.signature, crypto_sign_BYTES);
    if (!signature)
        return refused(QStringLiteral("the signature is no base64 Ed25519 signature"));
    // Nothing of the document is read before its signature verifies.
    if (!signatureVerifies(facts.document, *signature, facts.publicKey))
        return refused(QStringLiteral("the signature does not verify with the program's key"));

    // A document that is no JSON object gives an empty one here, and is refused just below for
    // naming no version.
    const QJsonObject feed = QJsonDocument::fromJson(facts.document).object();
    const QVersionNumber version = updateVersionFrom(feed.value(u"version").toString());
    if (version.isNull())
        return refused(QStringLiteral("the feed names no version"));
    const QDateTime published =
        QDateTime::fromString(feed.value(u"published").toString(), Qt::ISODateWithMs);
    // A time without its offset from UTC would be read in the user's own time zone.
    if (!published.isValid() || published.timeSpec() == Qt::LocalTime)
        return refused(QStringLiteral("the feed names no time of publishing with its offset"));
    const QUrl page(feed.value(u"page").toString(), QUrl::StrictMode);
    if (!page.isValid() || page.scheme() != u"https" || page.host().isEmpty())
        return refused(QStringLiteral("the feed's page is no https address"));

    // An equal time passes, so the feed believed last can be fetched and believed again. Before
    // the first believed feed lastPublished is invalid and there is nothing to compare with.
    if (facts.lastPublished.isValid() && published < facts.lastPublished)
        return refused(QStringLiteral("the feed is older than the last one believed"));
    // As numbers: 1.4 and 1.4.0 are one version.
    if (version.normalized() <= facts.ownVersion.normalized())
        return refused(QStringLiteral("the feed's version %1 is not newer than %2")
                           .arg(version.toString(), facts.ownVersion.toString()));
    // Stays empty both where the installer fits and where the feed names none; a text means that
    // one was named and turned down.
    QString installerRefusal;
    const std::optional<UpdateInstaller> installer = installerOf(feed, &installerRefusal);
    return {AvailableUpdate{version, published.toUTC(), page, installer}, QString(),
            installerRefusal};
}

KeptInstaller decideKeptInstaller(const QVersionNumber &installerVersion,
                                  const QVersionNumber &ownVersion, bool stillTheCheckedFile,
                                  bool automaticUpdates)
{
    // Normalizing drops trailing zeros, so a kept 1.4.0 is discarded once the program is 1.4. This
    // test comes before the setting is looked at: automatic updates never run an old or changed
    // file.
    if (installerVersion.normalized() <= ownVersion.normalized() || !stillTheCheckedFile)
        return KeptInstaller::Discard;
    return automaticUpdates ? KeptInstaller::Run : KeptInstaller::Keep;
}

bool announcesUpdate(const AvailableUpdate &update, const QVersionNumber &skipped)
{
    // With 1.5 skipped, 1.4 and 1.5.0 stay quiet and 1.5.1 is announced.
    return skipped.isNull() || update.version.normalized() > skipped.normalized();
}
