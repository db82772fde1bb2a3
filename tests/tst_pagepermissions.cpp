// What the site's answers are asked for each of the engine's permission requests, on Qt 6.4's
// features and Qt 6.8's permission types alike.
#include "webengine/parts/PagePermissions.h"

#include <QMetaEnum>
#include <QTest>

Q_DECLARE_METATYPE(QList<SitePermission>)

using namespace Qt::StringLiterals;

namespace {
struct Row {
    const char *type; // the engine's name of it
    QList<SitePermission> asked;
};

QList<Row> rows()
{
    using P = SitePermission;
    return
    {
        {"Notifications", {P::Notifications}}, {"MediaAudioCapture", {P::Microphone}},
            {"MediaVideoCapture", {P::Camera}},
            {"MediaAudioVideoCapture", {P::Camera, P::Microphone}}, {"Geolocation", {}},
            {"MouseLock", {}}, {"DesktopVideoCapture", {}}, {"DesktopAudioVideoCapture", {}},
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            {"ClipboardReadWrite", {}}, {"LocalFontsAccess", {}}, {"Unsupported", {}},
#endif
    };
}
} // namespace

class PagePermissionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mapping_data();
    void mapping();
    void everyEngineTypeHasARow();
};

void PagePermissionsTest::mapping_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<SitePermission>>("asked");
    for (const Row &row : rows())
        QTest::newRow(row.type) << QString::fromLatin1(row.type) << row.asked;
}

void PagePermissionsTest::mapping()
{
    QFETCH(QString, type);
    QFETCH(QList<SitePermission>, asked);
    bool known = false;
    const int value =
        QMetaEnum::fromType<EnginePermissionType>().keyToValue(type.toLatin1().constData(), &known);
    QVERIFY2(known, qPrintable(u"the engine has no %1"_s.arg(type)));
    QCOMPARE(sitePermissionsFor(EnginePermissionType(value)), asked);
}

// A type a newer engine adds is decided in the table before it is built against.
void PagePermissionsTest::everyEngineTypeHasARow()
{
    QStringList named;
    for (const Row &row : rows())
        named << QString::fromLatin1(row.type);
    const QMetaEnum types = QMetaEnum::fromType<EnginePermissionType>();
    for (int index = 0; index < types.keyCount(); ++index)
        QVERIFY2(named.contains(QString::fromLatin1(types.key(index))),
                 qPrintable(u"%1 has no row"_s.arg(types.key(index))));
}

QTEST_GUILESS_MAIN(PagePermissionsTest)
#include "tst_pagepermissions.moc"
