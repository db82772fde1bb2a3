#include "webengine/parts/ScreenSharing.h"

#include "core/Logging.h"
#include "policy/Askers.h"
#include "policy/Sites.h"
#include "policy/UserActivity.h"
#include "webengine/parts/ScreenShareDialog.h"

#include "webengine/parts/ProgramScripts.h"

#include <QTimer>
#include <QUuid>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// A request whose frame has not said it asks waits this long for its word.
constexpr int wordTimeoutMs = 1000;

// In the program's world of the main frame: the page's shares, and its camera's and
// microphone's tracks, are stopped.
const char stopScript[] = "document.dispatchEvent(new Event('tarnwell-stop-sharing'));"
                          "document.dispatchEvent(new Event('tarnwell-stop-devices'));";

// In every frame, before the page's own scripts. A call to getDisplayMedia first says so on its
// frame's document ("asks"); the streams it gives are followed, every track of them and every
// clone of those (of a track or of a whole stream), and the frame says when it shares and when
// the last of them has ended ("shares", "ended"). The program's Stop stops each and fires its
// `ended`, as a real end does.
const char pageSide[] = R"(
(() => {
    const prototype = window.MediaDevices && MediaDevices.prototype;
    if (!prototype || !prototype.getDisplayMedia)
        return;
    const say = (what) => {
        document.documentElement.setAttribute('data-tarnwell-share', what);
        document.dispatchEvent(new Event('tarnwell-share'));
        document.documentElement.removeAttribute('data-tarnwell-share');
    };
    const live = new Set();
    // The camera's and the microphone's tracks, with their kind.
    const devices = new Map();
    const stopTrack = MediaStreamTrack.prototype.stop;
    const cloneTrack = MediaStreamTrack.prototype.clone;
    const tellDevices = () => {
        const kinds = new Set(devices.values());
        say('devices ' + (['camera', 'microphone'].filter((kind) => kinds.has(kind)).join(',')
                          || 'none'));
    };
    const ended = (track) => {
        if (live.delete(track) && live.size === 0)
            say('ended');
        if (devices.delete(track))
            tellDevices();
    };
    const follow = (track) => {
        if (track.readyState === 'ended' || live.has(track))
            return;
        live.add(track);
        track.addEventListener('ended', () => ended(track));
    };
    const followDevice = (track) => {
        if (track.readyState === 'ended' || devices.has(track))
            return;
        devices.set(track, track.kind === 'video' ? 'camera' : 'microphone');
        track.addEventListener('ended', () => ended(track));
    };
    const followLike = (original, track) => {
        if (live.has(original))
            follow(track);
        else if (devices.has(original))
            followDevice(track);
    };
    Object.defineProperty(MediaStreamTrack.prototype, 'stop', {
        value: function () {
            stopTrack.call(this);
            ended(this);
        }, writable: true, configurable: true});
    Object.defineProperty(MediaStreamTrack.prototype, 'clone', {
        value: function () {
            const clone = cloneTrack.call(this);
            followLike(this, clone);
            if (devices.has(clone))
                tellDevices();
            return clone;
        }, writable: true, configurable: true});
    const cloneStream = MediaStream.prototype.clone;
    Object.defineProperty(MediaStream.prototype, 'clone', {
        value: function () {
            const originals = this.getTracks();
            const clone = cloneStream.call(this);
            clone.getTracks().forEach((track, index) => followLike(originals[index], track));
            return clone;
        }, writable: true, configurable: true});
    const getDisplayMedia = prototype.getDisplayMedia;
    Object.defineProperty(prototype, 'getDisplayMedia', {
        value: function (...options) {
            say('asks');
            return getDisplayMedia.apply(this, options).then((stream) => {
                stream.getTracks().forEach(follow);
                if (live.size > 0)
                    say('shares');
                return stream;
            });
        },
        writable: true, configurable: true});
    const getUserMedia = prototype.getUserMedia;
    Object.defineProperty(prototype, 'getUserMedia', {
        value: function (...options) {
            return getUserMedia.apply(this, options).then((stream) => {
                stream.getTracks().forEach(followDevice);
                tellDevices();
                return stream;
            });
        },
        writable: true, configurable: true});
    document.addEventListener('tarnwell-stop-devices', () => {
        for (const track of [...devices.keys()]) {
            stopTrack.call(track);
            devices.delete(track);
            track.dispatchEvent(new Event('ended'));
        }
        tellDevices();
    });
    document.addEventListener('tarnwell-stop-sharing', () => {
        for (const track of [...live]) {
            stopTrack.call(track);
            live.delete(track);
            track.dispatchEvent(new Event('ended'));
        }
        say('ended');
    });
})();
)";

