#include "game_modules.h"

#include "field/field_module.h"
#include "standins/standins.h"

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
