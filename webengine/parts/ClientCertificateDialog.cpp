/*
 * Asks the user to pick one of the offered certificates or to go on with none, and reports the
 * choice through a signal sent before the dialog closes. Rows are added in the order of the
 * candidates and the list is not sorted, so a row's index is also the index of its certificate,
 * which handleContinue() relies on. Closing through reject() alone sends no answer.
 */
#include "webengine/parts/ClientCertificateDialog.h"

#include "core/TextLocale.h"
#include "policy/ClientCertificates.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A certificate's holder or issuer as a person reads it: the common name, else the
// organisation.
QString nameOf(const QSslCertificate &certificate, bool issuer)
{
    // A field can hold several values, which are joined: "Sales" and "Support" become "Sales,
    // Support".
    const auto info = [&](QSslCertificate::SubjectInfo field) {
        return (issuer ? certificate.issuerInfo(field) : certificate.subjectInfo(field))
            .join(u", ");
    };
    const QString common = info(QSslCertificate::CommonName);
    return common.isEmpty() ? info(QSslCertificate::Organization) : common;
}
} // namespace

ClientCertificateDialog::ClientCertificateDialog(const QString &server,
                                                 const QList<QSslCertificate> &candidates,
                                                 QWidget *parent)
    : QDialog(parent)
    , candidates(candidates)
    , list(new QTreeWidget(this))
{
    setWindowTitle(tr("Choose a certificate"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(tr("%1 asks for a certificate to identify you.").arg(server), this);
    // The server's name is part of this text; the plain format keeps markup in it from being
    // rendered.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    layout->addWidget(heading);

    list->setAccessibleName(tr("Certificates"));
    list->setHeaderLabels({tr("Issued to"), tr("Issued by"), tr("Expires")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // As wide as its columns, so that no name is cut off.
    list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Each name on one line, cut at a sound width, in full in its tooltip.
    for (const QSslCertificate &certificate : candidates) {
        auto *item = new QTreeWidgetItem(list);
        for (const int column : {0, 1}) {
            const QString name = nameOf(certificate, column == 1);
            item->setText(column, certificateNameShown(name, certificateNameShownLimit));
            item->setToolTip(column, certificateNameShown(name, certificateNameToolTipLimit));
        }
        item->setText(2,
                      textLocale().toString(certificate.expiryDate().date(), QLocale::ShortFormat));
    }
    layout->addWidget(list);

    auto *buttons = new QDialogButtonBox(this);
    continueButton = buttons->addButton(tr("Continue"), QDialogButtonBox::AcceptRole);
    QPushButton *without = buttons->addButton(tr("Continue without"), QDialogButtonBox::RejectRole);
    continueButton->setEnabled(false);
    // With auto-default on, this button would become the dialog's default once focused; off, the
    // default stays with the other one.
    continueButton->setAutoDefault(false);
    without->setDefault(true);
    connect(list, &QTreeWidget::itemSelectionChanged, this,
            [this] { continueButton->setEnabled(!list->selectedItems().isEmpty()); });
    connect(list, &QTreeWidget::itemActivated, this, &ClientCertificateDialog::handleContinue);
    connect(continueButton, &QPushButton::clicked, this, &ClientCertificateDialog::handleContinue);
    connect(without, &QPushButton::clicked, this, [this] {
        // Sent before reject(), which alone, as from Esc, counts as a dismissal.
        Q_EMIT answered(std::nullopt);
        reject();
    });
    layout->addWidget(buttons);
    without->setFocus();
}

void ClientCertificateDialog::handleContinue()
{
    const int row = list->indexOfTopLevelItem(list->currentItem());
    // Activating a row leads here without the button, and a current item need not be selected, so
    // both are checked. The row is -1 when there is no current item; with 3 candidates, rows 0 to
    // 2 pass.
    if (list->selectedItems().isEmpty() || row < 0 || row >= candidates.size())
        return;
    Q_EMIT answered(candidates.at(row));
    accept();
}
