#include "policy/ManagedPolicies.h"

#include "policy/EngineEnvironment.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

const QList<PolicyDefinition> &policyDefinitions()
{
    static const QList<PolicyDefinition> definitions = {
        {QStringLiteral("UpdateCheck"), PolicyType::Boolean,
         QStringLiteral("off: no update feed is read and no update is announced")},
        {QStringLiteral("AutomaticUpdates"), PolicyType::Boolean,
         QStringLiteral("on (Windows): an update's installer is fetched without a click and "
                        "installs at the next start")},
        {QStringLiteral("StartAtLogin"), PolicyType::Boolean,
         QStringLiteral("the program starts when the user signs in (on) or does not (off)")},
        {QStringLiteral("KeepRunningInTray"), PolicyType::Boolean,
         QStringLiteral("the window's close box keeps the program running in the tray (on) or "
                        "ends it (off)")},
        {QStringLiteral("AuthServerAllowlist"), PolicyType::HostList,
         QStringLiteral("the servers that may get the user's Windows or Kerberos sign-in "
                        "without asking")},
        {QStringLiteral("ProxyMode"),
         PolicyType::Choice,
         QStringLiteral("the proxy in place of the desktop's: none, the desktop's, the servers "
                        "of ProxyServer, the script at ProxyPacUrl, or one found on the network"),
         {QStringLiteral("direct"), QStringLiteral("system"), QStringLiteral("fixed_servers"),
          QStringLiteral("pac_script"), QStringLiteral("auto_detect")}},
        {QStringLiteral("ProxyServer"), PolicyType::Server,
         QStringLiteral("the proxy of ProxyMode fixed_servers")},
        {QStringLiteral("ProxyPacUrl"), PolicyType::Address,
         QStringLiteral("the configuration script of ProxyMode pac_script")},
        {QStringLiteral("ProxyBypassList"), PolicyType::HostList,
         QStringLiteral("the hosts that do not go through the proxy of ProxyServer")},
        {QStringLiteral("DownloadDirectory"), PolicyType::Folder,
         QStringLiteral("the folder downloads go to, in place of the user's Downloads")},
        {QStringLiteral("SpellingLanguages"), PolicyType::LanguageList,
         QStringLiteral("the dictionaries the spelling is checked in")},
    };
    return definitions;
}

namespace {

const PolicyDefinition *definitionOf(const QString &name)
{
    for (const PolicyDefinition &definition : policyDefinitions())
        if (definition.name == name)
            return &definition;
    return nullptr;
}

// A registry DWORD arrives as a number, JSON's true and false as booleans: 0 and 1 only.
std::optional<bool> booleanOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    bool isNumber = false;
    const qlonglong number = value.toLongLong(&isNumber);
    const bool numeric = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt ||
                         value.typeId() == QMetaType::LongLong ||
                         value.typeId() == QMetaType::ULongLong ||
                         value.typeId() == QMetaType::Double;
    if (numeric && isNumber && (number == 0 || number == 1) && value.toDouble() == double(number))
        return number == 1;
    return std::nullopt;
}

// Server names as Chromium's allowlists take them, and nothing else: the value becomes part of
// the engine's command line, so a space, a quote or a dash at the start never gets through.
std::optional<QString> hostListOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    static const QRegularExpression host(QRegularExpression::anchoredPattern(
        QStringLiteral("(\\*|[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*(:[0-9]{1,5})?")));
    QStringList hosts;
    for (const QString &entry : value.toString().split(u',')) {
        const QString trimmed = entry.trimmed();
        if (!host.match(trimmed).hasMatch())
            return std::nullopt;
        hosts << trimmed;
    }
    return hosts.join(u',');
}

std::optional<QString> choiceOf(const QVariant &value, const QStringList &choices)
{
    if (value.typeId() != QMetaType::QString || !choices.contains(value.toString()))
        return std::nullopt;
    return value.toString();
}

