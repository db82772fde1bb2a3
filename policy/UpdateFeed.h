#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QVersionNumber>

#include <optional>

// Word of a newer version of the program, from a feed the program's makers sign: a JSON
// document {"version": "1.4.0", "published": "2026-12-20T00:00:00Z", "page": "https://..."}
// and, beside it, the base64 Ed25519 signature of the document's exact bytes.

// The most of the document, and of its signature file, that is read.
inline constexpr qint64 largestUpdateFeed = 64 * 1024;
inline constexpr qint64 largestUpdateFeedSignature = 1024;

// The most an installer named by a feed may be.
inline constexpr qint64 largestUpdateInstaller = qint64(1) << 30;

// The Windows installer of a newer version, as the signed feed names it: {"windows":
// {"installer": "https://...", "size": 123456789, "sha256": "<64 hex digits>"}}.
struct UpdateInstaller {
    QUrl address; // https
    qint64 size = 0;
    QByteArray sha256; // the 32 bytes

    friend bool operator==(const UpdateInstaller &, const UpdateInstaller &) = default;
};

// A newer version the feed told of, believed.
struct AvailableUpdate {
    QVersionNumber version;
    QDateTime published;
    QUrl page; // where the user downloads it, in the system's browser
    std::optional<UpdateInstaller> installer = {}; // where the feed names one that fits

    friend bool operator==(const AvailableUpdate &, const AvailableUpdate &) = default;
};

// What is known when a feed has been fetched.
struct UpdateFeedFacts {
    QByteArray document;
    QByteArray signature; // the signature file as fetched: base64, white space around it
    QByteArray publicKey; // the program's key: the 32 bytes of an Ed25519 public key
    QVersionNumber ownVersion;
    QDateTime lastPublished; // of the last feed believed; none (invalid) before the first
};

struct UpdateFeedVerdict {
    std::optional<AvailableUpdate> update; // believed; else nothing is shown
    QString refusal;                       // why not, for the log
    QString installerRefusal = {}; // why a believed feed's installer is not offered, for the log
};

// The feed is believed only when its signature verifies with the program's key, its version is
// newer than the program's own (compared as numbers), its page is https, and it was published
// no earlier than the last one believed, so that an older feed cannot be played again. Its
// installer is offered where its address is https, its size above 0 and at most
// largestUpdateInstaller, and its SHA-256 64 hex digits; the version is told of either way.
UpdateFeedVerdict judgeUpdateFeed(const UpdateFeedFacts &facts);

// Whether a believed update is shown: not when the user put it away for that version or a
// later one (`skipped`, null while none was).
bool announcesUpdate(const AvailableUpdate &update, const QVersionNumber &skipped);

// What becomes, at the start, of an installer kept from an earlier run: run where it is still
// newer than the program, still the file that was checked, and the administrator set
// AutomaticUpdates (else kept for the user's click); removed once the program is as new or the
// file changed.
enum class KeptInstaller { Run, Keep, Discard };
KeptInstaller decideKeptInstaller(const QVersionNumber &installerVersion,
                                  const QVersionNumber &ownVersion, bool stillTheCheckedFile,
                                  bool automaticUpdates);

// A version as the feed and the program's state write it: one to four numbers apart by dots,
// nothing else; null where it is not one.
QVersionNumber updateVersionFrom(const QString &text);

// The program's key from its base64 text (the build's TARNWELL_UPDATE_KEY); empty where that is
// not 32 bytes.
QByteArray updateKeyFromBase64(const QByteArray &text);
