#pragma once

#include <QDialog>
#include <QList>
#include <QSslCertificate>

#include <optional>

class QPushButton;
class QTreeWidget;

// The question when a server asks for a certificate to identify the user: it names the server
// and lists the certificates it may get by their holder's name, their issuer and their expiry.
// None is chosen until the user picks one; "Continue without" is the default, and what Esc and
// the close box do without keeping anything.
class ClientCertificateDialog : public QDialog {
    Q_OBJECT

public:
    ClientCertificateDialog(const QString &server, const QList<QSslCertificate> &candidates,
                            QWidget *parent);

Q_SIGNALS:
    // The user's answer: a certificate, or none ("Continue without"). Not sent when the question
    // was dismissed.
    void answered(const std::optional<QSslCertificate> &certificate);

private:
    void handleContinue();

    QList<QSslCertificate> candidates;
    QTreeWidget *list;
    QPushButton *continueButton;
};
