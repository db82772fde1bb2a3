#include "policy/downloads/AutomaticDownloads.h"

AutomaticDownloads::Decision AutomaticDownloads::decide(const QString &site, bool userAction)
{
    const bool first = !sitesThatDownloaded.contains(site);
    sitesThatDownloaded.insert(site);
    if (userAction || first)
        return Decision::Allow;
    if (const auto answer = answers.constFind(site); answer != answers.constEnd())
        return *answer ? Decision::Allow : Decision::Refuse;
    return Decision::Ask;
}

void AutomaticDownloads::answered(const QString &site, bool allow)
{
    answers.insert(site, allow);
}
