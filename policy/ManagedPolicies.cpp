#include "policy/ManagedPolicies.h"

#include "policy/EngineEnvironment.h"
#include "policy/PolicyDeclarations.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

ManagedPolicies::ManagedPolicies()
{
    for (const PolicyDeclaration &declaration : policyDeclarations())
        declaration.setDefault(*this);
}

namespace {

const PolicyDeclaration *declarationOf(const QString &name)
{
    for (const PolicyDeclaration &declaration : policyDeclarations())
        if (declaration.name == name)
            return &declaration;
    return nullptr;
}

QString describe(const PolicyDeclaration &declaration, const ManagedPolicies &policies)
{
    const PolicyState &state = declaration.state(policies);
    QString line = QStringLiteral("%1 = %2 (%3)")
                       .arg(declaration.name, declaration.valueShown(policies), state.origin);
    if (!state.notAppliedReason.isEmpty())
        line += QStringLiteral(": not applied, as ") + state.notAppliedReason;
    return line;
}

} // namespace

void ManagedPolicies::take(const QVariantHash &values, const QString &origin, QStringList *ignored)
{
    QStringList names = values.keys();
    names.sort();
    for (const QString &name : std::as_const(names)) {
        const PolicyDeclaration *declaration = declarationOf(name);
        if (!declaration) {
            ignored->append(
                QStringLiteral("Policy %1 (%2) is not known; ignored").arg(name, origin));
            continue;
        }
        if (declaration->state(*this).isSet)
            continue; // an earlier source sets it
        const QVariant taken = declaration->fitting(values.value(name));
        if (!taken.isValid()) {
            ignored->append(QStringLiteral("Policy %1 (%2) has a value it cannot take; ignored")
                                .arg(name, origin));
            continue;
        }
        declaration->store(*this, taken, origin);
    }
}

QStringList ManagedPolicies::describe() const
{
    QStringList lines;
    for (const PolicyDeclaration &declaration : policyDeclarations())
        if (declaration.state(*this).isSet)
            lines << ::describe(declaration, *this);
    return lines;
}

QStringList ManagedPolicies::notApplied() const
{
    QStringList lines;
    for (const PolicyDeclaration &declaration : policyDeclarations())
        if (!declaration.state(*this).notAppliedReason.isEmpty())
            lines << QStringLiteral("Policy ") + ::describe(declaration, *this);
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
    const std::optional<QStringList> servers = policies.authServerAllowlist.set();
    if (!servers)
        return {};
    const QString hosts = servers->join(u',');
    if (hosts.size() > engineSwitchesLimit) {
        const QString whose = servers->size() == 1
                                  ? QStringLiteral("its server passes")
                                  : QStringLiteral("its %1 servers pass").arg(servers->size());
        policies.authServerAllowlist.setNotApplied(
            QStringLiteral("%1 the %2 KiB the engine can be given")
                .arg(whose)
                .arg(engineSwitchesLimit / 1024));
        return {};
    }
    // Chromium renamed the switch; Qt WebEngine 6.4 knows only the older name, later versions
    // the newer. Each ignores the name it does not know.
    return {QStringLiteral("--auth-server-allowlist=") + hosts,
            QStringLiteral("--auth-server-whitelist=") + hosts};
}

namespace {

std::optional<ProxySettings> proxyOfMode(ManagedPolicies &policies, ProxyPolicyMode mode)
{
    ProxySettings settings;
    switch (mode) {
    case ProxyPolicyMode::System:
        return std::nullopt;
    case ProxyPolicyMode::Direct:
        settings.mode = ProxySettings::Mode::Direct;
        return settings;
    case ProxyPolicyMode::AutoDetect:
        settings.mode = ProxySettings::Mode::Automatic;
        return settings;
    case ProxyPolicyMode::PacScript: {
        const std::optional<QString> script = policies.proxyPacUrl.set();
        if (!script) {
            policies.proxyMode.setNotApplied(QStringLiteral("ProxyPacUrl is not set"));
            return std::nullopt;
        }
        settings.mode = ProxySettings::Mode::Automatic;
        settings.scriptUrl = *script;
        return settings;
    }
    case ProxyPolicyMode::FixedServers: {
        const std::optional<QString> server = policies.proxyServer.set();
        if (!server) {
            policies.proxyMode.setNotApplied(QStringLiteral("ProxyServer is not set"));
            return std::nullopt;
        }
        // One server for http and https, as the policy names one.
        const qsizetype colon = server->lastIndexOf(u':');
        settings.mode = ProxySettings::Mode::Manual;
        settings.http = {server->left(colon), server->mid(colon + 1).toInt()};
        settings.https = settings.http;
        settings.bypassHosts = policies.proxyBypassList.value();
        return settings;
    }
    }
    return std::nullopt;
}

} // namespace

std::optional<ProxySettings> proxySettingsForPolicies(ManagedPolicies &policies,
                                                      const LocalFileProblem &scriptProblem)
{
    std::optional<ProxySettings> settings = proxyOfMode(policies, policies.proxyMode.value());
    if (!settings)
        return std::nullopt;
    if (const QUrl script(settings->scriptUrl); script.isLocalFile())
        settings->scriptFileProblem = scriptProblem(script.toLocalFile());
    QString refused;
    engineSwitchesForProxy(*settings, &refused);
    if (!refused.isEmpty()) {
        policies.proxyMode.setNotApplied(refused);
        return std::nullopt;
    }
    return settings;
}

QStringList spellingLanguagesForPolicies(ManagedPolicies &policies, const QStringList &dictionaries)
{
    const QStringList languages = policies.spellingLanguages.value();
    for (const QString &language : languages) {
        if (!dictionaries.contains(language)) {
            policies.spellingLanguages.setNotApplied(
                QStringLiteral("the program has no dictionary of %1").arg(language));
            return {};
        }
    }
    return languages;
}
