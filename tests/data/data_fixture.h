// The data tests run on the demo game folder with plain data folders: it is
// the game folder while they run, so every table built on first use comes from
// it. Tests of damaged files take a DemoGameCopy (PlainFolders) with one file
// changed and load into their own table objects.
//
// A test that changes a species record for its own cases does so through
// EditSpecies; every record changed is put back when the test ends.
#pragma once

#include <cstdint>

#include "data/skill_doll.h"
#include "support/demo_game.h"

DollRecord& EditSpecies(uint16_t species);
