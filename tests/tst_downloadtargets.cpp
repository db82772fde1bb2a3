// Where a new download goes, and what the user is asked before it keeps its own name.
#include "policy/downloads/DownloadFileNames.h"
#include "policy/downloads/DownloadTargets.h"

#include <QTest>

using Decision = AutomaticDownloads::Decision;
using Question = DownloadTarget::Question;

// Checks the decision made for a new download: its final name, whether it is first written under a
// partial name, and which question comes first. The decision is computed from the suggested name,
// a download number, the taken names and the verdict on automatic downloads, so no file is
// touched. A partial name is needed just where a question is open; without one the download gets
// its own name at once.
class DownloadTargetsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void target_data();
    void target();
    void noFreeName();
};

// `expected`: "NAME | PARTIAL | QUESTION | program?", or "none" where nothing is saved.
void DownloadTargetsTest::target_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<Decision>("several");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a document, saved at once")
        << "report.pdf" << QStringList{} << Decision::Allow << "report.pdf |  | none | no";
    QTest::newRow("its name cleaned")
        << "../../etc/passwd" << QStringList{} << Decision::Allow << "passwd |  | none | no";
    QTest::newRow("a taken name, in any case, numbered")
        << "report.pdf" << QStringList{"REPORT.PDF"} << Decision::Allow
        << "report (1).pdf |  | none | no";
    QTest::newRow("a program: asked to keep, in under a name that runs nothing")
        << "setup.exe" << QStringList{} << Decision::Allow
        << "setup.exe | Unconfirmed 7.crdownload | keep | yes";
    // The cleaned name decides whether it is a program: the trailing dot is dropped first, and
    // what remains ends in ".exe".
    QTest::newRow("a program whose cleaned name runs")
        << "setup.exe." << QStringList{} << Decision::Allow
        << "setup.exe | Unconfirmed 7.crdownload | keep | yes";
    QTest::newRow("another automatic download: the site is asked first")
        << "report.pdf" << QStringList{} << Decision::Ask
        << "report.pdf | Unconfirmed 7.crdownload | several | no";
    // One question is given at a time, and the site's comes first. The "yes" at the end keeps the
    // fact that it is a program for afterwards.
    QTest::newRow("an automatic program: the site first, the program after")
        << "setup.exe" << QStringList{} << Decision::Ask
        << "setup.exe | Unconfirmed 7.crdownload | several | yes";
    QTest::newRow("a taken partial name, numbered")
        << "setup.exe" << QStringList{"unconfirmed 7.crdownload"} << Decision::Allow
        << "setup.exe | Unconfirmed 7 (1).crdownload | keep | yes";
    // The file's own name counts as taken when the partial name is chosen; otherwise the two would
    // be the same and the download would bear its final name before the answer.
    QTest::newRow("a partial name never its own name")
        << "Unconfirmed 7.crdownload" << QStringList{} << Decision::Ask
        << "Unconfirmed 7.crdownload | Unconfirmed 7 (1).crdownload | several | no";
    QTest::newRow("refused: nothing saved")
        << "report.pdf" << QStringList{} << Decision::Refuse << "none";
}

void DownloadTargetsTest::target()
{
    QFETCH(QString, suggested);
    QFETCH(QStringList, taken);
    QFETCH(Decision, several);
    QFETCH(QString, expected);
    const std::optional<DownloadTarget> decided =
        downloadTargetFor(suggested, 7, {taken.cbegin(), taken.cend()}, several);
    QString got = "none";
    if (decided) {
        const char *question = decided->question == Question::None          ? "none"
                               : decided->question == Question::KeepProgram ? "keep"
                                                                            : "several";
        // An empty partial name still takes its place in the join, hence the two spaces between
        // the bars in the rows without a question.
        got = QStringList{decided->name, decided->partialName, question,
                          decided->program ? "yes" : "no"}
                  .join(" | ");
    }
    QCOMPARE(got, expected);
}

// Where every numbered name is taken, the download is not saved: neither its own name nor, for
// a question, its partial name is left.
void DownloadTargetsTest::noFreeName()
{
    QSet<QString> taken{"report.pdf", "Unconfirmed 7.crdownload"};
    // Here the loop includes the highest number, so both series of names start out full.
    for (int number = 1; number <= mostNumberedDownloadNames; ++number) {
        taken << QStringLiteral("report (%1).pdf").arg(number)
              << QStringLiteral("Unconfirmed 7 (%1).crdownload").arg(number);
    }
    QVERIFY(!downloadTargetFor("report.pdf", 7, taken, Decision::Allow));
    taken.remove(QStringLiteral("report (%1).pdf").arg(mostNumberedDownloadNames));
    // One free name is enough here, as no partial name is needed.
    QVERIFY(downloadTargetFor("report.pdf", 7, taken, Decision::Allow));
    // The own name is free now, but the question needs a partial name too, and that series is
    // still full.
    QVERIFY(!downloadTargetFor("report.pdf", 7, taken, Decision::Ask));
}

QTEST_APPLESS_MAIN(DownloadTargetsTest)
#include "tst_downloadtargets.moc"
