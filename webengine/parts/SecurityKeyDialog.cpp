/*
 * Builds one set of widgets and lets show() rearrange it for each state of a security key request,
 * hiding what that state does not use. Input runs through updateAccept(), which decides whether
 * the accept button is enabled, and then handleAccept(), which emits the PIN or the account. After
 * that the dialog stays open with the button disabled, since handedOn blocks a second answer until
 * show() is called for the next state.
 */
#include "webengine/parts/SecurityKeyDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SecurityKeyDialog::SecurityKeyDialog(QWidget *parent)
    : QDialog(parent)
    , heading(new QLabel(this))
    , text(new QLabel(this))
    , pin(new QLineEdit(this))
    , newPin(new QLineEdit(this))
    , repeatedPin(new QLineEdit(this))
    , accounts(new QListWidget(this))
{
    setWindowTitle(tr("Security key"));
    // Wide enough for a heading with a long site on two lines at most.
    setMinimumWidth(440);
    auto *layout = new QVBoxLayout(this);
    for (QLabel *label : {heading, text}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    pin->setAccessibleName(tr("PIN"));
    newPin->setAccessibleName(tr("New PIN"));
    newPin->setPlaceholderText(tr("New PIN"));
    repeatedPin->setAccessibleName(tr("New PIN again"));
    repeatedPin->setPlaceholderText(tr("New PIN again"));
    for (QLineEdit *field : {pin, newPin, repeatedPin}) {
        field->setEchoMode(QLineEdit::Password);
        connect(field, &QLineEdit::textChanged, this, &SecurityKeyDialog::updateAccept);
        layout->addWidget(field);
    }
    accounts->setAccessibleName(tr("Accounts"));
    // As tall as its accounts.
    accounts->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    connect(accounts, &QListWidget::itemSelectionChanged, this, &SecurityKeyDialog::updateAccept);
    // Activating a row gets here without going through the button, which is why handleAccept()
    // checks the button's state itself.
    connect(accounts, &QListWidget::itemActivated, this, &SecurityKeyDialog::handleAccept);
    layout->addWidget(accounts);

    auto *buttons = new QDialogButtonBox(this);
    acceptButton = buttons->addButton(tr("Continue"), QDialogButtonBox::AcceptRole);
    retryButton = buttons->addButton(tr("Try again"), QDialogButtonBox::ActionRole);
    cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    connect(acceptButton, &QPushButton::clicked, this, &SecurityKeyDialog::handleAccept);
    connect(retryButton, &QPushButton::clicked, this, &SecurityKeyDialog::retried);
    connect(cancelButton, &QPushButton::clicked, this, &SecurityKeyDialog::reject);
    layout->addWidget(buttons);
}

void SecurityKeyDialog::show(const SecurityKeyPrompt &prompt, const QStringList &accountNames,
                             int minimumLength)
{
    // Cleared before updateAccept() runs below; left set, it would keep the accept button disabled
    // in the new state.
    handedOn = false;
    minimumPinLength = minimumLength;
    heading->setText(prompt.heading);
    text->setText(prompt.text);
    pin->setVisible(prompt.pinField);
    newPin->setVisible(prompt.newPinFields);
    repeatedPin->setVisible(prompt.newPinFields);
    // Accounts of an earlier state would otherwise stay in the list above the new ones.
    accounts->clear();
    if (prompt.accountList)
        accounts->addItems(accountNames);
    accounts->setVisible(prompt.accountList);
    acceptButton->setVisible(!prompt.accept.isEmpty());
    acceptButton->setText(prompt.accept);
    retryButton->setVisible(prompt.retry);
    updateAccept();
    // Nothing is chosen for the user: Enter does what is in reach, never a guess.
    acceptButton->setDefault(!prompt.accept.isEmpty());
    cancelButton->setDefault(prompt.accept.isEmpty());
    QDialog::show();
    if (prompt.pinField)
        pin->setFocus();
    else if (prompt.newPinFields)
        newPin->setFocus();
    else if (prompt.accountList)
        accounts->setFocus();
    else
        cancelButton->setFocus();
}

void SecurityKeyDialog::reject()
{
    // QDialog routes Esc and the close box here too, so one signal covers these ways out and the
    // Cancel button.
    Q_EMIT cancelled();
    QDialog::reject();
}

void SecurityKeyDialog::updateAccept()
{
    bool ready = true;
    // isVisibleTo() ignores whether the dialog itself is on screen; show() calls this before
    // QDialog::show(), when isVisible() could still be false for a field in use. With a minimum of
    // 4, "123" leaves the button disabled and "1234" enables it; a new PIN must also equal its
    // repetition.
    if (pin->isVisibleTo(this))
        ready = pin->text().size() >= minimumPinLength;
    else if (newPin->isVisibleTo(this))
        ready = newPin->text().size() >= minimumPinLength && newPin->text() == repeatedPin->text();
    else if (accounts->isVisibleTo(this))
        ready = !accounts->selectedItems().isEmpty();
    acceptButton->setEnabled(ready && !handedOn);
}

void SecurityKeyDialog::handleAccept()
{
    if (!acceptButton->isEnabled() || !acceptButton->isVisible())
        return;
    // Set before the signals: a receiver may call show() at once for the next state, and setting
    // it afterwards would lock that state. It also keeps the button disabled while clear() below
    // fires textChanged.
    handedOn = true;
    updateAccept();
    if (accounts->isVisibleTo(this)) {
        Q_EMIT accountChosen(accounts->selectedItems().constFirst()->text());
        return;
    }
    // Copied first, since the fields are emptied before the signal goes out.
    const QString given = pin->isVisibleTo(this) ? pin->text() : newPin->text();
    for (QLineEdit *field : {pin, newPin, repeatedPin})
        field->clear();
    Q_EMIT pinGiven(given);
}
