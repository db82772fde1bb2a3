#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What a page's request to share the screen or a window leads to. Only the service's own site
// may share (the start address's site, in the main frame or a frame of that site); any other
// is refused without a question. `requester` is the asking frame's origin as the program's own
// script in that frame told it (none where no script of the program's told one: a frame it
// does not reach is never taken for the service's).
enum class ShareRequestStep {
    Ask,                 // the question
    JoinOpenQuestion,    // the page's question is open: the newer request takes its place
    RefuseUntilUserActs, // the user cancelled and has not acted on the page since
    Refuse,              // not the service's site
};

struct ShareRequestFacts {
    std::optional<QUrl> requester;
    QUrl service;
    bool questionOpen = false;
    bool cancelledSinceUserActed = false;
};

ShareRequestStep shareRequestStep(const ShareRequestFacts &facts);

// Whether a page's share notice shows, as the program's yeses and the reports of the page's
// frames tell: from a yes on, until every share given was told of by a frame's script and each
// of those frames told its end (the page's document going ends it too, which the caller
// tells as a new ShareNotice). A share no script told of keeps it; Stop can end the shares
// itself only where every one was told of by the main frame.
class ShareNotice {
public:
    void given() { ++untold; }
    // A frame's script tells that it shares, or that its last share ended; `frame` names it.
    void told(const QString &frame, bool mainFrame, bool shares);
    bool shown() const { return untold > 0 || !framesSharing.isEmpty(); }
    bool stopReloadsThePage() const;

private:
    int untold = 0;                     // yeses whose share no script told of yet
    QHash<QString, bool> framesSharing; // by the frame's name: whether it is the main frame
};

// What the user chose to share.
struct SharedSource {
    enum class Kind { Screen, Window };
    Kind kind = Kind::Screen;
    QString name; // the window's title; a screen's is not told
};

// The bar's notice while a share runs, `site` named as the question named it: "SITE is sharing
// your screen", "SITE is sharing the window NAME", the name on one line and cut at the limit
// (oneLineText).
inline constexpr qsizetype sharedWindowNameLimit = 48;
QString shareNoticeText(const QString &site, const SharedSource &source);
// The notice's button. Where the program cannot end the share itself, it ends the page's
// document, and the button says so.
QString stopSharingLabel(bool reloadsThePage);

// The mark while a page's camera or microphone tracks are live: "SITE is using your camera"
// (your microphone, your camera and microphone), each site of the frames that use them named.
QString deviceUseText(const QStringList &sites, bool camera, bool microphone);

// What the page has in use, for the button that stops it: "Stop sharing" where it shares, else
// "Stop camera" (microphone, camera and microphone).
struct InUse {
    bool sharing = false;
    bool camera = false;
    bool microphone = false;
};
QString stopInUseLabel(const InUse &inUse, bool reloadsThePage);
