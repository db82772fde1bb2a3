#include "screen/TopBar.h"

#include "core/ProductName.h"

#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// A left-pointing chevron in white, drawn as a path so that it is sharp at any size and scale.
class ChevronIconEngine : public QIconEngine {
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        // Designed on a 24-unit square: a narrow open angle, slightly left of the centre.
        const qreal unit = qMin(rect.width(), rect.height()) / 24.0;
        const QPointF origin = QRectF(rect).center() - QPointF(12 * unit, 12 * unit);
        QPainterPath chevron;
        chevron.moveTo(origin + QPointF(15.5 * unit, 3.5 * unit));
        chevron.lineTo(origin + QPointF(7 * unit, 12 * unit));
        chevron.lineTo(origin + QPointF(15.5 * unit, 20.5 * unit));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Qt::white, 2.4 * unit, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->drawPath(chevron);
        painter->restore();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // Drawn at the device's resolution, so the edges stay sharp on high-DPI screens.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }
    QIconEngine *clone() const override { return new ChevronIconEngine; }
};

// The name with the logo drawn before it, in one text node: the logo is decorative, the name
// says the same. The logo is fitted into its box, keeping its proportions; an image that is
// missing or cannot be read leaves the box empty.
class Title : public QLabel {
public:
    Title(const QString &logoFile, QWidget *parent)
        : QLabel(productName(), parent)
        , logo(logoFile)
    {
        setContentsMargins(TopBar::logoBox.width() + TopBar::logoGap, 0, 0, 0);
        setMinimumHeight(TopBar::logoBox.height());
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Qt has no title text style for a tool bar: the application font at 20 pixels.
        QFont font = this->font();
        font.setPixelSize(20);
        font.setWeight(QFont::DemiBold);
        setFont(font);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        setPalette(palette);
        // Inside a tool bar a label would otherwise draw in the button text colour.
        setForegroundRole(QPalette::WindowText);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (logo.isNull())
            return;
        QRectF box(QPointF(0, (height() - TopBar::logoBox.height()) / 2), TopBar::logoBox);
        QRectF target(QPointF(), logo.size().scaled(TopBar::logoBox, Qt::KeepAspectRatio));
        target.moveCenter(box.center());
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, logo);
    }

private:
    QImage logo;
};

// Hover and press as a light white over the green, so that the white chevron stays readable;
// a white ring only while the button has the keyboard focus (it takes no focus from the mouse).
const char *const backButtonStyle = R"(
    QToolButton { border: 2px solid transparent; border-radius: 4px; background: transparent; }
    QToolButton:hover { background: rgba(255, 255, 255, 40); }
    QToolButton:pressed { background: rgba(255, 255, 255, 72); }
    QToolButton:focus { border-color: white; }
)";

// The other site's name as an address bar shows it, dark on white, apart from the title; the
// way back as a white outlined button on the green.
const char *const siteNameStyle = R"(
    QLabel { background: white; color: #202020; border-radius: 4px; padding: 4px 8px;
             margin-left: 12px; margin-right: 4px; }
)";
const char *const returnButtonStyle = R"(
    QToolButton { color: white; border: 1px solid white; border-radius: 4px; padding: 4px 8px; }
    QToolButton:hover { background: rgba(255, 255, 255, 40); }
    QToolButton:pressed { background: rgba(255, 255, 255, 72); }
    QToolButton:focus { border: 2px solid white; }
    QToolButton:disabled { color: rgba(255, 255, 255, 110); border-color: rgba(255, 255, 255, 110); }
)";

// The newer version's buttons, apart.
const char *const updateButtonGap = "QToolButton { margin-left: 6px; }";

} // namespace

TopBar::TopBar(QWidget *parent, const QString &logoFile)
    : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    title = addWidget(new Title(logoFile, this));
}

void TopBar::describe(bool canGoBack, std::function<void()> backAction)
{
    if (!canGoBack) {
        // No button at all, so that the title starts at the bar's start.
        delete back;
        back = nullptr;
        keepEveryItemShown();
        return;
    }
    if (!back) {
        back = new QAction(QIcon(new ChevronIconEngine), QString(), this);
        insertAction(title, back);
        QWidget *button = widgetForAction(back);
        button->setAccessibleName(QStringLiteral("Back"));
        button->setFocusPolicy(Qt::TabFocus);
        button->setStyleSheet(QString::fromLatin1(backButtonStyle));
        button->installEventFilter(this);
    }
    back->disconnect(this);
    connect(back, &QAction::triggered, this,
            [backAction = std::move(backAction)] { backAction(); });
    keepEveryItemShown();
}

void TopBar::describeSite(const QString &foreignSite, std::function<void()> returnAction)
{
    if (foreignSite.isEmpty()) {
        delete site;
        delete toService;
        site = toService = nullptr;
        keepEveryItemShown();
        return;
    }
    if (!site) {
        auto *name = new QLabel(this);
        name->setStyleSheet(QString::fromLatin1(siteNameStyle));
        name->setTextFormat(Qt::PlainText);
        name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Before a newer version's notice, which stays at the end.
        site = insertWidget(updateSpace, name);
        toService = new QAction(tr("Back to %1").arg(productName()), this);
        insertAction(updateSpace, toService);
        styleButton(toService);
    }
    QLabel *name = siteName();
    name->setText(name->fontMetrics().elidedText(foreignSite, Qt::ElideLeft, siteNameWidth));
    name->setToolTip(foreignSite);
    name->setAccessibleName(tr("Another site: %1").arg(foreignSite));
    toService->disconnect(this);
    connect(toService, &QAction::triggered, this,
            [returnAction = std::move(returnAction)] { returnAction(); });
    keepEveryItemShown();
}

