// A PDF the service shows opens in the engine's PDF viewer, as a page of the window's stack:
// not a download, with Back to the page before.
#include "support/EngineTestMain.h"
#include "support/PageScript.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "webengine/EngineWebViewComponent.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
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

private:
    TestHttpsServer server;
    EngineWebViewComponent component;
};

void EnginePdf::initTestCase()
{
    QVERIFY(server.listen());
    server.route("/minutes.pdf", HttpResponse{200, "application/pdf", {}, minutesPdf()});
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

ENGINE_TEST_MAIN(EnginePdf)
#include "tst_enginepdf.moc"
