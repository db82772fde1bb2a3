/*
 * Lists screens and windows as two groups in a tree and reports the user's pick by signal. Each
 * source's entry carries its kind, index and name as item data, which handleShare reads back.
 * Entries without an index are headings, and this is how both the Share button and handleShare
 * tell them apart.
 */
#include "webengine/parts/ScreenShareDialog.h"

#include "policy/OneLineText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Where an entry of the list stands in the engine's lists.
constexpr int kindRole = Qt::UserRole;
// Counted within the entry's own group: with two screens and one window, the window has index 0.
constexpr int indexRole = Qt::UserRole + 1;
// The full name, as the shown text may be cut.
constexpr int nameRole = Qt::UserRole + 2;
constexpr qsizetype sourceNameLimit = 80;

} // namespace

ScreenShareDialog::ScreenShareDialog(const QString &asker, const QStringList &screens,
                                     const QStringList &windows, QWidget *parent)
    : QDialog(parent)
    , list(new QTreeWidget(this))
{
    setWindowTitle(tr("Share your screen"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(
        tr("%1 asks to see your screen or a window. Choose what to share.").arg(asker), this);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    layout->addWidget(heading);

    list->setAccessibleName(tr("What to share"));
    list->setHeaderHidden(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumWidth(420);
    layout->addWidget(list);
    // Runs before the Share button exists, which is why setSources checks it for null.
    setSources(screens, windows);

    auto *buttons = new QDialogButtonBox(this);
    shareButton = buttons->addButton(tr("Share"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    shareButton->setEnabled(false);
    // Otherwise QDialog would make Share the default button as soon as it took the focus, and
    // Enter would share.
    shareButton->setAutoDefault(false);
    cancel->setDefault(true);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> selected = list->selectedItems();
        shareButton->setEnabled(!selected.isEmpty() &&
                                selected.constFirst()->data(0, indexRole).isValid());
    });
    // Activating an entry in the list shares it without the button, so handleShare must check the
    // selection itself.
    connect(list, &QTreeWidget::itemActivated, this, &ScreenShareDialog::handleShare);
    connect(shareButton, &QPushButton::clicked, this, &ScreenShareDialog::handleShare);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    cancel->setFocus();
}

void ScreenShareDialog::setSources(const QStringList &screens, const QStringList &windows)
{
    list->clear();
    const auto group = [this](const QString &title, SharedSource::Kind kind,
                              const QStringList &names) {
        if (names.isEmpty())
            return;
        auto *heading = new QTreeWidgetItem(list, {title});
        // Enabled but not selectable, so a heading cannot be picked.
        heading->setFlags(Qt::ItemIsEnabled);
        heading->setExpanded(true);
        for (int index = 0; index < names.size(); ++index) {
            auto *item = new QTreeWidgetItem(heading, {oneLineText(names[index], sourceNameLimit)});
            item->setData(0, kindRole, int(kind));
            item->setData(0, indexRole, index);
            item->setData(0, nameRole, names[index]);
        }
    };
    group(tr("Screens"), SharedSource::Kind::Screen, screens);
    group(tr("Windows"), SharedSource::Kind::Window, windows);
    list->expandAll();
    // The refilled list has no selection, and an old index may now mean another source, so the
    // user has to pick again.
    if (shareButton)
        shareButton->setEnabled(false);
}

void ScreenShareDialog::handleShare()
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty() || !selected.constFirst()->data(0, indexRole).isValid())
        return;
    const QTreeWidgetItem *item = selected.constFirst();
    // Sent while the dialog is still open, with accept() to follow: a receiver may call
    // deleteLater() on the dialog, but must not delete it directly.
    Q_EMIT picked(SharedSource::Kind(item->data(0, kindRole).toInt()),
                  item->data(0, indexRole).toInt(), item->data(0, nameRole).toString());
    accept();
}
