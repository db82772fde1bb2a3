#pragma once

#include <QDialog>

class QLineEdit;

// The sign-in prompt of HTTP authentication, of a site or of a proxy: it names the host, and
// the realm as the server's own words, marked as such. The credentials go to the engine, which
// keeps them for the run; nothing is stored.
class SignInDialog : public QDialog {
    Q_OBJECT

public:
    enum class Asker { Site, Proxy };

    // Asked through PageDialogs::signIn: the engine waits for the answer, so the dialog waits
    // in an event loop of its own; no further request is sent meanwhile.
    SignInDialog(Asker asker, const QString &host, const QString &realm, QWidget *parent);

    QString user() const;
    QString password() const;

private:
    QLineEdit *userField;
    QLineEdit *passwordField;
};
