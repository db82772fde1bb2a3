#pragma once

#include "policy/PageDialogLimits.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

class QPrinter;
class QWebEngineView;

// Prints the web view's page through the system's print dialog (window.print(), Ctrl+P). One
// print at a time: a request while the dialog is open or a page is printing is let go, and so
// is the page's own print() for a while after the user cancelled (ScriptPrintLimit).
class PagePrinter : public QObject {
    Q_OBJECT

public:
    explicit PagePrinter(QWebEngineView *view);
    ~PagePrinter() override;

    enum class AskedBy { User, Page };
    void print(AskedBy askedBy);

private:
    void handlePrintFinished(bool success);

    QWebEngineView *view;
    std::unique_ptr<QPrinter> printer; // while a print is asked for or under way
    ScriptPrintLimit scriptPrints;
    QElapsedTimer clock;
};
