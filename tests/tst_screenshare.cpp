// Who may share the screen, and what the bar says while a share runs.
#include "policy/ScreenShare.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks four parts of screen sharing: what to do with a page's request, the sentence shown for a
// shared screen or window, the mark and button for camera and microphone, and whether a share's
// notice is up. The first three are plain functions, so a row is one call or two. The last,
// ShareNotice, keeps state: it is fed the program's consents through given() and the scripts'
// reports through told(), in order, and is read after the last event. The declarations let the
// request's answer and an optional URL be used as table columns.
Q_DECLARE_METATYPE(ShareRequestStep)
Q_DECLARE_METATYPE(std::optional<QUrl>)

class ScreenShareTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestStep_data();
    void requestStep();
    void notice_data();
    void notice();
    void inUse_data();
    void inUse();
    void noticeShown_data();
    void noticeShown();
};

void ScreenShareTest::requestStep_data()
{
    // An optional, so that "nobody told who asks" stays distinct from a URL that was given but
    // names no usable site.
    QTest::addColumn<std::optional<QUrl>>("requester");
    QTest::addColumn<bool>("questionOpen");
    QTest::addColumn<bool>("cancelledSinceUserActed");
    QTest::addColumn<ShareRequestStep>("step");
    using Step = ShareRequestStep;
    const auto at = [](const char *origin) { return std::optional<QUrl>(QUrl(origin)); };
    QTest::newRow("the service's page")
        << at("https://app.tarnwell.com") << false << false << Step::Ask;
    // The host differs from the page's own app.tarnwell.com, so the match is on the shared site
    // and not on the exact host.
    QTest::newRow("a frame of the service's site")
        << at("https://files.tarnwell.com") << false << false << Step::Ask;
    QTest::newRow("another site") << at("https://meet.example") << false << false << Step::Refuse;
    // The host ends in the letters "tarnwell.com" but has no dot before them. A bare comparison of
    // endings would let it through.
    QTest::newRow("a site that ends as the service's")
        << at("https://eviltarnwell.com") << false << false << Step::Refuse;
    QTest::newRow("the service's site without https")
        << at("http://app.tarnwell.com") << false << false << Step::Refuse;
    QTest::newRow("no script told who asks")
        << std::optional<QUrl>() << false << false << Step::Refuse;
    // Browsers write an opaque origin as the word "null". Parsed as a URL, it has neither scheme
    // nor host, so it cannot match the service's site.
    QTest::newRow("an opaque origin") << at("null") << false << false << Step::Refuse;
    // A second request from the service joins the question already on screen instead of opening
    // another.
    QTest::newRow("while the question is open")
        << at("https://app.tarnwell.com") << true << false << Step::JoinOpenQuestion;
    // The requester is checked before the open question: in the other order, this site would share
    // in an answer meant for the service.
    QTest::newRow("another site while the question is open")
        << at("https://meet.example") << true << false << Step::Refuse;
    // The requester would otherwise be asked about, as in the first row. The earlier Cancel holds
    // until the user acts, so a page cannot bring the question back in a loop.
    QTest::newRow("after a Cancel, before the user acts")
        << at("https://app.tarnwell.com") << false << true << Step::RefuseUntilUserActs;
}

void ScreenShareTest::requestStep()
{
    QFETCH(std::optional<QUrl>, requester);
    QFETCH(bool, questionOpen);
    QFETCH(bool, cancelledSinceUserActed);
    QFETCH(ShareRequestStep, step);
    QCOMPARE(shareRequestStep({requester, QUrl(u"https://app.tarnwell.com/inbox"_s), questionOpen,
                               cancelledSinceUserActed}),
             step);
}

void ScreenShareTest::notice_data()
{
    // The kind travels as an int and is cast back in notice(), so the enum needs no metatype
    // declaration of its own.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const int screen = int(SharedSource::Kind::Screen);
    const int window = int(SharedSource::Kind::Window);
    // The screen's name does not appear in the sentence; only a window's name is quoted.
    QTest::newRow("a screen") << screen << "Screen 1"
                              << "app.tarnwell.com is sharing your screen";
    QTest::newRow("a window") << window << "Budget.ods - LibreOffice"
                              << "app.tarnwell.com is sharing the window Budget.ods - LibreOffice";
    // Another program names its window: it cannot bend the bar's sentence or make it long.
    QTest::newRow("a window named over two lines")
        << window << "Mail\napp.tarnwell.com is sharing nothing"
        << "app.tarnwell.com is sharing the window Mail\uFFFDapp.tarnwell.com is sharing nothing";
    // U+202E would make the text after it run right to left. It is replaced by one U+FFFD, and the
    // letters behind it stay in their stored order.
    QTest::newRow("a window named right to left")
        << window << "\u202Egnirahs ton"
        << "app.tarnwell.com is sharing the window \uFFFDgnirahs ton";
    // The ellipsis comes on top of the limit: the name is cut to sharedWindowNameLimit characters
    // and then gets one more. The row needs that limit to be below 100.
    QTest::newRow("a long window name") << window << QString(100, u'x')
                                        << "app.tarnwell.com is sharing the window " +
                                               QString(sharedWindowNameLimit, u'x') + u'\u2026';
}

void ScreenShareTest::notice()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(shareNoticeText(u"app.tarnwell.com"_s, {SharedSource::Kind(kind), name}), text);
}

