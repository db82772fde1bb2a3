#pragma once

#include <QString>

// A name from outside (a certificate's holder, another program's window) as the program shows
// it, on one line that it cannot bend: line breaks, other control characters and the
// bidirectional controls (which would show "Ann" reversed as another name) each become U+FFFD,
// and a text longer than `limit` characters is cut with an ellipsis.
QString oneLineText(const QString &text, qsizetype limit);
