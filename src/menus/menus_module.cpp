#include "menus/menus_module.h"

#include "battle_scene/battle_scene_pending.h"
#include "framework/game_hooks.h"
#include "framework/scenes.h"
#include "data/doll_operator.h"
#include "menus/menus_pending.h"
#include "menus/party_menu.h"
#include "menus/puppet_box.h"
#include "menus/status_screen.h"
#include "menus/text_input.h"
#include "menus/tournament.h"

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
    SetSceneUpdate(TextInputScene, TextInputSceneUpdate);
    SetSceneUpdate(StatusScene, StatusSceneUpdate);
    SetSceneUpdate(PuppetBoxScene, PuppetBoxSceneUpdate);
    TextInputOpener = OpenTextInputScreen;
    AddGameHook(HookStaticRecords, InitMenuRecords);
    AddGameHook(HookLoadStartupTables, LoadDollSealMapMessages);
    AddGameHook(HookLoadTables, LoadMenuTables);
    AddGameHook(HookPlaySessionReset, ResetMenuPositions);
    AddGameHook(HookGameStart, ResetMenusForNewGame);
}
