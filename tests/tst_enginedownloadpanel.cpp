// The downloads' strip on the real engine: a download shows in it, and a running one is
// cancelled from it.
#include "EngineBrowserFixture.h"

class EngineDownloadPanel : public EngineBrowserFixture {
    Q_OBJECT

public:
    using EngineBrowserFixture::EngineBrowserFixture;

private Q_SLOTS:
    void downloadShowsInThePanel_data();
    void downloadShowsInThePanel();
    void runningDownloadIsCancelled();
};

// Each row: the link's address, what the panel says at the end, and its buttons then.
void EngineDownloadPanel::downloadShowsInThePanel_data()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("file"); // saved in the Downloads folder; empty: nothing saved
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("a file") << "/attachment?name=report.txt"
                            << "report.txt"
                            << "Saved in " + folder << QStringList{"Open", "Show in folder"};
    QTest::newRow("a program the user keeps: not opened from here")
        << "/attachment?name=tool.exe"
        << "tool.exe"
        << "Saved in " + folder << QStringList{"Show in folder"};
    const QString longName =
        u"the-quarterly-report-of-the-board-for-the-meeting-in-december-final-version.txt"_s;
    QTest::newRow("a long name") << "/attachment?name=" + longName << longName
                                 << "Saved in " + folder << QStringList{"Open", "Show in folder"};
    QTest::newRow("a download that breaks off says why")
        << "/broken-download"
        << ""
        << "Failed: the download broke off before the file was complete" << QStringList{};
}

void EngineDownloadPanel::downloadShowsInThePanel()
{
    QFETCH(QString, link);
    QFETCH(QString, file);
    QFETCH(QString, status);
    QFETCH(QStringList, buttons);
    server.route("/broken-download",
                 HttpResponse{200,
                              "application/octet-stream",
                              {{"Content-Disposition", "attachment; filename=\"big.bin\""}},
                              QByteArray(200000, 'x'),
                              0,
                              true});
    DialogAnswers keeping(u"Keep this file?"_s, u"Keep"_s);
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    evaluate(screen.view, u"document.getElementById('download').href = '%1'"_s.arg(link));
    clickElement(screen, "download");
    const auto panel = [&] { return overlay(screen.view, "Downloads"); };
    QTRY_VERIFY_WITH_TIMEOUT(panel() && panel()->isVisible(), 15000);
    // Each line whole (a long one shows cut in its middle).
    const auto texts = [&] {
        QStringList all;
        for (QLabel *label : panel()->findChildren<QLabel *>())
            if (label->isVisible())
                all << label->accessibleName();
        return all.join(" | ");
    };
    const QString name = file.isEmpty() ? u"big.bin"_s : file;
    // A row added to the shown panel shows from the event loop (after a resumption, say).
    QTRY_VERIFY2_WITH_TIMEOUT(texts().contains(name), qPrintable(texts()), 5000);
    QTRY_VERIFY2_WITH_TIMEOUT(texts().contains(status), qPrintable(texts()), 15000);
    // One row for the download, also where the engine resumed it after a break.
    QCOMPARE(texts().count(name), 1);
    if (!file.isEmpty()) {
        QFile saved(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + "/" +
                    file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), "attached " + file.toUtf8());
    }
    QStringList shown;
    FileHandler handler;
    QDesktopServices::setUrlHandler("file", &handler, "handleUrl");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QList<QUrl> expected;
    for (QPushButton *button : panel()->findChildren<QPushButton *>())
        if (button->isVisible()) {
            shown << button->text();
            button->click();
            expected << QUrl::fromLocalFile(button->text() == "Open" ? folder + "/" + file
                                                                     : folder);
        }
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(shown, buttons);
    QCOMPARE(handler.opened, expected);
    // Each line on one line of its own, cut in the middle where it is too long.
    for (QLabel *label : panel()->findChildren<QLabel *>()) {
        const QString whole = label->accessibleName();
        if (!label->isVisible() || whole.isEmpty())
            continue;
        QVERIFY(!label->wordWrap());
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= DownloadPanel::rowWidth);
        if (label->text() != whole) {
            const QStringList ends = label->text().split(QChar(0x2026));
            QCOMPARE(ends.size(), 2);
            QVERIFY(whole.startsWith(ends[0]) && whole.endsWith(ends[1]));
        }
    }
    // A strip along the bottom of the view that the page gives room to: it covers nothing.
    const QRect strip = panel()->geometry();
    QCOMPARE(strip.width(), screen.view->width());
    QCOMPARE(strip.bottom(), screen.view->rect().bottom());
    QVERIFY(screen.view->focusProxy()->geometry().bottom() < strip.top());
    QTRY_COMPARE(evaluate(screen.view, "innerHeight").toInt(), strip.top());
    QVERIFY(strip.height() < screen.view->height() / 4);
    // It stays while the pointer is on it, and goes a few seconds after the download ended.
    if (QTest::currentDataTag() == QByteArray("a file")) {
        QCursor::setPos(panel()->mapToGlobal(panel()->rect().center()));
        QTest::qWait(DownloadPanel::stayMs + 1000);
        QVERIFY(panel()->isVisible());
        QCursor::setPos(screen.view->mapToGlobal(QPoint(10, 10)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!panel()->isVisible(), 15000);
    QTRY_COMPARE(evaluate(screen.view, "innerHeight").toInt(), screen.view->height());
}

// A download under way is cancelled from the panel: nothing stays in the Downloads folder.
void EngineDownloadPanel::runningDownloadIsCancelled()
{
    server.route("/endless-download",
                 HttpResponse{200,
                              "application/octet-stream",
                              {{"Content-Disposition", "attachment; filename=\"endless.bin\""}},
                              QByteArray(400000, 'x'),
                              0,
                              false,
                              true});
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    evaluate(screen.view, "document.getElementById('download').href = '/endless-download'");
    // The strip's words, its sizes too, are the program's own: US English whatever the
    // system's language.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    clickElement(screen, "download");
    const auto panel = [&] { return overlay(screen.view, "Downloads"); };
    const auto button = [&](const QString &text) -> QPushButton * {
        for (QPushButton *button : panel()->findChildren<QPushButton *>())
            if (button->isVisible() && button->text() == text)
                return button;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(panel() && panel()->isVisible() && button("Cancel"), 15000);
    const auto sizes = [&] {
        for (QLabel *label : panel()->findChildren<QLabel *>())
            if (label->text().contains(u" of "_s))
                return label->text();
        return QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(sizes(), u"195.31 KiB of 390.63 KiB"_s, 15000);
    QLocale::setDefault(QLocale::system());
    button("Cancel")->click();
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (QLabel *label : panel()->findChildren<QLabel *>())
                if (label->isVisible() && label->text() == u"Cancelled"_s)
                    return true;
            return false;
        }(),
        15000);
    QCOMPARE(button("Cancel"), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(folder.entryList({u"endless*"_s, u"*.crdownload"_s}, QDir::Files),
                              QStringList(), 15000);
}

ENGINE_TEST_MAIN(EngineDownloadPanel)
#include "tst_enginedownloadpanel.moc"
