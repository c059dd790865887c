// The profile (scene 19): the player's name, species caught, money, id, play
// time, battles and wins, the win rate of the last 30 battles, the party's
// icons and the stand pictures of the player and, later, of the favourite.
#pragma once

#include <cstdint>

#include "data/scene_ids.h"
#include "menus/menu_screen.h"

struct ProfileStateRecord {
    MenuState state;
    SceneId returnScene;
    int32_t fadeAlpha;
    int32_t caught;       // taken at set-up
    int back, base, favourite;
};
extern ProfileStateRecord Profile;

// The pause menu's opener (return scene 8); the caller writes scene 19.
void OpenProfile();
void ProfileSceneUpdate();
// Draws the frame as the record stands.
void DrawProfile();

// The texts the profile shows, bounded to `size` bytes: the play time in
// full-width digits ("hours", a blinking colon, "minutes") and the win rate.
void FormatPlayTime(char* out, int size, uint64_t frames);
void FormatWinRate(char* out, int size);
