// Which notification of the screen a main-frame loading report becomes.
#include "webengine/LoadNotification.h"

#include <QTest>

Q_DECLARE_METATYPE(LoadStatus)
Q_DECLARE_METATYPE(LoadErrorDomain)
Q_DECLARE_METATYPE(LoadNotification)

class LoadNotificationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mapping_data();
    void mapping();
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

QTEST_APPLESS_MAIN(LoadNotificationTest)
#include "tst_loadnotification.moc"
