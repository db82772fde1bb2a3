// Who may share the screen, and what the bar says while a share runs.
#include "policy/ScreenShare.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ShareRequestStep)
Q_DECLARE_METATYPE(std::optional<QUrl>)

class ScreenShareTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestStep_data();
    void requestStep();
    void notice_data();
    void notice();
};

void ScreenShareTest::requestStep_data()
{
    QTest::addColumn<std::optional<QUrl>>("requester");
    QTest::addColumn<bool>("questionOpen");
    QTest::addColumn<bool>("cancelledSinceUserActed");
    QTest::addColumn<ShareRequestStep>("step");
    using Step = ShareRequestStep;
    const auto at = [](const char *origin) { return std::optional<QUrl>(QUrl(origin)); };
    QTest::newRow("the service's page")
        << at("https://app.tarnwell.com") << false << false << Step::Ask;
    QTest::newRow("a frame of the service's site")
        << at("https://files.tarnwell.com") << false << false << Step::Ask;
    QTest::newRow("another site") << at("https://meet.example") << false << false << Step::Refuse;
    QTest::newRow("a site that ends as the service's")
        << at("https://eviltarnwell.com") << false << false << Step::Refuse;
    QTest::newRow("the service's site without https")
        << at("http://app.tarnwell.com") << false << false << Step::Refuse;
    QTest::newRow("no script told who asks")
        << std::optional<QUrl>() << false << false << Step::Refuse;
    QTest::newRow("an opaque origin") << at("null") << false << false << Step::Refuse;
    QTest::newRow("while the question is open")
        << at("https://app.tarnwell.com") << true << false << Step::JoinOpenQuestion;
    QTest::newRow("another site while the question is open")
        << at("https://meet.example") << true << false << Step::Refuse;
    QTest::newRow("after a Cancel, before the user acts")
        << at("https://app.tarnwell.com") << false << true << Step::RefuseUntilUserActs;
}

void ScreenShareTest::requestStep()
{
    QFETCH(std::optional<QUrl>, requester);
    QFETCH(bool, questionOpen);
    QFETCH(bool, cancelledSinceUserActed);
    QFETCH(ShareRequestStep, step);
    QCOMPARE(shareRequestStep({requester, QUrl(u"https://app.tarnwell.com/inbox"_s), questionOpen,
                               cancelledSinceUserActed}),
             step);
}

void ScreenShareTest::notice_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const int screen = int(SharedSource::Kind::Screen);
    const int window = int(SharedSource::Kind::Window);
    QTest::newRow("a screen") << screen << "Screen 1"
                              << "app.tarnwell.com is sharing your screen";
    QTest::newRow("a window") << window << "Budget.ods - LibreOffice"
                              << "app.tarnwell.com is sharing the window Budget.ods - LibreOffice";
    // Another program names its window: it cannot bend the bar's sentence or make it long.
    QTest::newRow("a window named over two lines")
        << window << "Mail\napp.tarnwell.com is sharing nothing"
        << "app.tarnwell.com is sharing the window Mail\uFFFDapp.tarnwell.com is sharing nothing";
    QTest::newRow("a window named right to left")
        << window << "\u202Egnirahs ton"
        << "app.tarnwell.com is sharing the window \uFFFDgnirahs ton";
    QTest::newRow("a long window name") << window << QString(100, u'x')
                                        << "app.tarnwell.com is sharing the window " +
                                               QString(sharedWindowNameLimit, u'x') + u'\u2026';
}

void ScreenShareTest::notice()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(shareNoticeText(u"app.tarnwell.com"_s, {SharedSource::Kind(kind), name}), text);
}

QTEST_GUILESS_MAIN(ScreenShareTest)
#include "tst_screenshare.moc"
