#include "policy/BrowserCommands.h"

std::optional<BrowserCommand> browserCommandFor(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers plain = modifiers & ~Qt::KeypadModifier;
    const Qt::KeyboardModifiers zoomPlain = plain & ~Qt::ShiftModifier;
    if (zoomPlain == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return BrowserCommand::ZoomIn;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return BrowserCommand::ZoomOut;
        case Qt::Key_0:
        case Qt::Key_ParenRight:
            return BrowserCommand::ZoomReset;
        default:
            break;
        }
    }
    switch (key) {
    case Qt::Key_F5:
    case Qt::Key_Refresh:
        return plain == Qt::NoModifier ? std::optional(BrowserCommand::Reload) : std::nullopt;
    case Qt::Key_R:
        return plain == Qt::ControlModifier ? std::optional(BrowserCommand::Reload) : std::nullopt;
    case Qt::Key_Right:
        return plain == Qt::AltModifier ? std::optional(BrowserCommand::Forward) : std::nullopt;
    case Qt::Key_Forward:
        return plain == Qt::NoModifier ? std::optional(BrowserCommand::Forward) : std::nullopt;
    case Qt::Key_F:
        return plain == Qt::ControlModifier ? std::optional(BrowserCommand::Find) : std::nullopt;
    case Qt::Key_P:
        return plain == Qt::ControlModifier ? std::optional(BrowserCommand::Print) : std::nullopt;
    case Qt::Key_S:
        return plain == Qt::ControlModifier ? std::optional(BrowserCommand::Save) : std::nullopt;
    default:
        return std::nullopt;
    }
}
