// The status screen (scene 13): one doll of a list of up to 30 on three
// pages (general, stats, skills). Up and down step through the list and
// skip empty entries, left and right change pages, buttons 8 and 9 show a
// form-changing doll in its other forms, and on the party's skills page the
// four skills can be reordered. The party menu, the puppet box and the party
// picks open it; a timed opening leaves by itself when the network time is
// up.
#pragma once

#include <cstdint>

#include "data/puppet.h"
#include "menus/menu_screen.h"

constexpr int kStatusEntries = 30;

enum StatusMode : uint8_t { StatusModeParty = 0, StatusModeBox = 1, StatusModeBattleReview = 2, StatusModeReincarnation = 3 };
enum StatusStep : uint8_t {
    StatusSetup = 0,
    StatusLoadImages = 1,
    StatusDollLoad = 2,
    StatusFadeIn = 3,
    StatusInput = 4,
    StatusReload = 5,
    StatusFadeOut = 6,
    StatusLeave = 7,
};

// The list the callers fill, and how the screen was opened.
struct StatusSelectionRecord {
    uint16_t species[kStatusEntries];  // 0: an empty entry
    PuppetSlot* slots[kStatusEntries];
    uint8_t firstIndex;
    SceneId returnScene;
    StatusMode mode;
    uint8_t timed;
};
extern StatusSelectionRecord StatusSelection;

struct StatusScreenRecord {
    StatusStep state;
    int32_t currentIndex;
    int32_t chosenIndex;      // the entry a reload switches to
    uint8_t page;             // 0 general, 1 stats, 2 skills
    int32_t formVariant;      // 0 the doll's own form, 1-4 another form
    uint8_t skillOrderMode;   // 1 while the skills page takes input
    uint8_t skillCursor;
    uint8_t pickedSkill;      // 255: none
    float statsPanelX;        // -263 hidden .. 0 shown
    float skillsPanelX;
    float skillInfoX;         // 0 hidden .. -211 shown
    int32_t loadCounter;
    int32_t fadeAlpha;
    int32_t pictureCounter;   // 0..5375, the doll's breathing
    PuppetSlot shownSlot;
    PuppetRecord shownRecord;
};
extern StatusScreenRecord StatusScreen;

// Zeroes the 30 list species.
void ClearStatusSelection();
// First index 30 or more becomes 0. The caller then fills the list and
// writes scene 13.
void OpenStatusScreen(uint8_t firstIndex, SceneId returnScene, StatusMode mode, uint8_t timed);
// Index 30 or more (or no slot) does nothing.
void AddStatusEntry(uint8_t index, PuppetSlot* slot);
// Scene 13, once per frame.
void StatusSceneUpdate();
// Reads the five where-met texts (start-up).
int LoadDollSealMapMessages();
// Swaps skills a and b of the slot's doll with their SP left; the slot's
// level is computed again from the experience.
void SwapPuppetSkills(PuppetSlot& slot, int a, int b);

// The form variants by ability: the variant after `variant` for button 9
// (forward) or button 8; -1 when the ability changes no form.
int NextFormVariant(uint16_t ability, int variant, bool forward);
// The species whose picture and types variant 1-4 shows; the doll's own for 0.
uint16_t FormVariantSpecies(uint16_t species, int variant);
// The where-met text of a place code (map name put in for "\t").
void FormatWhereMet(char* out, int size, uint16_t placeCode);
// A name field (nickname, owner, box name) as shown: at most its `fieldSize`
// bytes, and `fallback` when the name fails the name rule (a damaged save,
// import or peer record).
void FormatShownName(char* out, int size, const char* field, int fieldSize, const char* fallback);
// The HP bar picture: 0 green (more than half), 1 yellow (more than a
// quarter), 2 red.
int StatusHpBarColour(int hp, int maxHp);

// The screen's pictures.
struct StatusImagesRecord {
    int hpBarG, hpBarY, hpBarR, expBar, statusBack, statusCsrMask, statusDollCsr;
    int statusBase[3];
    int indivi[16];
    int skillTag, skillBase;
    int skillPos[4];
    int skillCsr;
    int seal[6];
    int lv50, level300, shift;
};
extern StatusImagesRecord StatusImages;
void FreeStatusImages();
void DrawStatusScreen();
