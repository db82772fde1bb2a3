#pragma once

#include <QString>
#include <QUrl>

// The name that tells the user who asks (in "localhost says", a sign-in prompt, a download's
// question, a pop-up window's caption): the host of the asking page's origin, a host beyond
// ASCII in its xn-- form, or its whole address where it has none.
QString askerName(const QUrl &origin);
