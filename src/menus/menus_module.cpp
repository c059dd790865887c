#include "menus/menus_module.h"

#include "battle_scene/battle_scene_pending.h"
#include "framework/game_hooks.h"
#include "framework/scenes.h"
#include "data/doll_operator.h"
#include "menus/costume.h"
#include "menus/encyclopedia.h"
#include "menus/ending.h"
#include "menus/items.h"
#include "menus/network_menu.h"
#include "menus/party_pick.h"
#include "menus/tournament_pick.h"
#include "battle_scene/network_battle_links.h"
#include "menus/party_menu.h"
#include "menus/profile.h"
#include "menus/puppet_box.h"
#include "menus/reincarnation.h"
#include "menus/status_screen.h"
#include "menus/text_input.h"
#include "menus/tournament.h"
#include "menus/training.h"
#include "field/party_script.h"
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

// The field's events reach the tournament table of the menus.
void LinkFieldToTournament() {
    TournamentLink.listEntrants = [](uint16_t* out, int capacity) {
        if (!TournamentTable.loaded) LoadTournamentEntrants();
        int n = 0;
        for (int row = 0; row < kTournamentRows; ++row)
            for (int i = 0; i < TournamentTable.counts[row] && i < kTournamentEntrants && n < capacity; ++i)
                if (TournamentTable.ids[row][i] >= 0) out[n++] = uint16_t(TournamentTable.ids[row][i]);
        return n;
    };
    TournamentLink.pickOpponent = [](int32_t round) { PickTournamentOpponent(round); };
    TournamentLink.pickedOperatorId = [] { return GetPickedOperatorId(); };
}

}  // namespace

void RegisterMenusModule() {
    LinkFieldToTournament();
    SetSceneUpdate(PartyMenuScene, PartyMenuSceneUpdate);
    SetSceneUpdate(ReinforceScene, ReinforceSceneUpdate);
    PartyMenuOpener = OpenPartyMenuScreen;
    SetSceneUpdate(NetworkScene, NetworkSceneUpdate);
    SetSceneUpdate(TournamentPickScene, TournamentPickSceneUpdate);
    PartyPickBeginner = BeginNetworkPartyPick;
    SetSceneUpdate(ItemScene, ItemSceneUpdate);
    ItemMenuOpener = OpenItemScreen;
    SetSceneUpdate(TownMapScene, TownMapSceneUpdate);
    SetSceneUpdate(EncyclopediaScene, EncyclopediaSceneUpdate);
    SetSceneUpdate(ProfileScene, ProfileSceneUpdate);
    AddGameHook(HookStartupRegistries, InitTownMapScreen);
    SetSceneUpdate(TextInputScene, TextInputSceneUpdate);
    SetSceneUpdate(StatusScene, StatusSceneUpdate);
    SetSceneUpdate(PuppetBoxScene, PuppetBoxSceneUpdate);
    SetSceneUpdate(ReincarnationScene, ReincarnationSceneUpdate);
    SetSceneUpdate(CostumeScene, CostumeSceneUpdate);
    SetSceneUpdate(EndingScene, EndingSceneUpdate);
    TextInputOpener = OpenTextInputScreen;
    AddGameHook(HookStaticRecords, InitMenuRecords);
    AddGameHook(HookLoadStartupTables, LoadDollSealMapMessages);
    AddGameHook(HookLoadTables, LoadMenuTables);
    AddGameHook(HookPlaySessionReset, ResetMenuPositions);
    AddGameHook(HookGameStart, ResetMenusForNewGame);
}
