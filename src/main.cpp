#include "framework/startup.h"
#include "game_modules.h"

int main() {
    RegisterGameModules();
    return WinMain() == 0 ? 0 : 1;
}
