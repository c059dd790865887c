#include "menus/menus_pending.h"

#include <cstring>

#include "archive/data_file.h"
#include "data/scrambler.h"
#include "framework/scenes.h"
#include "framework/title_scene.h"
#include "menus/party_menu.h"

ItemScreenMemoryRecord ItemScreenMemory;
EncyclopediaCursorRecord EncyclopediaCursor;
uint16_t ReinforcePendingSkill = 0;
ReinforceOpeningRecord ReinforceOpening;

namespace {

// Scenes that are not built yet go straight back to the title.
void BackToTitle() {
    TitleState.step = 0;
    CurrentScene = TitleScene;
}

}  // namespace

void RegisterPendingMenuScenes() {
    for (uint8_t scene : {TownMapScene, EncyclopediaScene, ReinforceScene,
                          ReincarnationScene, CostumeScene, ItemScene, ProfileScene, EndingScene})
        SetSceneUpdate(scene, BackToTitle);
}

void OpenReinforceScreen(uint8_t mode) {
    ReinforceOpening.mode = mode;
    ReinforceOpening.slotIndex = uint8_t(PartyMenu.cursor);
    ReinforceOpening.returnScene = PartyMenuScene;
}

int LoadEndingData() {
    UseGameArchiveSettings();
    return 0;
}
