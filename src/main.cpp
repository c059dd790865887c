#include "framework/startup.h"
#include "game_modules.h"
#include "platform/shutdown.h"

int main() {
    // SIGTERM, SIGHUP, SIGINT and a lost (or missing) display end the game
    // with exit code 1. First: it opens standard input, output and error on
    // /dev/null where they are closed, before anything else opens a
    // descriptor that would take their place.
    StartShutdownWatch();
    RegisterGameModules();
    const int result = WinMain();
    StopShutdownWatch();
    if (IsEndRequested() || HadNoDisplay()) return 1;
    // WinMain answers the exit code; its -1 (a fatal error) reads as 255.
    return result & 0xFF;
}
