#pragma once

#include "policy/ManagedPolicies.h"

// The policies of this machine, read once from the platform's source: on Windows the registry
// under HKEY_LOCAL_MACHINE, then HKEY_CURRENT_USER for what the machine leaves unset (both
// "SOFTWARE\Policies\Tarnwell\Tarnwell Desktop"); elsewhere the JSON object in `file` (the
// program is built with it: /etc/tarnwell/policies.json). No file: no policies. What is
// ignored is logged, one line each, and `sources` names where the values were looked for.
ManagedPolicies readProgramPolicies(const QString &file, QStringList *sources);

// The folder of DownloadDirectory, "~" the user's home, made where it is not there yet; empty
// (the user's Downloads) where the policy is unset or the folder cannot be made, which is
// logged.
QString managedDownloadFolder(const ManagedPolicies &policies);
