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
// character (", `, $ and \ escaped in them), its TryExec the program, so that the desktop skips
// the entry once the program is uninstalled. None for a path an entry cannot hold (a line
// break, a control character) or that GLib and systemd refuse in an Exec (a %, though the
// format allows it written %%).
std::optional<QByteArray> autostartEntry(const QString &program, bool hidden);
// What an autostart entry says of `program`: on where its Exec starts that program (an entry
// left by an earlier copy elsewhere starts nothing of this one) and the user did not turn it off
// in the desktop's own settings (Hidden=true, X-GNOME-Autostart-enabled=false); hidden where its
// Exec has the argument.
LoginStart readAutostartEntry(const QByteArray &entry, const QString &program);

// The Run value that starts `program` (a Windows path), quoted, with the argument where asked.
QString runCommand(const QString &program, bool hidden);
// What a Run value says: on where it starts `program` (Windows' paths: in any case).
LoginStart readRunCommand(const QString &command, const QString &program);