// In the program's world of every frame: TOKEN is replaced by the page's token. The origin is
// the frame's own, which the page's scripts cannot change; the frame is named by an id of this
// world's, and whether it is the page's main frame.
const char programSide[] = R"(
(() => {
    const frame = Math.random().toString(36).slice(2) + (window === window.top ? ' main' : ' sub');
    document.addEventListener('tarnwell-share', () => {
        const what = document.documentElement.getAttribute('data-tarnwell-share');
        if (what === 'asks')
            console.debug('TOKEN asks ' + location.origin);
        else if (/^devices (none|camera|microphone|camera,microphone)$/.test(what))
            console.debug('TOKEN ' + what + ' ' + frame + ' ' + location.origin);
        else if (what === 'shares' || what === 'ended')
            console.debug('TOKEN ' + what + ' ' + frame + ' ' + location.origin);
    });
})();
)";

} // namespace

ScreenSharing::ScreenSharing(QWebEnginePage *page, const QUrl &service, UserActivity *activity)
    : QObject(page)
    , page(page)
    , service(service)
    , activity(activity)
    , token(QUuid::createUuid().toString(QUuid::WithoutBraces))
    , wordTimeout(new QTimer(this))
{
    clock.start();
    page->scripts().insert(
        documentScript(QStringLiteral("tarnwell-share-program"),
                       QString::fromLatin1(programSide).replace(QLatin1String("TOKEN"), token),
                       QWebEngineScript::ApplicationWorld, true));
    page->scripts().insert(documentScript(QStringLiteral("tarnwell-share-page"),
                                          QString::fromLatin1(pageSide),
                                          QWebEngineScript::MainWorld, true));
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    connect(page, &QWebEnginePage::desktopMediaRequested, this, &ScreenSharing::handleRequested);
#endif
    wordTimeout->setSingleShot(true);
    wordTimeout->setInterval(wordTimeoutMs);
    connect(wordTimeout, &QTimer::timeout, this, &ScreenSharing::decide);
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            documentGone();
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &ScreenSharing::documentGone);
}

void ScreenSharing::pageGoing()
{
    // Nothing is told: the page's view hears of its end by itself.
    endRequests();
    shareNotice.reset();
}

bool ScreenSharing::take(const QString &message)
{
    if (!message.startsWith(token + u' '))
        return false;
    const QStringList words = message.mid(token.size() + 1).split(u' ');
    if (words.size() == 4 && (words[0] == u"shares" || words[0] == u"ended")) {
        // Only the frames of the site that was given the share tell of it: another site's
        // frame could otherwise end its notice.
        if (isSameSite(QUrl(words[3]), asker))
            handleReport(words[0] == u"shares", words[1], words[2] == u"main");
        return true;
    }
    if (words.size() == 5 && words[0] == u"devices") {
        handleDevices(words[2], words[3] == u"main", QUrl(words[4]), words[1]);
        return true;
    }
    const QString prefix = token + QLatin1String(" asks ");
    if (!message.startsWith(prefix))
        return true;
    // A word older than a request would wait for is of a call that never became one.
    while (!announced.isEmpty() && clock.elapsed() - announced.constFirst().atMs > wordTimeoutMs)
        announced.removeFirst();
    announced.append({QUrl(message.mid(prefix.size())), clock.elapsed()});
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    if (incoming)
        decide();
#endif
    return true;
}

bool ScreenSharing::grantsCapture(const QUrl &origin)
{
    if (!yesPending || !isSameSite(origin, asker) || origin.scheme() != asker.scheme())
        return false;
    yesPending = false;
    return true;
}

// What the frames' scripts tell of the shares they saw: the notice ends once every share the
// program said yes to was seen, and each has ended.
void ScreenSharing::handleReport(bool shares, const QString &frame, bool mainFrame)
{
    if (!shareNotice)
        return;
    givenShares.told(frame, mainFrame, shares);
    if (!givenShares.shown()) {
        yesPending = false;
        endNotice();
        return;
    }
    Q_EMIT noticeChanged();
}

// A frame's camera and microphone tracks, as its script tells them.
void ScreenSharing::handleDevices(const QString &frame, bool mainFrame, const QUrl &origin,
                                  const QString &kinds)
{
    if (kinds == u"none")
        framesUsingDevices.remove(frame);
    else
        framesUsingDevices.insert(
            frame, {origin, kinds.contains(u"camera"), kinds.contains(u"microphone"), mainFrame});
    Q_EMIT noticeChanged();
}

std::optional<QString> ScreenSharing::notice() const
{
    QStringList sites;
    bool camera = false;
    bool microphone = false;
    for (const DeviceUse &use : framesUsingDevices) {
        if (const QString site = askerName(use.origin); !sites.contains(site))
            sites << site;
        camera = camera || use.camera;
        microphone = microphone || use.microphone;
    }
    QStringList told;
    if (shareNotice)
        told << *shareNotice;
    if (!sites.isEmpty())
        told << deviceUseText(sites, camera, microphone);
    if (told.isEmpty())
        return std::nullopt;
    return told.join(QStringLiteral("; "));
}

QString ScreenSharing::stopLabel() const
{
    bool camera = false;
    bool microphone = false;
    for (const DeviceUse &use : framesUsingDevices) {
        camera = camera || use.camera;
        microphone = microphone || use.microphone;
    }
    return stopInUseLabel({bool(shareNotice), camera, microphone}, stopReloadsThePage());
}

