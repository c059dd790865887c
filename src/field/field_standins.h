// Stand-ins for the field's parts still to come: the event opcodes for
// screens, battles, gifts, the shop and saving, wild encounters, the pause
// menu, the map transfer, the event layers, the weather and the town-map
// tables. Each has the name its callers use and does the least the field
// needs: calls are noted in FieldStandInCalls, battles start the battle
// scene, nothing is encountered, and no menu opens.
#pragma once

#include <cstdint>

#include "data/doll_operator.h"
#include "field/event_opcodes.h"

// The real parts that used to stand in here.
#include "field/builtin_events.h"
#include "field/camera_queue.h"
#include "field/event_program.h"
#include "field/field_objects.h"
#include "field/object_loop.h"
#include "field/player_control.h"
#include "field/player_move.h"
#include "field/talk_script.h"

// --- Pause menu -------------------------------------------------------------------
void ResetPauseMenu();
void UpdatePauseMenu();
void DrawPauseMenu();
bool PauseMenuOpen();
void OpenPauseMenu();

// --- Event opcodes that open screens, start battles, give dolls and items, run
// the shop and save. Each notes its call; battles start the battle scene and
// branch on the result, an item gift adds the items, the rest go on at once.
EventOutcome OpWildBattle(const EventCommand& c, uint8_t next);
EventOutcome OpOperatorBattle(const EventCommand& c, uint8_t next);
EventOutcome OpFavouriteBattle(const EventCommand& c, uint8_t next);
EventOutcome OpTextInput(const EventCommand& c, uint8_t next);
EventOutcome OpChoosePlayerSex(const EventCommand& c, uint8_t next);
EventOutcome OpPickPartyPuppet(const EventCommand& c, uint8_t next);
EventOutcome OpGivePuppet(const EventCommand& c, uint8_t next);
EventOutcome OpGiveItem(const EventCommand& c, uint8_t next);
EventOutcome OpOpenPuppetBox(const EventCommand& c, uint8_t next);
EventOutcome OpShop(const EventCommand& c, uint8_t next);
EventOutcome OpHealPartyWithJingle(const EventCommand& c, uint8_t next);
EventOutcome OpOpenNetworkMenu(const EventCommand& c, uint8_t next);
EventOutcome OpOpenReincarnation(const EventCommand& c, uint8_t next);
EventOutcome OpSaveGame(const EventCommand& c, uint8_t next);
EventOutcome OpChooseFavourite(const EventCommand& c, uint8_t next);
EventOutcome OpShowEnding(const EventCommand& c, uint8_t next);
EventOutcome OpOpenCostume(const EventCommand& c, uint8_t next);
EventOutcome OpTournamentBattle(const EventCommand& c, uint8_t next);
EventOutcome OpSaveDuringTournament(const EventCommand& c, uint8_t next);
EventOutcome OpGiveTournamentPrize(const EventCommand& c, uint8_t next);
EventOutcome OpSpecialWildBattle(const EventCommand& c, uint8_t next);
EventOutcome OpShowEndingParade(const EventCommand& c, uint8_t next);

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
// Starts moving the player to `map` (0 = this map) at `arrival`; nothing moves yet.
void StartMapTransfer(uint16_t map, uint16_t arrival, uint8_t facing, uint8_t transition, bool sound);
// The event layers' part of the field reset and of each interpreter frame.
void ResetEventLayers();
void UpdateLetterboxAndBanner();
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
void SetMapWeatherOverride(uint16_t map, uint8_t weather, bool notSaved);
void ClearMapWeatherOverride(uint16_t map);
void InitWeatherParticles();
void DrawWeather();
void ComposeWeatherLayer();
// Weather 6 draws the composed field in shimmering pieces.
void DrawHeatShimmer(int composed);

