/*
 * Chooses at most two dictionaries, one for the user's languages and one for English. Both lists
 * are compared by their languageAndRegion form, while the result holds the dictionaries' names as
 * they were given.
 */
#include "policy/SpellingLanguages.h"

#include "policy/AcceptLanguages.h"

#include <optional>

namespace {

QString languageOf(const QString &tag)
{
    return tag.section(u'-', 0, 0);
}

// The dictionary for a language tag: its own, else the first of another region of the language.
std::optional<QString> dictionaryFor(const QString &tag, const QStringList &dictionaries)
{
    // The exact match needs a pass of its own: for "de-AT" with "de-DE" listed before "de-AT", a
    // single pass would stop at "de-DE".
    for (const QString &dictionary : dictionaries)
        if (languageAndRegion(dictionary) == tag)
            return dictionary;
    for (const QString &dictionary : dictionaries)
        if (languageOf(languageAndRegion(dictionary)) == languageOf(tag))
            return dictionary;
    return std::nullopt;
}

} // namespace

QStringList spellingLanguages(const QStringList &userLanguages, const QStringList &dictionaries)
{
    QStringList tags;
    for (const QString &name : userLanguages)
        if (const QString tag = languageAndRegion(name); !tag.isEmpty())
            tags.append(tag);

    QStringList chosen;
    for (const QString &tag : std::as_const(tags)) {
        if (const std::optional<QString> dictionary = dictionaryFor(tag, dictionaries)) {
            chosen.append(*dictionary);
            break;
        }
    }
    // An English first choice ends it here, which also keeps the same dictionary from being added
    // twice.
    if (!chosen.isEmpty() && languageOf(languageAndRegion(chosen.constFirst())) == u"en")
        return chosen;

    // English beside it: the first English the user lists, else US English.
    QString english = QStringLiteral("en-US");
    for (const QString &tag : std::as_const(tags)) {
        // A bare "en" names no region and is passed over: of the tags "en" and "en-GB" the second
        // is taken.
        if (languageOf(tag) == u"en" && tag != u"en") {
            english = tag;
            break;
        }
    }
    if (const std::optional<QString> dictionary = dictionaryFor(english, dictionaries))
        chosen.append(*dictionary);
    return chosen;
}
