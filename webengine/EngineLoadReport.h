#pragma once

#include "policy/LoadNotification.h"

#include <QWebEngineLoadingInfo>

#include <optional>

// The engine's loading report in the program's own terms. Empty for a value this translation
// does not know; a test keeps every value of the engine's enums translated.
std::optional<LoadStatus> loadStatusOf(QWebEngineLoadingInfo::LoadStatus status);
std::optional<LoadErrorDomain> loadErrorDomainOf(QWebEngineLoadingInfo::ErrorDomain domain);
