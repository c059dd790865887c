// demo-data [--test-patterns] FOLDER: writes the demo game folder; with
// --test-patterns the skill animations' pictures are the labelled test
// patterns that show which cell, flip and turn an animation drew.
#include <cstdio>
#include <string>

#include "demo_writer.h"

namespace {

const char* const kUsage = "usage: demo-data [--test-patterns] FOLDER\n";

// The usage after what is wrong with the command line.
int Usage(const std::string& why) {
    std::fprintf(stderr, "demo-data: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    DemoAnimPictures pictures = DemoAnimPictures::Drawn;
    const char* folder = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--test-patterns")
            pictures = DemoAnimPictures::TestPatterns;
        else if (arg[0] == '-')  // an option is never taken for the folder: "--bogus" would be written into
            return Usage("unknown option " + arg);
        else if (folder)
            return Usage("one FOLDER only, not also " + arg);
        else
            folder = argv[i];
    }
    if (!folder) return Usage("FOLDER is required");
    return WriteDemoData(folder, true, pictures) ? 0 : 1;
}
