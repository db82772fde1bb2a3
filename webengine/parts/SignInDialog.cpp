/*
 * Lays out the host, the server's realm if there is one, and the two fields, then leaves the
 * outcome to QDialog's accept and reject. The caller reads user() and password() while the dialog
 * still exists.
 */
#include "webengine/parts/SignInDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SignInDialog::SignInDialog(Asker asker, const QString &host, const QString &realm, QWidget *parent)
    : QDialog(parent)
    , userField(new QLineEdit(this))
    , passwordField(new QLineEdit(this))
{
    setWindowTitle(tr("Sign in"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(this);
    heading->setText((asker == Asker::Proxy ? tr("The proxy %1 asks you to sign in.")
                                            : tr("%1 asks you to sign in."))
                         .arg(host));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    if (!realm.isEmpty()) {
        // The realm is whatever the server says: shown as its words, never as this program's.
        auto *words = new QLabel(tr("The server says: \u201c%1\u201d").arg(realm), this);
        // Without this a realm such as "<b>Bank</b>" could be rendered as rich text; now its
        // characters are shown as they are.
        words->setTextFormat(Qt::PlainText);
        words->setWordWrap(true);
        layout->addWidget(words);
    }
    auto *form = new QFormLayout;
    passwordField->setEchoMode(QLineEdit::Password);
    form->addRow(tr("User name"), userField);
    form->addRow(tr("Password"), passwordField);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only the label changes: the button keeps its accept role, so a click still raises
    // accepted().
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Sign in"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    userField->setFocus();
}

QString SignInDialog::user() const
{
    // Returns what was typed even after Cancel, so the dialog's result has to be checked first.
    return userField->text();
}

QString SignInDialog::password() const
{
    return passwordField->text();
}
