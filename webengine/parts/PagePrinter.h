#pragma once

#include <QObject>

#include <memory>

class QPrinter;
class QWebEngineView;

// Prints the web view's page through the system's print dialog (window.print(), Ctrl+P). One
// print at a time: a request while the dialog is open or a page is printing is let go.
class PagePrinter : public QObject {
    Q_OBJECT

public:
    explicit PagePrinter(QWebEngineView *view);
    ~PagePrinter() override;

    void print();

private:
    void handlePrintFinished(bool success);

    QWebEngineView *view;
    std::unique_ptr<QPrinter> printer; // while a print is asked for or under way
};
