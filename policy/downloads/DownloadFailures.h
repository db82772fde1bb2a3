#pragma once

#include <QString>

#include <optional>

// WORKAROUND(every Qt; seen on 6.4; re-test on each new Qt, which may name them):
// Chromium's reasons for a broken download (download_interrupt_reason_values.h)
// that Qt 6.4 does not know and reports as "Download canceled by the user".
enum class DownloadInterruption {
    ServerUnreachable = 37,
    ServerContentLengthMismatch = 38,
    ServerCrossOriginRedirect = 39,
};

// Why a download broke off, in the program's words, for a reason the engine has no words for;
// nothing where the engine's own words say it.
std::optional<QString> downloadFailureReason(int interruptReason);
