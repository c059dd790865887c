// Small archives built in the test, and a game folder to put them in.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "archive/archive_writer.h"
#include "archive/virtual_file.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/temp_folder.h"

inline ArchiveInput Member(std::string path, std::string text) {
    ArchiveInput in{};
    in.path = std::move(path);
    in.data.assign(text.begin(), text.end());
    return in;
}

inline std::vector<uint8_t> Pack(const std::vector<ArchiveInput>& inputs, const ArchiveWriteOptions& options) {
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(PackArchive(inputs, options, image, error)) << error;
    return image;
}

// A game folder for the test, with the layer's tables and settings reset.
struct GameFolderTest : ::testing::Test {
    TempFolder folder;

    void SetUp() override {
        SetGameFolder(folder.path);
        TermVirtualFiles();
        ResetGameArchiveSettings();
        StoreArchiveExtension("arc");
        StoreArchiveKeyText("test key");
        TakeLogLines();
    }
    void TearDown() override {
        EXPECT_EQ(CountOpenVirtualFiles(), 0) << "a test left files open";
        TermVirtualFiles();
        SetGameFolder(".");
        StoreArchiveExtension(nullptr);
        StoreArchiveKeyText(nullptr);
    }
    // A file under the game folder; `relative` is a game path ('\\' or '/').
    void WriteHost(const std::string& relative, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path p = GamePathUnder(folder.path, relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void WriteHost(const std::string& relative, const std::string& text) {
        WriteHost(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }
};
