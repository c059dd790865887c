#include "standins/standins.h"

// The skill animation registry has no records to set up yet.
void RegisterSkillAnimsModule() {}
