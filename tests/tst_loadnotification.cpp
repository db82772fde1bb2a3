// Which notification of the screen a main-frame loading report becomes.
#include "policy/LoadNotification.h"

#include <QTest>

Q_DECLARE_METATYPE(LoadStatus)
Q_DECLARE_METATYPE(LoadErrorDomain)
Q_DECLARE_METATYPE(LoadNotification)
Q_DECLARE_METATYPE(HistoryPosition)

class LoadNotificationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mapping_data();
    void mapping();
    void withinDocumentSteps_data();
    void withinDocumentSteps();
};

void LoadNotificationTest::mapping_data()
{
    QTest::addColumn<LoadStatus>("status");
    QTest::addColumn<LoadErrorDomain>("domain");
    QTest::addColumn<LoadNotification>("notification");
    using S = LoadStatus;
    using D = LoadErrorDomain;
    using N = LoadNotification;

    QTest::newRow("started") << S::Started << D::None << N::None;
    QTest::newRow("succeeded") << S::Succeeded << D::None << N::LoadStop;
    QTest::newRow("stopped: window.stop(), 204, a download")
        << S::Stopped << D::Internal << N::LoadStop;
    QTest::newRow("404 with the server's page") << S::Failed << D::HttpStatusCode << N::LoadStop;
    QTest::newRow("refused") << S::Failed << D::Connection << N::LoadError;
    QTest::newRow("unknown host") << S::Failed << D::Dns << N::LoadError;
    QTest::newRow("untrusted certificate") << S::Failed << D::Certificate << N::LoadError;
    QTest::newRow("redirect loop") << S::Failed << D::Http << N::LoadError;
    QTest::newRow("internal failure") << S::Failed << D::Internal << N::LoadError;
    QTest::newRow("ftp") << S::Failed << D::Ftp << N::LoadError;
}

void LoadNotificationTest::mapping()
{
    QFETCH(LoadStatus, status);
    QFETCH(LoadErrorDomain, domain);
    QFETCH(LoadNotification, notification);
    QCOMPARE(loadNotificationFor(status, domain), notification);
}

// A change of address without a load: how many finished loads it is reported as.
void LoadNotificationTest::withinDocumentSteps_data()
{
    QTest::addColumn<bool>("documentLoading");
    QTest::addColumn<HistoryPosition>("reported");
    QTest::addColumn<HistoryPosition>("now");
    QTest::addColumn<int>("steps");
    QTest::newRow("pushState: one entry on")
        << false << HistoryPosition{1, 0} << HistoryPosition{2, 1} << 1;
    QTest::newRow("back to an entry of the same document")
        << false << HistoryPosition{2, 1} << HistoryPosition{2, 0} << 1;
    QTest::newRow("three steps reported as one change")
        << false << HistoryPosition{1, 0} << HistoryPosition{4, 3} << 3;
    QTest::newRow("three steps back at once")
        << false << HistoryPosition{4, 3} << HistoryPosition{4, 0} << 3;
    QTest::newRow("replaceState: the history stays")
        << false << HistoryPosition{2, 1} << HistoryPosition{2, 1} << 0;
    QTest::newRow("entries after the current one dropped, same index")
        << false << HistoryPosition{3, 1} << HistoryPosition{2, 1} << 1;
    QTest::newRow("while a document loads, its own report follows")
        << true << HistoryPosition{1, 0} << HistoryPosition{2, 1} << 0;
}

void LoadNotificationTest::withinDocumentSteps()
{
    QFETCH(bool, documentLoading);
    QFETCH(HistoryPosition, reported);
    QFETCH(HistoryPosition, now);
    QFETCH(int, steps);
    QCOMPARE(::withinDocumentSteps(documentLoading, reported, now), steps);
}

QTEST_APPLESS_MAIN(LoadNotificationTest)
#include "tst_loadnotification.moc"
