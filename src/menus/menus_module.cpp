/*
 * Wires the menu screens into the framework when RegisterMenusModule runs. It sets each menu
 * scene's update function, fills the opener pointers and field links through which other
 * subsystems reach the menus, and adds the hooks that set up records, load tables and clear state.
 * Nothing is opened or loaded here directly: the hooks and links do their work when they are
 * called later. PickedEntrant and TournamentTable are shared by several of these hooks and links.
 */
#include "menus/menus_module.h"

#include "battle_scene/menu_field_links.h"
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
#include "data/shop_lists.h"
#include "field/event_screens.h"
#include "field/party_script.h"
#include "field/pause_menu.h"
#include "menus/town_map.h"

namespace {

// The result of LoadEndingData becomes the hook's own answer, while the other hooks in this
// namespace answer 0.
int InitMenuRecords() {
    InitDollOperatorRecord();
    CurrentOperatorId = 0;
    PickedEntrant = {};
    return LoadEndingData();
}

int LoadMenuTexts() {
    LoadDollCaptions();
    return 0;
}

int LoadMenuTables() {
    LoadTournamentEntrants();
    return 0;
}

int ResetMenuPositions() {
    ItemScreenMemory = {};
    return 0;
}

// Clears only state that belongs to a running game. The tables read by LoadMenuTexts and
// LoadMenuTables stay as they are, so a new game doesn't read them again.
int ResetMenusForNewGame() {
    EncyclopediaCursor = {};
    CurrentOperatorId = 0;
    PickedEntrant = {};
    CloseAllMenusFlag = 0;
    return 0;
}

// The field's events and pause menu reach the menus' screens and their
// tournament table and state.
void LinkFieldToMenus() {
    // OpenNetworkMenu takes the return scene itself, so it can be assigned directly. The lambdas
    // below exist where an opener takes no scene: they accept the argument and drop it.
    FieldScreenLink.openNetworkMenu = OpenNetworkMenu;
    FieldScreenLink.openPuppetBox = [](SceneId) { OpenPuppetBox(); };
    FieldScreenLink.openEncyclopedia = [](uint8_t favouriteMode, SceneId) {
        OpenEncyclopedia(EncyclopediaMode(favouriteMode));
    };
    FieldScreenLink.openProfile = [](SceneId) { OpenProfile(); };
    FieldScreenLink.openReincarnation = [](SceneId) { OpenReincarnationScreen(); };
    FieldScreenLink.openCostume = [](SceneId) { OpenCostumeScreen(); };
    FieldScreenLink.costumeCancelled = [] { return Costume.cancelled; };
    FieldScreenLink.openEnding = OpenEnding;
    FieldScreenLink.loadShopHeader = [](uint16_t list, uint16_t talks[3]) {
        // The shop event reads the talks the header holds after the list is read.
        ShopHeaderRecord& header = GetShopHeader();
        LoadShopHeader(list, header);
        // A negative list number after loading means there is no usable list: the caller gets
        // false and its `talks` array is left untouched.
        if (header.listNumber < 0) return false;
        talks[0] = header.greetingTalk;
        talks[1] = header.dealTalk;
        talks[2] = uint16_t(header.farewellTalk);
        return true;
    };
    PauseScreenLink.openProfile = [](SceneId) { OpenProfile(); };
    PauseScreenLink.openEncyclopedia = [](SceneId) { OpenEncyclopedia(EncyclopediaCaughtList); };
    // The pick is handed over as raw bytes with its size, so the receiver needs no knowledge of
    // the record type. The pointer stays valid because PickedEntrant is a global.
    TournamentLink.pickState = reinterpret_cast<uint8_t*>(&PickedEntrant);
    TournamentLink.pickStateSize = sizeof PickedEntrant;
    TournamentLink.pickedEntrantImage = [] {
        // Loads the table on first use, in case this is called before the HookLoadTables hook has
        // filled it.
        if (!TournamentTable.loaded) LoadTournamentEntrants();
        const PickedEntrantRecord& p = PickedEntrant;
        // A row or index outside the table, as when nothing valid is picked, answers 0 instead of
        // reading past the array.
        if (p.row < 0 || p.row >= kTournamentRows || p.index < 0 || p.index >= kTournamentEntrants) return uint16_t(0);
        return uint16_t(TournamentTable.values[p.row][p.index]);
    };
    TournamentLink.listEntrants = [](uint16_t* out, int capacity) {
        if (!TournamentTable.loaded) LoadTournamentEntrants();
        int n = 0;
        // Walks the rows in order and packs the ids without gaps, skipping negative ones. Ids 5,
        // -1, 9 become 5, 9 with a count of 2. The test on `n` stops writing at `capacity`.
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
    // The links are filled before the scenes are registered, so a registered scene never finds
    // them unset.
    LinkFieldToMenus();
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
    AddGameHook(HookLoadTablesAfterMapNames, LoadMenuTexts);
    AddGameHook(HookLoadTables, LoadMenuTables);
    AddGameHook(HookPlaySessionReset, ResetMenuPositions);
    AddGameHook(HookGameStart, ResetMenusForNewGame);
}
