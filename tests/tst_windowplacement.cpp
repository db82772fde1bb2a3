// Where the main window opens: as it was left, if that still lies on the screens present, else
// centred at its default size; and what a kept window file may bring back.
#include "policy/WindowPlacement.h"

#include <QJsonDocument>
#include <QTest>

using Kept = std::optional<KeptWindow>;
Q_DECLARE_METATYPE(Kept)

namespace {

const QSize defaultSize(1280, 800);
// QMargins takes left, top, right, bottom: titleBar is 20 pixels above the window and nothing
// elsewhere, framed has 24 above and 4 on the other sides.
const QMargins titleBar(0, 20, 0, 0);
const QMargins framed(4, 24, 4, 4);

} // namespace

// Qt Test calls the slot ending in _data first to fill a table, then runs the slot of the same
// name once for each row. A new case is therefore a new row, with its values in the order of the
// addColumn() calls.
class WindowPlacementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placement_data();
    void placement();
    void keptFile_data();
    void keptFile();
};

void WindowPlacementTest::placement_data()
{
    QTest::addColumn<Kept>("kept");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("maximized");

    const QList<QRect> fullHd{QRect(0, 0, 1920, 1080)};
    const QList<QRect> small{QRect(0, 0, 1366, 768)};
    const QList<QRect> twoScreens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const Kept none;
    // The kept frame here equals the estimate given to placeWindow(); rows where the two differ
    // build their KeptWindow directly.
    const auto kept = [](QRect geometry, bool maximized = false) {
        return Kept(KeptWindow{geometry, titleBar, maximized});
    };

    // Geometry leaves out the frame, but centring counts it: 800 + 20 = 820 high, so the frame
    // starts at (1080 - 820) / 2 = 130 and the window at 150. Across, (1920 - 1280) / 2 = 320.
    QTest::newRow("first start") << none << fullHd << QRect(320, 150, 1280, 800) << false;
    // 820 does not fit into 768, so the height gives way: 768 - 20 = 748, with the window at 20.
    // The width fits and stays centred at 43.
    QTest::newRow("first start on 1366x768: the title bar on the screen")
        << none << small << QRect(43, 20, 1280, 748) << false;
    // The area starts at y 27, so the window starts at 27 + 20 = 47 and gets 741 - 20 = 721 of
    // height.
    QTest::newRow("first start beside a top panel")
        << none << QList<QRect>{QRect(0, 27, 1366, 741)} << QRect(43, 47, 1280, 721) << false;
    QTest::newRow("first start, no screen")
        << none << QList<QRect>{} << QRect(0, 0, 1280, 800) << false;
    QTest::newRow("as left") << kept(QRect(200, 100, 900, 600)) << fullHd
                             << QRect(200, 100, 900, 600) << false;
    // Touching the edges counts as inside: the frame runs from 20 - 20 = 0 to 20 + 1060 = 1080.
    QTest::newRow("as left, against the screen's edges")
        << kept(QRect(0, 20, 1920, 1060)) << fullHd << QRect(0, 20, 1920, 1060) << false;
    QTest::newRow("as left on the second screen")
        << kept(QRect(2000, 100, 900, 600)) << twoScreens << QRect(2000, 100, 900, 600) << false;
    QTest::newRow("the second screen is gone")
        << kept(QRect(2000, 100, 900, 600)) << fullHd << QRect(320, 150, 1280, 800) << false;
    // The window spans x 1500 to 2400 over the border at 1920. Every part of it is on some screen,
    // yet it must fit on a single one to be kept.
    QTest::newRow("across two screens")
        << kept(QRect(1500, 100, 900, 600)) << twoScreens << QRect(320, 150, 1280, 800) << false;
    QTest::newRow("partly off the screen")
        << kept(QRect(1200, 100, 900, 600)) << fullHd << QRect(320, 150, 1280, 800) << false;
    // The window itself is on the screen, but its frame would start at 10 - 20 = -10.
    QTest::newRow("title bar above the screen")
        << kept(QRect(200, 10, 900, 600)) << fullHd << QRect(320, 150, 1280, 800) << false;
    QTest::newRow("larger than the screen now")
        << kept(QRect(0, 20, 1920, 1060)) << small << QRect(43, 20, 1280, 748) << false;
    QTest::newRow("maximised") << kept(QRect(200, 100, 900, 600), true) << fullHd
                               << QRect(200, 100, 900, 600) << true;
    // The two results are independent: the place falls back to the default while the maximised
    // state survives.
    QTest::newRow("maximised, its normal place gone")
        << kept(QRect(2000, 100, 900, 600), true) << fullHd << QRect(320, 150, 1280, 800) << true;
    // The window was kept with no frame at all, yet the fallback still leaves the estimated 20
    // pixels at the top.
    QTest::newRow("the estimate makes room where the kept frame is smaller")
        << Kept(KeptWindow{QRect(5000, 0, 900, 600), QMargins(), false}) << small
        << QRect(43, 20, 1280, 748) << false;
    // Here the kept frame is the larger one and decides: 768 - 24 - 4 = 740 high. The framed width
    // is 1288, so the frame starts at (1366 - 1288) / 2 = 39 and the window at 39 + 4 = 43.
    QTest::newRow("the kept frame makes room")
        << Kept(KeptWindow{QRect(-10, 0, 900, 600), framed, false}) << small
        << QRect(43, 24, 1280, 740) << false;
}

