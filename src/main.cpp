#include "framework/game_main.h"

int main() { return GameMain(); }
