#include "policy/Askers.h"

#include "core/ProductName.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace {

// Cyrillic and Greek letters that look like Latin ones: a label made of these alone reads as
// a Latin word ("сосо", "ορεη").
bool looksLatin(char32_t letter)
{
    static const QSet<char32_t> lookAlikes{
        // Cyrillic
        0x0430, 0x0432, 0x0435, 0x043A, 0x043C, 0x043D, 0x043E, 0x0440, 0x0441, 0x0442, 0x0443,
        0x0445, 0x0455, 0x0456, 0x0458, 0x04BB, 0x04CF, 0x0501, 0x051B, 0x051D, 0x04AF, 0x0491,
        // Greek
        0x03B1, 0x03B9, 0x03BA, 0x03BD, 0x03BF, 0x03C1, 0x03C4, 0x03C5, 0x03C7, 0x03F2, 0x03B5,
        0x03B7, 0x03C9};
    return lookAlikes.contains(letter);
}

// Scripts that one label may mix: Han with the Japanese kana or Korean Hangul.
bool mixableWithHan(QChar::Script script)
{
    return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
           script == QChar::Script_Katakana || script == QChar::Script_Hangul ||
           script == QChar::Script_Bopomofo;
}

// The letters of a label without their accents, in lower case: what a reader takes it for.
QString skeleton(const QString &label)
{
    QString plain;
    for (const QChar character : label.normalized(QString::NormalizationForm_D))
        if (character.category() != QChar::Mark_NonSpacing)
            plain.append(character.toLower());
    return plain;
}

// Whether a decoded label of a host may be shown in Unicode.
bool readsAsItself(const QString &label)
{
    const QList<uint> characters = label.toUcs4();
    std::optional<QChar::Script> labelScript;
    bool allLookLatin = true;
    bool mixed = false;
    for (const uint character : characters) {
        if (character < 0x80)
            continue; // ASCII letters, digits and the hyphen
        const QChar::Category category = QChar::category(character);
        const bool mark = category == QChar::Mark_NonSpacing ||
                          category == QChar::Mark_SpacingCombining ||
                          category == QChar::Mark_Enclosing;
        if (!QChar::isLetter(character) && !mark)
            return false; // a symbol, punctuation or digit beyond ASCII: a slash, a dot, a space
        const QChar::Script script = QChar::script(character);
        if (script == QChar::Script_Common || script == QChar::Script_Inherited)
            continue; // a mark that belongs to the letter before it
        allLookLatin = allLookLatin && looksLatin(character);
        if (!labelScript)
            labelScript = script;
        else if (*labelScript != script)
            mixed = mixed || !(mixableWithHan(*labelScript) && mixableWithHan(script));
    }
    if (!labelScript)
        return true;
    bool hasAscii = false;
    for (const uint character : characters)
        hasAscii = hasAscii || (character < 0x80 && QChar::isLetter(character));
    if (mixed || (hasAscii && *labelScript != QChar::Script_Latin && !mixableWithHan(*labelScript)))
        return false;
    if (*labelScript != QChar::Script_Latin && allLookLatin)
        return false;
    return skeleton(label) != productName().toLower();
}

QString displayedHost(const QUrl &origin)
{
    const QString ascii = origin.host(QUrl::FullyEncoded);
    if (ascii.contains(u':'))
        return QStringLiteral("[%1]").arg(ascii); // an IPv6 address
    QStringList labels;
    for (const QString &label : ascii.split(u'.')) {
        const QString decoded = QUrl::fromAce(label.toLatin1(), QUrl::IgnoreIDNWhitelist);
        if (!readsAsItself(decoded))
            return ascii;
        labels.append(decoded);
    }
    return labels.join(u'.');
}

// The port a scheme's address has without one (-1: none known).
int defaultPort(const QString &scheme)
{
    return scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1;
}

} // namespace

QString askerName(const QUrl &origin)
{
    if (origin.host().isEmpty())
        return origin.toDisplayString();
    QString name = displayedHost(origin);
    if (origin.scheme() != u"https")
        name.prepend(origin.scheme() + QStringLiteral("://"));
    const int standard = defaultPort(origin.scheme());
    if (origin.port(standard) != standard)
        name += u':' + QString::number(origin.port());
    return name;
}
