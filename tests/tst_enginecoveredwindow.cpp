// A wholly covered window on the real engine: its page is hidden and draws nothing.
#include "EngineScreenFixture.h"

class EngineCoveredWindow : public EngineScreenFixture {
    Q_OBJECT

public:
    using EngineScreenFixture::EngineScreenFixture;

private Q_SLOTS:
    void coveredWindowDrawsNothing_data();
    void coveredWindowDrawsNothing();
};

// A window wholly covered by another is as one minimised: its page is told it is hidden and
// gets no animation frames, and is told visible again once the window shows. One covered in
// part draws on.
void EngineCoveredWindow::coveredWindowDrawsNothing_data()
{
    QTest::addColumn<bool>("wholly");
    QTest::addColumn<bool>("popUpOpen"); // another window is watched too, as a pop-up window is
    QTest::newRow("wholly covered") << true << false;
    QTest::newRow("covered but for a strip") << false << false;
    QTest::newRow("wholly covered, a pop-up window open") << true << true;
}

void EngineCoveredWindow::coveredWindowDrawsNothing()
{
    QFETCH(bool, wholly);
    QFETCH(bool, popUpOpen);
    ShownScreen screen(component, server.url("/frames.html"));
    QVERIFY(QTest::qWaitForWindowExposed(&screen.page));
    QVERIFY(screen.rebuiltTimes(1));
    // Watched after the main window, as a pop-up window's parts are: the window events reach
    // its watch first, and must reach the main window's as well.
    QWidget popUp;
    std::optional<CoveredWindow> popUpWatch;
    if (popUpOpen) {
        popUp.setGeometry(1800, 1000, 100, 60);
        popUp.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popUp));
        popUpWatch.emplace(&popUp, nullptr);
    }
    const auto frames = [&] { return evaluate(screen.view, "frameCount").toInt(); };
    QTRY_VERIFY_WITH_TIMEOUT(frames() > 10, 15000);

    QWidget cover;
    QRect covered = screen.page.frameGeometry().adjusted(-20, -20, 20, 20);
    if (!wholly)
        covered.setRight(screen.page.frameGeometry().right() - 10);
    cover.setGeometry(covered);
    cover.show();
    cover.raise();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    if (wholly) {
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "document.visibilityState").toString(),
                                  u"hidden"_s, 15000);
        const int whileCovered = frames();
        QTest::qWait(500);
        QCOMPARE(frames(), whileCovered);

        // Hidden (the tray) and shown again, still under the cover (X keeps its place in the
        // stack), it stays hidden; raised over the cover, it draws; covered once more, it is
        // hidden once more.
        const int told = evaluate(screen.view, "visibility.length").toInt();
        screen.page.hide();
        screen.page.show();
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(screen.view, u"visibility.slice(%1).join(' ')"_s.arg(told)).toString(),
            u"visible hidden"_s, 15000);
        screen.page.raise();
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "document.visibilityState").toString(),
                                  u"visible"_s, 15000);
        cover.raise();
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "document.visibilityState").toString(),
                                  u"hidden"_s, 15000);
    } else {
        const int before = frames();
        QTRY_VERIFY_WITH_TIMEOUT(frames() > before + 10, 15000);
        QCOMPARE(evaluate(screen.view, "document.visibilityState").toString(), u"visible"_s);
    }

    cover.hide();
    const int uncovered = frames();
    QTRY_VERIFY_WITH_TIMEOUT(frames() > uncovered + 10, 15000);
    // (Shown again under the cover, the window may draw for a moment before the server says
    // it is covered.)
    const QString allTold = evaluate(screen.view, "visibility.join(' ')").toString();
    if (wholly)
        QVERIFY2(allTold.startsWith(u"visible hidden "_s) && allTold.endsWith(u" hidden visible"_s),
                 qPrintable(allTold));
    else
        QCOMPARE(allTold, u"visible"_s);
}

ENGINE_TEST_MAIN(EngineCoveredWindow)
#include "tst_enginecoveredwindow.moc"
