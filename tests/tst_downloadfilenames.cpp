// Where a download lands: the name a site suggests, made safe and free in the folder.
#include "policy/downloads/DownloadFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks how a site's suggested name becomes the name of a saved file. A first function cleans and
// shortens the suggestion, a second adds a number while the name is among those taken, and a third
// derives the length limit from the folder and the system's path rules. Cleaning comes before
// numbering, and where a folder's limit applies both steps get the same one, or a numbered name
// could outgrow it. Tables of rows drive most checks; the taken names are passed in as sets, so no
// file is created.
class DownloadFileNamesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileName_data();
    void fileName();
    void pathRules_data();
    void pathRules();
    void numberingHasAnEnd();
    void downloadsInProgressCountAsTaken();
    void invisibleCharacters_data();
    void invisibleCharacters();
};

void DownloadFileNamesTest::fileName_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "report.pdf" << QStringList{} << "report.pdf";
    QTest::newRow("taken") << "report.pdf" << QStringList{"report.pdf"} << "report (1).pdf";
    QTest::newRow("taken twice") << "report.pdf" << QStringList{"report.pdf", "report (1).pdf"}
                                 << "report (2).pdf";
    // The number goes before both extensions, so the file still ends in ".tar.gz".
    QTest::newRow("two extensions")
        << "data.tar.gz" << QStringList{"data.tar.gz"} << "data (1).tar.gz";
    QTest::newRow("no extension") << "README" << QStringList{"README"} << "README (1)";
    QTest::newRow("parent folders") << "../../evil.sh" << QStringList{} << "evil.sh";
    QTest::newRow("absolute path") << "/etc/passwd" << QStringList{} << "passwd";
    QTest::newRow("Windows path") << "..\\..\\Startup\\run.bat" << QStringList{} << "run.bat";
    // The leading dot goes, so a site cannot have a file saved hidden.
    QTest::newRow("hidden file") << ".bashrc" << QStringList{} << "bashrc";
    // Nothing is left once the dots are removed, so a fixed name stands in, as it does for an
    // empty suggestion.
    QTest::newRow("only dots") << ".." << QStringList{} << "download";
    QTest::newRow("empty") << "" << QStringList{} << "download";
    // The seven forbidden characters are dropped without a substitute, so the letters around them
    // close up.
    QTest::newRow("forbidden characters")
        << "a<b>c:d\"e|f?g*h.txt" << QStringList{} << "abcdefgh.txt";
    QTest::newRow("control characters")
        << QString("line\nbreak\t.txt") << QStringList{} << "linebreak.txt";
    QTest::newRow("trailing dots and spaces") << "notes.txt. . " << QStringList{} << "notes.txt";
    // Windows reserves device names whatever extension follows, so the underscore goes in front,
    // where it changes the part that is compared.
    QTest::newRow("device name") << "CON.txt" << QStringList{} << "_CON.txt";
    QTest::newRow("device name, lower case") << "lpt1" << QStringList{} << "_lpt1";
    QTest::newRow("not a device") << "console.txt" << QStringList{} << "console.txt";
    // The space before the dot does not count when the name is compared with the devices, yet it
    // stays in the result.
    QTest::newRow("device name with a space") << "CON .txt" << QStringList{} << "_CON .txt";
    QTest::newRow("device name, two extensions") << "con.tar.gz" << QStringList{} << "_con.tar.gz";
    QTest::newRow("device name COM0") << "COM0" << QStringList{} << "_COM0";
    // Windows takes the superscript digits one to three for ordinary ones in COM and LPT names.
    QTest::newRow("device name, superscript digit")
        << u"LPT\u00B9.txt"_s << QStringList{} << u"_LPT\u00B9.txt"_s;
    QTest::newRow("console input") << "CONIN$" << QStringList{} << "_CONIN$";
    QTest::newRow("console output") << "conout$.log" << QStringList{} << "_conout$.log";
    QTest::newRow("right-to-left override")
        << u"invoice\u202Egpj.exe"_s << QStringList{} << "invoicegpj.exe";
    QTest::newRow("other bidi controls")
        << u"a\u200Eb\u200Fc\u202Ad\u2066e\u2069.txt"_s << QStringList{} << "abcde.txt";
    QTest::newRow("zero-width characters")
        << u"re\u200Bpo\u200Drt\uFEFF.pdf"_s << QStringList{} << "report.pdf";
    // The limit is 200 UTF-16 units with the extension: 196 letters and the four of ".pdf".
    QTest::newRow("long: cut, the extension kept")
        << QString(250, u'a') + ".pdf" << QStringList{} << QString(196, u'a') + ".pdf";
    // Room for 196 units before the extension would end the stem in " .", so those two are trimmed
    // after the cut and 194 letters remain.
    QTest::newRow("long: the cut never ends in a dot or space")
        << QString(194, u'a') + " .  " + QString(20, u'b') + ".pdf" << QStringList{}
        << QString(194, u'a') + ".pdf";
    // The 196th unit would be the first half of an emoji. It is dropped, leaving 195 letters and a
    // name of 199 units.
    QTest::newRow("long: the cut never splits a surrogate pair")
        << QString(195, u'a') + u"\U0001F600\U0001F600"_s + ".txt" << QStringList{}
        << QString(195, u'a') + ".txt";
    // The stem gives up four more letters for " (1)": 192 + 4 + 4 is again 200.
    QTest::newRow("long and taken: the number fits")
        << QString(250, u'a') + ".pdf" << QStringList{QString(196, u'a') + ".pdf"}
        << QString(192, u'a') + " (1).pdf";
    // Names are compared without regard to case, since on some file systems both spellings would
    // be the same file.
    QTest::newRow("taken in another case")
        << "report.pdf" << QStringList{"Report.PDF"} << "report (1).pdf";
    QTest::newRow("a dot inside the name")
        << "report.final.pdf" << QStringList{"report.final.pdf"} << "report.final (1).pdf";
    // 244 bytes, so that the engine's ".crdownload" beside it fits the 255 of a file system.
    // Three bytes each in UTF-8: 80 and the extension are 244 bytes, 81 would be 247.
    QTest::newRow("long in bytes: CJK")
        << QString(120, u'\u6587') + ".txt" << QStringList{} << QString(80, u'\u6587') + ".txt";
    // Four bytes and two code units each: 60 and the extension are 244 bytes.
    QTest::newRow("long in bytes: emoji, never half of one")
        << QString(u"\U0001F600"_s).repeated(70) + ".txt" << QStringList{}
        << QString(u"\U0001F600"_s).repeated(60) + ".txt";
    // 78 characters of three bytes, " (1)" and ".txt" make 242 bytes; a 79th character would make
    // 245.
    QTest::newRow("long in bytes and taken: the number fits")
        << QString(120, u'\u6587') + ".txt" << QStringList{QString(80, u'\u6587') + ".txt"}
        << QString(78, u'\u6587') + " (1).txt";
    // 1 + 240 + 3 bytes is exactly the limit, though the name has only 84 units, so here the bytes
    // decide and not the units.
    QTest::newRow("exactly 244 bytes stays whole")
        << "a" + QString(80, u'\u6587') + "abc" << QStringList{}
        << "a" + QString(80, u'\u6587') + "abc";
    QTest::newRow("245 bytes are cut") << "ab" + QString(80, u'\u6587') + "abc" << QStringList{}
                                       << "ab" + QString(80, u'\u6587') + "ab";
    // An extension is kept while it is under half the bytes too (122 of 244).
    QTest::newRow("long in bytes: an extension of 91 bytes is kept")
        << QString(200, u'a') + "." + QString(30, u'\u6587') << QStringList{}
        << QString(153, u'a') + "." + QString(30, u'\u6587');
    // The dot and 40 characters of three bytes are 121 bytes, just under half of 244, so 123
    // letters remain before them.
    QTest::newRow("long in bytes: an extension of 121 bytes is kept")
        << QString(150, u'a') + "." + QString(40, u'\u6587') << QStringList{}
        << QString(123, u'a') + "." + QString(40, u'\u6587');
    // 124 bytes is over half, so the name is cut from its end as if it had no extension: 150 + 1 +
    // 31 × 3 is 244.
    QTest::newRow("long in bytes: an extension of 124 bytes is cut with the rest")
        << QString(150, u'a') + "." + QString(41, u'\u6587') << QStringList{}
        << QString(150, u'a') + "." + QString(31, u'\u6587');
    QTest::newRow("one trailing dot") << "notes.txt." << QStringList{} << "notes.txt";
    QTest::newRow("a one-letter name") << "a.txt" << QStringList{"a.txt"} << "a (1).txt";
    // A double extension is two short ones: ".tar" and at most four characters after it.
    QTest::newRow("two extensions, the second of four")
        << "data.tar.bz2" << QStringList{"data.tar.bz2"} << "data (1).tar.bz2";
    // Counted with its dot, ".zstd" has five characters, so only this last part is the extension
    // and ".tar" belongs to the stem.
    QTest::newRow("a second extension of five is one")
        << "data.tar.zstd" << QStringList{"data.tar.zstd"} << "data.tar (1).zstd";
    QTest::newRow("a one-letter name with two extensions")
        << "a.tar.gz" << QStringList{"a.tar.gz"} << "a (1).tar.gz";
    // The number goes before both dots, not between them.
    QTest::newRow("two dots side by side")
        << "notes..txt" << QStringList{"notes..txt"} << "notes (1)..txt";
    // With its dot the extension has 100 units, exactly half of 200. Only less than half is kept,
    // so the end is cut: 150 + 1 + 49.
    QTest::newRow("long: an extension of exactly half the length is cut with the rest")
        << QString(150, u'a') + "." + QString(99, u'e') << QStringList{}
        << QString(150, u'a') + "." + QString(49, u'e');
    QTest::newRow("a first extension of five is not part of it")
        << "page.html.gz" << QStringList{"page.html.gz"} << "page.html (1).gz";
    // 195 + 5 units is exactly 200, so nothing is cut and the space before the dot stays; that
    // space is trimmed only when a cut leaves it at the end.
    QTest::newRow("long: exactly the longest stays whole")
        << QString(195, u'a') + " .pdf" << QStringList{} << QString(195, u'a') + " .pdf";
    // Here the extension has 80 units with its dot, so it stays whole and the stem shrinks to 120.
    QTest::newRow("long: an extension under half the length is kept")
        << QString(200, u'a') + "." + QString(79, u'e') << QStringList{}
        << QString(120, u'a') + "." + QString(79, u'e');
    QTest::newRow("long: an extension of half the length or more is cut with the rest")
        << "report." + QString(300, u'e') << QStringList{} << "report." + QString(193, u'e');
}

