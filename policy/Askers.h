#pragma once

#include <QString>
#include <QUrl>

// The name that tells the user who asks or who is shown (in "localhost says", a sign-in prompt,
// a download's question, a pop-up window's caption, the bar): the host of the origin, with its
// scheme where that is not https and its port where that is not the scheme's own. A host
// beyond ASCII is shown in Unicode only where a reader cannot take it for another: each label
// in one script (Han with the Japanese or Korean scripts counts as one), not made wholly of
// letters that look Latin, not a look-alike of the service's name, no symbols; otherwise the
// whole host is shown in its xn-- form. Where the origin has no host, its whole address.
QString askerName(const QUrl &origin);
