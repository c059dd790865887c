// demo-data [--test-patterns] FOLDER: writes the demo game folder; with
// --test-patterns the skill animations' pictures are the labelled test
// patterns that show which cell, flip and turn an animation drew.
#include <cstdio>
#include <cstring>

#include "demo_writer.h"

int main(int argc, char** argv) {
    DemoAnimPictures pictures = DemoAnimPictures::Drawn;
    if (argc == 3 && std::strcmp(argv[1], "--test-patterns") == 0) {
        pictures = DemoAnimPictures::TestPatterns;
        ++argv, --argc;
    }
    // An option is never taken for the folder: "--help" would be written into.
    if (argc != 2 || argv[1][0] == '-') {
        const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
        std::fputs("usage: demo-data [--test-patterns] FOLDER\n", help ? stdout : stderr);
        return help ? 0 : 2;
    }
    return WriteDemoData(argv[1], true, pictures) ? 0 : 1;
}
