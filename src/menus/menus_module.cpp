#include "menus/menus_module.h"

#include "battle_scene/battle_scene_pending.h"
#include "framework/game_hooks.h"
#include "framework/scenes.h"
#include "data/doll_operator.h"
#include "menus/encyclopedia.h"
#include "menus/items.h"
#include "menus/menus_pending.h"
#include "menus/party_menu.h"
#include "menus/profile.h"
#include "menus/tournament.h"
#include "menus/town_map.h"

namespace {

int InitMenuRecords() {
    InitDollOperatorRecord();
    CurrentOperatorId = 0;
    PickedEntrant = {};
    return LoadEndingData();
}

int LoadMenuTables() {
    LoadTournamentEntrants();
    return 0;
}

int ResetMenuPositions() {
    ItemScreenMemory = {};
    return 0;
}

int ResetMenusForNewGame() {
    EncyclopediaCursor = {};
    CurrentOperatorId = 0;
    PickedEntrant = {};
    CloseAllMenusFlag = 0;
    return 0;
}

}  // namespace

void RegisterMenusModule() {
    RegisterPendingMenuScenes();
    SetSceneUpdate(PartyMenuScene, PartyMenuSceneUpdate);
    PartyMenuOpener = OpenPartyMenuScreen;
    SetSceneUpdate(ItemScene, ItemSceneUpdate);
    ItemMenuOpener = OpenItemScreen;
    SetSceneUpdate(TownMapScene, TownMapSceneUpdate);
    SetSceneUpdate(EncyclopediaScene, EncyclopediaSceneUpdate);
    SetSceneUpdate(ProfileScene, ProfileSceneUpdate);
    AddGameHook(HookStartupRegistries, InitTownMapScreen);
    AddGameHook(HookStaticRecords, InitMenuRecords);
    AddGameHook(HookLoadTables, LoadMenuTables);
    AddGameHook(HookPlaySessionReset, ResetMenuPositions);
    AddGameHook(HookGameStart, ResetMenusForNewGame);
}
