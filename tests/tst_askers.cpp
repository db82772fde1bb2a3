// The name that tells the user who asks: a look-alike never shows as another name.
#include "policy/Askers.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks the text askerName makes of an origin, one table row at a time. The rows fall into three
// groups: how scheme, port and user info are treated, which international hosts are shown in
// Unicode, and which stay in their xn-- form because they could be read as another name. Rows that
// look alike but expect different results mark where the rule lies, so they are best read in
// pairs.
class AskersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void askerName_data();
    void askerName();
};

// What a person reads as the asker: a look-alike of a name never shows as that name.
void AskersTest::askerName_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("name");
    QTest::newRow("a host") << "https://app.tarnwell.example.com/"
                            << "app.tarnwell.example.com";
    QTest::newRow("the default port") << "https://app.tarnwell.example.com:443/"
                                      << "app.tarnwell.example.com";
    QTest::newRow("another port") << "https://localhost:18443/"
                                  << "localhost:18443";
    // Plain http is spelled out, while https is left off as in the rows above. Port 80 goes
    // because it is the default of this scheme.
    QTest::newRow("http, its default port") << "http://intranet.example:80/"
                                            << "http://intranet.example";
    // Port 443 is the default of https only, so here it has to stay visible.
    QTest::newRow("http on the port of https") << "http://intranet.example:443/"
                                               << "http://intranet.example:443";
    // The brackets stay, since without them the port could not be told from the address's own
    // colons.
    QTest::newRow("an IPv6 address") << "https://[::1]:8443/"
                                     << "[::1]:8443";
    // With no host to name, the whole origin is shown instead of an empty text.
    QTest::newRow("no host") << "data:text/html,x"
                             << "data:text/html,x";
    // In a URL, what stands before the @ is user info. The connection goes to evil.example.net, so
    // that is the name to show.
    QTest::newRow("user info before the host is not the host")
        << "https://app.tarnwell.example.com@evil.example.net/"
        << "evil.example.net";
    QTest::newRow("a host in capitals") << "https://APP.Tarnwell.Example.com/"
                                        << "app.tarnwell.example.com";
    QTest::newRow("a trailing dot stays") << "https://app.tarnwell.example.com./"
                                          << "app.tarnwell.example.com.";
    // DNS allows 63 characters in a label, so both long labels are at the limit and the host has
    // 139 characters. It must come back uncut: a shortened name could hide the end, which tells
    // whose host it is.
    const QString longHost =
        QString("a").repeated(63) + "." + QString("b").repeated(63) + ".example.net";
    QTest::newRow("a very long host, whole") << "https://" + longHost + "/" << longHost;
    // Shown in Unicode: one script, not made to look like another.
    QTest::newRow("German") << u"https://b\u00fccher.example/"_s << u"b\u00fccher.example"_s;
    // The input's spelling does not decide the result: this label decodes to the same name as the
    // row above and is shown the same way.
    QTest::newRow("German, written in its xn-- form")
        << "https://xn--bcher-kva.example/" << u"b\u00fccher.example"_s;
    QTest::newRow("Russian") << u"https://\u043f\u0440\u0438\u043c\u0435\u0440.example/"_s
                             << u"\u043f\u0440\u0438\u043c\u0435\u0440.example"_s;
    QTest::newRow("Greek") << u"https://\u03c0\u03b1\u03c1\u03ac\u03b4\u03b5\u03b9\u03b3\u03bc"
                              u"\u03b1.example/"_s
                           << u"\u03c0\u03b1\u03c1\u03ac\u03b4\u03b5\u03b9\u03b3\u03bc\u03b1"
                              u".example"_s;
    // Japanese mixes scripts in ordinary words, so a plain rule of one script per label would
    // wrongly reject this row.
    QTest::newRow("Japanese: Han with kana")
        << u"https://\u65e5\u672c\u3054.example/"_s << u"\u65e5\u672c\u3054.example"_s;
    QTest::newRow("Arabic") << u"https://\u0645\u062b\u0627\u0644.example/"_s
                            << u"\u0645\u062b\u0627\u0644.example"_s;
    // The vowel signs are combining marks, not letters, and must count as part of the script
    // around them.
    QTest::newRow("Hindi, with its vowel signs")
        << u"https://\u0909\u0926\u093e\u0939\u0930\u0923.example/"_s
        << u"\u0909\u0926\u093e\u0939\u0930\u0923.example"_s;
    QTest::newRow("Korean: Han with Hangul")
        << u"https://\u97d3\uad6d.example/"_s << u"\u97d3\uad6d.example"_s;
    // ASCII letters may join kana, though the rows below refuse them beside Cyrillic or Greek,
    // whose letters can pass for Latin ones.
    QTest::newRow("Japanese with ASCII letters")
        << u"https://\u30bd\u30cb\u30fcshop.example/"_s << u"\u30bd\u30cb\u30fcshop.example"_s;
    // Shown in their xn-- form.
    QTest::newRow("a Cyrillic letter in a Latin name")
        << u"https://app.tarnw\u0435ll.example.com/"_s << "app.xn--tarnwll-chg.example.com";
    QTest::newRow("the same written in its xn-- form") << "https://app.xn--tarnwll-chg.example.com/"
                                                       << "app.xn--tarnwll-chg.example.com";
    QTest::newRow("a Greek letter in a Latin name")
        << u"https://\u03bfpenai.example/"_s << "xn--penai-qce.example";
    // All four letters are Cyrillic, so a check for mixed scripts alone would let this through,
    // yet it reads as "cope".
    QTest::newRow("a Cyrillic word of Latin look-alikes") << u"https://\u0441\u043e\u0440\u0435"
                                                             u".example/"_s
                                                          << "xn--e1argc.example";
    QTest::newRow("a Greek word of Latin look-alikes")
        << u"https://\u03bf\u03c1\u03b5\u03b7.example/"_s << "xn--qxaewi.example";
    // The script is Latin throughout, as in the German name that is shown in Unicode. The
    // difference is that without its accent this label reads tarnwell.
    QTest::newRow("the service's name with an accent")
        << u"https://tarnw\u00e9ll.example/"_s << "xn--tarnwll-fya.example";
    // The first label alone would be shown in Unicode, but the Cyrillic letter in the second one
    // turns both to xn--.
    QTest::newRow("one unsafe label: the whole host")
        << u"https://b\u00fccher.tarnw\u0435ll.example/"_s
        << "xn--bcher-kva.xn--tarnwll-chg.example";
    // This letter resembles no Latin one, so the refusal comes from the mix of scripts and not
    // from a likeness.
    QTest::newRow("a Cyrillic letter unlike any Latin one, among ASCII letters")
        << u"https://tarnw\u043bll.example/"_s << "xn--tarnwll-pig.example";
    QTest::newRow("Han with Cyrillic")
        << u"https://\u65e5\u043f\u0440.example/"_s << "xn--o1ac3016e.example";
    QTest::newRow("digits of another script")
        << u"https://\u0661\u0662\u0663.example/"_s << "xn--9hbcd.example";
    QTest::newRow("not a valid xn-- label") << "https://xn--a.example/"
                                            << "xn--a.example";
    QTest::newRow("Cyrillic and Greek in one label")
        << u"https://\u043f\u0440\u03c0.example/"_s << "xn--1xa7wd.example";
    // The slash character belongs to the second label, so the host really ends in .example,
    // although it reads like tarnwell.com followed by a path.
    QTest::newRow("a fraction slash looks like a path")
        << u"https://tarnwell.com\u2044login.example/"_s << "tarnwell.xn--comlogin-g03d.example";
}

void AskersTest::askerName()
{
    QFETCH(QString, origin);
    QFETCH(QString, name);
    // The leading :: is needed: inside this class the plain name would find the test method, which
    // takes no arguments.
    QCOMPARE(::askerName(QUrl(origin)), name);
}

QTEST_APPLESS_MAIN(AskersTest)
#include "tst_askers.moc"
