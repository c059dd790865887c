// Shared set-up of the progress, save, new-game and import tests: the data
// tables are built from the demo data first, then a fresh temporary folder
// is the game folder (saves land there) and the live record starts empty.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "data_fixture.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/temp_folder.h"

class ProgressTest : public ::testing::Test {
protected:
    TempFolder game;
    void SetUp() override {
        GetItemTable();
        GetDollTable();
        GetSkillDataTable();
        BuildExpTables();
        SetGameFolder(game.path);
        std::memset(&Progress, 0, sizeof Progress);
        InitProgressRecord(Progress);
        Progress.playerId = 123456;
        Progress.playerSecondId = 654321;
        std::strcpy(Progress.playerName, "Tester");
        TakeLogLines();
    }
    void TearDown() override { SetGameFolder(DemoGameFolder(DemoLayout::PlainFolders)); }
};

// A level-`level` puppet of `species`, owned by the player.
inline PuppetRecord TestPuppet(uint16_t species, uint8_t level, uint8_t style = 0) {
    PuppetRecord record{};
    MakePuppet(style, &record, species, level);
    StampPuppetOwner(1, &record, 7);
    return record;
}

inline PuppetRecord Decoded(const StoredPuppet& stored) {
    PuppetRecord record{};
    DecodePuppetRecord(&stored, &record);
    return record;
}

inline StoredPuppet Encoded(const PuppetRecord& record) {
    StoredPuppet stored{};
    EncodePuppetRecord(&stored, &record);
    return stored;
}

inline StoredPuppet ClearedStored() {
    StoredPuppet stored{};
    ClearPuppetSlot(stored);
    return stored;
}