std::optional<QString> serverOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    static const QRegularExpression server(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?:([0-9]{1,5})")));
    const QRegularExpressionMatch match = server.match(value.toString());
    if (!match.hasMatch() || match.captured(2).toInt() < 1 || match.captured(2).toInt() > 65535)
        return std::nullopt;
    return value.toString();
}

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
    static const QRegularExpression absolute(
        QStringLiteral("^(/|~/|~$|[A-Za-z]:[\\\\/]|\\\\\\\\[^\\\\/])"));
    if (!absolute.match(folder).hasMatch() ||
        std::any_of(folder.cbegin(), folder.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return std::nullopt;
    return folder;
}

std::optional<QString> languageListOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    static const QRegularExpression language(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z]{2,3}(-[A-Z]{2})?")));
    QStringList languages;
    for (const QString &entry : value.toString().split(u',')) {
        const QString trimmed = entry.trimmed();
        if (!language.match(trimmed).hasMatch())
            return std::nullopt;
        languages << trimmed;
    }
    return languages.join(u',');
}

template <typename T> QVariant asPolicyValue(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// The value as its policy takes it; none (invalid) where it does not fit the policy's type.
QVariant fittingValue(const PolicyDefinition &definition, const QVariant &value)
{
    switch (definition.type) {
    case PolicyType::Boolean:
        return asPolicyValue(booleanOf(value));
    case PolicyType::HostList:
        return asPolicyValue(hostListOf(value));
    case PolicyType::Choice:
        return asPolicyValue(choiceOf(value, definition.choices));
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

} // namespace

void ManagedPolicies::take(const QVariantHash &values, const QString &origin, QStringList *ignored)
{
    QStringList names = values.keys();
    names.sort();
    for (const QString &name : std::as_const(names)) {
        const PolicyDefinition *definition = definitionOf(name);
        if (!definition) {
            ignored->append(
                QStringLiteral("Policy %1 (%2) is not known; ignored").arg(name, origin));
            continue;
        }
        if (inForce.contains(name))
            continue; // an earlier source sets it
        const QVariant taken = fittingValue(*definition, values.value(name));
        if (!taken.isValid()) {
            ignored->append(QStringLiteral("Policy %1 (%2) has a value it cannot take; ignored")
                                .arg(name, origin));
            continue;
        }
        inForce.insert(name, {taken, origin, {}});
    }
}

std::optional<bool> ManagedPolicies::boolean(const QString &name) const
{
    const auto value = inForce.constFind(name);
    if (value == inForce.constEnd() || value->value.typeId() != QMetaType::Bool ||
        !value->notAppliedReason.isEmpty())
        return std::nullopt;
    return value->value.toBool();
}

std::optional<QString> ManagedPolicies::text(const QString &name) const
{
    const auto value = inForce.constFind(name);
    if (value == inForce.constEnd() || value->value.typeId() != QMetaType::QString ||
        !value->notAppliedReason.isEmpty())
        return std::nullopt;
    return value->value.toString();
}

void ManagedPolicies::setNotApplied(const QString &name, const QString &reason)
{
    const auto value = inForce.find(name);
    if (value != inForce.end())
        value->notAppliedReason = reason;
}

QString ManagedPolicies::describe(const QString &name, const Value &value) const
{
    const QString shown = value.value.typeId() == QMetaType::Bool
                              ? QString::fromLatin1(value.value.toBool() ? "on" : "off")
                              : value.value.toString();
    QString line = QStringLiteral("%1 = %2 (%3)").arg(name, shown, value.origin);
    if (!value.notAppliedReason.isEmpty())
        line += QStringLiteral(": not applied, as ") + value.notAppliedReason;
    return line;
}

QStringList ManagedPolicies::describe() const
{
    QStringList lines;
    for (const PolicyDefinition &definition : policyDefinitions()) {
        const auto value = inForce.constFind(definition.name);
        if (value != inForce.constEnd())
            lines << describe(definition.name, *value);
    }
    return lines;
}

QStringList ManagedPolicies::notApplied() const
{
    QStringList lines;
    for (const PolicyDefinition &definition : policyDefinitions()) {
        const auto value = inForce.constFind(definition.name);
        if (value != inForce.constEnd() && !value->notAppliedReason.isEmpty())
            lines << QStringLiteral("Policy ") + describe(definition.name, *value);
    }
    return lines;
}

QVariantHash policyValuesFromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return {};
    }
    if (!document.isObject()) {
        *error = QStringLiteral("not a JSON object");
        return {};
    }
    return document.object().toVariantHash();
}

