// The data tests run on the demo game folder with plain data folders: it is
// the game folder while they run, so every table built on first use comes from
// it. Tests of damaged files take a DemoGameCopy (PlainFolders) with one file
// changed and load into their own table objects.
#pragma once

#include "support/demo_game.h"
