// The main window opens where it was left, on a real X display with a window manager; its
// first start puts it wholly on the screen, frame included.
#include "app/RememberedWindow.h"
#include "core/StateFile.h"
#include "policy/WindowPlacement.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

const QSize defaultSize(1280, 800);

} // namespace

class RememberedWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void keptBetweenRuns_data();
    void keptBetweenRuns();
    void firstWindowLiesOnTheScreen_data();
    void firstWindowLiesOnTheScreen();

private:
    // One run: the window, placed, shown and framed by the window manager.
    struct Run {
        QWidget window;
        RememberedWindow remembered;
        explicit Run(const QString &path)
            : remembered(&window, path)
        {
        }
    };
    std::unique_ptr<Run> open();
    static bool framed(const QWidget &window)
    {
        return QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, 10000);
    }

    std::optional<QTemporaryDir> folder;
    QString path;
};

void RememberedWindowTest::init()
{
    folder.emplace();
    path = folder->filePath("window.json");
}

std::unique_ptr<RememberedWindowTest::Run> RememberedWindowTest::open()
{
    auto run = std::make_unique<Run>(path);
    run->remembered.place(defaultSize);
    run->window.show();
    if (!QTest::qWaitForWindowExposed(&run->window) || !framed(run->window))
        return nullptr;
    return run;
}

void RememberedWindowTest::keptBetweenRuns_data()
{
    QTest::addColumn<QString>("left");
    QTest::newRow("moved and resized") << "moved";
    QTest::newRow("maximised") << "maximised";
    QTest::newRow("moved, then maximised") << "moved maximised";
    // Its title bar just on the screen: it fits only with the frame as the window manager drew it.
    QTest::newRow("against the top of the screen") << "moved top";
}

void RememberedWindowTest::keptBetweenRuns()
{
    QFETCH(QString, left);
    QRect normal;
    QMargins drawn; // the frame the window manager drew around the normal window
    {
        const auto first = open();
        QVERIFY(first);
        const QRect inner = first->window.geometry();
        const QRect outer = first->window.frameGeometry();
        drawn = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
        const int titleBar = drawn.top();
        const QRect moved(200, left.contains("top") ? titleBar : 100, 900, 600);
        if (left.contains("moved")) {
            first->window.setGeometry(moved);
            QTRY_COMPARE(first->window.geometry(), moved);
        }
        normal = first->window.geometry();
        if (left.contains("maximised")) {
            first->window.showMaximized();
            QTRY_VERIFY(first->window.isMaximized());
            QTRY_VERIFY(first->window.size() != normal.size());
        }
        first->window.close();
    }
    const auto kept = KeptWindow::fromJson(StateFile(path).read());
    QVERIFY(kept);
    // Moved once framed, the window knows the frame the window manager drew.
    if (left.contains("moved"))
        QCOMPARE(kept->frame, drawn);
    const auto second = open();
    QVERIFY(second);
    QCOMPARE(second->window.isMaximized(), left.contains("maximised"));
    QTRY_COMPARE(second->window.normalGeometry(), normal);
    if (!left.contains("maximised"))
        QCOMPARE(second->window.geometry(), normal);
}

void RememberedWindowTest::firstWindowLiesOnTheScreen_data()
{
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("first start") << QByteArray();
    QTest::newRow("damaged file") << QByteArray(R"({"geometry":[200,)");
    QTest::newRow("kept off the screen")
        << QByteArray(R"({"geometry":[5000,100,900,600],"frame":[0,20,0,0],"maximized":false})");
    QTest::newRow("kept with its title bar above the screen")
        << QByteArray(R"({"geometry":[100,5,900,600],"frame":[0,20,0,0],"maximized":false})");
}

// At the default size or as large as the screen allows, centred, its frame on the screen.
void RememberedWindowTest::firstWindowLiesOnTheScreen()
{
    QFETCH(QByteArray, kept);
    if (!kept.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    const auto run = open();
    QVERIFY(run);
    const QRect available = run->window.screen()->availableGeometry();
    QVERIFY2(available.contains(run->window.frameGeometry()),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 on a screen of %5x%6")
                            .arg(run->window.frameGeometry().x())
                            .arg(run->window.frameGeometry().y())
                            .arg(run->window.frameGeometry().width())
                            .arg(run->window.frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    QCOMPARE(run->window.size(), defaultSize.boundedTo(available.size() - QSize(16, 48)));
    const QPoint offCentre = run->window.geometry().center() - available.center();
    QVERIFY2(qAbs(offCentre.x()) <= 24 && qAbs(offCentre.y()) <= 24,
             qPrintable(
                 QStringLiteral("%1 px, %2 px off centre").arg(offCentre.x()).arg(offCentre.y())));
}

QTEST_MAIN(RememberedWindowTest)
#include "tst_rememberedwindow.moc"
