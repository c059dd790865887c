#include "game_modules.h"

#include "battle/battle_state.h"
#include "battle_scene/battle_scene_module.h"
#include "field/field_module.h"
#include "framework/game_hooks.h"
#include "menus/menus_module.h"
#include "skill_anims/skill_anims.h"
#include "skill_rules/skill_rules.h"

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
}
