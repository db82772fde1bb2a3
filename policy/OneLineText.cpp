/*
 * Rebuilds a text one code point at a time, so that no surrogate pair is split, and puts U+FFFD
 * for whatever could break or reorder the line.
 */
#include "policy/OneLineText.h"

#include <QList>

namespace {

bool bendsTheLine(char32_t c)
{
    // The bidirectional marks, embeddings, overrides and isolates.
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString oneLineText(const QString &text, qsizetype limit)
{
    QString shown;
    qsizetype characters = 0;
    for (const char32_t c : text.toUcs4()) {
        // Tested before appending: with a limit of 3, "abc" stays whole and "abcd" becomes "abc"
        // and the ellipsis.
        if (characters == limit) {
            shown += u'\u2026';
            break;
        }
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph || bendsTheLine(c))
            shown += QChar(QChar::ReplacementCharacter);
        else
            shown += QString::fromUcs4(&c, 1);
        ++characters;
    }
    return shown;
}
