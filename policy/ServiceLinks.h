#pragma once

#include <QStringList>
#include <QUrl>

#include <optional>

// The scheme of the service's links, which the desktop hands to the program (tarnwell://inbox).
inline constexpr QLatin1StringView serviceLinkScheme{"tarnwell"};

// What a link given to the program stands for: the address of the service that the window
// opens, or nothing when it is not one of the service's.
//
// `arguments`: the command line after the program's name. One argument is taken, either a
// service link (tarnwell://PATH?QUERY#FRAGMENT: that path, query and fragment on the start
// address's origin) or an https address on the start address's origin, as it is. Refused: any
// other host, port or scheme, user info, control and formatting characters (bidirectional
// marks among them) also where percent-encoded, more than 2 KB, more than one argument, and an
// argument that begins with "-". `service`: the start address.
std::optional<QUrl> serviceLinkAddress(const QStringList &arguments, const QUrl &service);
