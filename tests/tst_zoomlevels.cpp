// Chromium's zoom steps, and the zoom kept per site and read back.
#include "policy/ZoomLevels.h"

#include <QJsonDocument>
#include <QTest>

class ZoomLevelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void zoomSteps_data();
    void zoomSteps();
    void zoomIsKeptPerSite();
    void keptZoomReadBack_data();
    void keptZoomReadBack();
};

void ZoomLevelsTest::zoomSteps_data()
{
    // The columns in and out are the expected results of stepIn() and stepOut() for the same
    // starting factor.
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::newRow("100 per cent") << 1.0 << 1.1 << 0.9;
    QTest::newRow("110 per cent") << 1.1 << 1.25 << 1.0;
    // A factor that has been through single precision is slightly above 1.1. Compared exactly,
    // stepping out would find 1.1 as the next lower step and the zoom would seem not to move; it
    // has to reach 1.0.
    QTest::newRow("as the engine hands it back") << 1.10000002384 << 1.25 << 1.0;
    // A factor between two steps goes to the nearest step on either side, not a whole step
    // further.
    QTest::newRow("between steps") << 1.2 << 1.25 << 1.1;
    QTest::newRow("33 per cent") << 1.0 / 3 << 0.5 << 0.25;
    QTest::newRow("50 per cent") << 0.5 << 2.0 / 3 << 1.0 / 3;
    QTest::newRow("67 per cent") << 2.0 / 3 << 0.75 << 0.5;
    QTest::newRow("the smallest stays") << 0.25 << 1.0 / 3 << 0.25;
    QTest::newRow("the largest stays") << 5.0 << 5.0 << 4.0;
    // Outside the range both directions lead to the nearest end, so here even zooming in lowers
    // the factor, from 7 to 5.
    QTest::newRow("beyond the largest") << 7.0 << 5.0 << 5.0;
    QTest::newRow("below the smallest") << 0.1 << 0.25 << 0.25;
    // Within the tolerance a factor is at the step: the next one is a whole step away.
    QTest::newRow("just above 100 per cent") << 1.0005 << 1.1 << 0.9;
    // Without the tolerance, stepping in from 0.9995 would stop at 1.0 instead of going on to 1.1.
    QTest::newRow("just below 100 per cent") << 0.9995 << 1.1 << 0.9;
    // 0.002 away is no longer at the step, so stepping out lands on 1.0 itself, where 1.0005 above
    // goes on to 0.9.
    QTest::newRow("beyond the tolerance") << 1.002 << 1.1 << 1.0;
}

void ZoomLevelsTest::zoomSteps()
{
    QFETCH(double, factor);
    QFETCH(double, in);
    QFETCH(double, out);
    // QCOMPARE compares doubles with a tiny relative tolerance, enough for thirds but far too
    // small to hide a missed step.
    QCOMPARE(ZoomLevels::stepIn(factor), in);
    QCOMPARE(ZoomLevels::stepOut(factor), out);
}

void ZoomLevelsTest::zoomIsKeptPerSite()
{
    ZoomLevels levels;
    // A site that was never set has the factor 1.0, the same as one set back to 1.0 further down.
    QCOMPARE(levels.factorFor("tarnwell.com"), 1.0);
    levels.setFactor("tarnwell.com", 1.5);
    levels.setFactor("example.org", 0.8);
    QCOMPARE(levels.factorFor("tarnwell.com"), 1.5);
    QCOMPARE(levels.factorFor("example.org"), 0.8);
    QCOMPARE(levels.factorFor("other.net"), 1.0);
    levels.setFactor("tarnwell.com", 1.0);
    QCOMPARE(levels.factorFor("tarnwell.com"), 1.0);
    // The engine's rounding of 100 per cent is 100 per cent; a factor beside it is kept.
    levels.setFactor("example.org", 1.0004);
    // The site had 0.8 before, so this also shows that a factor near 1.0 replaces the old one and
    // is not merely ignored.
    QCOMPARE(levels.factorFor("example.org"), 1.0);
    levels.setFactor("example.org", 1.01);
    QCOMPARE(levels.factorFor("example.org"), 1.01);
}

void ZoomLevelsTest::keptZoomReadBack_data()
{
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QString>("site");
    QTest::addColumn<double>("expected");

    const QByteArray two = R"({"sites": {"tarnwell.com": 1.25, "example.org": 0.5}})";
    QTest::newRow("kept") << two << "tarnwell.com" << 1.25;
    QTest::newRow("the other kept") << two << "example.org" << 0.5;
    QTest::newRow("not kept") << two << "other.net" << 1.0;
    // Both ends of the range, 0.25 and 5, are accepted. The second is written as an integer, which
    // JSON does not tell apart from 5.0.
    QTest::newRow("smallest") << QByteArray(R"({"sites": {"a.com": 0.25}})") << "a.com" << 0.25;
    QTest::newRow("largest") << QByteArray(R"({"sites": {"a.com": 5}})") << "a.com" << 5.0;
    // A factor out of range is dropped, not moved to the nearest end: 0.2 gives 1.0 and not 0.25,
    // and 50 gives 1.0 and not 5.
    QTest::newRow("below the range")
        << QByteArray(R"({"sites": {"a.com": 0.2}})") << "a.com" << 1.0;
    QTest::newRow("above the range") << QByteArray(R"({"sites": {"a.com": 50}})") << "a.com" << 1.0;
    QTest::newRow("zero") << QByteArray(R"({"sites": {"a.com": 0}})") << "a.com" << 1.0;
    QTest::newRow("negative") << QByteArray(R"({"sites": {"a.com": -2}})") << "a.com" << 1.0;
    QTest::newRow("text") << QByteArray(R"({"sites": {"a.com": "1.5"}})") << "a.com" << 1.0;
    QTest::newRow("sites not an object") << QByteArray(R"({"sites": [1.5]})") << "a.com" << 1.0;
    QTest::newRow("another file's shape") << QByteArray(R"({"a.com": 1.5})") << "a.com" << 1.0;
    // Entries are judged one by one, so a bad value costs its own site the zoom and leaves the
    // others as they were.
    QTest::newRow("a bad value beside a good one")
        << QByteArray(R"({"sites": {"a.com": null, "b.com": 1.5}})") << "b.com" << 1.5;
}

// What the next run reads back of what this one kept, and of a damaged or foreign file.
void ZoomLevelsTest::keptZoomReadBack()
{
    QFETCH(QByteArray, kept);
    QFETCH(QString, site);
    QFETCH(double, expected);
    const QJsonObject json = QJsonDocument::fromJson(kept).object();
    const ZoomLevels levels = ZoomLevels::fromJson(json);
    QCOMPARE(levels.factorFor(site), expected);
    // Written again, the same comes back.
    QCOMPARE(ZoomLevels::fromJson(levels.toJson()).factorFor(site), expected);
}

QTEST_APPLESS_MAIN(ZoomLevelsTest)
#include "tst_zoomlevels.moc"
