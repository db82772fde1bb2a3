// Which step of the page stack a back press, a page's close, a download or a new page leads to.
#include "policy/PageStackPolicy.h"

#include <QTest>

Q_DECLARE_METATYPE(PageStackEvent)
Q_DECLARE_METATYPE(PageStackStep)

class PageStackPolicyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void steps_data();
    void steps();
};

void PageStackPolicyTest::steps_data()
{
    QTest::addColumn<PageStackEvent>("event");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("canGoBackInItself");
    QTest::addColumn<bool>("shownADocument");
    QTest::addColumn<PageStackStep>("step");
    using E = PageStackEvent;
    using S = PageStackStep;

    QTest::newRow("back on the first page with history")
        << E::BackPressed << 1 << true << true << S::StepBackInHistory;
    QTest::newRow("back on the first page at its start")
        << E::BackPressed << 1 << false << true << S::Nothing;
    QTest::newRow("back in a new page with history")
        << E::BackPressed << 2 << true << true << S::StepBackInHistory;
    QTest::newRow("back from a new page's first entry: the page is asked first")
        << E::BackPressed << 2 << false << true << S::AskToClose;
    QTest::newRow("window.close() of a new page, or its agreement to close")
        << E::PageAskedToClose << 3 << true << true << S::ReturnToOpener;
    QTest::newRow("window.close() of the first page")
        << E::PageAskedToClose << 1 << true << true << S::Nothing;
    QTest::newRow("a new page that only downloaded")
        << E::OnlyDownloaded << 2 << false << false << S::ReturnToOpener;
    QTest::newRow("a download from a new page that shows a document")
        << E::OnlyDownloaded << 2 << false << true << S::Nothing;
    QTest::newRow("a download from the first page")
        << E::OnlyDownloaded << 1 << false << false << S::Nothing;
    QTest::newRow("a new page") << E::NewPageOpened << 1 << false << true << S::Push;
    QTest::newRow("a new page below the bound")
        << E::NewPageOpened << pageStackBound - 1 << false << true << S::Push;
    QTest::newRow("a new page at the bound")
        << E::NewPageOpened << pageStackBound << false << true << S::PushDroppingOldest;
}

void PageStackPolicyTest::steps()
{
    QFETCH(PageStackEvent, event);
    QFETCH(int, depth);
    QFETCH(bool, canGoBackInItself);
    QFETCH(bool, shownADocument);
    QFETCH(PageStackStep, step);
    const PageStackFacts facts{depth, canGoBackInItself, shownADocument};
    QCOMPARE(pageStackStep(event, facts), step);
    if (event == PageStackEvent::BackPressed)
        QCOMPARE(pageStackCanGoBack(facts), step != PageStackStep::Nothing);
}

QTEST_APPLESS_MAIN(PageStackPolicyTest)
#include "tst_pagestackpolicy.moc"
