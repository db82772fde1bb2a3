#include "app/ProgramPolicies.h"

#include "core/Logging.h"
#include "core/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

#ifdef Q_OS_WIN
const char policiesKey[] = "SOFTWARE\\Policies\\Tarnwell\\Tarnwell Desktop";

// A registry key's values: a DWORD as a number, a string as a string.
QVariantHash registryValues(const QString &root)
{
    QSettings key(root + u'\\' + QString::fromLatin1(policiesKey), QSettings::NativeFormat);
    QVariantHash values;
    const QStringList names = key.childKeys();
    for (const QString &name : names)
        values.insert(name, key.value(name));
    return values;
}
#endif

} // namespace

ManagedPolicies readProgramPolicies([[maybe_unused]] const QString &file, QStringList *sources)
{
    ManagedPolicies policies;
    QStringList ignored;
#ifdef Q_OS_WIN
    for (const QString &root :
         {QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("HKEY_CURRENT_USER")}) {
        const QString origin = root + u'\\' + QString::fromLatin1(policiesKey);
        sources->append(origin);
        policies.take(registryValues(root), origin, &ignored);
    }
#else
    sources->append(file);
    // A file others may change could set anything for this user: not believed. One that is
    // no regular file of a sound size (a FIFO, a link to /dev/zero) is not read.
    QString problem = outsideFileProblem(file);
    if (problem.isEmpty())
        problem = foreignWritableProblem(file);
    const std::optional<QByteArray> json =
        problem.isEmpty() ? readOutsideFile(file, &problem) : std::nullopt;
    if (!problem.isEmpty()) {
        ignored << QStringLiteral("The policies in %1 are not read, as the file %2; none is in "
                                  "force")
                       .arg(file, problem);
    } else if (json) {
        QString error;
        const QVariantHash values = policyValuesFromJson(*json, &error);
        if (!error.isEmpty())
            ignored << QStringLiteral("The policies in %1 are not a JSON object (%2); none is "
                                      "in force")
                           .arg(file, error);
        policies.take(values, file, &ignored);
    }
#endif
    for (const QString &line : std::as_const(ignored))
        qCWarning(tarnwellLog).noquote() << line;
    return policies;
}

namespace {

// The folder of DownloadDirectory, "~" the user's home, made where it is not there yet; empty
// (the user's Downloads) where the policy is unset or the folder cannot be made or is not the
// user's.
QString managedDownloadFolder(ManagedPolicies &policies)
{
    Policy<QString> &policy = policies.downloadDirectory;
    const std::optional<QString> set = policy.set();
    if (!set)
        return {};
    QString folder = *set;
    if (folder == u"~" || folder.startsWith(u"~/"))
        folder.replace(0, 1, QDir::homePath());
    folder = QDir::cleanPath(folder);
    if (!QDir().mkpath(folder)) {
        policy.setNotApplied(folder + QStringLiteral(" cannot be made"));
        return {};
    }
    // Made first by another user in a folder all share, it would be theirs to read.
    if (const QString problem = foreignFolderProblem(folder); !problem.isEmpty()) {
        policy.setNotApplied(QStringLiteral("%1 %2").arg(folder, problem));
        return {};
    }
    return folder;
}

} // namespace

PoliciesInEffect decidePoliciesInEffect(ManagedPolicies &policies, const QStringList &dictionaries)
{
    PoliciesInEffect effect;
    effect.engineSwitches = engineSwitchesForPolicies(policies);
    effect.proxy = proxySettingsForPolicies(policies, outsideFileProblem);
    effect.downloadFolder = managedDownloadFolder(policies);
    effect.spellingLanguages = spellingLanguagesForPolicies(policies, dictionaries);
    for (const QString &line : policies.notApplied())
        qCWarning(tarnwellLog).noquote() << line;
    return effect;
}