void DownloadFileNamesTest::fileName()
{
    QFETCH(QString, suggested);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);

    // Numbering gets the cleaned name, not the suggestion. An empty result becomes "(none)", which
    // shows up as a plain mismatch instead of an access to an absent value.
    const QString name =
        freeDownloadFileName(safeDownloadFileName(suggested), {existing.cbegin(), existing.cend()})
            .value_or("(none)");
    QCOMPARE(name, expected);
    // Both limits are checked for each row, because a name can be short in units and still too
    // long in UTF-8, or the reverse.
    QVERIFY(name.size() <= longestDownloadFileName);
    QVERIFY(name.toUtf8().size() <= longestDownloadFileNameBytes);
    // Whatever the site said, the file stays directly inside the folder.
    const QString folder = u"/home/ann/Downloads"_s;
    // A separator left in the name would change this parent path. The comparison works on the
    // path's text, so the folder need not exist.
    QCOMPARE(QFileInfo(QDir(folder).filePath(name)).absolutePath(), folder);
}

// Under the Windows rules a name is cut so that the whole path of the engine's file stays
// within the longest Windows path, numbered names too; elsewhere only the name's own limits
// count.
void DownloadFileNamesTest::pathRules_data()
{
    QTest::addColumn<PathRules>("rules");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");

    const QString longFolder = "C:/Users/ann/OneDrive - " + QString(76, u'x'); // 100 units
    // 22 units of folder, a slash, 200 of name and 11 of ".crdownload" make 234, so the name's own
    // limit is reached first.
    QTest::newRow("Windows, a short folder: the longest name")
        << PathRules::Windows << "C:/Users/ann/Downloads" << QStringList{}
        << QString(196, u'a') + ".pdf";
    // 100 units of folder, a slash, 147 of name and 11 of ".crdownload" make 259, so the path
    // leaves room for only 143 letters before ".pdf".
    QTest::newRow("Windows, a long folder: cut to the path")
        << PathRules::Windows << longFolder << QStringList{} << QString(143, u'a') + ".pdf";
    // The number comes out of the same 147 units: 139 + 4 + 4.
    QTest::newRow("Windows, a long folder: numbered within the path")
        << PathRules::Windows << longFolder << QStringList{QString(143, u'a') + ".pdf"}
        << QString(139, u'a') + " (1).pdf";
    // This folder has 100 units as well, so only the path rules make the difference from the
    // Windows rows.
    QTest::newRow("Linux, a long folder: the longest name")
        << PathRules::Posix << "/home/" + QString(94, u'x') << QStringList{}
        << QString(196, u'a') + ".pdf";
}

