#include "game_modules.h"

#include "battle/battle_state.h"
#include "battle_scene/battle_scene_module.h"
#include "field/field_module.h"
#include "field/party_script.h"
#include "framework/game_hooks.h"
#include "menus/menus_module.h"
#include "menus/tournament.h"
#include "skill_rules/skill_rules.h"
#include "standins/standins.h"

namespace {

// The battle rules link no framework: their start-up records are registered
// here.
void RegisterBattleModule() {
    // Both battle sides hold encoded empty puppets; the first use of the
    // scramble table, which loads it.
    AddGameHook(HookStaticRecords, [] {
        InitBattleSides();
        return 0;
    });
}

// The skill rule tables by effect id, filled at start-up after the skill
// animation tables.
void RegisterSkillRulesModule() {
    AddGameHook(HookStartupRegistries, [] {
        RegisterSkillRules();
        return 0;
    });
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

void RegisterGameModules() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The order is the order of each moment's hooks: the skill animation
    // tables are filled before the skill rule tables, and the battle's
    // records come first among the static records.
    RegisterSkillAnimsModule();
    RegisterSkillRulesModule();
    RegisterBattleModule();
    RegisterBattleSceneModule();
    RegisterFieldModule();
    RegisterMenusModule();
    LinkFieldToTournament();
}
