#include "policy/ScreenShare.h"

#include "policy/OneLineText.h"
#include "policy/Sites.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ScreenShare", text);
}

} // namespace

ShareRequestStep shareRequestStep(const ShareRequestFacts &facts)
{
    if (!facts.requester || facts.requester->host().isEmpty() ||
        facts.requester->scheme() != u"https" || !isSameSite(*facts.requester, facts.service))
        return ShareRequestStep::Refuse;
    if (facts.questionOpen)
        return ShareRequestStep::JoinOpenQuestion;
    if (facts.cancelledSinceUserActed)
        return ShareRequestStep::RefuseUntilUserActs;
    return ShareRequestStep::Ask;
}

QString shareNoticeText(const QString &site, const SharedSource &source)
{
    if (source.kind == SharedSource::Kind::Window)
        return tr("%1 is sharing the window %2")
            .arg(site, oneLineText(source.name, sharedWindowNameLimit));
    return tr("%1 is sharing your screen").arg(site);
}

QString stopSharingLabel(bool reloadsThePage)
{
    return reloadsThePage ? tr("Stop sharing (reloads the page)") : tr("Stop sharing");
}
