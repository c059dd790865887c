// The scene dispatcher: one scene number selects the update function that
// runs (and draws) once per frame. Scenes 0-4 are the boot chain that loads
// the common resources and tables behind the loading screen.
#pragma once

#include <cstdint>

#include "data/scene_ids.h"

extern SceneId CurrentScene;

// Set when a screen opened from the field's pause menu (the options, the
// party menu, the bag, the profile, the town map starting a travel) is left
// with the close-all keys; the pause menu then closes too, and clears it
// whenever it opens.
extern uint8_t CloseAllMenusFlag;

// Update functions of scenes 5-24 by scene number (null: nothing runs). The
// boot scenes, the title and scenes 25 and 26 are handled by the dispatcher
// itself; the framework fills its own screens (opening, options), and every
// other scene is registered by the subsystem that owns it.
using SceneUpdateFunction = void (*)();
extern SceneUpdateFunction SceneUpdateTable[27];
// Registers the update function of a scene (5-24; others are ignored).
void SetSceneUpdate(SceneId scene, SceneUpdateFunction update);

// Whether a map object picture exists, by picture number: the loading screen
// picks its walking figure among them. The field registers the check; until
// then none exists.
using ObjectPictureCheck = bool (*)(int picture);
void SetObjectPictureCheck(ObjectPictureCheck check);

// Runs the current scene's update: 0, or -1 for scene 26 (the frame loop ends).
int SceneDispatch();

// The loading screen: 1 while it runs, 0 when done (fade-in: its fade level
// falls, and it is done once shown more than 180 frames; fade-out: done at
// full black).
int RunLoadingScreen(uint8_t fadeIn);

struct LoadingScreenState {
    int target;             // 265 x 200 render target, 0 while not set up
    int particle1, particle2, mask, caption, message;
    int walker[12];         // a map object's 3 x 4 walking sheet
    int32_t particleX[16];
    int32_t particleAngle[16];
    int32_t direction;      // walking row, 1-4
    int32_t counter;        // frames shown
    int32_t fadeLevel = 256;  // black over the screen
};
extern LoadingScreenState LoadingScreen;

// Shared images of the menus and the battle scene.
struct CommonImagesRecord {
    int dollIcons[256];
    int menuBack, textBox, yesNoBox, shopBox, listBox, cursor, cursorW;
    int disease[13];
    int elements[18];
    int elementBack[18];
    int styleIcon[7];
    int styleIconH[7];
    int styleIconL[7];
    int itemIcon;
};
extern CommonImagesRecord CommonImages;

// --- The life cycle every menu screen follows ----------------------------------
// step 0 set-up (fade level 255); step 1 queue the images every frame until
// nothing is pending; step 2 fade in; the screen's input steps; fade out;
// leave: free the images and go to the return scene.

// 1 while queued or asynchronous loads are still outstanding (or the kit
// reports an error).
int LoadsPending();
// One frame of a screen's fade: the black overlay's level falls (fade in) or
// rises (fade out) by `step`, 24 unless a screen says otherwise. Answers 1 on
// the frame it reaches 0 (or 255), where it stays.
int StepFadeIn(int32_t& fadeLevel, int32_t step = 24);
int StepFadeOut(int32_t& fadeLevel, int32_t step = 24);
// Blacks the screen by the fade level (nothing at 0).
void DrawFadeOverlay(int32_t fadeLevel);
