#pragma once

#include <QWebEngineLoadingInfo>

#include <optional>

// Which of the screen's notifications a main-frame loading report of the engine becomes.
enum class LoadNotification { None, LoadStop, LoadError };

// Empty for a status or domain this mapping does not know; a test keeps every value mapped.
std::optional<LoadNotification> loadNotificationFor(QWebEngineLoadingInfo::LoadStatus status,
                                                    QWebEngineLoadingInfo::ErrorDomain domain);
