// Which downloads go without a user action, and when the user is asked.
#include "policy/downloads/AutomaticDownloads.h"

#include <QTest>

// Plays a run of downloads and user answers against one AutomaticDownloads object and compares the
// decisions in order. Each row is a small script of steps, which automaticDownloads() parses and
// feeds to decide() or answered(). The object remembers what happened per site, so the order of
// the steps matters.
class AutomaticDownloadsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void automaticDownloads_data();
    void automaticDownloads();
};

// Steps: "SITE" (no user action) or "SITE+user" (an untaken user action before it), or
// "SITE=allow" / "SITE=block" (the user answers the question); `decided` says for each download
// what became of it.
void AutomaticDownloadsTest::automaticDownloads_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("decided");
    QTest::newRow("one download per user action")
        << QStringList{"a.example+user", "a.example+user", "a.example+user"} << "allow allow allow";
    QTest::newRow("the first without an action goes, then the user is asked")
        << QStringList{"a.example", "a.example", "a.example"} << "allow ask ask";
    // A download with a user action also uses up the site's free first one: without it, a.example
    // alone would be allowed.
    QTest::newRow("after the user's first, the next without an action is asked about")
        << QStringList{"a.example+user", "a.example"} << "allow ask";
    QTest::newRow("each site has its first")
        << QStringList{"a.example", "b.example", "a.example"} << "allow allow ask";
    // Six steps give five words, because the answer is no download. The last two show that the
    // permission covers a.example only: b.example still gets one free download and then the
    // question.
    QTest::newRow("allowed: the site's downloads go for the rest of the run")
        << QStringList{"a.example", "a.example", "a.example=allow",
                       "a.example", "b.example", "b.example"}
        << "allow ask allow allow ask";
    QTest::newRow("blocked: refused, but the user's own still go")
        << QStringList{"a.example", "a.example", "a.example=block", "a.example", "a.example+user"}
        << "allow ask refuse allow";
}

void AutomaticDownloadsTest::automaticDownloads()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, decided);
    // A new object for each row keeps one row's counts and answers out of the next.
    AutomaticDownloads automatic;
    QStringList decisions;
    for (const QString &step : std::as_const(steps)) {
        // Answers are sorted out first and add no word to the decisions.
        if (step.contains('=')) {
            automatic.answered(step.section('=', 0, 0), step.endsWith("=allow"));
            continue;
        }
        // section() returns the whole text when there is no '+', so "a.example" and
        // "a.example+user" name the same site.
        switch (automatic.decide(step.section('+', 0, 0), step.endsWith("+user"))) {
        case AutomaticDownloads::Decision::Allow:
            decisions << "allow";
            break;
        case AutomaticDownloads::Decision::Ask:
            decisions << "ask";
            break;
        case AutomaticDownloads::Decision::Refuse:
            decisions << "refuse";
            break;
        }
    }
    QCOMPARE(decisions.join(' '), decided);
}

QTEST_APPLESS_MAIN(AutomaticDownloadsTest)
#include "tst_automaticdownloads.moc"
