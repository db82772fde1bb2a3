// Printing on the real engine: to a PDF file, and a page's window.print() held back after a
// cancel.
#include "EngineBrowserFixture.h"

class EnginePrint : public EngineBrowserFixture {
    Q_OBJECT

public:
    using EngineBrowserFixture::EngineBrowserFixture;

private Q_SLOTS:
    void printToAPdfFile_data();
    void printToAPdfFile();
    void scriptPrintPausesAfterACancel();
};

// The page's print button opens the print dialog; printed to a PDF file, the file holds the
// page's text; where the file cannot be written, the user is told.
void EnginePrint::printToAPdfFile_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("a PDF file") << true;
    QTest::newRow("a folder that does not exist") << false;
}

void EnginePrint::printToAPdfFile()
{
    QFETCH(bool, writable);
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    clickElement(screen, "print");
    QTRY_VERIFY_WITH_TIMEOUT(printDialog(), 10000);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(writable ? "page.pdf" : "missing/page.pdf");
    QPrintDialog *dialog = printDialog();
    // The dialog's own file field decides where a PDF goes.
    bool fileFieldFound = false;
    for (QLineEdit *field : dialog->findChildren<QLineEdit *>())
        if (field->text().endsWith(".pdf")) {
            field->setText(pdf);
            fileFieldFound = true;
        }
    QVERIFY(fileFieldFound);
    // Qt asks before it prints into a folder that does not exist: yes.
    DialogAnswers creating(dialog->windowTitle(), u"&Yes"_s);
    QSignalSpy written(screen.view, &QWebEngineView::pdfPrintingFinished);
    dialog->accept();
    if (!writable) {
        const auto failureShown = [] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(widget);
                    box && box->isVisible() && box->windowTitle() == "Printing failed")
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(failureShown(), 20000);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(written.size(), 1, 20000);
    QCOMPARE(written.constFirst(), QVariantList({pdf, true}));
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(20000));
    const QByteArray printed = text.readAllStandardOutput().simplified();
    QVERIFY2(printed.contains("A quince grows by the river"), printed.constData());
}

// The page's print() asks once more after the user cancelled only after a pause; the user's
// own Ctrl+P prints at once.
void EnginePrint::scriptPrintPausesAfterACancel()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    evaluate(screen.view, "print()");
    QTRY_VERIFY_WITH_TIMEOUT(printDialog(), 10000);
    printDialog()->reject();
    QTRY_COMPARE(printDialog(), nullptr);
    evaluate(screen.view, "print()");
    QTest::qWait(1500);
    QCOMPARE(printDialog(), nullptr);
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(printDialog(), 10000);
    printDialog()->reject();
}

ENGINE_TEST_MAIN(EnginePrint)
#include "tst_engineprint.moc"
