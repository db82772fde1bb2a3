#include "webengine/parts/PagePrinter.h"

#include "core/Logging.h"

#include "webengine/parts/ShownPdf.h"

#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QWebEngineView>

PagePrinter::PagePrinter(QWebEngineView *view)
    : QObject(view)
    , view(view)
{
    clock.start();
    connect(view, &QWebEngineView::printFinished, this, &PagePrinter::handlePrintFinished);
    connect(view, &QWebEngineView::pdfPrintingFinished, this,
            [this](const QString &, bool success) { handlePrintFinished(success); });
}

PagePrinter::~PagePrinter() = default;

void PagePrinter::print(AskedBy askedBy)
{
    if (printer || preparing)
        return;
    if (askedBy == AskedBy::Page && !scriptPrints.allowsScriptPrint(clock.elapsed())) {
        qCDebug(tarnwellLog, "Refused the page's print(): the user cancelled the last one");
        return;
    }
    preparing = true;
    ShownPdf::ask(view, this, [this](bool pdf) {
        if (!pdf) {
            preparing = false;
            askWhereTo({});
            return;
        }
        ShownPdf::fetch(view, this, [this](const QByteArray &document) {
            preparing = false;
            if (document.isEmpty()) {
                handlePrintFinished(false);
                return;
            }
            askWhereTo(document);
        });
    });
}

void PagePrinter::askWhereTo(const QByteArray &pdf)
{
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    auto *dialog = new QPrintDialog(printer.get(), view);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, pdf](int result) {
        if (result != QDialog::Accepted) {
            printer.reset();
            scriptPrints.cancelled(clock.elapsed());
            return;
        }
        if (!pdf.isEmpty()) {
            handlePrintFinished(printPdf(pdf));
            return;
        }
        // To a PDF file the engine writes the page itself, its text kept as text; to a printer
        // it draws the pages (the printer must live until printFinished).
        if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
            view->printToPdf(printer->outputFileName(), printer->pageLayout(),
                             printer->pageRanges());
        else
            view->print(printer.get());
    });
    dialog->open();
}

bool PagePrinter::printPdf(const QByteArray &pdf)
{
    const bool toFile =
        printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty();
    // All of it to a PDF file: the document itself, its text kept as text.
    if (toFile && printer->printRange() == QPrinter::AllPages) {
        QSaveFile file(printer->outputFileName());
        return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
    }
    QTemporaryFile source;
    QPdfDocument document;
    if (!source.open() || source.write(pdf) != pdf.size() || !source.flush() ||
        document.load(source.fileName()) != QPdfDocument::Error::None)
        return false;
    const int pages = document.pageCount();
    const int first = printer->printRange() == QPrinter::PageRange ? printer->fromPage() - 1 : 0;
    const int last = printer->printRange() == QPrinter::PageRange
                         ? std::min(printer->toPage(), pages) - 1
                         : pages - 1;
    QPainter painter;
    if (pages == 0 || first > last || !painter.begin(printer.get()))
        return false;
    const double dotsPerPoint = printer->resolution() / 72.0;
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer->newPage())
            return false;
        // The page at the printer's resolution, as large as the paper allows, its shape kept.
        const QSizeF size = document.pagePointSize(page) * dotsPerPoint;
        const QSizeF fitted = size.scaled(painter.viewport().size(), Qt::KeepAspectRatio);
        const QImage image = document.render(page, fitted.toSize());
        painter.drawImage(QRectF(QPointF(0, 0), fitted), image);
    }
    return painter.end();
}

void PagePrinter::handlePrintFinished(bool success)
{
    printer.reset();
    if (success)
        return;
    qCWarning(tarnwellLog, "Printing the page failed");
    auto *failed = new QMessageBox(QMessageBox::Warning, tr("Printing failed"),
                                   tr("The page could not be printed."), QMessageBox::Ok, view);
    failed->setAttribute(Qt::WA_DeleteOnClose);
    failed->open();
}
