#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_folder.h"

TEST(GamePaths, ResolveCaseInsensitivelyUnderTheGameFolder) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path + "/Dat/rv_DAT1");
    std::ofstream(dir.path + "/Dat/rv_DAT1/Foo.PNG") << "x";
    SetGameFolder(dir.path);
    EXPECT_EQ(MapGamePath("dat\\rv_dat1\\foo.png"), dir.path + "/Dat/rv_DAT1/Foo.PNG");
    EXPECT_EQ(MapGamePath("dat/RV_dat1/FOO.png"), dir.path + "/Dat/rv_DAT1/Foo.PNG");
    // Missing components are kept as written, so new files can be named.
    EXPECT_EQ(MapGamePath("dat\\new\\a.txt"), dir.path + "/Dat/new/a.txt");
    SetGameFolder(".");
}

TEST(GamePaths, RefuseToLeaveTheGameFolder) {
    for (const char* path : {"", "\\etc\\passwd", "/etc/passwd", "C:\\x", "c:x", "dat\\..\\..\\x", "..", "a/../b"})
        EXPECT_EQ(MapGamePath(path), "") << path;
}

TEST(GamePaths, WrittenUnderAFolderAsTheyStand) {
    EXPECT_EQ(GamePathUnder("/r", "dat\\rv_dat1\\A.png"), "/r/dat/rv_dat1/A.png");
    EXPECT_EQ(GamePathUnder("/r", "dat/x"), "/r/dat/x");
    // The second byte of a two-byte character is not a separator, even when it is '\\'.
    EXPECT_EQ(GamePathUnder("/r", "\x83\x5C\\\x95\x5C.txt"), "/r/\x83\x5C/\x95\x5C.txt");
}

TEST(GamePaths, CreateFolder) {
    TempFolder dir;
    SetGameFolder(dir.path);
    EXPECT_TRUE(CreateGameFolder("save"));
    EXPECT_TRUE(CreateGameFolder("SAVE"));  // exists already, any case
    EXPECT_TRUE(std::filesystem::is_directory(dir.path + "/save"));
    EXPECT_FALSE(CreateGameFolder("..\\outside"));
    SetGameFolder(".");
}

TEST(GamePaths, ReadWholeFilesButNothingOutside) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path + "/Dat");
    std::ofstream(dir.path + "/Dat/A.bin", std::ios::binary) << std::string("a\0b", 3);
    SetGameFolder(dir.path);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadGameFileBytes("dat\\a.bin", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 0, 'b'}));
    EXPECT_FALSE(ReadGameFileBytes("dat\\missing.bin", bytes));
    EXPECT_FALSE(ReadGameFileBytes("..\\Dat\\A.bin", bytes));
    SetGameFolder(".");
}

TEST(AppDataFolder, AppDataThenXdgConfigThenHomeConfig) {
    const char* names[] = {"APPDATA", "XDG_CONFIG_HOME", "HOME"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    struct Case {
        const char* appData;
        const char* xdg;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/a", "/x", "/h", "/a"},
        {"", "/x", "/h", "/x"},  // an empty setting counts as none
        {nullptr, nullptr, "/h", "/h/.config"},
        {nullptr, "", "", ""},
    };
    for (const Case& c : cases) {
        const char* values[] = {c.appData, c.xdg, c.home};
        for (int i = 0; i < 3; ++i) {
            if (values[i]) setenv(names[i], values[i], 1);
            else unsetenv(names[i]);
        }
        EXPECT_EQ(GetAppDataFolder(), c.folder) << c.folder;
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
}

TEST(GamePaths, KeepTwoByteCharactersWhole) {
    TempFolder dir;
    // "\x95\x5c" is a code page 932 character whose second byte is '\'.
    const std::string table = "\x95\x5c";
    std::filesystem::create_directories(dir.path + "/dat/" + table);
    std::ofstream(dir.path + "/dat/" + table + "/a.txt") << "x";
    SetGameFolder(dir.path);
    EXPECT_EQ(MapGamePath("dat\\" + table + "\\a.txt"), dir.path + "/dat/" + table + "/a.txt");
    SetGameFolder(".");
}