// The camera's and the microphone's mark, and the button that stops what the page has in use.
void ScreenShareTest::inUse_data()
{
    QTest::addColumn<QStringList>("sites");
    QTest::addColumn<bool>("sharing");
    QTest::addColumn<bool>("camera");
    QTest::addColumn<bool>("microphone");
    QTest::addColumn<bool>("reloads");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("stop");
    const QStringList service{u"app.tarnwell.com"_s};
    QTest::newRow("the camera") << service << false << true << false << false
                                << "app.tarnwell.com is using your camera"
                                << "Stop camera";
    QTest::newRow("the microphone")
        << service << false << false << true << false << "app.tarnwell.com is using your microphone"
        << "Stop microphone";
    // `reloads` adds the same ending to whichever label is chosen, so the user knows before
    // clicking that the page will be loaded again.
    QTest::newRow("both, in a frame the program cannot reach")
        << service << false << true << true << true
        << "app.tarnwell.com is using your camera and microphone"
        << "Stop camera and microphone (reloads the page)";
    // The sites are joined with a comma and a space, and the rest of the sentence stays as it is
    // for one site.
    QTest::newRow("two sites") << QStringList{u"app.tarnwell.com"_s, u"meet.example"_s} << false
                               << true << false << false
                               << "app.tarnwell.com, meet.example is using your camera"
                               << "Stop camera";
    // A running share takes over the button even while the camera is on, yet the mark still speaks
    // of the camera alone.
    QTest::newRow("sharing too: the share's button")
        << service << true << true << false << false << "app.tarnwell.com is using your camera"
        << "Stop sharing";
    QTest::newRow("sharing, out of reach")
        << service << true << false << true << true << "app.tarnwell.com is using your microphone"
        << "Stop sharing (reloads the page)";
}

void ScreenShareTest::inUse()
{
    QFETCH(QStringList, sites);
    QFETCH(bool, sharing);
    QFETCH(bool, camera);
    QFETCH(bool, microphone);
    QFETCH(bool, reloads);
    QFETCH(QString, mark);
    QFETCH(QString, stop);
    // The mark is not told about sharing, which is why the two sharing rows expect only the camera
    // or the microphone in it.
    QCOMPARE(deviceUseText(sites, camera, microphone), mark);
    QCOMPARE(stopInUseLabel({sharing, camera, microphone}, reloads), stop);
}

// Events: "yes" (the program's), "shares F" and "ended F" (frame F's script; "main" is the main
// frame, any other name a frame within it). `shown` and `reloads`: after the last event.
void ScreenShareTest::noticeShown_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("nothing given") << QStringList{} << false << false;
    // The consent alone puts the notice up. With no script known to hold the share, reloading the
    // page is the only way left to stop it.
    QTest::newRow("a yes no script told of") << QStringList{"yes"} << true << true;
    QTest::newRow("told by the main frame") << QStringList{"yes", "shares main"} << true << false;
    QTest::newRow("ended") << QStringList{"yes", "shares main", "ended main"} << false << false;
    // The report comes from a frame within the page, not the main one, so stopping still takes a
    // reload.
    QTest::newRow("told by a frame") << QStringList{"yes", "shares f"} << true << true;
    QTest::newRow("two yeses, one told of")
        << QStringList{"yes", "yes", "shares main"} << true << true;
    // Two consents less one ended share leaves one that no script has told of, so the notice stays
    // and stopping needs a reload.
    QTest::newRow("two yeses, one told of and ended")
        << QStringList{"yes", "yes", "shares main", "ended main"} << true << true;
    QTest::newRow("two frames, one ended")
        << QStringList{"yes", "yes", "shares main", "shares f", "ended main"} << true << true;
    QTest::newRow("two frames, both ended")
        << QStringList{"yes", "yes", "shares main", "shares f", "ended main", "ended f"} << false
        << false;
    // An end counts only for the frame that reports it: f never shared, so the main frame's share
    // goes on.
    QTest::newRow("another frame's end")
        << QStringList{"yes", "shares main", "ended f"} << true << false;
    // The repeated report must not be saved up against the later consent. The second yes is still
    // untold, hence the reload.
    QTest::newRow("a share told of twice, then a new yes")
        << QStringList{"yes", "shares main", "shares main", "yes"} << true << true;
    QTest::newRow("told before any yes") << QStringList{"shares main"} << false << false;
    // Reports made before a consent are not held against it, so the result is the same as for a
    // lone "yes".
    QTest::newRow("told before the yes, then the yes")
        << QStringList{"shares main", "ended main", "yes"} << true << true;
}

void ScreenShareTest::noticeShown()
{
    QFETCH(QStringList, events);
    QFETCH(bool, shown);
    QFETCH(bool, reloads);
    ShareNotice notice;
    for (const QString &event : events) {
        if (event == u"yes") {
            notice.given();
            continue;
        }
        // Takes what follows the first space: "ended f" gives "f". Whether the event is a start or
        // an end is read from its first word in the next call.
        const QString frame = event.section(u' ', 1);
        notice.told(frame, frame == u"main", event.startsWith(u"shares"));
    }
    QCOMPARE(notice.shown(), shown);
    QCOMPARE(notice.stopReloadsThePage(), reloads);
}

// Runs with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(ScreenShareTest)
#include "tst_screenshare.moc"
