// A fresh game folder per test, with the log and message boxes captured and
// the framework's records back in their program-start state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_folder.h"

class FrameworkTest : public ::testing::Test {
protected:
    TempFolder folder;

    void SetUp() override;
    void TearDown() override;

    // Starts the kit through the test harness without graphics.
    static bool StartKitWithoutGraphics();

    // Files under the game folder, by game path ("save\\tarn_ap.cnf").
    std::vector<uint8_t> ReadGameFile(const std::string& gamePath) const;
    bool GameFileExists(const std::string& gamePath) const;
    void WriteGameFile(const std::string& gamePath, const std::vector<uint8_t>& bytes) const;
    void WriteGameText(const std::string& gamePath, const std::string& text) const;
};

// The 410 bytes of the default settings file, spelled out by offset.
std::vector<uint8_t> DefaultSettingsBytes();
