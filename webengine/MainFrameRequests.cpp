/*
 * Keeps the method of the latest main-frame request; other requests leave it unchanged.
 */
#include "webengine/MainFrameRequests.h"

void MainFrameRequests::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        lastMethod = info.requestMethod();
}
