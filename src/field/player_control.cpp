/*
 * Decides what the player does next. Each call takes a snapshot of the object and terrain ahead
 * and the terrain underfoot, then lets ReadButtons start events or leave requests in
 * PlayerMoveState. Between steps, talks and prompts are carried out first, and then one action is
 * chosen: a queued one, a form change, or a stand or move from the direction keys. The choice is
 * left in actionKind and facing for RunPlayerAction. Requests made in the middle of a step wait in
 * the record until stepCounter is back at 0.
 */
#include "field/player_control.h"

#include <cstdio>
#include <cstring>

#include "data/item_ids.h"
#include "data/progress.h"
#include "data/tables.h"
#include "field/field_objects.h"
#include "field/builtin_events.h"
#include "field/encounters.h"
#include "field/event_program.h"
#include "field/pause_menu.h"
#include "field/player_move.h"
#include "field/map_cells.h"
#include "field/map_files.h"
#include "field/map_object_ids.h"
#include "framework/input_counters.h"
#include "framework/sound.h"
#include "platform/log.h"

namespace {

PlayerMoveStateRecord& P() { return PlayerMoveState; }

bool Pressed(Button b) { return GetButtonCount(b) == 1; }
bool Held(Button b) { return GetButtonCount(b) > 0; }

// The lock covers the gap between a request and the start of its program, when no event program is
// running yet.
bool EventHolds() { return IsEventProgramRunning() || EventInputLock != 0; }

// The field item request of the bag, an event or the town map.
void UseFieldItem() {
    PlayerMoveStateRecord& p = P();
    const uint16_t item = p.fieldItem;
    switch (item) {
    case kTownMapItem:  // a travel chosen on the town map
        EventInputLock = 1;
        StartTravelWarpProgram(p.travelMap);
        break;
    case kFirstRepelItem: case kFirstRepelItem + 1: case kLastRepelItem: {
        // The first repel gives 100 steps and the next 200, so these item ids have to stay
        // consecutive.
        p.repelSteps = 100 * (item - kFirstRepelItem + 1);
        PlaySoundEffect(SoundHeal);
        const char* name = TableStringAt(GetItemTable().names, item);
        // The name goes into TalkTextParameter before the talk program starts; an item without a
        // name gives an empty text.
        std::snprintf(TalkTextParameter, sizeof TalkTextParameter, "%s", name ? name : "");
        StartTalkProgram(6);
        // Remembered for StartRepelEndedProgram, which is given this item when the steps run out.
        p.lastRepelItem = item;
        RemoveItem(1, item);
        break;
    }
    case kMoveFormItem:
        EventInputLock = 1;
        if (CanChangeMoveForm()) StartChangeFormProgram();
        else StartCannotUseProgram();
        break;
    case kBoatItem:
        EventInputLock = 1;
        if (CanLaunchBoat()) StartBoatLaunchProgram();
        else StartCannotUseProgram();
        break;
    default:
        StartCannotUseProgram();
        break;
    }
    // Cleared whatever the item was, so that a request is carried out once.
    p.fieldItemRequest = 0;
}

// What surrounds the player, read once per call so that the button checks and the talk code of
// that call agree. The terrain values are the low bytes of the cell codes.
struct Surroundings {
    uint16_t obj;
    uint8_t ahead, under;
};

// Step 3: events, items and the buttons. Answers the direction held (0
// none) and whether run is on.
void ReadButtons(const Surroundings& s, uint8_t& direction, bool& run) {
    // The order below is a priority. After each block that may start a program the hold is tested
    // again, so that a second event does not start on top of the first and no keys are read under
    // it.
    PlayerMoveStateRecord& p = P();
    direction = 0;
    run = false;
    if (EventHolds()) return;
    if (p.stepTimerExpired && p.stepTimerEvent != 0) {
        p.stepTimerExpired = 0;
        p.stepTimer = -1;
        LoadStepTimerEventFile(p.stepTimerEvent);
        // Cleared only after the load above has used the number.
        p.stepTimerEvent = 0;
        if (EventHolds()) return;
    }
    if (p.repelEnded) {
        p.repelEnded = 0;
        // Any value below 1 lets the encounter check below go ahead again.
        p.repelSteps = -1;
        StartRepelEndedProgram(p.lastRepelItem);
        if (EventHolds()) return;
    }
    if (p.fieldItemRequest) {
        UseFieldItem();
        if (EventHolds()) return;
    }
    if (p.encounterPending && p.repelSteps < 1) {
        // The pending encounter is used up even if the terrain has none or the roll fails.
        p.encounterPending = 0;
        uint16_t species = 0;
        uint8_t style = 0, level = 0;
        if (IsEncounterTerrain(s.under) && RollWildEncounter(p.floor, p.x, p.y, &species, &style, &level))
            StartWildBattleProgram(species, style, level);
        if (EventHolds()) return;
    }
    // An open pause menu reads the keys itself; the direction stays 0, so the player stands.
    if (PauseMenuOpen()) return;
    if (Pressed(ButtonConfirm)) {
        const uint16_t obj = s.obj;
        // Someone on raised ground cannot be talked to from plain ground, nor the other way round.
        const bool sameLevel = !(s.under == TerrainGround && s.ahead == TerrainRaised) &&
                               !(s.under == TerrainRaised && s.ahead == TerrainGround);
        bool talk = false;
        if (sameLevel) {
            // The follower can always be talked to on the same level. Objects up to
            // kLastOperatorObject need a payload, and those below kFirstTalkObject must not be
            // step-on triggers. From 896 on, an object answers only while it is not active.
            if (obj == kObjectFollower) talk = true;
            else if (obj >= 1 && obj <= kLastOperatorObject && GetObjectPayload(obj) != 0 && (obj >= kFirstTalkObject || !IsStepOnTrigger(obj)))
                talk = true;
            else if (obj >= 896 && obj < kObjectCount && !IsObjectActive(obj)) talk = true;
        }
        if (talk) {
            // Only noted here, since the player may be in the middle of a step. The lock stops
            // further keys from being read until TakeTalkOrPrompt acts on the request.
            p.talkRequest = 1;
            EventInputLock = 1;
            return;
        }
        // Water prompts from land that is not raised and out of the boat, the same conditions as
        // CanLaunchBoat; a sign prompts from any terrain but raised.
        if ((s.ahead == TerrainWater && s.under != TerrainWater && s.under != TerrainRaised &&
             p.moveForm != MoveFormBoat) ||
            (s.ahead == TerrainSign && s.under != TerrainRaised)) {
            p.groundPrompt = 1;
            EventInputLock = 1;
            return;
        }
    }
    if ((Pressed(ButtonC) || Pressed(ButtonShift)) && p.moveForm != MoveFormBoat && s.under != TerrainNoRun &&
        s.under != TerrainNoForm && s.under != TerrainIce && !MapAttributes.moveFormBan && GetItemCount(kMoveFormItem) > 0)
        p.formToggleRequest = 1;
    if (Pressed(ButtonSpace) || Pressed(ButtonMenu)) {
        // The menu opens only from rest; pressing the key while walking does nothing and is not
        // remembered.
        if (p.stepCounter == 0 && p.actionKind == ActStand) {
            p.pauseRequest = 1;
            EventInputLock = 1;
            PlaySoundEffect(SoundPauseMenu);
            OpenPauseMenu();
            return;
        }
    }
    // The direction pressed last wins, as it has the smallest count above 0. With counts 30, 3, 0
    // and 0 the second button is chosen and the direction is 2; with no key held, -1 + 1 gives 0.
    int best = -1;
    int32_t bestCount = 0;
    for (int b = 0; b < 4; ++b) {
        const int32_t c = GetButtonCount(Button(b));
        if (c > 0 && (best < 0 || c < bestCount)) best = b, bestCount = c;
    }
    direction = uint8_t(best + 1);
    run = Held(ButtonCancel);
    // With the doll, running is the default and holding Cancel slows to a walk.
    if (p.moveForm == MoveFormDoll) run = !run;
}

// Carries out the request noted by ReadButtons, using the object or terrain ahead as it is now. A
// talk comes before a ground prompt.
void TakeTalkOrPrompt(const Surroundings& s) {
    PlayerMoveStateRecord& p = P();
    if (p.talkRequest) {
        const uint16_t obj = s.obj;
        PlaySoundEffect(SoundConfirm);
        if (obj < kObjectCount) FieldObjectState[obj].cancel = 1;
        p.talkRequest = 0;
        const uint16_t payload = GetObjectPayload(obj);
        if (obj == kObjectFollower) {
            StartFollowerReactionProgram();
            QueueObjectAction(kObjectFollower, ActFaceTarget, 0, 0);
        } else if (obj >= 1 && obj <= 255) {
            EventCommand first;
            LoadEventFile(obj, &first, payload);
            // An event that opens by moving an object is left to do so; otherwise the object first
            // turns to the player.
            if (first.opcode != uint8_t(EventOp::MoveObject)) QueueObjectAction(obj, ActFaceTarget, 0, 0);
        } else if (obj >= kFirstTalkObject && obj <= kLastTalkObject) {
            QueueObjectAction(obj, ActFaceTarget, 0, 0);
            StartTalkProgram(payload);
        } else if (obj >= kFirstOperatorObject && obj <= kLastOperatorObject) {
            QueueObjectAction(obj, ActFaceTarget, 0, 0);
            StartOperatorBattleProgram(obj, payload);
        } else if (obj >= kFirstWarpObject) {
            StartLockedDoorProgram();
        }
    } else if (p.groundPrompt) {
        p.groundPrompt = 0;
        if (s.ahead == TerrainSign) {
            StartGroundPromptProgram();
            PlaySoundEffect(SoundConfirm);
        } else if (s.ahead == TerrainWater) {
            PlaySoundEffect(SoundConfirm);
            StartWaterPromptProgram();
        }
    }
}

// Turns a held direction into an action. A moving player changes direction without a pause, while
// a standing one first spends an action turning and sets off on a later call if the key is still
// held.
void ChooseMove(uint8_t direction, bool run, bool runPressed) {
    PlayerMoveStateRecord& p = P();
    const uint8_t current = p.actionKind;
    if (current == ActBump || current == ActWalk || current == ActRun) {
        p.facing = direction;
    } else if (direction != p.facing) {
        p.actionKind = ActTurn;
        p.facing = direction;
        return;
    }
    const TilePoint a = GetTileAheadOfPlayer();
    const uint8_t t = GetTerrainCode(p.floor, a.x, a.y) & 0xFF;
    // The entry check comes before the terrain cases, so a ledge or shore that cannot be entered
    // is bumped into like a wall.
    if (!CanPlayerEnter(a.x, a.y, p.x, p.y)) {
        // Restarting the counter makes the bump sound at once; a player already bumping keeps the
        // 32-frame rhythm.
        if (current == ActWalk || current == ActRun) p.actionCounter = 0;
        p.actionKind = ActBump;
    } else if (IsLedgeTerrain(t)) {
        p.actionCounter = 0;
        p.actionKind = ActLedgeJump;
    } else if ((t == TerrainNoRun || t == TerrainNoForm || t == TerrainIce) && p.moveForm == MoveFormDoll) {
        p.actionCounter = 0;
        p.actionKind = ActChangeForm;
    } else if (p.moveForm == MoveFormBoat && !IsWaterTerrain(t)) {
        p.actionCounter = 0;
        p.actionKind = ActLeaveBoat;
    } else if (p.moveForm != MoveFormBoat && IsWaterTerrain(t)) {
        p.actionCounter = 0;
        p.actionKind = ActBoardBoat;
    } else {
        // A continued run keeps its animation counter: with the doll a tile takes 5 frames of a
        // 16-frame cycle, so the counter goes from 0 to 5, 10 and 15 over three tiles.
        if (runPressed || current != ActRun) p.actionCounter = 0;
        if (t == TerrainNoRun) run = false;
        p.actionKind = run ? ActRun : ActWalk;
    }
}

// Developer trace: the map, the cell and the facing of the player between
// steps, and whether the field takes the player's keys (free) or an event,
// a talk, a transfer or the pause menu holds them (busy); a line when any
// of these changes.
void TracePlayerAtRest() {
    if (!TraceOn()) return;
    const PlayerMoveStateRecord& p = P();
    static std::string last;
    TraceOnChange(last, "field map %d cell %d %d facing %d %s", int(CurrentMap), int(p.x), int(p.y), int(p.facing),
                  EventHolds() || PauseMenuOpen() ? "busy" : "free");
}

}  // namespace

