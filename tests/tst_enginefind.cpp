// Find in page on the real engine: the box, its highlights and its keys.
#include "EngineBrowserFixture.h"

// The test drives the find box with key events alone and reads the outcome from the counter label,
// the highlights and the focus. Its steps build on each other: each expected count follows from
// the match that the step before left current.
class EngineFind : public EngineBrowserFixture {
    Q_OBJECT

public:
    using EngineBrowserFixture::EngineBrowserFixture;

private Q_SLOTS:
    void findInPage();
};

// "quince" is three times in the fixture.
void EngineFind::findInPage()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    QWindow *window = screen.page.windowHandle();
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(findBox(screen.view) && findBox(screen.view)->isVisible());
    QWidget *box = findBox(screen.view);
    auto *field = box->findChild<QLineEdit *>();
    QCOMPARE(QApplication::focusWidget(), field);
    // Over the view's top-right corner, inside the view.
    QVERIFY(screen.view->rect().contains(box->geometry()));
    QVERIFY(box->geometry().right() > screen.view->width() - 40);
    QVERIFY(box->geometry().top() < 40);

    // Looks the labels up afresh on each poll and returns the first text it finds, or an empty
    // string while no label has one.
    const auto matches = [&] {
        for (QLabel *label : box->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                return label->text();
        return QString();
    };
    QTest::keyClicks(field, "quince");
    QTRY_COMPARE(matches(), "1 of 3");
    QTRY_VERIFY(showsFindHighlights(screen.view));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(matches(), "2 of 3");
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTRY_COMPARE(matches(), "1 of 3");
    // Stepping back from the first match wraps round to the last, so 1 of 3 becomes 3 of 3.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTRY_COMPARE(matches(), "3 of 3");
    // The field now holds "quincez", which matches nothing. Backspace restores "quince", and the
    // count starts again at 1, not at the 3 it had reached.
    QTest::keyClicks(field, "z");
    QTRY_COMPARE(matches(), "No match");
    QTest::keyClick(field, Qt::Key_Backspace);
    QTRY_COMPARE(matches(), "1 of 3");

    QTest::keyClick(field, Qt::Key_Escape);
    // The pointer taken at opening is still read here, so closing has to hide the box, not delete
    // it.
    QTRY_VERIFY(!box->isVisible());
    QTRY_VERIFY(focusInPage(screen.view));
    QTRY_VERIFY(!showsFindHighlights(screen.view));
}

ENGINE_TEST_MAIN(EngineFind)
#include "tst_enginefind.moc"
