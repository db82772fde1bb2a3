#include "policy/DictionaryWords.h"

#include <algorithm>

namespace {

constexpr qsizetype longestWordBytes = 98;
constexpr char checksumPrefix[] = "checksum_v1 = ";

} // namespace

bool canAddToDictionary(const QString &word)
{
    return !word.isEmpty() && word.toUtf8().size() <= longestWordBytes &&
           std::none_of(word.cbegin(), word.cend(), [](QChar c) {
               return c.isSpace() || c.category() == QChar::Other_Control ||
                      c.category() == QChar::Other_Format;
           });
}

QStringList dictionaryWords(const QByteArray &list)
{
    QStringList words;
    for (const QByteArray &line : list.split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty() && !line.startsWith(checksumPrefix) && !words.contains(word))
            words.append(word);
    }
    return words;
}

QByteArray dictionaryWithWord(const QByteArray &list, const QString &word)
{
    QStringList words = dictionaryWords(list);
    if (canAddToDictionary(word) && !words.contains(word))
        words.append(word);
    QByteArray written;
    for (const QString &kept : std::as_const(words))
        written += kept.toUtf8() + '\n';
    return written;
}
