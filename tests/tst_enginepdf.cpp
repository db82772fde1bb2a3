// A PDF the service shows opens in the engine's PDF viewer, as a page of the window's stack:
// not a download, with Back to the page before; Ctrl+S saves it as it came, Ctrl+P prints its
// own pages.
#include "support/EngineTestMain.h"
#include "support/PageScript.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "webengine/EngineWebViewComponent.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEngineProfile>

using namespace Qt::StringLiterals;

namespace {

const QString documentText = u"Minutes of the river meeting"_s;

// A one-page PDF with a line of text.
QByteArray minutesPdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(documentText);
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(24);
    painter.setFont(font);
    painter.drawText(QPointF(500, 1000), documentText);
    painter.end();
    return buffer.data();
}

} // namespace

class EnginePdf : public QObject {
    Q_OBJECT

public:
    explicit EnginePdf(const EngineTestEnvironment &environment)
        : server(environment.certificates.serverCertificate, environment.certificates.serverKey)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void pdfOpensInTheViewer();
    void savedAsItCame_data();
    void savedAsItCame();
    void printedWithItsText();

private:
    // The PDF shown in a window whose keys reach it.
    void showMinutes(ShownScreen &screen);

    TestHttpsServer server;
    const QByteArray minutes = minutesPdf();
    EngineWebViewComponent component;
};

void EnginePdf::initTestCase()
{
    QVERIFY(server.listen());
    server.route("/minutes.pdf", HttpResponse{200, "application/pdf", {}, minutes});
}

void EnginePdf::pdfOpensInTheViewer()
{
    ShownScreen screen(component, server.url("/index.html"));
    screen.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.page));
    QVERIFY(screen.rebuiltTimes(1));
    // Services ask before they offer to open a PDF.
    QCOMPARE(evaluate(screen.view, "navigator.pdfViewerEnabled").toBool(), true);
    QCOMPARE(evaluate(screen.view, "navigator.plugins.length > 0").toBool(), true);

    int downloads = 0;
    connect(&component.profile(), &QWebEngineProfile::downloadRequested, this,
            [&] { ++downloads; });
    evaluate(screen.view, "location.href = '/minutes.pdf'");
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().path(), u"/minutes.pdf"_s, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(screen.page.canGoBack(), 15000);
    // The viewer shows the document: its dark toolbar and side bar around the white page.
    const auto showsTheViewer = [&] {
        const QImage shown = screen.view->grab().toImage();
        const QColor toolbar(shown.pixel(shown.width() / 2, 5));
        const QColor side(shown.pixel(5, shown.height() / 2));
        const QColor page(shown.pixel(shown.width() / 2, shown.height() / 2));
        return toolbar.value() < 100 && side.value() < 100 && page == QColor(Qt::white);
    };
    QTRY_VERIFY_WITH_TIMEOUT(showsTheViewer(), 15000);
    QCOMPARE(downloads, 0);

    // Back leads to the page before, as from any page.
    screen.page.handleBackPressed();
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().path(), u"/index.html"_s, 15000);
    QCOMPARE(downloads, 0);
}

void EnginePdf::showMinutes(ShownScreen &screen)
{
    screen.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.page));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "document.contentType").toString(),
                              u"application/pdf"_s, 15000);
    screen.view->setFocus();
    QTest::qWait(1000); // the viewer's own document has loaded
}

// Ctrl+S, or "Save PDF" in the context menu: the PDF goes to the Downloads folder, byte for byte
// as the server sent it.
void EnginePdf::savedAsItCame_data()
{
    QTest::addColumn<bool>("fromTheMenu");
    QTest::newRow("Ctrl+S") << false;
    QTest::newRow("the context menu") << true;
}

void EnginePdf::savedAsItCame()
{
    QFETCH(bool, fromTheMenu);
    const QString saved = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                              .filePath(u"minutes.pdf"_s);
    QFile::remove(saved);
    ShownScreen screen(component, server.url("/minutes.pdf"));
    showMinutes(screen);
    if (fromTheMenu) {
        // The viewer's document takes no script's listener: the click is sent until a menu shows.
        QMenu *menu = nullptr;
        for (int tries = 0; tries < 10 && !menu; ++tries) {
            QTest::mouseClick(screen.view->focusProxy(), Qt::RightButton, {}, QPoint(400, 300));
            menu = shownMenu(1000);
        }
        QVERIFY(menu);
        QAction *save = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == u"Save PDF"_s)
                save = action;
        QVERIFY(save);
        save->trigger();
        menu->close();
    } else {
        QTest::keyClick(screen.page.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved), 15000);
    QFile file(saved);
    QTRY_VERIFY_WITH_TIMEOUT(file.size() == minutes.size(), 15000);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), minutes);
}

// Ctrl+P on the PDF: printed to a PDF file, the file holds the document's text, not the
// viewer's empty frame.
void EnginePdf::printedWithItsText()
{
    ShownScreen screen(component, server.url("/minutes.pdf"));
    showMinutes(screen);
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_P, Qt::ControlModifier);
    const auto printDialog = []() -> QPrintDialog * {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QPrintDialog *>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(printDialog(), 15000);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"printed.pdf"_s);
    bool fileFieldFound = false;
    for (QLineEdit *field : printDialog()->findChildren<QLineEdit *>())
        if (field->text().endsWith(u".pdf"_s)) {
            field->setText(pdf);
            fileFieldFound = true;
        }
    QVERIFY(fileFieldFound);
    printDialog()->accept();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pdf).size() > 0, 20000);
    QProcess text;
    text.start(u"pdftotext"_s, {pdf, u"-"_s});
    QVERIFY(text.waitForFinished(20000));
    const QByteArray printed = text.readAllStandardOutput().simplified();
    QVERIFY2(printed.contains(documentText.toUtf8()), printed.constData());
}

ENGINE_TEST_MAIN(EnginePdf)
#include "tst_enginepdf.moc"