QStringList engineSwitchesForPolicies(ManagedPolicies &policies)
{
    const QString allowlist = QStringLiteral("AuthServerAllowlist");
    const std::optional<QString> hosts = policies.text(allowlist);
    if (!hosts)
        return {};
    if (hosts->size() > engineSwitchesLimit) {
        policies.setNotApplied(allowlist, QStringLiteral("its %1 servers pass the %2 KiB the "
                                                         "engine can be given")
                                              .arg(hosts->count(u',') + 1)
                                              .arg(engineSwitchesLimit / 1024));
        return {};
    }
    // Chromium renamed the switch; Qt WebEngine 6.4 knows only the older name, later versions
    // the newer. Each ignores the name it does not know.
    return {QStringLiteral("--auth-server-allowlist=") + *hosts,
            QStringLiteral("--auth-server-whitelist=") + *hosts};
}

namespace {

std::optional<ProxySettings> proxyOfMode(ManagedPolicies &policies, const QString &mode)
{
    const QString modeName = QStringLiteral("ProxyMode");
    ProxySettings settings;
    if (mode == u"direct") {
        settings.mode = ProxySettings::Mode::Direct;
        return settings;
    }
    if (mode == u"auto_detect") {
        settings.mode = ProxySettings::Mode::Automatic;
        return settings;
    }
    if (mode == u"pac_script") {
        const std::optional<QString> script = policies.text(QStringLiteral("ProxyPacUrl"));
        if (!script) {
            policies.setNotApplied(modeName, QStringLiteral("ProxyPacUrl is not set"));
            return std::nullopt;
        }
        settings.mode = ProxySettings::Mode::Automatic;
        settings.scriptUrl = *script;
        return settings;
    }
    const std::optional<QString> server = policies.text(QStringLiteral("ProxyServer"));
    if (!server) {
        policies.setNotApplied(modeName, QStringLiteral("ProxyServer is not set"));
        return std::nullopt;
    }
    // One server for http and https, as the policy names one.
    const qsizetype colon = server->lastIndexOf(u':');
    settings.mode = ProxySettings::Mode::Manual;
    settings.http = {server->left(colon), server->mid(colon + 1).toInt()};
    settings.https = settings.http;
    if (const std::optional<QString> bypass = policies.text(QStringLiteral("ProxyBypassList")))
        settings.bypassHosts = bypass->split(u',');
    return settings;
}

} // namespace

std::optional<ProxySettings> proxySettingsForPolicies(ManagedPolicies &policies,
                                                      const LocalFileProblem &scriptProblem)
{
    const std::optional<QString> mode = policies.text(QStringLiteral("ProxyMode"));
    if (!mode || *mode == u"system")
        return std::nullopt;
    std::optional<ProxySettings> settings = proxyOfMode(policies, *mode);
    if (!settings)
        return std::nullopt;
    if (const QUrl script(settings->scriptUrl); script.isLocalFile())
        settings->scriptFileProblem = scriptProblem(script.toLocalFile());
    QString refused;
    engineSwitchesForProxy(*settings, &refused);
    if (!refused.isEmpty()) {
        policies.setNotApplied(QStringLiteral("ProxyMode"), refused);
        return std::nullopt;
    }
    return settings;
}

QStringList spellingLanguagesForPolicies(ManagedPolicies &policies, const QStringList &dictionaries)
{
    const QString name = QStringLiteral("SpellingLanguages");
    const QStringList languages =
        policies.text(name).value_or(QString()).split(u',', Qt::SkipEmptyParts);
    for (const QString &language : languages) {
        if (!dictionaries.contains(language)) {
            policies.setNotApplied(
                name, QStringLiteral("the program has no dictionary of %1").arg(language));
            return {};
        }
    }
    return languages;
}
