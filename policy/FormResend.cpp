#include "policy/FormResend.h"

#include <utility>

bool FormResend::confirm(Question question)
{
    confirmed = question == moves;
    return confirmed;
}

bool FormResend::allowsResend()
{
    ++moves;
    return std::exchange(confirmed, false);
}

void FormResend::moved()
{
    ++moves;
    confirmed = false;
}
