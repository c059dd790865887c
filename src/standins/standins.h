// Stand-ins for the subsystems still to come: the skill animation registry.
// Each has the name its callers use and does the least they need. Every
// subsystem has a Register function that the composition
// (src/game_modules.cpp) calls; as a subsystem lands, its real Register
// function and records replace the stand-ins here.
#pragma once

void RegisterSkillAnimsModule();
