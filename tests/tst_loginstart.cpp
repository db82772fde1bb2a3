// The desktop's entries that start the program when the user signs in: written so that the
// desktop starts exactly the program, read back as the desktop reads them.
#include "policy/LoginStart.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks the round trip between a program path with its start-hidden choice and the text that
// makes a desktop start it: a desktop entry, or a command line for Windows. The writers' output is
// compared with the expected text, then handed to the matching reader, which has to give back the
// same choice for this program and a default LoginStart for another one. A second table gives the
// entry reader texts the writer did not make. The data functions fill the rows; the slots of the
// same name run once per row.
class LoginStartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void autostartEntryStartsTheProgram_data();
    void autostartEntryStartsTheProgram();
    void autostartEntryAsTheDesktopReadsIt_data();
    void autostartEntryAsTheDesktopReadsIt();
    void runCommand_data();
    void runCommand();
};

void LoginStartTest::autostartEntryStartsTheProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("exec");    // the Exec line as written; empty: no entry
    QTest::addColumn<QString>("tryExec"); // the TryExec line

    QTest::newRow("installed") << "/usr/bin/tarnwell" << false << "Exec=/usr/bin/tarnwell"
                               << "TryExec=/usr/bin/tarnwell";
    QTest::newRow("hidden") << "/usr/bin/tarnwell" << true << "Exec=/usr/bin/tarnwell --hidden"
                            << "TryExec=/usr/bin/tarnwell";
    QTest::newRow("a space: quoted")
        << "/home/ann/my apps/tarnwell" << true << "Exec=\"/home/ann/my apps/tarnwell\" --hidden"
        << "TryExec=/home/ann/my apps/tarnwell";
    // Two layers of escaping: quoting for Exec puts a backslash before $, ` and ", then the
    // entry's own string rules double that backslash, so $HOME stands in the file as \\$HOME.
    // TryExec is a plain path without quoting and stays as it was.
    QTest::newRow("a shell's characters: quoted, the quoted ones escaped")
        << "/opt/$HOME`x`/a\"b;c/tarnwell" << false
        << "Exec=\"/opt/\\\\$HOME\\\\`x\\\\`/a\\\\\"b;c/tarnwell\""
        << "TryExec=/opt/$HOME`x`/a\"b;c/tarnwell";
    // One backslash becomes two inside the Exec quotes and four in the file; TryExec passes
    // through the entry's escaping alone and has two.
    QTest::newRow("a backslash: escaped for Exec, then for the entry")
        << "/opt/a\\b/tarnwell" << false << "Exec=\"/opt/a\\\\\\\\b/tarnwell\""
        << "TryExec=/opt/a\\\\b/tarnwell";
    QTest::newRow("a percent sign: no entry, as GLib and systemd refuse %% in Exec")
        << "/opt/100%u/tarnwell" << false << ""
        << "";
    // Written as it is, the path would end its line early and put a second Exec line into the
    // entry.
    QTest::newRow("a line break: no entry") << "/opt/a\nExec=/bin/sh/tarnwell" << false << ""
                                            << "";
    QTest::newRow("no program: no entry") << "" << false << ""
                                          << "";
}

void LoginStartTest::autostartEntryStartsTheProgram()
{
    QFETCH(QString, program);
    QFETCH(bool, hidden);
    QFETCH(QString, exec);
    QFETCH(QString, tryExec);
    const std::optional<QByteArray> entry = autostartEntry(program, hidden);
    // An empty `exec` column stands for a path that cannot be written; such a row ends here, as
    // there is no text to look into.
    QCOMPARE(entry.has_value(), !exec.isEmpty());
    if (!entry)
        return;
    // Whole lines are compared, so a stray character before or after the expected Exec or TryExec
    // fails the row.
    const QStringList lines = QString::fromUtf8(*entry).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.constFirst(), "[Desktop Entry]");
    QVERIFY2(lines.contains(exec), entry->constData());
    QVERIFY2(lines.contains(tryExec), entry->constData());
    QVERIFY(lines.contains("Type=Application"));
    QCOMPARE(readAutostartEntry(*entry, program), (LoginStart{true, hidden}));
    // The entry belongs to one path: asked about a longer path that begins the same, the reader
    // has to say that nothing starts.
    QCOMPARE(readAutostartEntry(*entry, program + u"-old"_s), LoginStart{});
}

