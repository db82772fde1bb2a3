// The real program's profile across starts: the user's languages for the page, the zoom and
// the sites' answers kept from an earlier run.
#include "ProgramFixture.h"

class ProgramProfile : public ProgramFixture {
    Q_OBJECT

public:
    using ProgramFixture::ProgramFixture;

private Q_SLOTS:
    void pageGetsTheUsersLanguages_data();
    void pageGetsTheUsersLanguages();
    void keptZoomAtTheStart_data();
    void keptZoomAtTheStart();
    void keptAnswerAtTheStart_data();
    void keptAnswerAtTheStart();
};

void ProgramProfile::pageGetsTheUsersLanguages_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("languages");
    QTest::addColumn<QString>("dates");

    QTest::newRow("German") << "de_DE.UTF-8"
                            << "" << QByteArray("de-DE,de;q=0.9") << "de-DE,de"
                            << "de";
    QTest::newRow("Hebrew") << "he_IL.UTF-8"
                            << "" << QByteArray("he-IL,he;q=0.9") << "he-IL,he"
                            << "he";
    QTest::newRow("a list of languages")
        << "de_DE.UTF-8"
        << "fr:en_GB" << QByteArray("fr,fr-FR;q=0.9,en-GB;q=0.8,en;q=0.7") << "fr,fr-FR,en-GB,en"
        << "fr";
    QTest::newRow("the C locale") << "C.UTF-8"
                                  << "" << QByteArray("en-US,en;q=0.9") << "en-US,en"
                                  << "en";
}

// The page is told the user's languages and writes its dates in the first (the program's own
// texts stay US English).
void ProgramProfile::pageGetsTheUsersLanguages()
{
    QFETCH(QString, lang);
    QFETCH(QString, language);
    QFETCH(QByteArray, header);
    QFETCH(QString, languages);
    QFETCH(QString, dates);
    QProcessEnvironment environment = this->environment;
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(variable);
    environment.insert("LANG", lang);
    if (!language.isEmpty())
        environment.insert("LANGUAGE", language);
    QProcess program;
    const QUrlQuery report = start(program, {}, environment);
    QCOMPARE(server.requestsFor("/").constFirst().headers.value("accept-language"), header);
    QCOMPARE(report.queryItemValue("languages", QUrl::FullyDecoded), languages);
    QCOMPARE(report.queryItemValue("dates", QUrl::FullyDecoded), dates);
    closeWindow(program);
}

void ProgramProfile::keptZoomAtTheStart_data()
{
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QString>("zoom");
    QTest::newRow("kept") << QByteArray(R"({"sites":{"localhost":1.25}})") << "1.25";
    QTest::newRow("another site's") << QByteArray(R"({"sites":{"example.com":1.25}})") << "1";
    QTest::newRow("damaged") << QByteArray(R"({"sites":{"localhost":1.2)") << "1";
    QTest::newRow("none") << QByteArray() << "1";
}

// The zoom a site was left at in the last run; a damaged file means 100 per cent, and the
// program starts as ever.
void ProgramProfile::keptZoomAtTheStart()
{
    QFETCH(QByteArray, kept);
    QFETCH(QString, zoom);
    if (!kept.isEmpty()) {
        const QString dataFolder = home->filePath(".local/share/" + productName());
        QVERIFY(QDir().mkpath(dataFolder));
        QFile file(dataFolder + "/zoom.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    QProcess program;
    const QUrlQuery report = start(program);
    QCOMPARE(report.queryItemValue("zoom"), zoom);
    closeWindow(program);
}

void ProgramProfile::keptAnswerAtTheStart_data()
{
    QTest::addColumn<QString>("permission");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("read");
    QTest::newRow("notifications given") << "notifications"
                                         << "true"
                                         << "granted";
    QTest::newRow("notifications refused") << "notifications"
                                           << "false"
                                           << "denied";
    QTest::newRow("camera given") << "camera"
                                  << "true"
                                  << "granted";
    // Qt 6.4 takes only a device's yes from the program; a no leaves the page to ask.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QTest::newRow("camera refused") << "camera"
                                    << "false"
                                    << "denied";
#else
    QTest::newRow("camera refused") << "camera"
                                    << "false"
                                    << "prompt";
#endif
}

// Notifications or the camera the user allowed or blocked in an earlier run: the start page
// reads the answer as it loads.
void ProgramProfile::keptAnswerAtTheStart()
{
    QFETCH(QString, permission);
    QFETCH(QString, kept);
    QFETCH(QString, read);
    const QString stateFolder = home->filePath(".local/share/" + productName());
    QVERIFY(QDir().mkpath(stateFolder));
    QFile file(stateFolder + "/permissions.json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(u"{\"https://localhost:%1\": {\"%2\": %3}}"_s.arg(programPort)
                   .arg(permission, kept)
                   .toUtf8());
    file.close();
    QProcess program;
    const QUrlQuery report = start(program);
    QCOMPARE(report.queryItemValue(permission), read);
    closeWindow(program);
}

ENGINE_TEST_MAIN(ProgramProfile)
#include "tst_programprofile.moc"
