// Scene tests on the demo game folder: the kit started without graphics as
// start-up starts it, and frames run as the frame loop runs them.
#pragma once

#include <SDL2/SDL.h>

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

// Enter as the text input's field sees it (an SDL key event), when a field
// has the keyboard; the key press that confirms the text is the test's own.
// (An Enter sent before would wait for the field, as typing does, and stay
// for the next one: its key press never reaches the key counters here.)
void SendReturnToTextField();

// A typist at the window, as SDL reports a keyboard: each tap queues the
// key's press, its character while SDL's text input is on (SDL makes text
// only then) and its release in SDL's event queue, all before the next pump,
// as a quick typist does between two slow frames. Characters: digits,
// letters (capitals with Shift held), '.', ':' (with Shift held).
void QueueTyping(const char* text);
// Replaces the text of the kit's text field `field` with `text` and presses
// Return in it, as a player typing a whole name does; the screen reads it on
// its next frames.
void ReplaceTextAndEnter(int field, const char* text);
// A tap of a key that types no character (Backspace, Return, the arrows).
void QueueKeyTap(SDL_Scancode key);
// One frame as the frame loop runs it: the window's messages pumped, then
// RunSceneFrame.
bool RunSceneFrameWithMessages();
