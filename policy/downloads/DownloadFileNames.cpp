#include "policy/downloads/DownloadFileNames.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Characters that change how a name reads without being seen: bidi controls (a name like
// "invoice<U+202E>gpj.exe" shows as "invoiceexe.jpg") and zero-width characters.
bool isInvisibleControl(char16_t c)
{
    return c == 0x200B || c == 0x200C || c == 0x200D || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || c == 0x2060 || (c >= 0x2066 && c <= 0x2069) ||
           c == 0xFEFF;
}

// Windows opens a device for these names whatever follows the first dot, and with spaces
// before it: CON, CON.txt, "CON .txt", con.tar.gz, COM0 to COM9 and LPT0 to LPT9 (with the
// superscript digits too), CONIN$, CONOUT$.
bool isDeviceName(const QString &name)
{
    static const QRegularExpression device(
        QStringLiteral("^(con|prn|aux|nul|com[0-9\u00b9\u00b2\u00b3]|lpt[0-9\u00b9\u00b2\u00b3]|"
                       "conin\\$|conout\\$)$"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name.section(u'.', 0, 0).trimmed()).hasMatch();
}

void trimDotsAndSpaces(QString &name)
{
    // Windows drops trailing dots and spaces; a leading dot would hide the file.
    while (!name.isEmpty() && (name.front() == u'.' || name.front() == u' '))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == u'.' || name.back() == u' '))
        name.chop(1);
}

// The first `length` code units of `text`, without half of a surrogate pair at the end.
QString leftWhole(const QString &text, qsizetype length)
{
    if (length <= 0)
        return {};
    if (length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

// Where the extension begins: the last dot, or the one before it for a short double one
// (".tar.gz"); -1 for none.
qsizetype extensionStart(const QString &name)
{
    const qsizetype last = name.lastIndexOf(u'.');
    if (last <= 0)
        return -1;
    const qsizetype before = name.lastIndexOf(u'.', last - 1);
    if (before > 0 && last - before <= 4 && name.size() - last <= 4)
        return before;
    return last;
}

// Whether a name fits both limits: Windows' code units and the bytes of Linux file systems.
bool fits(const QString &name, DownloadNameLimit limit)
{
    return name.size() <= limit.units && name.toUtf8().size() <= limit.bytes;
}

// `base`, cut where base + tail would not fit (never inside a surrogate pair, and then with no
// dot or space at its end).
QString fittedBase(const QString &base, const QString &tail, DownloadNameLimit limit)
{
    if (fits(base + tail, limit))
        return base;
    QString cut = leftWhole(base, limit.units - tail.size());
    while (!cut.isEmpty() && !fits(cut + tail, limit))
        cut = leftWhole(cut, cut.size() - 1);
    trimDotsAndSpaces(cut);
    return cut;
}

// The name cut to fit, its extension kept where it is short against the limits.
QString cutToFit(const QString &name, DownloadNameLimit limit)
{
    if (fits(name, limit))
        return name;
    const qsizetype dot = extensionStart(name);
    const QString extension = dot > 0 && name.size() - dot < limit.units / 2 &&
                                      name.mid(dot).toUtf8().size() < limit.bytes / 2
                                  ? name.mid(dot)
                                  : QString();
    return fittedBase(name.left(name.size() - extension.size()), extension, limit) + extension;
}

} // namespace

DownloadNameLimit downloadNameLimitIn(const QString &folder, PathRules rules)
{
    DownloadNameLimit limit;
    if (rules == PathRules::Windows) {
        const int room =
            longestWindowsPath - int(folder.size()) - 1 - int(sizeof(engineDownloadSuffix) - 1);
        limit.units = std::clamp(room, 1, limit.units);
    }
    return limit;
}

QString safeDownloadFileName(const QString &suggested, DownloadNameLimit limit)
{
    // The last part of any path, whichever separator it uses.
    QString name = suggested.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    static const QRegularExpression forbidden(QStringLiteral("[\\x00-\\x1f<>:\"|?*\\x7f]"));
    name.remove(forbidden);
    name.removeIf([](QChar c) { return isInvisibleControl(c.unicode()); });
    trimDotsAndSpaces(name);
    if (name.isEmpty())
        return QStringLiteral("download");
    if (isDeviceName(name))
        name.prepend(u'_');
    name = cutToFit(name, limit);
    return name.isEmpty() ? QStringLiteral("download") : name;
}

std::optional<QString> freeDownloadFileName(const QString &name, const QSet<QString> &taken,
                                            DownloadNameLimit limit)
{
    QSet<QString> used;
    for (const QString &entry : taken)
        used.insert(entry.toCaseFolded());
    const auto isFree = [&](const QString &candidate) {
        return !used.contains(candidate.toCaseFolded());
    };
    if (isFree(name))
        return name;
    const qsizetype dot = extensionStart(name);
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    const QString base = name.left(name.size() - extension.size());
    for (int number = 1; number <= mostNumberedDownloadNames; ++number) {
        const QString suffix = QStringLiteral(" (%1)").arg(number);
        const QString candidate = fittedBase(base, suffix + extension, limit) + suffix + extension;
        if (isFree(candidate))
            return candidate;
    }
    return std::nullopt;
}
