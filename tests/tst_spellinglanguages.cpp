// Which dictionaries the spelling is checked with, from the user's languages.
#include "policy/SpellingLanguages.h"

#include <QTest>

// Checks which dictionaries spellingLanguages picks from the user's languages, in order of
// preference, and the dictionaries at hand. The expected lists show the rule: the first language
// that has a dictionary, then one English beside it unless English was the pick. The order of the
// result counts, since QCOMPARE compares the lists item by item.
class SpellingLanguagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void languages_data();
    void languages();
};

void SpellingLanguagesTest::languages_data()
{
    QTest::addColumn<QStringList>("userLanguages");
    QTest::addColumn<QStringList>("dictionaries");
    QTest::addColumn<QStringList>("expected");

    const QStringList shipped{"de-DE", "en-GB", "en-US", "es-ES", "fr-FR"};
    // Three names for one language give one dictionary, not de-DE three times.
    QTest::newRow("German, and US English beside it")
        << QStringList{"de-DE", "de-Latn-DE", "de"} << shipped << QStringList{"de-DE", "en-US"};
    QTest::newRow("US English alone")
        << QStringList{"en-US", "en-Latn-US", "en"} << shipped << QStringList{"en-US"};
    QTest::newRow("British English alone")
        << QStringList{"en-GB"} << shipped << QStringList{"en-GB"};
    // There is no de-AT dictionary, so another region of the same language stands in.
    QTest::newRow("another region of the language")
        << QStringList{"de-AT", "de"} << shipped << QStringList{"de-DE", "en-US"};
    QTest::newRow("the language alone")
        << QStringList{"fr"} << shipped << QStringList{"fr-FR", "en-US"};
    QTest::newRow("the user's own English beside it")
        << QStringList{"es-MX", "en-GB"} << shipped << QStringList{"es-ES", "en-GB"};
    QTest::newRow("the first English the user lists")
        << QStringList{"de-DE", "en-GB", "en-US"} << shipped << QStringList{"de-DE", "en-GB"};
    // en-GB comes before en-US in the shipped list, so taking the first match for "en" would give
    // the wrong one.
    QTest::newRow("English without a region is US English")
        << QStringList{"de-DE", "en"} << shipped << QStringList{"de-DE", "en-US"};
    // Hebrew has no dictionary and is passed over; fr-CA is met by fr-FR, and de-DE further down
    // is then left out.
    QTest::newRow("the first language with a dictionary")
        << QStringList{"he-IL", "fr-CA", "de-DE"} << shipped << QStringList{"fr-FR", "en-US"};
    QTest::newRow("no dictionary for any: English")
        << QStringList{"ar-EG", "ar"} << shipped << QStringList{"en-US"};
    QTest::newRow("the C locale") << QStringList{"C"} << shipped << QStringList{"en-US"};
    QTest::newRow("British English where US English is missing")
        << QStringList{"de-DE"} << QStringList{"de-DE", "en-GB"} << QStringList{"de-DE", "en-GB"};
    QTest::newRow("no English dictionary")
        << QStringList{"de-DE"} << QStringList{"de-DE"} << QStringList{"de-DE"};
    QTest::newRow("no dictionaries") << QStringList{"de-DE"} << QStringList{} << QStringList{};
    // An underscore in the user's language still has to find the hyphenated dictionary name.
    QTest::newRow("names the system spells otherwise")
        << QStringList{"de_DE"} << QStringList{"de-DE", "en-US"} << QStringList{"de-DE", "en-US"};
}

void SpellingLanguagesTest::languages()
{
    QFETCH(QStringList, userLanguages);
    QFETCH(QStringList, dictionaries);
    QFETCH(QStringList, expected);
    QCOMPARE(spellingLanguages(userLanguages, dictionaries), expected);
}

QTEST_APPLESS_MAIN(SpellingLanguagesTest)
#include "tst_spellinglanguages.moc"
