#include "policy/WindowPlacement.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

const QString geometryKey = QStringLiteral("geometry");
const QString frameKey = QStringLiteral("frame");
const QString maximizedKey = QStringLiteral("maximized");

// Four whole numbers in a JSON array, or nothing.
std::optional<std::array<int, 4>> fourNumbers(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    if (array.size() != 4)
        return std::nullopt;
    std::array<int, 4> numbers{};
    for (int i = 0; i < 4; ++i) {
        const double number = array.at(i).toDouble(std::numeric_limits<double>::quiet_NaN());
        if (!(std::abs(number) <= 1e6) || number != std::floor(number))
            return std::nullopt;
        numbers[i] = int(number);
    }
    return numbers;
}

} // namespace

QJsonObject KeptWindow::toJson() const
{
    const QRect &g = normalGeometry;
    return QJsonObject{
        {geometryKey, QJsonArray{g.x(), g.y(), g.width(), g.height()}},
        {frameKey, QJsonArray{frame.left(), frame.top(), frame.right(), frame.bottom()}},
        {maximizedKey, maximized},
    };
}

std::optional<KeptWindow> KeptWindow::fromJson(const QJsonObject &kept)
{
    const auto geometry = fourNumbers(kept.value(geometryKey));
    const auto frame = fourNumbers(kept.value(frameKey));
    const QJsonValue maximized = kept.value(maximizedKey);
    if (!geometry || !frame || !maximized.isBool())
        return std::nullopt;
    const auto [x, y, width, height] = *geometry;
    const auto [left, top, right, bottom] = *frame;
    if (width < smallestKeptWindow.width() || height < smallestKeptWindow.height())
        return std::nullopt;
    // A frame is a few pixels to a title bar, never negative nor a screen's worth.
    const auto plausible = [](int margin) { return margin >= 0 && margin <= 200; };
    if (!plausible(left) || !plausible(top) || !plausible(right) || !plausible(bottom))
        return std::nullopt;
    return KeptWindow{QRect(x, y, width, height), QMargins(left, top, right, bottom),
                      maximized.toBool()};
}

WindowPlacement placeWindow(const std::optional<KeptWindow> &kept, const ScreenAreas &screens,
                            QSize defaultSize, QMargins frame)
{
    const bool maximized = kept && kept->maximized;
    if (kept) {
        const QRect withFrame = kept->normalGeometry.marginsAdded(kept->frame);
        if (std::any_of(screens.available.cbegin(), screens.available.cend(),
                        [&](const QRect &area) { return area.contains(withFrame); }))
            return {kept->normalGeometry, maximized};
        // The larger of the two on each side, should the window manager have changed.
        frame = QMargins(std::max(frame.left(), kept->frame.left()),
                         std::max(frame.top(), kept->frame.top()),
                         std::max(frame.right(), kept->frame.right()),
                         std::max(frame.bottom(), kept->frame.bottom()));
    }
    if (screens.available.isEmpty())
        return {QRect(QPoint(), defaultSize), maximized};
    const QRect primary = screens.available.constFirst();
    const QRect room = primary.marginsRemoved(frame);
    QRect geometry(QPoint(), defaultSize.boundedTo(room.size()));
    geometry.moveCenter(room.center());
    return {geometry, maximized};
}
