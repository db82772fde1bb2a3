#pragma once

#include <QPoint>
#include <QString>
#include <QVariant>

class QWebEnginePage;
class QMenu;
class QWebEngineView;

// Runs `script` in the view's page and waits for its value. A script that throws or does not
// answer fails the test. (Each helper here fails the test where it cannot do its work.)
QVariant evaluate(QWebEngineView *view, const QString &script);
// The same in a page, shown or not.
QVariant evaluate(QWebEnginePage *page, const QString &script);

// Runs `script`, which sets window.probeResult now or later, and returns what it set
// ("(no result)" when nothing came within 10 seconds).
QString probe(QWebEngineView *view, const QString &script);

// The centre of the page's element with the given id, in the view's coordinates.
QPoint centreOfElement(QWebEngineView *view, const QString &id);

// The mouse moved to `where` in the page, as the window system delivers it.
void moveMouseInPage(QWebEngineView *view, QPoint where);

// A click of the mouse into the page, as the window system delivers it. The engine may hold
// the first input back until it has taken some, so the page is first clicked at `warmUp`
// (somewhere harmless) until it has seen a click there.
void clickInPage(QWebEngineView *view, QPoint where, Qt::MouseButton button = Qt::LeftButton,
                 QPoint warmUp = QPoint(5, 5));

// The context menu shown on the screen, once one shows (null after `timeoutMs`).
QMenu *shownMenu(int timeoutMs = 10000);
