#include "support/PageScript.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// `script` as a string of JavaScript.
QString scriptString(const QString &script)
{
    const QByteArray array = QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

QVariant evaluate(QWebEngineView *view, const QString &script)
{
    return evaluate(view->page(), script);
}

// The script runs as the page's own code would, and says whether it threw.
QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    const QString guarded = QStringLiteral("(() => { try { return [true, (0, eval)(%1)]; }"
                                           " catch (e) { return [false, String(e)]; } })()")
                                .arg(scriptString(script));
    QVariantList result;
    bool answered = false;
    page->runJavaScript(guarded, [&](const QVariant &value) {
        result = value.toList();
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, 10000)) {
        QTest::qFail(qPrintable("No answer to the page script " + script), __FILE__, __LINE__);
        return {};
    }
    if (result.size() != 2 || !result.constFirst().toBool()) {
        QTest::qFail(
            qPrintable("The page script " + script + " failed: " + result.value(1).toString()),
            __FILE__, __LINE__);
        return {};
    }
    return result.at(1);
}

QString probe(QWebEngineView *view, const QString &script)
{
    view->page()->runJavaScript("window.probeResult = undefined;" + script);
    QVariant result;
    const bool answered = QTest::qWaitFor(
        [&] {
            result = evaluate(view, "window.probeResult");
            return result.isValid();
        },
        10000);
    return answered ? result.toString() : QStringLiteral("(no result)");
}

QPoint centreOfElement(QWebEngineView *view, const QString &id)
{
    const QVariantList box =
        evaluate(view, QStringLiteral("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                                      "(document.getElementById('%1').getBoundingClientRect())")
                           .arg(id))
            .toList();
    if (box.size() != 2)
        QTest::qFail(qPrintable("No element " + id + " in the page"), __FILE__, __LINE__);
    return QPoint(box.value(0).toInt(), box.value(1).toInt());
}

namespace {

void sendClick(QWidget *input, QPoint where, Qt::MouseButton button)
{
    const QPointF point(where);
    QMouseEvent press(QEvent::MouseButtonPress, point, input->mapToGlobal(point), button, button,
                      {});
    QApplication::sendEvent(input, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, input->mapToGlobal(point), button, {},
                        {});
    QApplication::sendEvent(input, &release);
}

} // namespace

void moveMouseInPage(QWebEngineView *view, QPoint where)
{
    QWidget *input = view->focusProxy();
    const QPointF point(where);
    QMouseEvent move(QEvent::MouseMove, point, input->mapToGlobal(point), Qt::NoButton, {}, {});
    QApplication::sendEvent(input, &move);
}

void clickInPage(QWebEngineView *view, QPoint where, Qt::MouseButton button, QPoint warmUp)
{
    QWidget *input = view->focusProxy();
    if (evaluate(view, "window.seenClicks === undefined").toBool())
        evaluate(view, "window.seenClicks = 0;"
                       "document.addEventListener('mousedown', () => ++window.seenClicks, true)");
    if (!QTest::qWaitFor(
            [&] {
                sendClick(input, warmUp, Qt::LeftButton);
                return evaluate(view, "window.seenClicks").toInt() > 0;
            },
            15000))
        QTest::qFail("The page takes no mouse input", __FILE__, __LINE__);
    // The click itself may also be held back until more input follows: small moves follow it
    // until the page has seen it.
    const int seen = evaluate(view, "window.seenClicks").toInt();
    sendClick(input, where, button);
    int moves = 0;
    if (!QTest::qWaitFor(
            [&] {
                const QPointF point(warmUp + QPoint(++moves % 2, 0));
                QMouseEvent move(QEvent::MouseMove, point, input->mapToGlobal(point), Qt::NoButton,
                                 {}, {});
                QApplication::sendEvent(input, &move);
                // A click that navigated away has left the page, and the counter with it.
                const QVariant now = evaluate(view, "window.seenClicks");
                return !now.isValid() || now.toInt() > seen;
            },
            10000))
        QTest::qFail("The click did not reach the page", __FILE__, __LINE__);
}

QMenu *shownMenu(int timeoutMs)
{
    QMenu *menu = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *candidate = qobject_cast<QMenu *>(widget);
                    candidate && candidate->isVisible())
                    menu = candidate;
            return menu != nullptr;
        },
        timeoutMs);
    return menu;
}
