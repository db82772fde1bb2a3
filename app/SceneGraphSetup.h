#pragma once

#include "policy/SceneGraphChoice.h"

// The facts of this machine's drawing, read off the toolkit. Needs the QApplication.
DrawingFacts readDrawingFacts();

// Chooses the scene graph the engine draws into and sets it, with the engine's switches that
// go with it; it holds for the process. Runs after the QApplication exists and before the
// engine starts (the first profile).
SceneGraph setUpSceneGraph();
