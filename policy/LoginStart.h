#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Whether the program starts when the user signs in, and whether it starts hidden in the tray,
// as the desktop's own entry for it says: an XDG autostart entry on Linux, a Run value of the
// user's registry on Windows. The entry is the one record of it, so that what the menu shows
// and what the desktop does never disagree.
struct LoginStart {
    bool on = false;
    bool hidden = false;
    bool operator==(const LoginStart &) const = default;
};

// The argument of a start hidden in the tray.
inline QString hiddenStartArgument()
{
    return QStringLiteral("--hidden");
}

// The autostart entry that starts `program` (an absolute path), with the argument of a hidden
// start where asked: its Exec the path in double quotes where it holds a space or a shell's
// character (", `, $ and \ escaped in them, % written %%), its TryExec the
// program, so that the desktop skips the entry once the program is uninstalled. None for a path
// an entry cannot hold (a line break, a control character).
std::optional<QByteArray> autostartEntry(const QString &program, bool hidden);
// What an autostart entry says: on unless the user turned it off in the desktop's own settings
// (Hidden=true, X-GNOME-Autostart-enabled=false); hidden where its Exec has the argument.
LoginStart readAutostartEntry(const QByteArray &entry);

// The Run value that starts `program` (a Windows path), quoted, with the argument where asked.
QString runCommand(const QString &program, bool hidden);
// What a Run value says: on where there is one.
LoginStart readRunCommand(const QString &command);
