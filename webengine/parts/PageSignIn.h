#pragma once

#include <QObject>

class PageDialogs;
class QWebEnginePage;
class SignIns;

// A page's sign-in, every way a server or the page asks for it: a site's and a proxy's
// password (the page's sign-in question, named as every question is; what the user gives a
// proxy is kept for the run's own fetches), the user's certificate (one question per server,
// for all pages), and a security key or passkey (the program's own dialog, on Qt 6.7 and
// later). An untrusted server certificate is never accepted: the load fails.
class PageSignIn : public QObject {
    Q_OBJECT

public:
    // `dialogs`: the page's questions; `signIns`: what the run's pages share.
    PageSignIn(QWebEnginePage *page, PageDialogs *dialogs, SignIns *signIns);
};
