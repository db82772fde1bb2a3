// The clipboard on the real engine: a page copies from a user's action, and never reads it.
#include "EngineBrowserFixture.h"

// Checks the system clipboard from both sides: the test sets and reads it through QApplication,
// while the page's scripts leave their outcome in window.probeResult. Each test loads
// /browser.html in its own screen and first puts known text on the clipboard, so what an earlier
// test left there cannot decide the result.
class EngineClipboard : public EngineBrowserFixture {
    Q_OBJECT

public:
    using EngineBrowserFixture::EngineBrowserFixture;

private Q_SLOTS:
    void copyFromAUserAction();
    void pageNeverReadsTheClipboard();
};

void EngineClipboard::copyFromAUserAction()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    QApplication::clipboard()->setText("before");
    evaluate(screen.view, "window.probeResult = undefined");
    clickElement(screen, "copy");
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "String(window.probeResult)").toString(),
                              "copied", 10000);
    QTRY_COMPARE(QApplication::clipboard()->text(), "copied by the page");

    // The first copy left "copied" here; without the reset the next wait would pass before the
    // second copy had run.
    evaluate(screen.view, "window.probeResult = undefined");
    clickElement(screen, "copyselection");
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "String(window.probeResult)").toString(),
                              "copied", 10000);
    QTRY_VERIFY(QApplication::clipboard()->text().startsWith("A quince grows"));
}

// Neither the asynchronous API nor the old command reads the clipboard; the user's Ctrl+V
// still pastes.
void EngineClipboard::pageNeverReadsTheClipboard()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    QApplication::clipboard()->setText("secret from the clipboard");
    // The click puts the focus in the field, giving both the paste command and the later Ctrl+V a
    // target.
    clickElement(screen, "field");
    QCOMPARE(probe(screen.view, "navigator.clipboard.readText().then("
                                "(text) => { window.probeResult = 'read: ' + text; },"
                                "(error) => { window.probeResult = error.name; })"),
             "NotAllowedError");
    QCOMPARE(evaluate(screen.view, "document.execCommand('paste')").toBool(), false);
    // Still empty after both attempts, so the text found below can only come from the key press.
    QCOMPARE(evaluate(screen.view, "document.getElementById('field').value").toString(), "");

    QTest::keyClick(screen.page.windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(evaluate(screen.view, "document.getElementById('field').value").toString(),
                 "secret from the clipboard");
}

ENGINE_TEST_MAIN(EngineClipboard)
#include "tst_engineclipboard.moc"
