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

QString deviceUseText(const QStringList &sites, bool camera, bool microphone)
{
    const QString who = sites.join(QStringLiteral(", "));
    if (camera && microphone)
        return tr("%1 is using your camera and microphone").arg(who);
    return camera ? tr("%1 is using your camera").arg(who)
                  : tr("%1 is using your microphone").arg(who);
}

QString stopInUseLabel(const InUse &inUse, bool reloadsThePage)
{
    if (inUse.sharing)
        return stopSharingLabel(reloadsThePage);
    if (inUse.camera && inUse.microphone)
        return reloadsThePage ? tr("Stop camera and microphone (reloads the page)")
                              : tr("Stop camera and microphone");
    if (inUse.camera)
        return reloadsThePage ? tr("Stop camera (reloads the page)") : tr("Stop camera");
    return reloadsThePage ? tr("Stop microphone (reloads the page)") : tr("Stop microphone");
}

void ShareNotice::told(const QString &frame, bool mainFrame, bool shares)
{
    if (!shown())
        return;
    if (shares) {
        if (untold > 0)
            --untold;
        framesSharing.insert(frame, mainFrame);
        return;
    }
    framesSharing.remove(frame);
}

bool ShareNotice::stopReloadsThePage() const
{
    if (untold > 0)
        return true;
    for (const bool mainFrame : framesSharing)
        if (!mainFrame)
            return true;
    return false;
}
