#include "policy/RecoveryPolicy.h"

#include <algorithm>
#include <array>

namespace {

// Chromium's network errors (net/base/net_error_list.h) after which the same request can
// succeed later, unchanged: the network, the name service, a proxy or the server was away,
// or the connection broke.
constexpr std::array transientErrors{
    -7,   // TIMED_OUT
    -21,  // NETWORK_CHANGED
    -100, // CONNECTION_CLOSED
    -101, // CONNECTION_RESET
    -102, // CONNECTION_REFUSED
    -103, // CONNECTION_ABORTED
    -104, // CONNECTION_FAILED
    -105, // NAME_NOT_RESOLVED
    -106, // INTERNET_DISCONNECTED
    -109, // ADDRESS_UNREACHABLE
    -118, // CONNECTION_TIMED_OUT
    -130, // PROXY_CONNECTION_FAILED
    -137, // NAME_RESOLUTION_FAILED
    -324, // EMPTY_RESPONSE
    -354, // CONTENT_LENGTH_MISMATCH: the connection closed before the whole answer came
    -355, // INCOMPLETE_CHUNKED_ENCODING: the same for a chunked answer
};

} // namespace

RecoveryPolicy::RecoveryPolicy(Clock clock)
    : clock(std::move(clock))
{
}

bool RecoveryPolicy::isTransient(int errorCode)
{
    return std::find(transientErrors.begin(), transientErrors.end(), errorCode) !=
           transientErrors.end();
}

std::optional<qint64> RecoveryPolicy::retryDelay(const FailedLoad &failure)
{
    if (!failure.plainGet || !isTransient(failure.errorCode))
        return std::nullopt;
    const qint64 delay = nextRetryDelayMs;
    nextRetryDelayMs = std::min(2 * nextRetryDelayMs, longestRetryDelayMs);
    return delay;
}

void RecoveryPolicy::resetRetries()
{
    nextRetryDelayMs = firstRetryDelayMs;
}

RecoveryPolicy::AfterCrash RecoveryPolicy::afterCrash(bool cameFromFormPost)
{
    if (cameFromFormPost)
        return AfterCrash::ShowNotice;
    const qint64 now = clock();
    if (lastReloadedCrashMs && now - *lastReloadedCrashMs < crashReloadIntervalMs)
        return AfterCrash::ShowNotice;
    lastReloadedCrashMs = now;
    return AfterCrash::Reload;
}

void RecoveryPolicy::resetCrashes()
{
    lastReloadedCrashMs.reset();
}
