#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "policy/ProxySettings.h"

#include <functional>
#include <optional>

// What an administrator sets for every user of a machine: the policies, read once at the start
// from one source per platform (a JSON file on Linux, the registry on Windows). Each policy has
// its type and its range in one table; a value that does not fit, or a name the table does not
// know, is ignored with one log line that names it, and the program runs as if it were absent.
enum class PolicyType {
    Boolean,
    HostList, // comma-separated server names, "*" as a wildcard label, each with an optional port
    Choice,   // one of the definition's choices
    Server,   // a server name or address with its port: proxy.corp.example:3128
    Address,  // an http, https or file address, as written (no space, nothing to encode)
    Folder,   // an absolute path, or one in the user's home ("~/Downloads")
    LanguageList, // comma-separated dictionary names: "de-DE,en-US"
};

struct PolicyDefinition {
    QString name;
    PolicyType type;
    QString meaning;          // for tarnwell --policies
    QStringList choices = {}; // of a Choice
};

// Every policy the program knows.
const QList<PolicyDefinition> &policyDefinitions();

// The policies in force, each with where its value came from.
class ManagedPolicies {
public:
    // Takes the values a source gave (`origin` names it in the log and in describe()), policy by
    // policy: each that fits is in force, unless a source taken before sets it already (the
    // machine's is taken before the user's). What does not fit is in `ignored`, one line each.
    void take(const QVariantHash &values, const QString &origin, QStringList *ignored);

    // A policy in force and applied; none where it is unset, of another type, or not applied.
    std::optional<bool> boolean(const QString &name) const;
    std::optional<QString> text(const QString &name) const;
    bool isEmpty() const { return inForce.isEmpty(); }

    // The run cannot apply the policy `name` (a mode without what it needs, a folder that cannot
    // be made): from now on it reads as unset, and describe() says why. `reason` completes
    // "not applied, as ..." ("ProxyServer is not set").
    void setNotApplied(const QString &name, const QString &reason);
    // One line per policy that is set, in the table's order: "Name = value (origin)", or with
    // ": not applied, as REASON" after it.
    QStringList describe() const;
    // For the log: one line per policy set but not applied.
    QStringList notApplied() const;

private:
    struct Value {
        QVariant value;
        QString origin;
        QString notAppliedReason; // empty: applied
    };
    QString describe(const QString &name, const Value &value) const;
    QHash<QString, Value> inForce;
};

// The values of a JSON document that holds one object; none, and why in `error`, otherwise.
QVariantHash policyValuesFromJson(const QByteArray &json, QString *error);

// The engine's switches the policies set: the servers that may get the user's own credentials
// without asking (Kerberos, NTLM) as --auth-server-allowlist and, for the engines that know only
// that name, --auth-server-whitelist; none by default. A list longer than the engine can be
// given is not applied.
QStringList engineSwitchesForPolicies(ManagedPolicies &policies);

// Why a script on disk may not be read ("is not a regular file"); empty where it may.
using LocalFileProblem = std::function<QString(const QString &path)>;

// The proxy the administrator sets in place of the desktop's (ProxyMode and what its mode
// needs: ProxyServer, ProxyPacUrl, ProxyBypassList); none where ProxyMode is unset or "system".
// A mode without what it needs, or whose switches engineSwitchesForProxy refuses (a script on
// disk that `scriptProblem` refuses among them), is not applied: the desktop's settings hold.
std::optional<ProxySettings> proxySettingsForPolicies(ManagedPolicies &policies,
                                                      const LocalFileProblem &scriptProblem);

// The dictionaries of SpellingLanguages; none (the user's languages) where it is unset, or not
// applied as it names one the program lacks among `dictionaries`.
QStringList spellingLanguagesForPolicies(ManagedPolicies &policies,
                                         const QStringList &dictionaries);