void WindowPlacementTest::placement()
{
    QFETCH(Kept, kept);
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, geometry);
    QFETCH(bool, maximized);
    const WindowPlacement placement =
        placeWindow(kept, ScreenAreas{screens}, defaultSize, titleBar);
    QCOMPARE(placement.geometry, geometry);
    QCOMPARE(placement.maximized, maximized);
}

void WindowPlacementTest::keptFile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Kept>("expected");

    const Kept left(KeptWindow{QRect(200, 100, 900, 600), titleBar, false});
    QTest::newRow("kept") << QByteArray(R"({"geometry":[200,100,900,600],"frame":[0,20,0,0],)"
                                        R"("maximized":false})")
                          << left;
    // The row above fixes the file format literally; this one ties toJson() to fromJson(), so that
    // neither can change alone.
    QTest::newRow("written and read back") << QJsonDocument(left->toJson()).toJson() << left;
    QTest::newRow("maximised") << QByteArray(R"({"geometry":[200,100,900,600],)"
                                             R"("frame":[0,20,0,0],"maximized":true})")
                               << Kept(KeptWindow{QRect(200, 100, 900, 600), titleBar, true});
    QTest::newRow("empty") << QByteArray("{}") << Kept();
    // One missing or malformed field drops the whole kept window; no field is filled in with a
    // default.
    QTest::newRow("no frame") << QByteArray(R"({"geometry":[200,100,900,600],"maximized":false})")
                              << Kept();
    QTest::newRow("three numbers") << QByteArray(R"({"geometry":[200,100,900],)"
                                                 R"("frame":[0,20,0,0],"maximized":false})")
                                   << Kept();
    QTest::newRow("text for a number") << QByteArray(R"({"geometry":[200,"100",900,600],)"
                                                     R"("frame":[0,20,0,0],"maximized":false})")
                                       << Kept();
    QTest::newRow("a fraction") << QByteArray(R"({"geometry":[200,100.5,900,600],)"
                                              R"("frame":[0,20,0,0],"maximized":false})")
                                << Kept();
    // This is a valid JSON number without a fraction, but no int can hold it, so it has to be
    // refused before any conversion.
    QTest::newRow("out of all range") << QByteArray(R"({"geometry":[1e300,100,900,600],)"
                                                    R"("frame":[0,20,0,0],"maximized":false})")
                                      << Kept();
    // The limit itself is accepted. In the next row a width of 100 is refused although the height
    // of 600 would do.
    QTest::newRow("the smallest kept")
        << QByteArray(R"({"geometry":[200,100,320,240],"frame":[0,20,0,0],"maximized":false})")
        << Kept(KeptWindow{QRect(200, 100, 320, 240), titleBar, false});
    QTest::newRow("too small") << QByteArray(R"({"geometry":[200,100,100,600],)"
                                             R"("frame":[0,20,0,0],"maximized":false})")
                               << Kept();
    QTest::newRow("a negative frame") << QByteArray(R"({"geometry":[200,100,900,600],)"
                                                    R"("frame":[0,-20,0,0],"maximized":false})")
                                      << Kept();
    QTest::newRow("a frame as large as a screen")
        << QByteArray(R"({"geometry":[200,100,900,600],"frame":[0,20,0,900],"maximized":false})")
        << Kept();
    QTest::newRow("maximised as text") << QByteArray(R"({"geometry":[200,100,900,600],)"
                                                     R"("frame":[0,20,0,0],"maximized":"yes"})")
                                       << Kept();
}

void WindowPlacementTest::keptFile()
{
    QFETCH(QByteArray, json);
    QFETCH(Kept, expected);
    const Kept kept = KeptWindow::fromJson(QJsonDocument::fromJson(json).object());
    // This comparison must come first: QCOMPARE leaves the function on failure, so past it both
    // optionals are filled or both are empty. The early return then takes the empty case, and the
    // dereferences below are valid.
    QCOMPARE(kept.has_value(), expected.has_value());
    if (!kept)
        return;
    QCOMPARE(kept->normalGeometry, expected->normalGeometry);
    QCOMPARE(kept->frame, expected->frame);
    QCOMPARE(kept->maximized, expected->maximized);
}

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "tst_windowplacement.moc"