void DownloadFileNamesTest::pathRules()
{
    QFETCH(PathRules, rules);
    QFETCH(QString, folder);
    QFETCH(QStringList, taken);
    QFETCH(QString, expected);
    const DownloadNameLimit limit = downloadNameLimitIn(folder, rules);
    // The limit goes to both calls: cleaning cuts to it, and numbering has to cut again to make
    // room for the number.
    const QString name =
        freeDownloadFileName(safeDownloadFileName(QString(250, u'a') + ".pdf", limit),
                             {taken.cbegin(), taken.cend()}, limit)
            .value_or("(none)");
    QCOMPARE(name, expected);
    // Adds up the path as the engine writes it: the folder, one unit for the slash, the name and
    // the engine's suffix.
    if (rules == PathRules::Windows)
        QVERIFY(folder.size() + 1 + name.size() + qsizetype(strlen(engineDownloadSuffix)) <=
                longestWindowsPath);
}

void DownloadFileNamesTest::numberingHasAnEnd()
{
    // Takes the plain name and the numbers up to one below the highest, so that a single candidate
    // is left.
    QSet<QString> taken{"report.pdf"};
    for (int number = 1; number < mostNumberedDownloadNames; ++number)
        taken.insert(QStringLiteral("report (%1).pdf").arg(number));
    QCOMPARE(
        freeDownloadFileName("report.pdf", taken),
        std::optional<QString>(QStringLiteral("report (%1).pdf").arg(mostNumberedDownloadNames)));
    // With the highest number taken too, the result is empty rather than a higher number, so
    // callers must handle having no name.
    taken.insert(QStringLiteral("report (%1).pdf").arg(mostNumberedDownloadNames));
    QCOMPARE(freeDownloadFileName("report.pdf", taken), std::nullopt);
}

