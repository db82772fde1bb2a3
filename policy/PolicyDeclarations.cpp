/*
 * Checks the values an administrator sets and turns them into typed fields of ManagedPolicies,
 * from one table that also yields the documentation. A raw value goes first through
 * PolicyDeclaration::fitting(), which picks the check for the policy's type and answers with an
 * invalid QVariant where the value does not fit; only a fitting value may go on to store().
 * declare() and declared() wrap a pointer to the field in functions that hide its type, so that
 * the table can hold booleans, texts, lists and choices side by side. The table is built once and
 * then only read.
 */
#include "policy/PolicyDeclarations.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A registry DWORD arrives as a number, JSON's true and false as booleans: 0 and 1 only.
std::optional<bool> booleanOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    bool isNumber = false;
    const qlonglong number = value.toLongLong(&isNumber);
    // The type is looked at too, since toLongLong() would also convert the text "1", which is not
    // taken.
    const bool numeric = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt ||
                         value.typeId() == QMetaType::LongLong ||
                         value.typeId() == QMetaType::ULongLong ||
                         value.typeId() == QMetaType::Double;
    // toLongLong() makes a whole number of a fraction, so the result is compared with the value
    // itself: 0.6 equals neither 0 nor 1 and is refused.
    if (numeric && isNumber && (number == 0 || number == 1) && value.toDouble() == double(number))
        return number == 1;
    return std::nullopt;
}

// Server names as Chromium's allowlists take them, and nothing else: the value becomes part of
// the engine's command line, so a space, a quote or a dash at the start never gets through.
std::optional<QStringList> hostListOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    // "*" can stand only as the first label: "*.corp.example:8080" matches, "corp.*.example" and
    // "-host" do not.
    static const QRegularExpression host(QRegularExpression::anchoredPattern(
        QStringLiteral("(\\*|[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*(:[0-9]{1,5})?")));
    QStringList hosts;
    // One bad entry refuses the whole list. split() keeps empty parts, so an empty value, "a,,b"
    // and a trailing comma are refused as well, while the space in "a, b" is trimmed away.
    for (const QString &entry : value.toString().split(u',')) {
        const QString trimmed = entry.trimmed();
        if (!host.match(trimmed).hasMatch())
            return std::nullopt;
        hosts << trimmed;
    }
    return hosts;
}

// The choice's place among the declaration's choices.
std::optional<int> choiceOf(const QVariant &value, const QStringList &choices)
{
    // Compared exactly, case included: "System" does not fit where the choice is "system".
    if (value.typeId() != QMetaType::QString || !choices.contains(value.toString()))
        return std::nullopt;
    // The place stands for the enum's value: "fixed_servers" is third among ProxyMode's choices,
    // so it gives 2, which storedValue() casts to the enum.
    return int(choices.indexOf(value.toString()));
}

// One server with a port it must name. Nothing is trimmed, so a space around the value refuses it,
// and a bracketed IPv6 address does not match.
std::optional<QString> serverOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    static const QRegularExpression server(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?:([0-9]{1,5})")));
    const QRegularExpressionMatch match = server.match(value.toString());
    // Group 2 is the port; group 1 lies inside the host name. Five digits reach past the highest
    // port, so "proxy:70000" matches the pattern and is refused here, as is port 0.
    if (!match.hasMatch() || match.captured(2).toInt() < 1 || match.captured(2).toInt() > 65535)
        return std::nullopt;
    return value.toString();
}

// Gives the text back untouched, so what is checked here must already be in its final form.
std::optional<QString> addressOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString written = value.toString();
    const QUrl address(written, QUrl::StrictMode);
    const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                 QStringLiteral("file")};
    if (!address.isValid() || !schemes.contains(address.scheme()) ||
        address.toString(QUrl::FullyEncoded) != written)
        return std::nullopt;
    return written;
}

