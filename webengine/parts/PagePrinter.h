#pragma once

#include "policy/PageDialogLimits.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

class QPrinter;
class QWebEngineView;

// Prints the web view's page through the system's print dialog (window.print(), Ctrl+P). One
// print at a time: a request while the dialog is open or a page is printing is let go, and so
// is the page's own print() for a while after the user cancelled (ScriptPrintLimit). A PDF in
// the engine's viewer prints its document's own pages (Qt PDF), not the viewer: to a PDF file,
// all of them, the document itself with its text; else each page drawn at the printer's
// resolution.
class PagePrinter : public QObject {
    Q_OBJECT

public:
    explicit PagePrinter(QWebEngineView *view);
    ~PagePrinter() override;

    enum class AskedBy { User, Page };
    void print(AskedBy askedBy);

private:
    // The dialog, for the page or for the PDF document of `pdf` (its bytes; empty: the page).
    void askWhereTo(const QByteArray &pdf);
    bool printPdf(const QByteArray &pdf);
    void handlePrintFinished(bool success);

    QWebEngineView *view;
    std::unique_ptr<QPrinter> printer; // while a print is asked for or under way
    bool preparing = false;            // while the shown PDF is looked at
    ScriptPrintLimit scriptPrints;
    QElapsedTimer clock;
};
