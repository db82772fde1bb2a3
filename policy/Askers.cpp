#include "policy/Askers.h"

QString askerName(const QUrl &origin)
{
    return origin.host().isEmpty() ? origin.toDisplayString() : origin.host();
}
