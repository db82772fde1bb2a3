/*
 * Builds a script as a plain value; it runs nowhere until the caller inserts it into a page's or
 * profile's script collection.
 */
#include "webengine/parts/ProgramScripts.h"

QWebEngineScript documentScript(const QString &name, const QString &source, quint32 world,
                                bool everyFrame)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setWorldId(world);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(everyFrame);
    return script;
}