bool ScreenSharing::stopReloadsThePage() const
{
    if (shareNotice && givenShares.stopReloadsThePage())
        return true;
    for (const DeviceUse &use : framesUsingDevices)
        if (!use.mainFrame)
            return true;
    return false;
}

// The shares the main frame's script knows are stopped there, each track told it ended; where
// the program cannot reach one, the page's document ends instead.
void ScreenSharing::stop()
{
    if (stopReloadsThePage())
        page->triggerAction(QWebEnginePage::Reload);
    else
        page->runJavaScript(QString::fromLatin1(stopScript), QWebEngineScript::ApplicationWorld);
}

// Whatever the document asked or shared goes with it.
void ScreenSharing::documentGone()
{
    const bool told = notice().has_value();
    endRequests();
    shareNotice.reset();
    if (told)
        Q_EMIT noticeChanged();
}

void ScreenSharing::endRequests()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    wordTimeout->stop();
    if (incoming)
        std::exchange(incoming, std::nullopt)->cancel();
    answer(false);
#endif
    announced.clear();
    cancelledSinceUserActed = false;
    yesPending = false;
    givenShares = {};
    framesUsingDevices.clear();
}

void ScreenSharing::endNotice()
{
    if (!shareNotice)
        return;
    shareNotice.reset();
    Q_EMIT noticeChanged();
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
namespace {

// After a Cancel, the user's next action lets the page ask again: one that came this recently.
constexpr qint64 userActionMs = 5000;

QStringList namesIn(const QAbstractListModel *model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->data(model->index(row)).toString();
    return names;
}

} // namespace

// A request waits for its frame's word (which comes first, as a rule) before it is decided; a
// newer one takes the place of one still waiting, which is answered now.
void ScreenSharing::handleRequested(const QWebEngineDesktopMediaRequest &request)
{
    if (incoming)
        incoming->cancel();
    incoming = request;
    if (!announced.isEmpty())
        decide();
    else
        wordTimeout->start();
}

void ScreenSharing::answer(bool share, SharedSource::Kind kind, int index, const QString &name)
{
    if (question)
        question->deleteLater();
    if (!asked)
        return;
    QWebEngineDesktopMediaRequest request = *std::exchange(asked, std::nullopt);
    if (!share) {
        request.cancel();
        return;
    }
    // The program's yes: from here the engine captures what the user picked.
    yesPending = true;
    givenShares.given();
    shareNotice = shareNoticeText(askerName(asker), {kind, name});
    if (kind == SharedSource::Kind::Window)
        request.selectWindow(request.windowsModel()->index(index));
    else
        request.selectScreen(request.screensModel()->index(index));
    Q_EMIT noticeChanged();
}
#endif

void ScreenSharing::decide()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    wordTimeout->stop();
    if (!incoming)
        return;
    QWebEngineDesktopMediaRequest request = *std::exchange(incoming, std::nullopt);
    // Each call's word, in the order of the calls, for the request it became.
    const std::optional<QUrl> requester =
        announced.isEmpty() ? std::nullopt : std::optional<QUrl>(announced.takeFirst().origin);
    if (cancelledSinceUserActed && activity && activity->takeAction(userActionMs, takenAction))
        cancelledSinceUserActed = false;
    if (refusesAll) {
        qCWarning(tarnwellLog, "Screen sharing refused without a question in a pop-up window");
        request.cancel();
        return;
    }
    const bool questionOpen = asked && question;
    switch (shareRequestStep({requester, service, questionOpen, cancelledSinceUserActed})) {
    case ShareRequestStep::Refuse:
        qCWarning(tarnwellLog).noquote()
            << "Screen sharing refused without a question for"
            << (requester ? askerName(*requester)
                          : QStringLiteral("a frame the program does not reach"))
            << "(only the service's own site may share)";
        request.cancel();
        return;
    case ShareRequestStep::RefuseUntilUserActs:
        request.cancel();
        return;
    case ShareRequestStep::JoinOpenQuestion:
        // One question for a flood of requests: the newest is the one it answers.
        asked->cancel();
        asked = request;
        asker = *requester;
        question->setSources(namesIn(asked->screensModel()), namesIn(asked->windowsModel()));
        return;
    case ShareRequestStep::Ask:
        asked = request;
        asker = *requester;
        // The action that led to this question is taken by it.
        if (activity)
            activity->takeAction(userActionMs, takenAction);
        showQuestion();
        return;
    }
#endif
}

void ScreenSharing::showQuestion()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    QWebEngineView *view = QWebEngineView::forPage(page);
    question =
        new ScreenShareDialog(askerName(asker), namesIn(asked->screensModel()),
                              namesIn(asked->windowsModel()), view ? view->window() : nullptr);
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &ScreenShareDialog::picked, this,
            [this](SharedSource::Kind kind, int index, const QString &name) {
                answer(true, kind, index, name);
            });
    connect(question, &QDialog::rejected, this, [this] {
        cancelledSinceUserActed = true;
        answer(false);
    });
    question->open();
#endif
}
