/*
 * Writes each variant of the demo data (plain folders, archives, archives with test patterns) to
 * its own temporary folder the first time it is asked for, and answers the same path on later
 * calls. DemoGameCopy copies one of them, makes the copy the game folder and puts the previous
 * folder back when it is destroyed.
 */
#include "support/demo_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "demo_writer.h"
#include "platform/files.h"

namespace {

struct WrittenDemo {
    TempFolder folder;
    // A failed write is recorded as a test failure, not thrown, so the caller still gets the
    // folder's path.
    explicit WrittenDemo(bool packArchives, DemoAnimPictures pictures = DemoAnimPictures::Drawn) {
        if (!WriteDemoData(folder.path, packArchives, pictures))
            ADD_FAILURE() << "the demo game folder could not be written";
    }
};

}  // namespace

const std::string& DemoGameFolder(DemoLayout layout) {
    if (layout == DemoLayout::PlainFolders) {
        static const WrittenDemo plain(false);
        return plain.folder.path;
    }
    static const WrittenDemo packed(true);
    return packed.folder.path;
}

const std::string& DemoGameFolder(DemoAnimPictures pictures) {
    if (pictures == DemoAnimPictures::Drawn) return DemoGameFolder(DemoLayout::Archives);
    static const WrittenDemo patterns(true, DemoAnimPictures::TestPatterns);
    return patterns.folder.path;
}

DemoGameCopy::DemoGameCopy(DemoLayout layout) : previousGameFolder(GetGameFolder()) {
    std::filesystem::copy(DemoGameFolder(layout), folder.path, std::filesystem::copy_options::recursive);
    SetGameFolder(folder.path);
}

// This body runs before the members are destroyed, so the game folder is switched back while the
// copy still exists.
DemoGameCopy::~DemoGameCopy() { SetGameFolder(previousGameFolder); }

void DemoGameCopy::Write(const std::string& gamePath, const std::string& contents) const {
    const std::filesystem::path host(GamePathUnder(folder.path, gamePath));
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary | std::ios::trunc) << contents;
}

void DemoGameCopy::Remove(const std::string& gamePath) const { std::filesystem::remove(GamePathUnder(folder.path, gamePath)); }

std::string DemoGameCopy::Read(const std::string& gamePath) const {
    std::ifstream in(GamePathUnder(folder.path, gamePath), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
