// demo-data FOLDER: writes the demo game folder.
#include <cstdio>

#include "demo_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo-data FOLDER\n");
        return 2;
    }
    return WriteDemoData(argv[1]) ? 0 : 1;
}
