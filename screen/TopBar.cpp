#include "screen/TopBar.h"

#include <QHBoxLayout>
#include <QIconEngine>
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

// The logo fitted into its box, keeping its proportions; an image that is missing or cannot be
// read leaves the box empty.
class LogoBox : public QWidget {
public:
    LogoBox(const QString &file, QWidget *parent)
        : QWidget(parent)
        , image(file)
    {
        setFixedSize(TopBar::logoBox);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (image.isNull())
            return;
        QRectF target(QPointF(), image.size().scaled(size(), Qt::KeepAspectRatio));
        target.moveCenter(QRectF(rect()).center());
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    }

private:
    QImage image;
};

} // namespace

TopBar::TopBar(QWidget *parent, const QString &logoFile)
    : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);

    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new LogoBox(logoFile, row), 0, Qt::AlignVCenter);
    layout->addSpacing(2);
    auto *name = new QLabel(QStringLiteral("Tarnwell"), row);
    // Qt has no title text style for a tool bar: the application font at 20 pixels.
    QFont font = name->font();
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    name->setFont(font);
    QPalette palette = name->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    name->setPalette(palette);
    // Inside a tool bar a label would otherwise draw in the button text colour.
    name->setForegroundRole(QPalette::WindowText);
    layout->addWidget(name, 0, Qt::AlignVCenter);
    title = addWidget(row);
}

void TopBar::describe(bool canGoBack, std::function<void()> backAction)
{
    if (!canGoBack) {
        // No button at all, so that the title starts at the bar's start.
        delete back;
        back = nullptr;
        return;
    }
    if (!back) {
        back = new QAction(QIcon(new ChevronIconEngine), QString(), this);
        insertAction(title, back);
        widgetForAction(back)->setAccessibleName(QStringLiteral("Back"));
    }
    back->disconnect(this);
    connect(back, &QAction::triggered, this,
            [backAction = std::move(backAction)] { backAction(); });
}

void TopBar::paintEvent(QPaintEvent *)
{
    // One flat colour across the whole bar, in place of the style's tool bar panel.
    QPainter(this).fillRect(rect(), QColor::fromRgba(background));
}
