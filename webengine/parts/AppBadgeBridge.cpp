#include "webengine/parts/AppBadgeBridge.h"

#include "webengine/parts/ProgramScripts.h"

#include <QUuid>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>

namespace {

// In the page: the API's two calls, as the standard has them (a promise; a mark without a
// number; a count of 0 clears), put their value on the document for the program's listener.
const char pageSide[] = R"(
(() => {
    const tell = (value) => {
        document.documentElement.setAttribute('data-tarnwell-app-badge', value);
        document.dispatchEvent(new Event('tarnwell-app-badge'));
        document.documentElement.removeAttribute('data-tarnwell-app-badge');
    };
    const setAppBadge = function (contents) {
        if (contents === undefined) {
            tell('mark');
            return Promise.resolve();
        }
        const count = Number(contents);
        if (!Number.isFinite(count) || count < 0)
            return Promise.reject(new TypeError('The badge is a count from 0'));
        tell(String(Math.min(Math.floor(count), 1e15)));
        return Promise.resolve();
    };
    const clearAppBadge = function () {
        tell('0');
        return Promise.resolve();
    };
    for (const [name, value] of [['setAppBadge', setAppBadge], ['clearAppBadge', clearAppBadge]])
        Object.defineProperty(Navigator.prototype, name,
                              {value, writable: true, configurable: true});
})();
)";

// In the program's world: TOKEN is replaced by the page's token.
const char programSide[] = R"(
document.addEventListener('tarnwell-app-badge', () => {
    const value = document.documentElement.getAttribute('data-tarnwell-app-badge');
    if (value !== null && /^(mark|[0-9]{1,16})$/.test(value))
        console.debug('TOKEN ' + value);
});
)";

} // namespace

AppBadgeBridge::AppBadgeBridge(QWebEnginePage *page)
    : QObject(page)
    , token(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    page->scripts().insert(
        documentScript(QStringLiteral("tarnwell-app-badge-program"),
                       QString::fromLatin1(programSide).replace(QLatin1String("TOKEN"), token),
                       QWebEngineScript::ApplicationWorld, false));
    page->scripts().insert(documentScript(QStringLiteral("tarnwell-app-badge-page"),
                                          QString::fromLatin1(pageSide),
                                          QWebEngineScript::MainWorld, false));
}

bool AppBadgeBridge::take(const QString &message)
{
    const QString prefix = token + QLatin1Char(' ');
    if (!message.startsWith(prefix))
        return false;
    const QString value = message.mid(prefix.size());
    if (value == QLatin1String("mark")) {
        Q_EMIT badgeSet(PageBadge{});
        return true;
    }
    Q_EMIT badgeSet(PageBadge{value.toLongLong()});
    return true;
}
