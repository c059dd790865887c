// demo-data FOLDER: writes the demo game folder.
#include <cstdio>
#include <cstring>

#include "demo_writer.h"

int main(int argc, char** argv) {
    // An option is never taken for the folder: "--help" would be written into.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: demo-data FOLDER\n");
        return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) ? 0 : 2;
    }
    return WriteDemoData(argv[1]) ? 0 : 1;
}
