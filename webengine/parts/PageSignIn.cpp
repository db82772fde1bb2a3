/*
 * Connects a page's authentication signals to whatever asks the user. All the wiring happens in
 * the constructor, and the object then lives as the page's child. The handlers capture bare
 * pointers to the dialogs and to the run's shared parts, so these must stay valid for as long as
 * the page can signal.
 */
#include "webengine/parts/PageSignIn.h"

#include "policy/Askers.h"
#include "webengine/parts/ClientCertificateQuestions.h"
#include "webengine/parts/EngineSecurityKeyRequest.h"
#include "webengine/parts/PageDialogs.h"
#include "webengine/parts/ProxySignIns.h"
#include "webengine/parts/SignIns.h"

#include <QAuthenticator>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

QWidget *windowOf(QWebEnginePage *page)
{
    // A page that no view shows has no window, and its question then gets a null parent.
    QWebEngineView *view = QWebEngineView::forPage(page);
    return view ? view->window() : nullptr;
}

} // namespace

PageSignIn::PageSignIn(QWebEnginePage *page, PageDialogs *dialogs, SignIns *signIns)
    : QObject(page)
{
    connect(page, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    connect(page, &QWebEnginePage::authenticationRequired, this,
            [dialogs](const QUrl &address, QAuthenticator *authenticator) {
                // The engine reads the authenticator once this handler returns, so the answer has
                // to be in it by then.
                dialogs->signIn(SignInDialog::Asker::Site, askerName(address), address,
                                authenticator);
            });
    ProxySignIns *proxies = signIns->proxySignIns();
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this,
            [dialogs, proxies](const QUrl &address, QAuthenticator *authenticator,
                               const QString &proxyHost) {
                // The name shown may carry a port, while the key kept below uses the engine's bare
                // host. A later lookup must pass that same bare host to find the entry.
                dialogs->signIn(SignInDialog::Asker::Proxy, proxies->nameOf(proxyHost), address,
                                authenticator);
                // The update's fetches through the proxy sign in with it too.
                if (!authenticator->isNull())
                    proxies->remember(proxyHost, authenticator->realm(),
                                      {authenticator->user(), authenticator->password()});
            });
    ClientCertificateQuestions *certificates = signIns->certificateQuestions();
    connect(page, &QWebEnginePage::selectClientCertificate, this,
            [page, certificates](QWebEngineClientCertificateSelection selection) {
                // The window is looked up when the question comes, not when the page is connected,
                // as the page may have no view yet at construction.
                certificates->select(std::move(selection), windowOf(page), page);
            });
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    // The page's next load or its end cancels what the security key question still asks.
    connect(page, &QWebEnginePage::webAuthUxRequested, this,
            [page](QWebEngineWebAuthUxRequest *request) {
                auto *question = new SecurityKeyQuestion(
                    new EngineSecurityKeyRequest(request, askerName(page->url())), windowOf(page));
                connect(page, &QWebEnginePage::loadStarted, question,
                        &SecurityKeyQuestion::pageWent);
                connect(page, &QObject::destroyed, question, &SecurityKeyQuestion::pageWent);
            });
#endif
}
