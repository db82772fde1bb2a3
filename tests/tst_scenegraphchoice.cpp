// Which scene graph draws the window, told the renderer, the platform and the user's own choice.
#include "policy/SceneGraphChoice.h"

#include <QTest>

// Checks how the scene graph is chosen from the platform name, the OpenGL renderer string and the
// backend the user asked for, and which switches the engine gets for software or hardware drawing.
// The rows of the choice table fix an order of precedence: a user's request wins over everything,
// then a platform without a real display means software, and only then does the renderer string
// decide. Both functions under test are plain calls whose results are compared directly. The
// declaration lets SceneGraph values be stored in a test table's column.
Q_DECLARE_METATYPE(SceneGraph)

class SceneGraphChoiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choice_data();
    void choice();
    void engineSwitches_data();
    void engineSwitches();
};

void SceneGraphChoiceTest::choice_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<SceneGraph>("expected");

    const auto software = SceneGraph::Software;
    const auto hardware = SceneGraph::Hardware;
    // Renderer strings as the drivers report them.
    QTest::newRow("llvmpipe") << "xcb"
                              << "llvmpipe (LLVM 15.0.6, 256 bits)"
                              << "" << software;
    // The LLVM version and the platform differ from the row above while the answer stays the same,
    // so neither may take part in recognising llvmpipe.
    QTest::newRow("llvmpipe on Wayland") << "wayland"
                                         << "llvmpipe (LLVM 19.1.7, 256 bits)"
                                         << "" << software;
    QTest::newRow("softpipe") << "xcb"
                              << "softpipe"
                              << "" << software;
    // The telling word stands at the end here, so comparing only the start of the string would
    // miss it.
    QTest::newRow("old Gallium softpipe") << "xcb"
                                          << "Gallium 0.4 on softpipe"
                                          << "" << software;
    QTest::newRow("swrast") << "xcb"
                            << "Software Rasterizer"
                            << "" << software;
    // ANGLE is a layer over another driver, so the string has to be searched for the name of what
    // draws underneath, here SwiftShader.
    QTest::newRow("SwiftShader through ANGLE")
        << "xcb"
        << "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)"
        << "" << software;
    QTest::newRow("Windows without a GPU driver") << "windows"
                                                  << "GDI Generic"
                                                  << "" << software;
    QTest::newRow("Windows' basic render driver")
        << "windows"
        << "ANGLE (Microsoft, Microsoft Basic Render Driver Direct3D11 vs_5_0 ps_5_0)"
        << "" << software;
    QTest::newRow("Mesa's opengl32sw on Windows") << "windows"
                                                  << "llvmpipe (LLVM 12.0.0, 256 bits)"
                                                  << "" << software;
    QTest::newRow("no OpenGL context") << "xcb"
                                       << ""
                                       << "" << software;
    // The same renderer string gives Hardware on xcb in the "Intel" row, so it is the platform
    // alone that turns this one to software.
    QTest::newRow("offscreen") << "offscreen"
                               << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"
                               << "" << software;
    QTest::newRow("minimal") << "minimal"
                             << "NVIDIA GeForce RTX 3060/PCIe/SSE2"
                             << "" << software;

    QTest::newRow("Intel") << "xcb"
                           << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"
                           << "" << hardware;
    // This real GPU's string also contains "LLVM 15.0.6", because radeonsi compiles its shaders
    // with LLVM. Matching on "LLVM" instead of "llvmpipe" would send it to software.
    QTest::newRow("AMD on Wayland")
        << "wayland"
        << "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"
        << "" << hardware;
    QTest::newRow("NVIDIA") << "xcb"
                            << "NVIDIA GeForce RTX 3060/PCIe/SSE2"
                            << "" << hardware;
    // virgl passes the drawing on to the host's GPU, so a virtual machine alone is no reason for
    // software.
    QTest::newRow("virtual GPU of the host") << "xcb"
                                             << "virgl (AMD Radeon RX 6600)"
                                             << "" << hardware;
    // Together with the Windows rows above, this shows that the platform name "windows" settles
    // nothing and the renderer string must be read.
    QTest::newRow("Windows with a GPU") << "windows"
                                        << "Intel(R) UHD Graphics 620"
                                        << "" << hardware;

    // A backend the user set for Qt Quick programs is theirs, whatever the renderer.
    QTest::newRow("software asked on a GPU") << "xcb"
                                             << "NVIDIA GeForce RTX 3060/PCIe/SSE2"
                                             << "software" << SceneGraph::AsRequested;
    // The request goes against what the renderer would give, Software. The answer is AsRequested
    // rather than Hardware, so a caller can tell a user's choice from one made here.
    QTest::newRow("hardware asked on llvmpipe") << "xcb"
                                                << "llvmpipe (LLVM 15.0.6, 256 bits)"
                                                << "rhi" << SceneGraph::AsRequested;
}

void SceneGraphChoiceTest::choice()
{
    QFETCH(QString, platform);
    QFETCH(QString, renderer);
    QFETCH(QString, requested);
    QFETCH(SceneGraph, expected);
    // The braces fill the fields by position, and all three are strings: two of them swapped would
    // still compile and only show up as failing rows.
    QCOMPARE(chooseSceneGraph({platform, renderer, requested}), expected);
}

// Software compositing gets tiles that cover a window of up to 2560x1600; the GPU path keeps
// the engine's own.
void SceneGraphChoiceTest::engineSwitches_data()
{
    QTest::addColumn<bool>("software");
    QTest::addColumn<QStringList>("switches");
    // List comparison includes order, so the width switch has to come before the height switch.
    QTest::newRow("software") << true
                              << QStringList{"--default-tile-width=2560",
                                             "--default-tile-height=1600"};
    // The expected list is empty, so a single extra switch on the hardware path fails the row.
    QTest::newRow("hardware") << false << QStringList{};
}

void SceneGraphChoiceTest::engineSwitches()
{
    QFETCH(bool, software);
    QFETCH(QStringList, switches);
    QCOMPARE(engineSwitchesFor(software), switches);
}

// Neither function needs an application object or an event loop, so the test runs without one.
QTEST_APPLESS_MAIN(SceneGraphChoiceTest)
#include "tst_scenegraphchoice.moc"