void LoginStartTest::autostartEntryAsTheDesktopReadsIt_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<LoginStart>("start");
    // The head stops without a line break, so a row can go on with the Exec line: " --hidden\n"
    // adds the argument, "\n" ends the line.
    const QByteArray head = "[Desktop Entry]\nType=Application\nExec=/usr/bin/tarnwell";
    QTest::newRow("none") << QByteArray() << LoginStart{};
    QTest::newRow("on") << head + "\n" << LoginStart{true, false};
    QTest::newRow("hidden") << head + " --hidden\n" << LoginStart{true, true};
    // The switched-off key outweighs the Exec line, and the --hidden there is not reported either.
    QTest::newRow("turned off in GNOME's settings")
        << head + " --hidden\nX-GNOME-Autostart-enabled=false\n"
        << LoginStart{};
    // The key Hidden=true marks an entry as removed; it has nothing to do with the program's own
    // --hidden argument.
    QTest::newRow("hidden by the user: off") << head + "\nHidden=true\n" << LoginStart{};
    QTest::newRow("the argument in another group only")
        << head + "\n[Desktop Action x]\nExec=/usr/bin/tarnwell --hidden\n"
        << LoginStart{true, false};
    QTest::newRow("a line before the first group counts for none") << "Hidden=true\n" + head + "\n"
                                                                   << LoginStart{true, false};
    QTest::newRow("no Exec: the desktop starts nothing")
        << QByteArray("[Desktop Entry]\n") << LoginStart{};
    QTest::newRow("an earlier copy elsewhere: starts nothing of this one")
        << QByteArray("[Desktop Entry]\nType=Application\nExec=/opt/old/tarnwell --hidden\n"
                      "TryExec=/opt/old/tarnwell\n")
        << LoginStart{};
    // The path has to match as a whole argument; a test for the beginning of the line would take
    // this entry for the program's.
    QTest::newRow("a program whose name this one begins")
        << QByteArray("[Desktop Entry]\nExec=/usr/bin/tarnwell-old\n") << LoginStart{};
    QTest::newRow("quoted, as written for a path with a space")
        << QByteArray("[Desktop Entry]\nExec=\"/usr/bin/tarnwell\" --hidden\n")
        << LoginStart{true, true};
    // \s is the entry format's escape for a space. Once unescaped it ends the argument and does
    // not become part of the path.
    QTest::newRow("an escaped space at the end of Exec")
        << QByteArray("[Desktop Entry]\nExec=/usr/bin/tarnwell\\s\n") << LoginStart{true, false};
    QTest::newRow("a quote not closed: starts nothing")
        << QByteArray("[Desktop Entry]\nExec=\"/usr/bin/tarnwell\n") << LoginStart{};
}

void LoginStartTest::autostartEntryAsTheDesktopReadsIt()
{
    QFETCH(QByteArray, entry);
    QFETCH(LoginStart, start);
    QCOMPARE(readAutostartEntry(entry, u"/usr/bin/tarnwell"_s), start);
}

void LoginStartTest::runCommand_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("command");
    QTest::newRow("installed") << "C:\\Program Files\\Tarnwell\\bin\\tarnwell.exe" << false
                               << "\"C:\\Program Files\\Tarnwell\\bin\\tarnwell.exe\"";
    QTest::newRow("hidden") << "C:\\Program Files\\Tarnwell\\bin\\tarnwell.exe" << true
                            << "\"C:\\Program Files\\Tarnwell\\bin\\tarnwell.exe\" --hidden";
}

void LoginStartTest::runCommand()
{
    QFETCH(QString, program);
    QFETCH(bool, hidden);
    QFETCH(QString, command);
    // The leading :: reaches the function under test, which the slot of the same name would
    // otherwise hide.
    QCOMPARE(::runCommand(program, hidden), command);
    QCOMPARE(readRunCommand(command, program), (LoginStart{true, hidden}));
    // Windows paths do not differ by case, so a command in another case still counts as this
    // program's.
    QCOMPARE(readRunCommand(command, program.toUpper()), (LoginStart{true, hidden}));
    QCOMPARE(readRunCommand(command, u"D:\\Old\\tarnwell.exe"_s), LoginStart{});
    // An empty command, as where nothing is registered, reads as no start.
    QCOMPARE(readRunCommand(QString(), program), LoginStart{});
}

QTEST_APPLESS_MAIN(LoginStartTest)
#include "tst_loginstart.moc"
