#pragma once

#include "policy/ManagedPolicies.h"

// The policies of this machine, read once from the platform's source: on Windows the registry
// under HKEY_LOCAL_MACHINE, then HKEY_CURRENT_USER for what the machine leaves unset (both
// "SOFTWARE\Policies\Tarnwell\Tarnwell Desktop"); elsewhere the JSON object in `file` (the
// program is built with it: /etc/tarnwell/policies.json). No file: no policies. What is
// ignored is logged, one line each, and `sources` names where the values were looked for.
ManagedPolicies readProgramPolicies(const QString &file, QStringList *sources);

// What this run does with the policies, decided once: the run carries it out, and
// tarnwell --policies tells it. A policy the run cannot apply (a proxy mode without its server,
// a folder that cannot be made, a dictionary the program lacks) is marked so in `policies`, with
// its reason, and logged once.
struct PoliciesInEffect {
    QStringList engineSwitches;         // single sign-on's servers
    std::optional<ProxySettings> proxy; // in place of the desktop's
    QString downloadFolder;             // empty: the user's Downloads
    QStringList spellingLanguages;      // empty: the user's languages
};
PoliciesInEffect decidePoliciesInEffect(ManagedPolicies &policies, const QStringList &dictionaries);
