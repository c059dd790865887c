// The demo game folder as a test fixture, made one way for every test
// program: the demo-data generator writes it once per program, on first use,
// and it goes when the program ends. Tests read it and must leave it as it
// is; a test that changes files takes a fresh copy of its own.
#pragma once

#include <string>

#include "support/temp_folder.h"

enum class DemoLayout {
    Archives,      // the data folders packed into dat\rv_datN.arc, as the game ships them
    PlainFolders,  // the data folders as plain files, for tests that replace one of them
};

enum class DemoAnimPictures;

// Host path of the shared demo game folder: the one players get, or (with
// DemoAnimPictures::TestPatterns, packed into archives) the one whose skill
// animation pictures are the labelled test patterns that pixel tests read.
const std::string& DemoGameFolder(DemoLayout layout = DemoLayout::Archives);
const std::string& DemoGameFolder(DemoAnimPictures pictures);

// A fresh copy of the demo game folder that is the game folder while it
// lives; the game folder before it comes back afterwards.
struct DemoGameCopy {
    TempFolder folder;
    explicit DemoGameCopy(DemoLayout layout = DemoLayout::Archives);
    ~DemoGameCopy();
    DemoGameCopy(const DemoGameCopy&) = delete;
    DemoGameCopy& operator=(const DemoGameCopy&) = delete;

    // Files of the copy by game path ("dat\\rv_dat6\\item\\ItemData.csv").
    void Write(const std::string& gamePath, const std::string& contents) const;
    void Remove(const std::string& gamePath) const;
    std::string Read(const std::string& gamePath) const;

private:
    std::string previousGameFolder;
};