uint8_t UpdatePlayerControl() {
    PlayerMoveStateRecord& p = P();
    const TilePoint a = GetTileAheadOfPlayer();
    Surroundings s;
    s.obj = GetCellObject(p.floor, a.x, a.y);
    s.ahead = GetTerrainCode(p.floor, a.x, a.y) & 0xFF;
    s.under = GetTerrainCode(p.floor, p.x, p.y) & 0xFF;
    // Has to be compared before lastX and lastY are overwritten below.
    if (p.x != p.lastX || p.y != p.lastY) p.framesOnTile = 0;
    p.lastX = p.x;
    p.lastY = p.y;
    uint8_t direction = 0;
    bool run = false;
    // Read even in the middle of a step, so that a key pressed then still leaves its request.
    ReadButtons(s, direction, run);
    const bool runPressed = Pressed(ButtonCancel);
    if (p.stepCounter != 0) return p.queueLength;
    TracePlayerAtRest();
    p.previousFacing = p.facing;
    TakeTalkOrPrompt(s);
    // Queued actions go before the keys, so an event can steer the player. One queued by the talk
    // code just above is taken in this same call.
    if (p.queueRead < p.queueLength) {
        const QueuedAction q = p.queue[p.queueRead++];
        p.actionKind = q.kind;
        // A direction of 0 keeps the current facing.
        if (q.direction != 0) p.facing = q.direction;
        p.actionParameter = q.parameter;
    } else if (p.formToggleRequest) {
        p.actionKind = ActChangeForm;
    } else if (direction == 0) {
        p.actionKind = ActStand;
    } else {
        ChooseMove(direction, run, runPressed);
    }
    // Dropped even when a queued action went first, so a toggle does not take effect late.
    p.formToggleRequest = 0;
    // The queue is filled and read from the front without wrapping; its space is free again only
    // when the last action has been taken. The result is then 0.
    if (p.queueRead >= p.queueLength) p.queueRead = p.queueLength = 0;
    return p.queueLength;
}
