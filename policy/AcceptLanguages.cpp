#include "policy/AcceptLanguages.h"

#include <QRegularExpression>

#include <algorithm>

// "de-Latn-DE" and "de_DE" become "de-DE"; nothing that is no language tag gets through.
QString languageAndRegion(const QString &name)
{
    static const QRegularExpression wellFormed(QStringLiteral("^[A-Za-z0-9]+([-_][A-Za-z0-9]+)*$"));
    static const QRegularExpression language(QStringLiteral("^[A-Za-z]{2,3}$"));
    static const QRegularExpression region(QStringLiteral("^([A-Za-z]{2}|[0-9]{3})$"));
    if (!wellFormed.match(name).hasMatch())
        return {};
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[-_]")));
    if (!language.match(parts.constFirst()).hasMatch())
        return {};
    QString tag = parts.constFirst().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (region.match(parts.at(i)).hasMatch())
            return tag + u'-' + parts.at(i).toUpper();
        if (parts.at(i).size() != 4) // anything but a script ends the tag
            break;
    }
    return tag;
}

namespace {

QString baseOf(const QString &tag)
{
    return tag.section(u'-', 0, 0);
}

} // namespace

QString acceptLanguageHeader(const QStringList &userLanguages)
{
    QStringList tags;
    for (const QString &name : userLanguages) {
        const QString tag = languageAndRegion(name);
        if (!tag.isEmpty() && !tags.contains(tag))
            tags.append(tag);
    }
    if (tags.isEmpty())
        tags = {QStringLiteral("en-US")};

    QStringList expanded;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        expanded.append(tags.at(i));
        const QString base = baseOf(tags.at(i));
        const bool laterOfTheSameLanguage =
            std::any_of(tags.cbegin() + i + 1, tags.cend(),
                        [&base](const QString &tag) { return baseOf(tag) == base; });
        if (base != tags.at(i) && !tags.contains(base) && !laterOfTheSameLanguage)
            expanded.append(base);
    }

    QString header = expanded.constFirst();
    for (qsizetype i = 1; i < expanded.size(); ++i) {
        const qsizetype tenths = std::max<qsizetype>(1, 10 - i);
        header += QStringLiteral(",%1;q=0.%2").arg(expanded.at(i)).arg(tenths);
    }
    return header;
}
