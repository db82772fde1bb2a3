// The languages a page is told, from the user's languages as the system lists them.
#include "policy/AcceptLanguages.h"

#include <QTest>

// Checks acceptLanguageHeader against a table that pairs a system's language list with the exact
// header text expected. QtTest runs header() once for each row of header_data(), and the rows
// share no state.
class AcceptLanguagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void header_data();
    void header();
};

void AcceptLanguagesTest::header_data()
{
    QTest::addColumn<QStringList>("userLanguages");
    QTest::addColumn<QString>("expected");

    // As Qt 6.4 and 6.8 list a system's languages (LANG, LANGUAGE, Windows' own list).
    QTest::newRow("German (Germany)")
        << QStringList{"de-DE", "de-Latn-DE", "de"} << "de-DE,de;q=0.9";
    QTest::newRow("US English") << QStringList{"en-US", "en-Latn-US", "en"} << "en-US,en;q=0.9";
    QTest::newRow("Arabic (Egypt)") << QStringList{"ar-EG", "ar-Arab-EG", "ar"} << "ar-EG,ar;q=0.9";
    // The bare language is added although the list lacks it: he-IL alone gives he as well, one
    // step lower.
    QTest::newRow("Hebrew, Qt 6.4's short list") << QStringList{"he-IL"} << "he-IL,he;q=0.9";
    // Dropping the script turns de-Latn-DE into de-DE and en-Latn-GB into en-GB, so the repeats
    // vanish and five names become three. The list has no bare en, so it is added after en-GB, at
    // 0.7.
    QTest::newRow("language first, then another region")
        << QStringList{"de", "de-Latn-DE", "de-DE", "en-GB", "en-Latn-GB"}
        << "de,de-DE;q=0.9,en-GB;q=0.8,en;q=0.7";
    // The added en waits for en-US, so that both listed regions rank above it.
    QTest::newRow("two regions of one language: its own form after the last")
        << QStringList{"en-GB", "en-US", "fr-FR"}
        << "en-GB,en-US;q=0.9,en;q=0.8,fr-FR;q=0.7,fr;q=0.6";
    QTest::newRow("Chinese in traditional script")
        << QStringList{"zh-TW", "zh-Hant-TW"} << "zh-TW,zh;q=0.9";
    QTest::newRow("script before the region, alone")
        << QStringList{"sr-Latn-RS"} << "sr-RS,sr;q=0.9";
    QTest::newRow("a region by number") << QStringList{"es-419"} << "es-419,es;q=0.9";
    QTest::newRow("underscores and case") << QStringList{"PT_br"} << "pt-BR,pt;q=0.9";
    QTest::newRow("the C locale") << QStringList{"C"} << "en-US,en;q=0.9";
    QTest::newRow("nothing") << QStringList{} << "en-US,en;q=0.9";
    // A name with a line break or a parameter is dropped whole, not trimmed, so fr-FR moves up to
    // first place and carries no q.
    QTest::newRow("no header text from a malformed name")
        << QStringList{"de-DE\r\nX-Evil: 1", "en;q=1", "fr-FR"} << "fr-FR,fr;q=0.9";
    // The tenth name reaches 0.1 and the two after it stay there: in HTTP, q=0 would mean that the
    // language is not acceptable.
    QTest::newRow("quality stops at 0.1")
        << QStringList{"aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii", "jj", "kk", "ll"}
        << "aa,bb;q=0.9,cc;q=0.8,dd;q=0.7,ee;q=0.6,ff;q=0.5,gg;q=0.4,hh;q=0.3,ii;q=0.2,jj;q=0.1,"
           "kk;q=0.1,ll;q=0.1";
}

void AcceptLanguagesTest::header()
{
    QFETCH(QStringList, userLanguages);
    QFETCH(QString, expected);
    QCOMPARE(acceptLanguageHeader(userLanguages), expected);
}

QTEST_APPLESS_MAIN(AcceptLanguagesTest)
#include "tst_acceptlanguages.moc"
