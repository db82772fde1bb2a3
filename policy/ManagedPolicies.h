#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "policy/ProxySettings.h"

#include <functional>
#include <optional>

// What an administrator sets for every user of a machine: the policies, read once at the start
// from one source per platform (a JSON file on Linux, the registry on Windows). Each policy is
// declared once (policy/PolicyDeclarations.cpp): its name, type, range, default and meaning. A
// value that does not fit, or a name no declaration has, is ignored with one log line that
// names it, and the program runs as if it were absent.

// The modes of ProxyMode, in the order of its declared choices.
enum class ProxyPolicyMode { Direct, System, FixedServers, PacScript, AutoDetect };

// Where a policy's value came from, and whether the run applies it.
struct PolicyState {
    bool isSet = false;
    QString origin;           // the source that set it (a file, a registry key)
    QString notAppliedReason; // set, but this run cannot apply it; empty: applied
};

// One policy as the run has it.
template <typename T> struct Policy : PolicyState {
    std::optional<T> taken; // the administrator's value
    T fallback{};           // the declared default

    // The administrator's value, where it is set and applied.
    std::optional<T> set() const { return notAppliedReason.isEmpty() ? taken : std::nullopt; }
    // The value the run goes by: the administrator's, or the default.
    T value() const { return set().value_or(fallback); }
    // The run cannot apply it (a mode without what it needs, a folder that cannot be made): from
    // now on it reads as unset, and describe() says why. `reason` completes "not applied, as
    // ..." ("ProxyServer is not set").
    void setNotApplied(const QString &reason)
    {
        if (isSet)
            notAppliedReason = reason;
    }
};

// The policies in force, one typed field each, with where its value came from.
struct ManagedPolicies {
    ManagedPolicies(); // every policy unset, at its default

    Policy<bool> updateCheck;
    Policy<bool> automaticUpdates;
    Policy<bool> startAtLogin;
    Policy<bool> keepRunningInTray;
    Policy<QStringList> authServerAllowlist;
    Policy<ProxyPolicyMode> proxyMode;
    Policy<QString> proxyServer;
    Policy<QString> proxyPacUrl;
    Policy<QStringList> proxyBypassList;
    Policy<QString> downloadDirectory;
    Policy<QStringList> spellingLanguages;

    // Takes the values a source gave (`origin` names it in the log and in describe()), policy by
    // policy: each that fits is in force, unless a source taken before sets it already (the
    // machine's is taken before the user's). What does not fit is in `ignored`, one line each.
    void take(const QVariantHash &values, const QString &origin, QStringList *ignored);

    // One line per policy that is set, in the declarations' order: "Name = value (origin)", or
    // with ": not applied, as REASON" after it.
    QStringList describe() const;
    // For the log: one line per policy set but not applied.
    QStringList notApplied() const;
};

// The values of a JSON document that holds one object; none, and why in `error`, otherwise.
QVariantHash policyValuesFromJson(const QByteArray &json, QString *error);

// The engine's switches the policies set: the servers that may get the user's own credentials
// without asking (Kerberos, NTLM) as --auth-server-allowlist and, for the engines that know only
// that name, --auth-server-whitelist; none by default. A list longer than the engine can be
// given is not applied.
QStringList engineSwitchesForPolicies(ManagedPolicies &policies);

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
