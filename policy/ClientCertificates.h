#pragma once

#include <QString>
#include <QUrl>

// The server a question for the user's certificate is about, as one key: its host and port, as
// the engine names it ("//host:port"). Two pages that ask for the same server share a question.
QString certificateServerKey(const QUrl &server);

// A holder's or issuer's name as the certificate question shows it (oneLineText).
inline constexpr qsizetype certificateNameShownLimit = 64;     // in the list
inline constexpr qsizetype certificateNameToolTipLimit = 1024; // its tooltip, the name in full
QString certificateNameShown(const QString &name, qsizetype limit);
