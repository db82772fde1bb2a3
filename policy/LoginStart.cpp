#include "policy/LoginStart.h"

#include "core/ProductName.h"

#include <QStringList>

#include <algorithm>

namespace {

// A string value of a desktop entry: its backslashes escaped (a line break is refused before).
QString escapedValue(QString value)
{
    return value.replace(u'\\', QStringLiteral("\\\\"));
}

// One argument of Exec: quoted where it holds a reserved character, with ", `, $ and \ escaped
// inside the quotes; a literal % is written %% (Exec's field codes).
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString written = argument;
    written.replace(u'%', QStringLiteral("%%"));
    if (std::none_of(argument.cbegin(), argument.cend(),
                     [](QChar c) { return reserved.contains(c); }))
        return written;
    QString quoted;
    for (const QChar c : written) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

} // namespace

std::optional<QByteArray> autostartEntry(const QString &program, bool hidden)
{
    if (program.isEmpty() || std::any_of(program.cbegin(), program.cend(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        }))
        return std::nullopt;
    QString exec = execArgument(program);
    if (hidden)
        exec += u' ' + hiddenStartArgument();
    const QStringList lines = {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + productName(),
        QStringLiteral("Icon=") + desktopEntryName(),
        QStringLiteral("TryExec=") + escapedValue(program),
        QStringLiteral("Exec=") + escapedValue(exec),
        QStringLiteral("Terminal=false"),
        QStringLiteral("X-GNOME-Autostart-enabled=true"),
    };
    return (lines.join(u'\n') + u'\n').toUtf8();
}

LoginStart readAutostartEntry(const QByteArray &entry)
{
    LoginStart start;
    bool inMainGroup = false;
    bool turnedOff = false;
    bool hasExec = false;
    for (const QString &line : QString::fromUtf8(entry).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            inMainGroup = trimmed == u"[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = trimmed.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = trimmed.left(equals).trimmed();
        const QString value = trimmed.mid(equals + 1).trimmed();
        if ((key == u"Hidden" && value == u"true") ||
            (key == u"X-GNOME-Autostart-enabled" && value == u"false"))
            turnedOff = true;
        if (key == u"Exec") {
            hasExec = true;
            start.hidden = value.endsWith(u' ' + hiddenStartArgument());
        }
    }
    start.on = hasExec && !turnedOff;
    start.hidden = start.on && start.hidden;
    return start;
}

QString runCommand(const QString &program, bool hidden)
{
    QString command = u'"' + program + u'"';
    if (hidden)
        command += u' ' + hiddenStartArgument();
    return command;
}

LoginStart readRunCommand(const QString &command)
{
    const bool on = !command.trimmed().isEmpty();
    return {on, on && command.endsWith(u' ' + hiddenStartArgument())};
}
