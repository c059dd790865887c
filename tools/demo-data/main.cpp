// demo-data [--test-patterns] FOLDER: writes the demo game folder; with
// --test-patterns the skill animations' pictures are the labelled test
// patterns that show which cell, flip and turn an animation drew.
//
// Exit codes: 0 written, 1 a file or folder could not be written (the
// message names it and the system's reason; every file is whole or absent),
// 2 a bad command line, 128 + the signal when stopped by Ctrl-C, SIGTERM or
// SIGHUP (between two files: the one being written is not put in place).
#include <cstdio>
#include <string>

#include "demo_writer.h"
#include "platform/files.h"
#include "tool_stop.h"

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
    if (!*folder) return Usage("FOLDER can't be empty");
    static ReplaceGate gate;
    CatchStopSignals(&gate);
    if (WriteDemoData(folder, true, pictures, &gate)) return 0;
    if (!StopRequested()) return 1;
    std::fprintf(stderr, "demo-data: stopped by %s; %s holds only part of the demo\n", StopSignalName(), folder);
    return StopExitCode();
}
