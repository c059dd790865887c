/*
 * Gives the field a minimal version of the services its scripts and scenes call. Event opcodes
 * come in through the Op functions: battles go through StandInBattle, which leaves for the battle
 * scene and picks a branch once the field runs again, while most others pass through NoteAndGoOn
 * and let the script continue. Note keeps a rolling log of what was asked. The battle opcodes rely
 * on EventRun: framesInCommand marks the first call for a command, and battleStep carries the
 * progress from one call to the next.
 */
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
#include "field/party_script.h"
#include "field/map_files.h"
#include "field/player_images.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"

MapTransferRecord MapTransfer;
WeatherStateRecord WeatherState;
FieldStandInCallsRecord FieldStandInCalls;
uint16_t RespawnMap = 0;

namespace {

// Once 32 calls are held, the oldest is dropped by moving the other 31 down, so index count - 1 is
// the newest. A name is cut to fit its 32 bytes with the terminating zero. Arguments past the
// fourth are ignored, and missing ones read 0 because the entry is cleared first.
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

uint32_t BattleSeed() { return uint32_t(GetRandom(0x7FFFFFFE)); }

// The least of a battle opcode: start the battle, switch to it, and take
// the won or lost branch when the field is back.
EventOutcome StandInBattle(const char* name, const EventCommand& c, uint8_t type, uint16_t opponent,
                           uint8_t noEscape, uint16_t won, uint16_t lost, bool byOperator) {
    EventRunStateRecord& r = EventRun;
    // The first call for a command restarts the steps, so a step left by an earlier battle can't
    // be taken for this one's.
    if (r.framesInCommand == 0) r.battleStep = 0;
    if (r.battleStep == 0) {
        Note(name, {c.a1, c.a2, c.a3, opponent});
        if (byOperator) {
            LoadDollOperator(opponent, 0);
            // An operator already beaten sets step 5, which skips the battle start and reaches the
            // won branch within the same call.
            if (IsOperatorDefeated(opponent)) r.battleStep = 5;
        }
        if (r.battleStep == 0) {
            // Only type 0 takes its parameters from the command; for type 2 the caller fills
            // WildEncounter beforehand.
            if (type == 0) SetWildBattleParams(uint8_t(c.a5), uint8_t(c.a4), c.a1);
            StartBattle(FieldScene, type, opponent, BattleSeed(), noEscape);
            CurrentScene = BattleScene;
            // Step 4 stands for a battle under way. When the opcode is called again after the
            // wait, the step is no longer 0, so no second battle starts.
            r.battleStep = 4;
            return EventWait();
        }
    }
    if (r.battleStep == 4) r.battleStep = 5;
    r.battleStep = 10;
    // For operators the defeated flag decides, which also covers the skipped battle; otherwise
    // only a LastBattleResult of 1 counts as won.
    const bool beaten = byOperator ? !IsOperatorDefeated(opponent) : LastBattleResult != 1;
    if (!beaten) return EventBranch(won);
    // With kEventNext as the lost target, the defeat program replaces the running one; any other
    // value is a jump target.
    if (lost == kEventNext) {
        StartDefeatProgram();
        return EventReplace();
    }
    return EventJump(lost);
}

// Notes the call only in the command's first frame, so a command that is run over several frames
// fills one log entry.
EventOutcome NoteAndGoOn(const char* name, const EventCommand& c) {
    if (EventRun.framesInCommand == 0) Note(name, {c.a1, c.a2, c.a3, c.a4});
    return EventGoOn();
}

}  // namespace

// --- Pause menu ---------------------------------------------------------------------

void ResetPauseMenu() {}
void UpdatePauseMenu() {
    // No pause menu yet: the request closes at once.
    if (PlayerMoveState.pauseRequest) {
        PlayerMoveState.pauseRequest = 0;
        // The input lock is released only together with a pending request, so a lock held for
        // another reason stays.
        EventInputLock = 0;
    }
}
void DrawPauseMenu() {}
bool PauseMenuOpen() { return false; }
void OpenPauseMenu() { Note("OpenPauseMenu"); }

// --- Event opcodes ------------------------------------------------------------------

