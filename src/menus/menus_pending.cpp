#include "menus/menus_pending.h"

#include <cstring>

#include "archive/data_file.h"
#include "data/scrambler.h"
#include "framework/scenes.h"
#include "framework/title_scene.h"
#include "menus/party_menu.h"

ItemScreenMemoryRecord ItemScreenMemory;
EncyclopediaCursorRecord EncyclopediaCursor;
StatusSelectionRecord StatusSelection;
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
    for (uint8_t scene : {TownMapScene, EncyclopediaScene, StatusScene, ReinforceScene,
                          ReincarnationScene, CostumeScene, ItemScene, PuppetBoxScene, ProfileScene, EndingScene})
        SetSceneUpdate(scene, BackToTitle);
}

void ClearStatusSelection() { std::memset(StatusSelection.species, 0, sizeof StatusSelection.species); }

void OpenStatusScreen(uint8_t firstIndex, uint8_t returnScene, uint8_t mode, uint8_t timed) {
    StatusSelection.firstIndex = firstIndex >= 30 ? 0 : firstIndex;
    StatusSelection.returnScene = returnScene;
    StatusSelection.mode = mode;
    StatusSelection.timed = timed;
}

void AddStatusEntry(uint8_t index, PuppetSlot* slot) {
    if (index >= 30 || slot == nullptr) return;
    PuppetRecord record;
    DecodePuppetRecord(&slot->stored, &record);
    StatusSelection.species[index] = record.species;
    StatusSelection.slots[index] = slot;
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
