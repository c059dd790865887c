// Stand-ins for the subsystems still to come: the menus and the skill
// animation registry. Each has the name its callers use and does the least
// they need: scenes go back to the title. Every subsystem has a Register
// function that the composition (src/game_modules.cpp) calls; as a subsystem
// lands, its real Register function and records replace the stand-ins here.
#pragma once

#include <cstdint>

void RegisterMenusModule();
void RegisterSkillAnimsModule();

// --- Records of the menus that a game start resets --------------------------------

struct ItemScreenMemoryRecord {
    uint8_t pocket;
    int32_t cursor[7];
    int32_t scroll[7];
};
extern ItemScreenMemoryRecord ItemScreenMemory;
struct EncyclopediaCursorRecord {
    int32_t scroll;
    int32_t cursor;
};
extern EncyclopediaCursorRecord EncyclopediaCursor;
struct TournamentPickRecord {
    int32_t pickClass;
    int32_t entrant;
};
extern TournamentPickRecord TournamentPick;
extern uint16_t CurrentOperatorId;
