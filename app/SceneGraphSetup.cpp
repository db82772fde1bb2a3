#include "app/SceneGraphSetup.h"

#include "app/EngineSwitches.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

// Says which way the window draws; shown with QT_LOGGING_RULES="tarnwell.drawing.info=true".
Q_LOGGING_CATEGORY(drawingLog, "tarnwell.drawing", QtWarningMsg)

DrawingFacts readDrawingFacts()
{
    DrawingFacts facts;
    facts.platform = QGuiApplication::platformName();
    facts.requestedBackend = qEnvironmentVariable("QT_QUICK_BACKEND");
    // The toolkit made the shared context the engine asks for while the QApplication was made;
    // reading its renderer's name costs about a millisecond, no second context.
    QOpenGLContext *context = QOpenGLContext::globalShareContext();
    if (!context || !context->isValid())
        return facts;
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (surface.isValid() && context->makeCurrent(&surface)) {
        const auto *renderer = context->functions()->glGetString(GL_RENDERER);
        if (renderer)
            facts.openGLRenderer = QString::fromLatin1(reinterpret_cast<const char *>(renderer));
        context->doneCurrent();
    }
    return facts;
}

SceneGraph setUpSceneGraph()
{
    const DrawingFacts facts = readDrawingFacts();
    const SceneGraph choice = chooseSceneGraph(facts);
    if (choice == SceneGraph::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // What is in effect now, found as the engine finds it when it starts: another backend than
    // Qt Quick's default turns the engine's GPU compositing off.
    QString backend = QQuickWindow::sceneGraphBackend();
    if (backend.isEmpty())
        backend = facts.requestedBackend;
    const bool software = !backend.isEmpty() && backend != QLatin1String("rhi");
    addEngineSwitches(engineSwitchesFor(software));
    qCInfo(drawingLog,
           "%s scene graph, %s (platform %s, OpenGL renderer \"%s\", QT_QUICK_BACKEND \"%s\")",
           software ? "software" : "hardware",
           choice == SceneGraph::AsRequested ? "as requested" : "chosen",
           qUtf8Printable(facts.platform), qUtf8Printable(facts.openGLRenderer),
           qUtf8Printable(facts.requestedBackend));
    return choice;
}
