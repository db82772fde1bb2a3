#pragma once

#include "policy/SecurityKeyPrompt.h"

#include <QObject>
#include <QPointer>

class SecurityKeyDialog;
class QWidget;

// What the program needs of the engine's security key request (QWebEngineWebAuthUxRequest from
// Qt 6.7): its state as facts, told anew on each change, and its answers.
class SecurityKeyRequest : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual SecurityKeyFacts facts() const = 0;
    virtual void setPin(const QString &pin) = 0;
    virtual void setSelectedAccount(const QString &account) = 0;
    virtual void retry() = 0;
    virtual void cancel() = 0;

Q_SIGNALS:
    void changed();
};

// One security key request of a page, asked through the program's dialog until it ends: the
// user's answers go to the request, Cancel (Esc, the close box) cancels it, and so does the page
// when it navigates or goes (pageWent), so that every request ends with an answer. It goes with
// the request's end.
class SecurityKeyQuestion : public QObject {
    Q_OBJECT

public:
    // `request` is the question's; the dialog is a child of `window`.
    SecurityKeyQuestion(SecurityKeyRequest *request, QWidget *window);
    ~SecurityKeyQuestion() override;

    // The page that asked navigated or closed: the request is cancelled.
    void pageWent();
    SecurityKeyDialog *dialog() const;

private:
    void handleChanged();
    void end();

    SecurityKeyRequest *request;
    QPointer<SecurityKeyDialog> shown;
    bool ended = false;
};