void TopBar::describeUpdate(const UpdateNotice &notice)
{
    if (notice.version.isEmpty()) {
        // Taken away from a click of its own button, too: the actions go once that has ended.
        for (QAction *action : {updateSpace, update, install, download, putAway}) {
            if (action) {
                action->setVisible(false);
                action->deleteLater();
            }
        }
        updateSpace = update = install = download = putAway = nullptr;
        keepEveryItemShown();
        return;
    }
    if (!update) {
        auto *space = new QWidget(this);
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        updateSpace = addWidget(space);
        QLabel *label = noticeLabel();
        update = addWidget(label);
        install = addAction(tr("Install update"));
        download = addAction(tr("Download"));
        putAway = addAction(tr("Skip this version"));
        for (QAction *action : {install, download, putAway})
            styleButton(action)->setStyleSheet(QString::fromLatin1(returnButtonStyle) +
                                               QString::fromLatin1(updateButtonGap));
    }
    updateNotice()->setText(notice.status.isEmpty()
                                ? tr("%1 %2 is available").arg(productName(), notice.version)
                                : notice.status);
    const auto run = [this](QAction *action, const std::function<void()> &handler) {
        action->disconnect(this);
        connect(action, &QAction::triggered, this, [handler] {
            if (handler)
                handler();
        });
    };
    install->setVisible(bool(notice.install));
    install->setEnabled(!notice.installing);
    run(install, notice.install);
    run(download, notice.download);
    run(putAway, notice.putAway);
    keepEveryItemShown();
}

// A notice's text on the bar: plain, white on the green.
QLabel *TopBar::noticeLabel()
{
    auto *label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
    label->setContentsMargins(12, 0, 8, 0);
    return label;
}

QWidget *TopBar::styleButton(QAction *action)
{
    QWidget *button = widgetForAction(action);
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(QString::fromLatin1(returnButtonStyle));
    button->installEventFilter(this);
    return button;
}

void TopBar::describeSharing(const QString &notice, const QString &stopLabel,
                             std::function<void()> stopAction)
{
    if (notice.isEmpty()) {
        // Taken away from a click of its own button, too: the actions go once that has ended.
        for (QAction *action : {sharing, stopSharing}) {
            if (action) {
                action->setVisible(false);
                action->deleteLater();
            }
        }
        sharing = stopSharing = nullptr;
        keepEveryItemShown();
        return;
    }
    if (!sharing) {
        QLabel *label = noticeLabel();
        // Before the update's notice, which keeps the bar's end.
        sharing = updateSpace ? insertWidget(updateSpace, label) : addWidget(label);
        stopSharing = new QAction(this);
        insertAction(updateSpace, stopSharing);
        styleButton(stopSharing);
    }
    sharingNotice()->setText(notice);
    stopSharing->setText(stopLabel);
    stopSharing->disconnect(this);
    connect(stopSharing, &QAction::triggered, this, [stopAction = std::move(stopAction)] {
        if (stopAction)
            stopAction();
    });
    keepEveryItemShown();
}

// A tool bar too narrow for its items moves the last ones into an overflow menu: the other
// site's name is never to go there, nor a newer version's notice, so the bar, and the window with
// it, keeps the width of all it shows.
void TopBar::keepEveryItemShown()
{
    setMinimumWidth(site || update || sharing ? sizeHint().width() : 0);
}

QLabel *TopBar::sharingNotice() const
{
    return sharing ? static_cast<QLabel *>(widgetForAction(sharing)) : nullptr;
}

QWidget *TopBar::stopSharingButton() const
{
    return stopSharing ? widgetForAction(stopSharing) : nullptr;
}

QLabel *TopBar::updateNotice() const
{
    return update ? static_cast<QLabel *>(widgetForAction(update)) : nullptr;
}

QWidget *TopBar::installButton() const
{
    return install && install->isVisible() ? widgetForAction(install) : nullptr;
}

QWidget *TopBar::downloadButton() const
{
    return download ? widgetForAction(download) : nullptr;
}

QWidget *TopBar::putAwayButton() const
{
    return putAway ? widgetForAction(putAway) : nullptr;
}

QLabel *TopBar::siteName() const
{
    return site ? static_cast<QLabel *>(widgetForAction(site)) : nullptr;
}

QWidget *TopBar::returnButton() const
{
    return toService ? widgetForAction(toService) : nullptr;
}

QWidget *TopBar::backButton() const
{
    return back ? widgetForAction(back) : nullptr;
}

// Space presses a tool button by itself; Enter and Return press it too, as in a browser's bar.
// Arrows with Alt are the window's (back, forward), not a move of the focus.
bool TopBar::eventFilter(QObject *watched, QEvent *event)
{
    QAction *pressed = nullptr;
    for (QAction *action : {back, toService, download, putAway}) {
        if (action && watched == widgetForAction(action))
            pressed = action;
    }
    if (pressed && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pressed->trigger();
            return true;
        }
        if ((key == Qt::Key_Left || key == Qt::Key_Right) &&
            keyEvent->modifiers() & Qt::AltModifier) {
            keyEvent->ignore(); // on to the window
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

void TopBar::paintEvent(QPaintEvent *)
{
    // One flat colour across the whole bar, in place of the style's tool bar panel.
    QPainter(this).fillRect(rect(), QColor::fromRgba(background));
}
