#include "policy/downloads/AutomaticDownloads.h"

bool AutomaticDownloads::allow(const QString &site, bool userActed)
{
    if (userActed)
        return true;
    if (sitesThatDownloaded.contains(site))
        return false;
    sitesThatDownloaded.insert(site);
    return true;
}
