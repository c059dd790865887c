// The framework's hooks for the subsystems above it. The framework never names
// a later subsystem: each one registers its scenes (SetSceneUpdate, scenes.h)
// and its functions for the moments below, once, before the program starts
// (the composition beside main.cpp calls every folder's Register function).
// Functions of one moment run in the order they were registered.
#pragma once

#include <cstdint>

enum GameHookPoint : uint8_t {
    // Static records, before anything else runs: the records that start the
    // program in a fixed state (battle sides, command packets, menu records).
    HookStaticRecords,
    // Static records after the progress record and the save header are set up.
    HookStaticRecordsLate,
    // Start-up, after the main screen and the default font: the subsystems'
    // render targets and the tables loaded with them. -1 makes start-up fail.
    HookCreateSurfaces,
    // Start-up, next: small flag tables and message lists.
    HookLoadStartupTables,
    // Start-up, after the work screens: the skill registries and the scenes'
    // own set-up.
    HookStartupRegistries,
    // The play state of a session is reset (boot, and every game start).
    HookPlaySessionReset,
    // The title has started a game.
    HookGameStart,
    // The common resources are queued (every frame of the boot chain).
    HookQueueCommonResources,
    // The boot chain builds the lazily built tables: those that follow the
    // map names (before the skill names)...
    HookLoadTablesAfterMapNames,
    // ... and those that follow the skill names.
    HookLoadTables,
    // After every frame's scene update.
    HookFrameEnd,
    // Before every frame's scene update: the per-frame draw state.
    HookFrameDrawReset,
    HookPointCount,
};

// A hook answers 0, or -1 when the moment must fail (only HookCreateSurfaces
// reads it).
using GameHookFunction = int (*)();

void AddGameHook(GameHookPoint point, GameHookFunction function);
// Runs the moment's hooks in order; stops at the first that answers -1 and
// answers -1, else 0.
int RunGameHooks(GameHookPoint point);
