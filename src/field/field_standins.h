// Stand-ins for the field's parts still to come: the event interpreter and
// its built-in programs, talks, wild encounters, the pause menu, the map
// transfer, the event layers, the weather, the operator files, the
// tournament table and the town-map tables. Each has the name its callers use
// and does the least the field needs: a started program is noted in
// FieldStandInCalls and ends on the next frame (an operator battle starts the
// battle scene), nothing is encountered, and no menu opens.
#pragma once

#include <cstdint>

#include "data/doll_operator.h"

// The real parts that used to stand in here.
#include "field/camera_queue.h"
#include "field/field_objects.h"
#include "field/object_loop.h"
#include "field/player_control.h"
#include "field/player_move.h"

// --- Events, talks, pause menu ------------------------------------------------------
extern uint8_t EventInputLock;
void ResetEventSystem();
void RunEventCommands();
bool IsEventProgramRunning();
// Loads the event file of an object: the program runs from the next frame.
void LoadEventFile(uint16_t object, uint16_t eventFile);
// The first command of the program loaded last: its opcode and no-wait byte.
uint8_t EventFirstOpcode();
uint8_t EventFirstNoWait();
// What "\t" stands for in talks.
extern char TalkTextParameter[32];
void ResetTalkWindow();
void DrawTalkWindow();
void ResetPauseMenu();
void UpdatePauseMenu();
void DrawPauseMenu();
bool PauseMenuOpen();
void OpenPauseMenu();

// The built-in programs that the player's control and the objects start.
void LoadStepTimerEventFile(uint16_t eventFile);
void StartRepelEndedProgram(uint16_t item);
void StartTravelWarpProgram(uint16_t map);
void StartTalkProgram(uint16_t talk);
void StartChangeFormProgram();
void StartBoatLaunchProgram();
void StartCannotUseProgram();
void StartWildBattleProgram(uint16_t species, uint8_t style, uint8_t level);
void StartFollowerReactionProgram();
void StartOperatorBattleProgram(uint16_t object, uint16_t operatorFile);
void StartLockedDoorProgram();
void StartGroundPromptProgram();
void StartWaterPromptProgram();
void StartWarpProgram(uint16_t warp, uint16_t map, uint8_t transition, uint16_t arrival);
// What the stand-ins were asked, newest last (at most 32 kept).
struct FieldStandInCall {
    char name[32];
    int32_t args[4];
};
struct FieldStandInCallsRecord {
    FieldStandInCall calls[32];
    int32_t count;
};
extern FieldStandInCallsRecord FieldStandInCalls;
void ClearFieldStandInCalls();

// Wild encounters: whether a wild doll is met at the tile (never here).
bool RollWildEncounter(float x, float y, uint16_t* species, uint8_t* style, uint8_t* level);
// The map a lost battle returns to.
extern uint16_t RespawnMap;
void RecordRespawnMap(uint16_t map);

void RequestOperatorMeetingMusic();
// The picture of the picked tournament entrant (its value column).
uint16_t GetPickedEntrantImage();

// --- Map transfer and screen layers ---------------------------------------------------
struct MapTransferRecord {
    uint8_t active;
    int32_t counter;
    uint8_t state;
};
extern MapTransferRecord MapTransfer;
void StepMapTransfer();
void DrawMapTransferFade();
void DrawEventOverlay();
void DrawEventLayer();
void DrawMoneyWindow();
void DrawBattleTransition();

// --- Weather -------------------------------------------------------------------
struct WeatherStateRecord {
    uint8_t baseWeather;
    uint8_t phase;
};
extern WeatherStateRecord WeatherState;
// The map's weather override (0-9), or 255 for none.
uint8_t GetMapWeatherOverride(uint16_t map);
void InitWeatherParticles();
void DrawWeather();
void ComposeWeatherLayer();
// Weather 6 draws the composed field in shimmering pieces.
void DrawHeatShimmer(int composed);

