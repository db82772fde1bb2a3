#pragma once

#include <QString>
#include <QUrl>

// The server a question for the user's certificate is about, as one key: its host and port, as
// the engine names it ("//host:port"). Two pages that ask for the same server share a question.
QString certificateServerKey(const QUrl &server);