// A folder as an administrator writes it for every user: absolute (/srv/downloads, C:\Downloads,
// \\server\share), or in the user's home (~/Downloads); no line break or other control
// character.
std::optional<QString> folderOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString folder = value.toString();
    // "C:Downloads" does not match, because without the slash it is relative to the drive's
    // current folder; neither does "~anna/x", another user's home. A lone "~" does.
    static const QRegularExpression absolute(
        QStringLiteral("^(/|~/|~$|[A-Za-z]:[\\\\/]|\\\\\\\\[^\\\\/])"));
    // The control character check covers the whole text, while the pattern looks at its start
    // only. It also catches "~" with a line break after it, since "$" matches before a final line
    // break. The "~" is not expanded here.
    if (!absolute.match(folder).hasMatch() ||
        std::any_of(folder.cbegin(), folder.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return std::nullopt;
    return folder;
}

// Checks the form of the names only; whether the program has such a dictionary is not asked here.
std::optional<QStringList> languageListOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    // Case counts: "de", "de-DE" and "en-GB" match, "de_DE" and "en-gb" do not. As with the host
    // list, one bad or empty entry refuses all.
    static const QRegularExpression language(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z]{2,3}(-[A-Z]{2})?")));
    QStringList languages;
    for (const QString &entry : value.toString().split(u',')) {
        const QString trimmed = entry.trimmed();
        if (!language.match(trimmed).hasMatch())
            return std::nullopt;
        languages << trimmed;
    }
    return languages;
}

