#include "policy/RecoveryPolicy.h"

#include <algorithm>
#include <array>

namespace {

// Chromium's network errors (net/base/net_error_list.h) after which the same request can
// succeed later, unchanged: the network, the name service, a proxy or the server was away,
// or the connection broke.
enum class NetworkError {
    TimedOut = -7,
    NetworkChanged = -21,
    ConnectionClosed = -100,
    ConnectionReset = -101,
    ConnectionRefused = -102,
    ConnectionAborted = -103,
    ConnectionFailed = -104,
    NameNotResolved = -105,
    InternetDisconnected = -106,
    AddressUnreachable = -109,
    ConnectionTimedOut = -118,
    ProxyConnectionFailed = -130,
    NameResolutionFailed = -137,
    EmptyResponse = -324,
    // The connection closed before the whole answer came, plain or chunked.
    ContentLengthMismatch = -354,
    IncompleteChunkedEncoding = -355,
};

constexpr std::array transientErrors{
    NetworkError::TimedOut,
    NetworkError::NetworkChanged,
    NetworkError::ConnectionClosed,
    NetworkError::ConnectionReset,
    NetworkError::ConnectionRefused,
    NetworkError::ConnectionAborted,
    NetworkError::ConnectionFailed,
    NetworkError::NameNotResolved,
    NetworkError::InternetDisconnected,
    NetworkError::AddressUnreachable,
    NetworkError::ConnectionTimedOut,
    NetworkError::ProxyConnectionFailed,
    NetworkError::NameResolutionFailed,
    NetworkError::EmptyResponse,
    NetworkError::ContentLengthMismatch,
    NetworkError::IncompleteChunkedEncoding,
};

} // namespace

RecoveryPolicy::RecoveryPolicy(Clock clock)
    : clock(std::move(clock))
{
}

bool RecoveryPolicy::isTransient(int errorCode)
{
    return std::find(transientErrors.begin(), transientErrors.end(), NetworkError(errorCode)) !=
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

bool RecoveryPolicy::rendererNeverStarted(int exitCode)
{
    constexpr int execFailed = 127;
    return exitCode == execFailed || exitCode == execFailed << 8;
}
