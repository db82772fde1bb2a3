#pragma once

#include "policy/ManagedPolicies.h"

// The policies of this machine, read once from the platform's source: on Windows the registry
// under HKEY_LOCAL_MACHINE, then HKEY_CURRENT_USER for what the machine leaves unset (both
// "SOFTWARE\Policies\Tarnwell\Tarnwell Desktop"); elsewhere the JSON object in `file` (the
// program is built with it: /etc/tarnwell/policies.json). No file: no policies. What is
// ignored is logged, one line each, and `sources` names where the values were looked for.
ManagedPolicies readProgramPolicies(const QString &file, QStringList *sources);
