#pragma once

#include <QJsonObject>
#include <QList>
#include <QMargins>
#include <QRect>

#include <optional>

// The main window as the user left it: its own area (without the frame the window manager
// draws) when not maximised, the frame's margins as they were, and whether it was maximised.
struct KeptWindow {
    QRect normalGeometry;
    QMargins frame;
    bool maximized = false;

    QJsonObject toJson() const;
    // Nothing for a file that holds no such window (missing, damaged or foreign values).
    static std::optional<KeptWindow> fromJson(const QJsonObject &kept);
};

// The screens present: their areas free of panels and docks, the primary one first.
struct ScreenAreas {
    QList<QRect> available;
};

struct WindowPlacement {
    QRect geometry; // the window's own area
    bool maximized = false;
};

// The smallest window a kept state may bring back; anything smaller is taken for damage.
inline constexpr QSize smallestKeptWindow{320, 240};

// Where the main window opens. A kept window comes back where it was, if it lies wholly on one
// of the screens present, frame included; otherwise (and at the first start) it opens at
// `defaultSize`, made smaller where the screen is, centred on the primary screen with room for
// a frame of `frame` (an estimate; the kept frame where that is larger), so that its title bar
// is on the screen.
// A kept maximised window opens maximised in either case.
WindowPlacement placeWindow(const std::optional<KeptWindow> &kept, const ScreenAreas &screens,
                            QSize defaultSize, QMargins frame);
