#include "framework/startup.h"

int main() { return WinMain() == 0 ? 0 : 1; }
