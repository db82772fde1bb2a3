#include "policy/EngineEnvironment.h"

QStringList engineVariablesToDrop(bool effectiveUserIsRoot)
{
    QStringList dropped{
        QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
        QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING"),
        QStringLiteral("QTWEBENGINEPROCESS_PATH"),
        QStringLiteral("QTWEBENGINE_RESOURCES_PATH"),
        QStringLiteral("QTWEBENGINE_LOCALES_PATH"),
        QStringLiteral("QTWEBENGINE_DICTIONARIES_PATH"),
    };
    if (!effectiveUserIsRoot)
        dropped << QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX");
    return dropped;
}
