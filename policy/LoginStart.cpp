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

// A string value of a desktop entry as the desktop reads it: its escapes undone.
QString unescapedValue(const QString &value)
{
    QString read;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != u'\\' || i + 1 == value.size()) {
            read += value.at(i);
            continue;
        }
        const QChar escaped = value.at(++i);
        read += escaped == u's'   ? QChar(u' ')
                : escaped == u'n' ? QChar(u'\n')
                : escaped == u't' ? QChar(u'\t')
                : escaped == u'r' ? QChar(u'\r')
                                  : escaped;
    }
    return read;
}

// The program an Exec value starts: its first argument, unquoted as the desktop does.
QString execProgram(const QString &exec)
{
    if (!exec.startsWith(u'"'))
        return exec.section(u' ', 0, 0);
    QString program;
    for (qsizetype i = 1; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == u'"')
            return program;
        if (c == u'\\' && i + 1 < exec.size())
            program += exec.at(++i);
        else
            program += c;
    }
    return {}; // no closing quote: the desktop starts nothing
}

// One argument of Exec: quoted where it holds a reserved character, with ", `, $ and \ escaped
// inside the quotes.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (std::none_of(argument.cbegin(), argument.cend(),
                     [](QChar c) { return reserved.contains(c); }))
        return argument;
    QString quoted;
    for (const QChar c : argument) {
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
            return c.category() == QChar::Other_Control || c == u'%';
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

LoginStart readAutostartEntry(const QByteArray &entry, const QString &program)
{
    LoginStart start;
    bool inMainGroup = false;
    bool turnedOff = false;
    bool startsProgram = false;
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
            const QString exec = unescapedValue(value);
            startsProgram = execProgram(exec) == program;
            start.hidden = exec.endsWith(u' ' + hiddenStartArgument());
        }
    }
    start.on = startsProgram && !turnedOff;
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

LoginStart readRunCommand(const QString &command, const QString &program)
{
    const bool on = command.startsWith(u'"' + program + u'"', Qt::CaseInsensitive);
    return {on, on && command.endsWith(u' ' + hiddenStartArgument())};
}
