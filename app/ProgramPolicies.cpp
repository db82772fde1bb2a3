#include "app/ProgramPolicies.h"

#include "core/Logging.h"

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
    QFile source(file);
    if (source.exists()) {
        if (!source.open(QIODevice::ReadOnly)) {
            ignored << QStringLiteral("The policies in %1 cannot be read (%2); none is in force")
                           .arg(file, source.errorString());
        } else {
            QString error;
            const QVariantHash values = policyValuesFromJson(source.readAll(), &error);
            if (!error.isEmpty())
                ignored << QStringLiteral("The policies in %1 are not a JSON object (%2); none is "
                                          "in force")
                               .arg(file, error);
            policies.take(values, file, &ignored);
        }
    }
#endif
    for (const QString &line : std::as_const(ignored))
        qCWarning(tarnwellLog).noquote() << line;
    return policies;
}

QString managedDownloadFolder(const ManagedPolicies &policies)
{
    const std::optional<QString> set = policies.text(QStringLiteral("DownloadDirectory"));
    if (!set)
        return {};
    QString folder = *set;
    if (folder == u"~" || folder.startsWith(u"~/"))
        folder.replace(0, 1, QDir::homePath());
    folder = QDir::cleanPath(folder);
    if (!QDir().mkpath(folder)) {
        qCWarning(tarnwellLog).noquote()
            << "Policy DownloadDirectory:" << folder << "cannot be made; the user's Downloads";
        return {};
    }
    return folder;
}
