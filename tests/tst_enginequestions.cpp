// The program's questions that do not hold the engine, on the real engine: one at a time, in
// the order the pages raised them, each answered with the keyboard alone.
#include "EngineFaultsFixture.h"

class EngineQuestions : public EngineFaultsFixture {
    Q_OBJECT

public:
    using EngineFaultsFixture::EngineFaultsFixture;

private Q_SLOTS:
    void twoProgramsFromOneClickAskedOneAtATime();
};

// One click starts two downloads of a program: the questions come one at a time, in the order
// the page raised them ("Keep this file?", then "Download several files?", then "Keep this
// file?" for the second), each answered with the keyboard alone (Shift+Tab to the yes, Space);
// both files are kept under their own names.
void EngineQuestions::twoProgramsFromOneClickAskedOneAtATime()
{
    const QDir downloadsFolder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    for (const QString &name : {u"setup.exe"_s, u"setup (1).exe"_s})
        QFile::remove(downloadsFolder.filePath(name));
    open(server.url("/faults.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    evaluate(view, "document.getElementById('downloadlink').onclick = event => {"
                   "  event.preventDefault();"
                   "  for (let i = 0; i < 2; ++i) {"
                   "    const a = document.createElement('a');"
                   "    a.href = '/attachment?name=setup.exe&copy=' + i; document.body.append(a);"
                   "    a.download = 'setup.exe'; a.click();"
                   "  }"
                   "}");
    clickInPage(view, centreOfElement(view, u"downloadlink"_s), Qt::LeftButton, QPoint(600, 20));
    const auto questions = [] {
        QList<QMessageBox *> shown;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                shown << box;
        return shown;
    };
    QStringList asked;
    for (const QString &title :
         {u"Keep this file?"_s, u"Download several files?"_s, u"Keep this file?"_s}) {
        QTRY_VERIFY2_WITH_TIMEOUT(questions().size() == 1,
                                  qPrintable(asked.join(u", ") + u" requests "_s +
                                             QString::number(server.requestCount("/attachment"))),
                                  15000);
        QTest::qWait(300); // a second question would have come by now
        QCOMPARE(questions().size(), 1);
        const QPointer<QMessageBox> box = questions().constFirst();
        asked << box->windowTitle();
        QCOMPARE(box->windowTitle(), title);
        box->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box->windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(box->windowHandle(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!box || !box->isVisible(), 5000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(downloadsFolder.filePath(u"setup.exe"_s)) &&
                                 QFile::exists(downloadsFolder.filePath(u"setup (1).exe"_s)),
                             15000);
    QTest::qWait(300);
    QVERIFY(questions().isEmpty());
    for (const QString &name : {u"setup.exe"_s, u"setup (1).exe"_s})
        QFile::remove(downloadsFolder.filePath(name));
}

ENGINE_TEST_MAIN(EngineQuestions)
#include "tst_enginequestions.moc"
