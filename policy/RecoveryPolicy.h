#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// When the web view tries a failed load again or reloads a page whose renderer died. Told the
// facts and the time from a clock it is given, so that its answers are tested without waits.
class RecoveryPolicy {
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;

    // The delays between tries of a failed load: the first, and the most it grows to.
    static constexpr qint64 firstRetryDelayMs = 1000;
    static constexpr qint64 longestRetryDelayMs = 60000;
    // After a crash that was reloaded, another crash of the page this soon is not reloaded.
    static constexpr qint64 crashReloadIntervalMs = 5 * 60 * 1000;

    // A failed main-frame load: the engine's network error code (Chromium's net::Error, such
    // as -102 for a refused connection) and whether the request was a plain GET, without a
    // body. A form post is never sent again by itself.
    struct FailedLoad {
        int errorCode = 0;
        bool plainGet = false;
    };

    enum class AfterCrash { Reload, ShowNotice };

    explicit RecoveryPolicy(Clock clock);

    // Whether a renderer's exit, as the engine tells it, is that of a process whose program could
    // not be run: 127, the exit Chromium's launcher (as a POSIX shell) gives a failed exec, as
    // such or as the raw wait status (127 << 8) that Qt WebEngine hands on.
    static bool rendererNeverStarted(int exitCode);

    // Whether a network error is one that a later try can mend (the network or the server
    // was away); redirect loops, refused sign-ins, certificates and the like are not.
    static bool isTransient(int errorCode);

    // How long to wait before the failed load is tried again; nothing when it is not tried.
    // Each further failure waits twice as long, up to the longest delay.
    std::optional<qint64> retryDelay(const FailedLoad &failure);
    // A load finished or the user went elsewhere: the next failure starts from the first delay.
    void resetRetries();

    // The page's renderer died. `cameFromFormPost`: the page is the answer to a form post,
    // which a reload would send again.
    AfterCrash afterCrash(bool cameFromFormPost);
    // The user moved on to another page: its crashes are counted afresh.
    void resetCrashes();

private:
    Clock clock;
    qint64 nextRetryDelayMs = firstRetryDelayMs;
    std::optional<qint64> lastReloadedCrashMs;
};
