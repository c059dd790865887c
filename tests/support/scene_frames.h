// Scene tests on the demo game folder: the kit started without graphics as
// start-up starts it, and frames run as the frame loop runs them.
#pragma once

#include "demo_writer.h"

// Registers the game's modules, captures the log and message boxes, resets
// the frame loop, input, load queue and sound, installs the data-file layer
// on the demo game folder (its skill animation pictures drawn as `pictures`
// says) and starts the kit (without graphics unless asked) with its main
// screen. Fails the current test (fatally) when the kit cannot start.
void StartDemoSceneKit(bool graphics = false, DemoAnimPictures pictures = DemoAnimPictures::Drawn);

// One frame as the frame loop runs it, except that the effects the scene
// requested stay in SoundRequestQueue for the test to read and the frame's
// draw trace stays until the next frame. False when the dispatcher ended the
// loop (scene 26).
bool RunSceneFrame();

// Enter as the text input's field sees it (an SDL key event); the key press
// that confirms the text is the test's own.
void SendReturnToTextField();
