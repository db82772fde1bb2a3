/*
 * Prints the view's page, one job at a time. The printer object marks a job as under way from the
 * opening of the dialog until it is cancelled or the engine reports the end of printing.
 */
#include "webengine/PagePrinter.h"

#include "screen/AsyncErrors.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineView>

PagePrinter::PagePrinter(QWebEngineView *view)
    : QObject(view)
    , view(view)
{
    connect(view, &QWebEngineView::printFinished, this, &PagePrinter::handlePrintFinished);
}

PagePrinter::~PagePrinter() = default;

void PagePrinter::print()
{
    if (printer)
        return;
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    auto *dialog = new QPrintDialog(printer.get(), view);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted)
            view->print(printer.get()); // the printer must live until printFinished
        else
            printer.reset();
    });
    // Returns at once; the finished handler above then starts the print or frees the printer.
    dialog->open();
}

void PagePrinter::handlePrintFinished(bool success)
{
    if (!success)
        qCWarning(tarnwellLog, "Printing the page failed");
    printer.reset();
}
