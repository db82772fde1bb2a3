#pragma once

#include <QString>
#include <QUrl>

// The server a question for the user's certificate is about, as one key: its host and port, as
// the engine names it ("//host:port"). Two pages that ask for the same server share a question.
QString certificateServerKey(const QUrl &server);

// A holder's or issuer's name as the certificate question shows it, on one line that the name
// cannot bend: line breaks, other control characters and the bidirectional controls (which
// would show "Ann" reversed as another name) each become U+FFFD, and a name longer than
// `limit` characters is cut with an ellipsis.
inline constexpr qsizetype certificateNameShownLimit = 64;     // in the list
inline constexpr qsizetype certificateNameToolTipLimit = 1024; // its tooltip, the name in full
QString certificateNameShown(const QString &name, qsizetype limit);
