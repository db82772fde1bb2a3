#pragma once

#include "policy/SecurityKeyPrompt.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The dialog of a page's security key request, shown as the request goes: who asks, what to do
// (touch the key, enter its PIN, choose an account) or why it failed, and Cancel in every state,
// also Esc and the close box. A PIN typed is handed on once and the field cleared: nothing keeps
// it.
class SecurityKeyDialog : public QDialog {
    Q_OBJECT

public:
    explicit SecurityKeyDialog(QWidget *parent);

    // Shows `prompt` (and the accounts the key holds, where it lists them).
    void show(const SecurityKeyPrompt &prompt, const QStringList &accounts, int minimumPinLength);

Q_SIGNALS:
    void pinGiven(const QString &pin);
    void accountChosen(const QString &account);
    void retried();
    // Cancel, Esc or the close box.
    void cancelled();

protected:
    void reject() override;

private:
    void handleAccept();
    void updateAccept();

    QLabel *heading;
    QLabel *text;
    QLineEdit *pin;
    QLineEdit *newPin;
    QLineEdit *repeatedPin;
    QListWidget *accounts;
    QPushButton *acceptButton;
    QPushButton *retryButton;
    QPushButton *cancelButton;
    int minimumPinLength = 4;
    bool handedOn = false; // an answer was given: the request's next state follows
};
