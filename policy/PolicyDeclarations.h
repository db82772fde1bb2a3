#pragma once

#include "policy/ManagedPolicies.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// The kinds of value a policy takes; each has its words in the documentation and its check.
enum class PolicyType {
    Boolean,
    HostList, // comma-separated server names, "*" as a wildcard label, each with an optional port
    Choice,   // one of the declaration's choices
    Server,   // a server name or address with its port: proxy.corp.example:3128
    Address,  // an http, https or file address, as written (no space, nothing to encode)
    Folder,   // an absolute path, or one in the user's home ("~/Downloads")
    LanguageList, // comma-separated dictionary names: "de-DE,en-US"
};

enum class PolicyPlatforms { Every, Windows };

// One policy, declared once: what the administrator writes, what the program makes of it, and
// what the documentation says of it.
struct PolicyDeclaration {
    QString name;
    PolicyType type = PolicyType::Boolean;
    QStringList choices; // of a Choice, in the order of its enum
    PolicyPlatforms platforms = PolicyPlatforms::Every;
    QString defaultShown; // the default in words: "on", "`system`", "the user's choice"
    QString meaning;      // what it does, for the documentation

    // The value as the policy takes it; none (invalid) where it does not fit.
    QVariant fitting(const QVariant &value) const;

    // The declaration's field of a ManagedPolicies: its default, a value stored, its state and
    // its value in words.
    std::function<void(ManagedPolicies &)> setDefault;
    std::function<void(ManagedPolicies &, const QVariant &fitting, const QString &origin)> store;
    std::function<const PolicyState &(const ManagedPolicies &)> state;
    std::function<QString(const ManagedPolicies &)> valueShown;
};

// Every policy the program knows, in the order the documentation and tarnwell --policies give.
const QList<PolicyDeclaration> &policyDeclarations();

// The documentation's table of the policies (Markdown), made from the declarations.
QString policyDocumentationTable();