EventOutcome OpWildBattle(const EventCommand& c, uint8_t) {
    return StandInBattle("OpWildBattle", c, 0, c.a1, 0, c.a2, c.a3, false);
}
EventOutcome OpSpecialWildBattle(const EventCommand& c, uint8_t) {
    return StandInBattle("OpSpecialWildBattle", c, 0, c.a1, 1, c.a2, c.a3, false);
}
EventOutcome OpOperatorBattle(const EventCommand& c, uint8_t) {
    return StandInBattle("OpOperatorBattle", c, 1, c.a1, 0, c.a2, c.a3, true);
}
EventOutcome OpFavouriteBattle(const EventCommand& c, uint8_t) {
    if (EventRun.framesInCommand == 0) WildEncounter = {Progress.favouriteSpecies, 0, 5};
    const EventOutcome o = StandInBattle("OpFavouriteBattle", c, 2, Progress.favouriteSpecies, 0, 33, 33, false);
    // Only the wait is passed on. Won or lost, the script then continues with the next command.
    return o.step == EventStep::Wait ? o : EventGoOn();
}
EventOutcome OpTournamentBattle(const EventCommand& c, uint8_t) {
    // Without a pickedOperatorId callback the opponent is id 0.
    const uint16_t id = TournamentLink.pickedOperatorId ? TournamentLink.pickedOperatorId() : 0;
    return StandInBattle("OpTournamentBattle", c, 1, id, 0, c.a1, c.a2, true);
}
EventOutcome OpGiveItem(const EventCommand& c, uint8_t) {
    Note("OpGiveItem", {c.a1, c.a2, c.a3, c.a4});
    // A result of 0 from AddItem lets the script go on. Otherwise a3 decides: 34 ends the page,
    // and other values name the branch to take.
    if (AddItem(c.a2, c.a1) == 0) return EventGoOn();
    if (c.a3 == 34) return EventEndPage();
    return EventBranch(c.a3);
}
EventOutcome OpHealPartyWithJingle(const EventCommand& c, uint8_t) {
    Note("OpHealPartyWithJingle", {c.a1});
    CompactParty();
    HealParty();
    return EventGoOn();
}
EventOutcome OpTextInput(const EventCommand& c, uint8_t) { return NoteAndGoOn("OpTextInput", c); }
EventOutcome OpChoosePlayerSex(const EventCommand& c, uint8_t) { return NoteAndGoOn("OpChoosePlayerSex", c); }
EventOutcome OpPickPartyPuppet(const EventCommand& c, uint8_t) { return NoteAndGoOn("OpPickPartyPuppet", c); }
EventOutcome OpGivePuppet(const EventCommand& c, uint8_t) { return NoteAndGoOn("OpGivePuppet", c); }
EventOutcome OpOpenPuppetBox(const EventCommand& c, uint8_t) { return NoteAndGoOn("OpOpenPuppetBox", c); }
EventOutcome OpShop(const EventCommand& c, uint8_t) { return NoteAndGoOn("OpShop", c); }
EventOutcome OpOpenNetworkMenu(const EventCommand& c, uint8_t) { return NoteAndGoOn("OpOpenNetworkMenu", c); }
EventOutcome OpOpenReincarnation(const EventCommand& c, uint8_t) { return NoteAndGoOn("OpOpenReincarnation", c); }
EventOutcome OpSaveGame(const EventCommand& c, uint8_t) { return NoteAndGoOn("OpSaveGame", c); }
EventOutcome OpChooseFavourite(const EventCommand& c, uint8_t) { return NoteAndGoOn("OpChooseFavourite", c); }
EventOutcome OpShowEnding(const EventCommand& c, uint8_t) { return NoteAndGoOn("OpShowEnding", c); }
EventOutcome OpOpenCostume(const EventCommand& c, uint8_t) { return NoteAndGoOn("OpOpenCostume", c); }
EventOutcome OpSaveDuringTournament(const EventCommand& c, uint8_t) {
    return NoteAndGoOn("OpSaveDuringTournament", c);
}
EventOutcome OpGiveTournamentPrize(const EventCommand& c, uint8_t) {
    return NoteAndGoOn("OpGiveTournamentPrize", c);
}
EventOutcome OpShowEndingParade(const EventCommand& c, uint8_t) { return NoteAndGoOn("OpShowEndingParade", c); }

// Only the count is reset; old entries stay in the array until Note clears and refills them.
void ClearFieldStandInCalls() { FieldStandInCalls.count = 0; }

// The output pointers are left unwritten, so a caller may read them only after a true result.
bool RollWildEncounter(float, float, uint16_t*, uint8_t*, uint8_t*) { return false; }
void RecordRespawnMap(uint16_t map) { RespawnMap = map; }

void RequestOperatorMeetingMusic() {}
uint16_t GetPickedEntrantImage() { return 0; }

// --- Map transfer and layers ------------------------------------------------------------

void StartMapTransfer(uint16_t map, uint16_t arrival, uint8_t facing, uint8_t transition, bool sound) {
    // Transition and sound share the fourth argument, as Note keeps just four: transition 3 with
    // sound is logged as 0x103. MapTransfer itself is not touched.
    Note("StartMapTransfer", {map, arrival, facing, int32_t(transition) | (sound ? 0x100 : 0)});
}
void ResetEventLayers() {}
void UpdateLetterboxAndBanner() {}
void StepMapTransfer() {}
void DrawMapTransferFade() {}
void DrawEventOverlay() {}
void DrawEventLayer() {}
void DrawMoneyWindow() {}
void DrawBattleTransition() {}

// --- Weather -------------------------------------------------------------------

uint8_t GetMapWeatherOverride(uint16_t) { return 255; }
// The request is only logged; GetMapWeatherOverride still answers 255 afterwards.
void SetMapWeatherOverride(uint16_t map, uint8_t weather, bool notSaved) {
    Note("SetMapWeatherOverride", {map, weather, notSaved});
}
void ClearMapWeatherOverride(uint16_t map) { Note("ClearMapWeatherOverride", {map}); }
void InitWeatherParticles() {}
void DrawWeather() {}
void ComposeWeatherLayer() {}
// Draws the composed field as one whole image, shifted 32 left and 152 up.
void DrawHeatShimmer(int composed) { DrawImage(-32, -152, composed, 0); }

