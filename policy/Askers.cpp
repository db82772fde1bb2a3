#include "policy/Askers.h"

QString askerName(const QUrl &origin)
{
    // A host of other scripts shows in its xn-- form: a look-alike of the service's name (a
    // Cyrillic "е" for a Latin "e") cannot pass for it.
    return origin.host().isEmpty() ? origin.toDisplayString() : origin.host(QUrl::FullyEncoded);
}
