#include "framework/startup.h"
#include "game_modules.h"
#include "platform/shutdown.h"

int main() {
    // SIGTERM, SIGHUP, SIGINT and a lost display end the game with exit code 1.
    StartShutdownWatch();
    RegisterGameModules();
    const int result = WinMain();
    StopShutdownWatch();
    return result == 0 && !IsEndRequested() ? 0 : 1;
}
