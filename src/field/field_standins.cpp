#include "field/field_standins.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "battle_scene/battle_scene.h"
#include "battle_scene/battle_scene_pending.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "field/field_module.h"
#include "field/map_files.h"
#include "field/player_images.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"

uint8_t EventInputLock = 0;
MapTransferRecord MapTransfer;
WeatherStateRecord WeatherState;
char TalkTextParameter[32];
FieldStandInCallsRecord FieldStandInCalls;
uint16_t RespawnMap = 0;

namespace {

struct {
    uint8_t running;
    uint8_t firstOpcode, firstNoWait;
} StandInProgram;

void Note(const char* name, std::initializer_list<int32_t> args = {}) {
    FieldStandInCallsRecord& r = FieldStandInCalls;
    if (r.count >= 32) {
        std::memmove(&r.calls[0], &r.calls[1], sizeof r.calls[0] * 31);
        r.count = 31;
    }
    FieldStandInCall& c = r.calls[r.count++];
    c = {};
    std::snprintf(c.name, sizeof c.name, "%s", name);
    int i = 0;
    for (int32_t a : args)
        if (i < 4) c.args[i++] = a;
}

// A program that ends on the next frame.
void Start(const char* name, std::initializer_list<int32_t> args = {}) {
    Note(name, args);
    StandInProgram.running = 1;
}

}  // namespace

// --- Events, talks, pause menu ------------------------------------------------------

void ResetEventSystem() {
    EventInputLock = 0;
    StandInProgram = {};
}
void RunEventCommands() {
    if (!StandInProgram.running) return;
    StandInProgram.running = 0;
    EventInputLock = 0;
}
bool IsEventProgramRunning() { return StandInProgram.running != 0; }
void LoadEventFile(uint16_t object, uint16_t eventFile) { Start("LoadEventFile", {object, eventFile}); }
uint8_t EventFirstOpcode() { return StandInProgram.firstOpcode; }
uint8_t EventFirstNoWait() { return StandInProgram.firstNoWait; }
void ResetTalkWindow() { FreeStandImages(); }
void DrawTalkWindow() {}
void ResetPauseMenu() {}
void UpdatePauseMenu() {
    // No pause menu yet: the request closes at once.
    if (PlayerMoveState.pauseRequest) {
        PlayerMoveState.pauseRequest = 0;
        EventInputLock = 0;
    }
}
void DrawPauseMenu() {}
bool PauseMenuOpen() { return false; }
void OpenPauseMenu() { Note("OpenPauseMenu"); }

void LoadStepTimerEventFile(uint16_t eventFile) { Start("LoadStepTimerEventFile", {eventFile}); }
void StartRepelEndedProgram(uint16_t item) { Start("StartRepelEndedProgram", {item}); }
void StartTravelWarpProgram(uint16_t map) { Start("StartTravelWarpProgram", {map}); }
void StartTalkProgram(uint16_t talk) { Start("StartTalkProgram", {talk}); }
void StartChangeFormProgram() { Start("StartChangeFormProgram"); }
void StartBoatLaunchProgram() { Start("StartBoatLaunchProgram"); }
void StartCannotUseProgram() { Start("StartCannotUseProgram"); }
void StartWildBattleProgram(uint16_t species, uint8_t style, uint8_t level) {
    Start("StartWildBattleProgram", {species, style, level});
}
void StartFollowerReactionProgram() { Start("StartFollowerReactionProgram"); }
void StartOperatorBattleProgram(uint16_t object, uint16_t operatorFile) {
    Note("StartOperatorBattleProgram", {object, operatorFile});
    LoadDollOperator(operatorFile, 1);
    StartBattle(FieldScene, 1, operatorFile, uint32_t(GetRandom(0x7FFFFFFE)), 0);
    CurrentScene = BattleScene;
    EventInputLock = 0;
}
void StartLockedDoorProgram() { Start("StartLockedDoorProgram"); }
void StartGroundPromptProgram() { Start("StartGroundPromptProgram"); }
void StartWaterPromptProgram() { Start("StartWaterPromptProgram"); }
void StartWarpProgram(uint16_t warp, uint16_t map, uint8_t transition, uint16_t arrival) {
    Start("StartWarpProgram", {warp, map, transition, arrival});
}
void ClearFieldStandInCalls() { FieldStandInCalls.count = 0; }

bool RollWildEncounter(float, float, uint16_t*, uint8_t*, uint8_t*) { return false; }
void RecordRespawnMap(uint16_t map) { RespawnMap = map; }

void RequestOperatorMeetingMusic() {}
uint16_t GetPickedEntrantImage() { return 0; }

// --- Map transfer and layers ------------------------------------------------------------

void StepMapTransfer() {}
void DrawMapTransferFade() {}
void DrawEventOverlay() {}
void DrawEventLayer() {}
void DrawMoneyWindow() {}
void DrawBattleTransition() {}

// --- Weather -------------------------------------------------------------------

uint8_t GetMapWeatherOverride(uint16_t) { return 255; }
void InitWeatherParticles() {}
void DrawWeather() {}
void ComposeWeatherLayer() {}
void DrawHeatShimmer(int composed) { DrawImage(-32, -152, composed, 0); }

