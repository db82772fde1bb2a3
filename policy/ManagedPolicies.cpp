#include "policy/ManagedPolicies.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

const QList<PolicyDefinition> &policyDefinitions()
{
    static const QList<PolicyDefinition> definitions = {
        {QStringLiteral("UpdateCheck"), PolicyType::Boolean,
         QStringLiteral("off: no update feed is read and no update is announced")},
        {QStringLiteral("StartAtLogin"), PolicyType::Boolean,
         QStringLiteral("the program starts when the user signs in (on) or does not (off)")},
        {QStringLiteral("KeepRunningInTray"), PolicyType::Boolean,
         QStringLiteral("the window's close box keeps the program running in the tray (on) or "
                        "ends it (off)")},
        {QStringLiteral("AuthServerAllowlist"), PolicyType::HostList,
         QStringLiteral("the servers that may get the user's Windows or Kerberos sign-in "
                        "without asking")},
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
    static const QRegularExpression host(
        QStringLiteral("^(\\*|[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*(:[0-9]{1,5})?$"));
    QStringList hosts;
    for (const QString &entry : value.toString().split(u',')) {
        const QString trimmed = entry.trimmed();
        if (!host.match(trimmed).hasMatch())
            return std::nullopt;
        hosts << trimmed;
    }
    return hosts.join(u',');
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
        QVariant taken;
        switch (definition->type) {
        case PolicyType::Boolean:
            if (const std::optional<bool> boolean = booleanOf(values.value(name)))
                taken = *boolean;
            break;
        case PolicyType::HostList:
            if (const std::optional<QString> hosts = hostListOf(values.value(name)))
                taken = *hosts;
            break;
        }
        if (!taken.isValid()) {
            ignored->append(QStringLiteral("Policy %1 (%2) has a value it cannot take; ignored")
                                .arg(name, origin));
            continue;
        }
        inForce.insert(name, {taken, origin});
    }
}

std::optional<bool> ManagedPolicies::boolean(const QString &name) const
{
    const auto value = inForce.constFind(name);
    if (value == inForce.constEnd() || value->value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value->value.toBool();
}

std::optional<QString> ManagedPolicies::text(const QString &name) const
{
    const auto value = inForce.constFind(name);
    if (value == inForce.constEnd() || value->value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value->value.toString();
}

QStringList ManagedPolicies::describe() const
{
    QStringList lines;
    for (const PolicyDefinition &definition : policyDefinitions()) {
        const auto value = inForce.constFind(definition.name);
        if (value == inForce.constEnd())
            continue;
        const QString shown = value->value.typeId() == QMetaType::Bool
                                  ? QString::fromLatin1(value->value.toBool() ? "on" : "off")
                                  : value->value.toString();
        lines << QStringLiteral("%1 = %2 (%3)").arg(definition.name, shown, value->origin);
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

QStringList engineSwitchesForPolicies(const ManagedPolicies &policies)
{
    QStringList switches;
    if (const std::optional<QString> hosts = policies.text(QStringLiteral("AuthServerAllowlist")))
        switches << QStringLiteral("--auth-server-allowlist=") + *hosts;
    return switches;
}