// Keeps "does not fit" apart from a value that happens to be false or 0: the first becomes an
// invalid QVariant, the others valid ones.
template <typename T> QVariant asPolicyValue(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// A value in the words the documentation and tarnwell --policies use.
QString wordsOf(bool value, const QStringList &)
{
    return value ? u"on"_s : u"off"_s;
}
QString wordsOf(const QString &value, const QStringList &)
{
    return value;
}
QString wordsOf(const QStringList &value, const QStringList &)
{
    return value.join(u',');
}
// The wordsOf() overloads share one signature, so that the templates below can call them without
// knowing the type; this is the one that needs the choices.
QString wordsOf(ProxyPolicyMode value, const QStringList &choices)
{
    // value() gives an empty text for a place past the end, where an index would be out of range.
    return choices.value(int(value));
}

// The way back from asPolicyValue(). It expects a value that fitting() made for the same policy: a
// choice holds an int, the others hold exactly T.
template <typename T> T storedValue(const QVariant &fitting)
{
    if constexpr (std::is_enum_v<T>)
        return T(fitting.toInt()); // a choice's place
    else
        return qvariant_cast<T>(fitting);
}

// A type of its own picks the overload of declare(): T is deduced from the field and the fallback
// together, so a NoDefault rules out the first overload and a plain value the second.
struct NoDefault {
    QString means; // what holds where the policy is unset: "the user's choice"
};

// Fills in the declaration for both overloads of declare(). The functions it makes capture the
// member pointer by value and get the ManagedPolicies with each call, so one declaration serves
// any number of them.
template <typename T>
PolicyDeclaration declared(QString name, PolicyType type, Policy<T> ManagedPolicies::*field,
                           std::optional<T> fallback, QString defaultShown,
                           PolicyPlatforms platforms, QString meaning, QStringList choices)
{
    PolicyDeclaration declaration;
    declaration.name = std::move(name);
    declaration.type = type;
    declaration.choices = choices;
    declaration.platforms = platforms;
    declaration.defaultShown = std::move(defaultShown);
    declaration.meaning = std::move(meaning);
    // Without a default the field still gets T{}, false or empty for instance, so the fallback
    // alone does not tell that nothing was declared.
    declaration.setDefault = [field, fallback](ManagedPolicies &policies) {
        (policies.*field).fallback = fallback.value_or(T{});
    };
    // Sets all three parts together, so a second value stored for the policy replaces the first
    // along with its origin. The value is not checked again.
    declaration.store = [field](ManagedPolicies &policies, const QVariant &fitting,
                                const QString &origin) {
        Policy<T> &policy = policies.*field;
        policy.isSet = true;
        policy.origin = origin;
        policy.taken = storedValue<T>(fitting);
    };
    // The return type is spelled out because a lambda would otherwise return a copy. The reference
    // is into the policies passed in and lasts no longer than they do.
    declaration.state = [field](const ManagedPolicies &policies) -> const PolicyState & {
        return policies.*field;
    };
    // Reads the taken value without asking whether there is one: call it only for a policy that
    // store() has set.
    declaration.valueShown = [field, choices](const ManagedPolicies &policies) {
        return wordsOf(*(policies.*field).taken, choices);
    };
    return declaration;
}

// A policy with a default of its own, told in the value's words.
template <typename T>
PolicyDeclaration declare(QString name, PolicyType type, Policy<T> ManagedPolicies::*field,
                          T fallback, PolicyPlatforms platforms, QString meaning,
                          QStringList choices = {})
{
    // Worked out before the choices are moved away below. For ProxyMode it finds "system" and sets
    // it in backticks; a boolean's "on" or "off" stays bare.
    QString shown = wordsOf(fallback, choices);
    if (type != PolicyType::Boolean)
        shown = u'`' + shown + u'`';
    return declared<T>(std::move(name), type, field, fallback, shown, platforms, std::move(meaning),
                       std::move(choices));
}

// A policy where unset leaves what the user or the desktop chooses.
template <typename T>
PolicyDeclaration declare(QString name, PolicyType type, Policy<T> ManagedPolicies::*field,
                          NoDefault fallback, PolicyPlatforms platforms, QString meaning,
                          QStringList choices = {})
{
    // No fallback goes along, and the words given stand in the documentation as they are.
    return declared<T>(std::move(name), type, field, std::nullopt, std::move(fallback.means),
                       platforms, std::move(meaning), std::move(choices));
}

// The value's form, as the documentation tells an administrator.
QString typeShown(const PolicyDeclaration &declaration)
{
    switch (declaration.type) {
    case PolicyType::Boolean:
        return u"on/off (JSON `true`/`false`, a registry DWORD 1/0)"_s;
    case PolicyType::HostList:
        return u"text: server names, comma-separated, `*` as a label for any (`*.corp.example`), "
               "each with an optional `:port`"_s;
    case PolicyType::Choice: {
        QStringList choices;
        for (const QString &choice : declaration.choices)
            choices << u'`' + choice + u'`';
        return u"one of "_s + choices.join(u", "_s);
    }
    case PolicyType::Server:
        return u"text: `host:port`"_s;
    case PolicyType::Address:
        return u"text: an http, https or file address, written as it is sent (no space)"_s;
    case PolicyType::Folder:
        return u"text: an absolute folder (`/srv/downloads`, `D:\\Downloads`, `\\\\server\\share`) "
               "or one in the user's home (`~/Downloads`)"_s;
    case PolicyType::LanguageList:
        return u"text: dictionary names, comma-separated (`de-DE,en-GB`)"_s;
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return {};
}

} // namespace

// The type decides what the QVariant holds: a bool for Boolean, an int for Choice, a QStringList
// for the two lists, a QString for the rest. The field named in the declaration must be of that
// kind, since store() reads the value as the field's type and the compiler does not compare the
// two.
QVariant PolicyDeclaration::fitting(const QVariant &value) const
{
    switch (type) {
    case PolicyType::Boolean:
        return asPolicyValue(booleanOf(value));
    case PolicyType::HostList:
        return asPolicyValue(hostListOf(value));
    case PolicyType::Choice:
        return asPolicyValue(choiceOf(value, choices));
    case PolicyType::Server:
        return asPolicyValue(serverOf(value));
    case PolicyType::Address:
        return asPolicyValue(addressOf(value));
    case PolicyType::Folder:
        return asPolicyValue(folderOf(value));
    case PolicyType::LanguageList:
        return asPolicyValue(languageListOf(value));
    }
    return {};
}

const QList<PolicyDeclaration> &policyDeclarations()
{
    using enum PolicyType;
    constexpr PolicyPlatforms every = PolicyPlatforms::Every;
    // Made at the first call and kept to the program's end, so references to its entries stay
    // good. A Choice must list its words in the order of its enum: swapping two of ProxyMode's
    // would store the wrong mode without any error.
    static const QList<PolicyDeclaration> declarations = {
        declare(u"UpdateCheck"_s, Boolean, &ManagedPolicies::updateCheck, true, every,
                u"off: no update feed is read, and no update is announced"_s),
        declare(u"AutomaticUpdates"_s, Boolean, &ManagedPolicies::automaticUpdates, false,
                PolicyPlatforms::Windows,
                u"on: where the signed feed names a newer version's installer, it is fetched and "
                "checked without a click, and installs at the next start, before the engine "
                "starts; the program starts again once it is done. Off: \"Install update\" waits "
                "for the user's click. `UpdateCheck` off leaves nothing to install"_s),
        declare(u"StartAtLogin"_s, Boolean, &ManagedPolicies::startAtLogin,
                NoDefault{u"the user's choice"_s}, every,
                u"on: the program starts when the user signs in (the desktop's autostart entry "
                "or Run value is made at each start); off: it does not (the entry is removed). "
                "The tray's menu shows it as the organisation's; whether the start is hidden "
                "stays the user's"_s),
        declare(u"KeepRunningInTray"_s, Boolean, &ManagedPolicies::keepRunningInTray,
                NoDefault{u"the user's choice"_s}, every,
                u"on: the close box keeps the program running in the tray; off: it ends the "
                "program. Shown as the organisation's in the tray's menu. Where there is no "
                "tray, the close box ends the program either way"_s),
        declare(u"AuthServerAllowlist"_s, HostList, &ManagedPolicies::authServerAllowlist,
                NoDefault{u"none"_s}, every,
                u"the servers that may get the user's Windows or Kerberos sign-in (NTLM, "
                "Negotiate) without asking; it reaches the engine as `--auth-server-allowlist` "
                "and, for Qt WebEngine 6.4, which knows only the older name, "
                "`--auth-server-whitelist`. No other server gets it unasked, the service's own "
                "site neither. A list past 8 KiB is not applied: the engine hands its switches "
                "to each process it starts, and no page would load"_s),
        declare(u"ProxyMode"_s, Choice, &ManagedPolicies::proxyMode, ProxyPolicyMode::System, every,
                u"the proxy of the pages and the update check in place of the desktop's: none at "
                "all (not even the environment's `https_proxy`), the desktop's, `ProxyServer`, "
                "the script at `ProxyPacUrl`, or one found on the network (WPAD). "
                "`fixed_servers` without `ProxyServer`, `pac_script` without `ProxyPacUrl` or "
                "with a script on disk that is no regular file of at most 1 MiB, or a "
                "`ProxyBypassList` past 8 KiB, is not applied, and the desktop's holds"_s,
                {u"direct"_s, u"system"_s, u"fixed_servers"_s, u"pac_script"_s, u"auto_detect"_s}),
        declare(u"ProxyServer"_s, Server, &ManagedPolicies::proxyServer, NoDefault{u"none"_s},
                every, u"the proxy of `fixed_servers`, for http and https"_s),
        declare(u"ProxyPacUrl"_s, Address, &ManagedPolicies::proxyPacUrl, NoDefault{u"none"_s},
                every, u"the configuration script of `pac_script`"_s),
        declare(u"ProxyBypassList"_s, HostList, &ManagedPolicies::proxyBypassList,
                NoDefault{u"none"_s}, every,
                u"the hosts that go past the proxy of `fixed_servers`"_s),
        declare(u"DownloadDirectory"_s, Folder, &ManagedPolicies::downloadDirectory,
                NoDefault{u"the user's Downloads"_s}, every,
                u"the folder downloads go to, made at the start where it is not there yet; one "
                "that cannot be made, or that is not the user's (another user made it first in a "
                "folder all share, or others may write in it), leaves the user's Downloads, with "
                "a log line"_s),
        declare(u"SpellingLanguages"_s, LanguageList, &ManagedPolicies::spellingLanguages,
                NoDefault{u"the user's languages"_s}, every,
                u"the dictionaries the spelling is checked in (the program has de-DE, en-GB, "
                "en-US, es-ES, fr-FR); one the program does not have leaves the user's "
                "languages, with a log line"_s),
    };
    return declarations;
}

QString policyDocumentationTable()
{
    QStringList lines = {u"| policy | type | default | where | what it does |"_s,
                         u"| --- | --- | --- | --- | --- |"_s};
    for (const PolicyDeclaration &declaration : policyDeclarations()) {
        // Any value but Windows is shown as both systems, so a further platform needs its own
        // words here.
        const QString where =
            declaration.platforms == PolicyPlatforms::Windows ? u"Windows"_s : u"Windows, Linux"_s;
        // One arg() call with all five texts fills the places in a single pass, so a "%1" inside a
        // meaning would stay as it is. Nothing is escaped: a "|" or a line break in a text would
        // break the row.
        lines << u"| `%1` | %2 | %3 | %4 | %5 |"_s.arg(declaration.name, typeShown(declaration),
                                                       declaration.defaultShown, where,
                                                       declaration.meaning);
    }
    return lines.join(u'\n') + u'\n';
}
