#include "standins/standins.h"

#include "archive/data_file.h"
#include "framework/game_hooks.h"
#include "framework/scenes.h"
#include "framework/title_scene.h"

namespace {

// Scenes that are not built yet go straight back to the title.
void BackToTitle() {
    TitleState.step = 0;
    CurrentScene = TitleScene;
}

// --- Menus ------------------------------------------------------------------------

int LoadEndingData() {
    UseGameArchiveSettings();
    return 0;
}

int ResetMenuPositions() {
    ItemScreenMemory = {};
    return 0;
}

int ResetMenusForNewGame() {
    EncyclopediaCursor = {};
    CurrentOperatorId = 0;
    TournamentPick = {};
    return 0;
}

}  // namespace

ItemScreenMemoryRecord ItemScreenMemory;
EncyclopediaCursorRecord EncyclopediaCursor;
TournamentPickRecord TournamentPick;
uint16_t CurrentOperatorId = 0;

// The skill animation registry has no records to set up yet.
void RegisterSkillAnimsModule() {}

void RegisterMenusModule() {
    for (uint8_t scene : {TownMapScene, TextInputScene, EncyclopediaScene, PartyMenuScene, StatusScene,
                          ReinforceScene, ReincarnationScene, CostumeScene, ItemScene, PuppetBoxScene,
                          ProfileScene, EndingScene})
        SetSceneUpdate(scene, BackToTitle);
    AddGameHook(HookStaticRecords, LoadEndingData);
    AddGameHook(HookPlaySessionReset, ResetMenuPositions);
    AddGameHook(HookGameStart, ResetMenusForNewGame);
}
