#include "webengine/parts/FindBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEngineView>

FindBox::FindBox(QWebEngineView *view)
    : ViewOverlay(view)
    , view(view)
    , field(new QLineEdit(this))
    , matches(new QLabel(this))
{
    setAccessibleName(tr("Find in page"));
    field->setPlaceholderText(tr("Find in page"));
    field->setAccessibleName(tr("Find in page"));
    field->setMinimumWidth(200);
    field->installEventFilter(this);
    matches->setMinimumWidth(70);

    QToolButton *previous = addButton(QStringLiteral("\u2191"), tr("Previous match"));
    QToolButton *next = addButton(QStringLiteral("\u2193"), tr("Next match"));
    QToolButton *closeButton = addButton(QStringLiteral("\u00d7"), tr("Close"));
    connect(previous, &QToolButton::clicked, this, [this] { find(true); });
    connect(next, &QToolButton::clicked, this, [this] { find(false); });
    connect(closeButton, &QToolButton::clicked, this, &FindBox::dismiss);
    connect(field, &QLineEdit::textEdited, this, [this] { find(false); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(field);
    layout->addWidget(matches);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(closeButton);
}

void FindBox::open()
{
    place();
    show();
    raise();
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
    if (!field->text().isEmpty())
        find(false);
}

void FindBox::dismiss()
{
    hide();
    matches->clear();
    view->page()->findText(QString()); // removes the highlights
    view->setFocus(Qt::OtherFocusReason);
}

void FindBox::find(bool backward)
{
    const QString text = field->text();
    if (text.isEmpty()) {
        matches->clear();
        view->page()->findText(QString());
        return;
    }
    QWebEnginePage::FindFlags flags;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    view->page()->findText(text, flags,
                           [box = QPointer<FindBox>(this)](const QWebEngineFindTextResult &result) {
                               if (box)
                                   box->handleResult(result);
                           });
}

void FindBox::handleResult(const QWebEngineFindTextResult &result)
{
    if (field->text().isEmpty())
        return;
    matches->setText(result.numberOfMatches() == 0
                         ? tr("No match")
                         : tr("%1 of %2").arg(result.activeMatch()).arg(result.numberOfMatches()));
}

// Enter and Shift+Enter step through the matches; Esc closes.
bool FindBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            find(key->modifiers() & Qt::ShiftModifier);
            return true;
        case Qt::Key_Escape:
            dismiss();
            return true;
        default:
            break;
        }
    }
    return ViewOverlay::eventFilter(watched, event);
}
