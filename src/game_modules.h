// The composition: registers every subsystem's scenes and hooks with the
// framework before the program starts.
#pragma once

// Registers once; later calls do nothing.
void RegisterGameModules();
