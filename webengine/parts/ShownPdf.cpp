/*
 * Asks the page for its content type, or has it fetch its own address again and collects the
 * bytes. A script's result comes back by callback and cannot wait for a promise, so fetch() leaves
 * the outcome in a global and pollFetched() reads it until it is set or time runs out.
 */
#include "webengine/parts/ShownPdf.h"

#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

constexpr int pollMs = 100;
constexpr int longestFetchMs = 60000;

// The callback holds the context through a QPointer, so a result that arrives after the context
// was deleted is dropped and `then` is not called.
void run(QWebEngineView *view, const QString &script, QObject *context,
         std::function<void(const QVariant &)> then)
{
    view->page()->runJavaScript(
        script, QWebEngineScript::ApplicationWorld,
        [context = QPointer(context), then = std::move(then)](const QVariant &value) {
            if (context)
                then(value);
        });
}

// The fetch's promise is kept in the program's world; its end is looked for until it came.
void pollFetched(QPointer<QWebEngineView> view, QObject *context, int waitedMs,
                 std::function<void(QByteArray)> then)
{
    // Only the pauses are counted, not the time the scripts take. With 100 ms steps the last look
    // is at 60000; at 60100 the caller gets empty bytes.
    if (!view || waitedMs > longestFetchMs) {
        then({});
        return;
    }
    run(view, QStringLiteral("window.tarnwellPdf"), context,
        [view, context, waitedMs, then = std::move(then)](const QVariant &value) mutable {
            if (value.typeId() == QMetaType::QByteArray) {
                then(value.toByteArray());
                return;
            }
            if (value.typeId() == QMetaType::QString) { // the fetch failed
                then({});
                return;
            }
            // Neither bytes nor a string means the fetch is still under way. With the context as
            // receiver, the timer is dropped when the context goes.
            QTimer::singleShot(pollMs, context,
                               [view, context, waitedMs, then = std::move(then)]() mutable {
                                   pollFetched(view, context, waitedMs + pollMs, std::move(then));
                               });
        });
}

} // namespace

void ShownPdf::ask(QWebEngineView *view, QObject *context, std::function<void(bool)> then)
{
    run(view, QStringLiteral("document.contentType"), context,
        [then = std::move(then)](const QVariant &type) {
            then(type.toString() == u"application/pdf");
        });
}

void ShownPdf::fetch(QWebEngineView *view, QObject *context, std::function<void(QByteArray)> then)
{
    // The global is reset first, or the poll could take the result of an earlier fetch. A document
    // over the limit is stored as a string, so it ends in the same branch as a failed fetch.
    run(view,
        QStringLiteral(
            "window.tarnwellPdf = undefined;"
            "fetch(location.href).then(r => r.arrayBuffer()).then("
            "  bytes => { window.tarnwellPdf = bytes.byteLength <= %1 ? bytes : 'large'; },"
            "  error => { window.tarnwellPdf = String(error); });")
            .arg(largestPdf),
        context, [view = QPointer(view), context, then = std::move(then)](const QVariant &) {
            pollFetched(view, context, 0, then);
        });
}
