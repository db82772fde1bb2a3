#pragma once

#include <QByteArray>

#include <functional>

class QObject;
class QWebEngineView;

// A PDF shown in the engine's viewer, asked of the page in the program's own script world, which
// the page's scripts cannot reach: whether the view shows one, and its bytes as the engine
// fetches them again (from its cache, with the page's cookies). Where Qt WebEngine 6.4's viewer
// has no way to save or print its document, the program's Save and Print use these.
namespace ShownPdf {

// Runs `then(true)` where the view shows a PDF, `then(false)` otherwise; not at all once
// `context` went.
void ask(QWebEngineView *view, QObject *context, std::function<void(bool)> then);
// The shown document's bytes, or none (empty) where they cannot be had within a minute or pass
// `largestPdf`.
inline constexpr qsizetype largestPdf = 256 * 1024 * 1024;
void fetch(QWebEngineView *view, QObject *context, std::function<void(QByteArray)> then);

} // namespace ShownPdf
