// The game's scene numbers. The framework's dispatcher runs the scene whose
// number is current; the battle rules keep the scene a battle returns to.
// Scenes 0-4 are the boot chain that loads the common resources and tables
// behind the loading screen.
#pragma once

#include <cstdint>

enum SceneId : uint8_t {
    BootResetScene = 0,
    BootLoadCommonScene = 1,
    BootLoadTablesScene = 2,
    BootLoadTitleScene = 3,
    BootFinishScene = 4,
    OpeningScene = 5,
    TitleScene = 6,
    OptionsScene = 7,
    FieldScene = 8,
    TownMapScene = 9,
    TextInputScene = 10,
    EncyclopediaScene = 11,
    PartyMenuScene = 12,
    StatusScene = 13,
    ReinforceScene = 14,
    ReincarnationScene = 15,
    CostumeScene = 16,
    ItemScene = 17,
    PuppetBoxScene = 18,
    ProfileScene = 19,
    BattleScene = 20,
    TournamentPickScene = 21,
    NetworkScene = 22,
    NoScene = 23,  // runs no update; only the common tail (the play time) runs
    EndingScene = 24,
    QuitScene = 25,
    ErrorExitScene = 26,
};
