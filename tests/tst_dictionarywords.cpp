// The user's own words for the spelling: which may be added, and the engine's list with one
// added.
#include "policy/DictionaryWords.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks in two data-driven tests the rule for which words may be added and the rewriting of the
// word list that relies on it. Both work on plain values, a string for the word and UTF-8 bytes
// for the list, so no engine runs. The second test also reads its expected list back and holds it
// against the first rule.
class DictionaryWordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void canAdd_data();
    void canAdd();
    void added_data();
    void added();
};

void DictionaryWordsTest::canAdd_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("a word") << "Tarnwell" << true;
    QTest::newRow("with an umlaut") << "Grüße" << true;
    QTest::newRow("with an apostrophe") << "Tarnwell's" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("two words") << "Tarn well" << false;
    // A break would end the word's line in the list, and the rest would stand as a line of its
    // own, here in the shape of the checksum line that added_data() expects to be dropped.
    QTest::newRow("a line break") << "Tarn\nchecksum_v1 = 0" << false;
    QTest::newRow("a tab") << "Tarn\twell" << false;
    QTest::newRow("a control character") << "Tarn\x01well" << false;
    QTest::newRow("a no-break space") << u"Tarn\u00a0well"_s << false;
    QTest::newRow("a right-to-left mark") << u"Tarn\u200fwell"_s << false;
    QTest::newRow("98 bytes") << QString(98, u'a') << true;
    QTest::newRow("99 bytes") << QString(99, u'a') << false;
    // The limit counts UTF-8 bytes, not letters: "ü" takes two, so 49 of them make 98 and still
    // fit.
    QTest::newRow("98 bytes in 49 letters") << QString(49, u'ü') << true;
    QTest::newRow("100 bytes in 50 letters") << QString(50, u'ü') << false;
}

void DictionaryWordsTest::canAdd()
{
    QFETCH(QString, word);
    QFETCH(bool, allowed);
    QCOMPARE(canAddToDictionary(word), allowed);
}

void DictionaryWordsTest::added_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("none yet") << QByteArray() << "Tarnwell" << QByteArray("Tarnwell\n");
    QTest::newRow("after the others")
        << QByteArray("Alpha\nBeta\n") << "Tarnwell" << QByteArray("Alpha\nBeta\nTarnwell\n");
    QTest::newRow("already there")
        << QByteArray("Tarnwell\n") << "Tarnwell" << QByteArray("Tarnwell\n");
    // A checksum over the old words would not fit the longer list.
    QTest::newRow("the engine's checksum left out")
        << QByteArray("Alpha\nchecksum_v1 = 0123456789abcdef0123456789abcdef\n") << "Tarnwell"
        << QByteArray("Alpha\nTarnwell\n");
    QTest::newRow("a last line without its break")
        << QByteArray("Alpha") << "Tarnwell" << QByteArray("Alpha\nTarnwell\n");
    QTest::newRow("Windows line ends and blank lines")
        << QByteArray("Alpha\r\n\r\nBeta\r\n") << "Tarnwell"
        << QByteArray("Alpha\nBeta\nTarnwell\n");
    // The literals are split before "e" because it is a hex digit: unsplit, \x9f would run on into
    // it.
    QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                         "e\n")
                           << u"Straße"_s
                           << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                         "e\nStra\xc3\x9f"
                                         "e\n");
    QTest::newRow("no word that may not be added")
        << QByteArray("Alpha\n") << "Tarn\nwell" << QByteArray("Alpha\n");
}

void DictionaryWordsTest::added()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, word);
    QFETCH(QByteArray, expected);
    QCOMPARE(dictionaryWithWord(list, word), expected);
    // For the refused word both sides are false.
    QVERIFY(dictionaryWords(expected).contains(word) == canAddToDictionary(word));
}

QTEST_APPLESS_MAIN(DictionaryWordsTest)
#include "tst_dictionarywords.moc"
