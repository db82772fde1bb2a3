#include "webengine/parts/PagePrinter.h"

#include "core/Logging.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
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
    if (printer)
        return;
    if (askedBy == AskedBy::Page && !scriptPrints.allowsScriptPrint(clock.elapsed())) {
        qCDebug(tarnwellLog, "Refused the page's print(): the user cancelled the last one");
        return;
    }
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    auto *dialog = new QPrintDialog(printer.get(), view);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this](int result) {
        if (result != QDialog::Accepted) {
            printer.reset();
            scriptPrints.cancelled(clock.elapsed());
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
