#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

TEST(GamePaths, CreateFolder) {
    TempFolder dir;
    SetGameFolder(dir.path);
    EXPECT_TRUE(CreateGameFolder("save"));
    EXPECT_TRUE(CreateGameFolder("SAVE"));  // exists already, any case
    EXPECT_TRUE(std::filesystem::is_directory(dir.path + "/save"));
    EXPECT_FALSE(CreateGameFolder("..\\outside"));
    SetGameFolder(".");
}
