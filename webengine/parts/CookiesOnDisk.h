#pragma once

#include <QString>

#include <optional>

class QWebEngineProfile;

// WORKAROUND(every Qt; seen on 6.4 and 6.8; re-test on 6.9):
// the profile's latest cookies (a login) reach the disk before the program ends.
//
// The engine writes persistent cookies into its database in batches, and writes what is
// pending only when it closes the database, some time after the profile has gone, on a thread
// of its own. A process that ends sooner loses them: on a busy machine a login set just before
// the window closed was missing at the next start in about one of twenty runs. Made before the
// profile and gone after it, this waits at its end, for a bounded time, until the database has
// been written since the last change to a cookie.
class CookiesOnDisk {
public:
    // The longest an end waits for the engine's write.
    static constexpr int longestWaitMs = 3000;

    CookiesOnDisk() = default;
    CookiesOnDisk(const CookiesOnDisk &) = delete;
    CookiesOnDisk &operator=(const CookiesOnDisk &) = delete;
    // Waits until the cookies changed in this run are written (the profile is gone by now).
    ~CookiesOnDisk();

    // Follows the changes to the cookies of `profile`, which keeps them all on disk.
    void follow(QWebEngineProfile &profile);

private:
    struct Stamp {
        qint64 modifiedMs = 0;
        qint64 size = -1;
        bool operator==(const Stamp &) const = default;
    };
    Stamp stampOfDatabase() const;
    void handleChanged();

    QString databaseFolder;
    // The database as it was when a cookie last changed; none while none has.
    std::optional<Stamp> atLastChange;
};