// A download still being written has no file of its final name yet: its name is taken anyway,
// in any case.
void DownloadFileNamesTest::downloadsInProgressCountAsTaken()
{
    // The set is the only thing consulted, so a caller has to put the names of running downloads
    // into it. The new name keeps the case that was asked for.
    QCOMPARE(freeDownloadFileName("report.pdf", {"REPORT.pdf"}),
             std::optional<QString>("report (1).pdf"));
}

// Characters that change how a name reads without being seen go, one by one; their neighbours
// in Unicode stay.
void DownloadFileNamesTest::invisibleCharacters_data()
{
    QTest::addColumn<char16_t>("character");
    QTest::addColumn<bool>("removed");
    // The whole runs U+200B to U+200F, U+202A to U+202E and U+2066 to U+2069 are listed, with
    // U+2060 and U+FEFF on their own.
    for (char16_t c : {0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D,
                       0x202E, 0x2060, 0x2066, 0x2067, 0x2068, 0x2069, 0xFEFF})
        QTest::addRow("U+%04X goes", unsigned(c)) << c << true;
    // These lie directly beside the removed characters, so a range that is one too wide fails
    // here. U+2029 stays in a file name, though a certificate's name has it replaced.
    for (char16_t c : {0x200A, 0x2010, 0x2029, 0x202F, 0x205F, 0x2061, 0x2065, 0x206A, 0xFEFE})
        QTest::addRow("U+%04X stays", unsigned(c)) << c << false;
}

void DownloadFileNamesTest::invisibleCharacters()
{
    QFETCH(char16_t, character);
    QFETCH(bool, removed);
    // The character stands inside the word, so trimming at the ends of a name cannot be what
    // removes it.
    const QString suggested = u"in"_s + QChar(character) + u"voice.pdf"_s;
    QCOMPARE(safeDownloadFileName(suggested), removed ? u"invoice.pdf"_s : suggested);
}

QTEST_GUILESS_MAIN(DownloadFileNamesTest)
#include "tst_downloadfilenames.moc"
