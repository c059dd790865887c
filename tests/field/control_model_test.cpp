// The player's control beside a model written from its rules: a table of
// held keys, terrains, move forms, actions and queues, the whole player
// record compared after one control frame, each case run twice in a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/item_ids.h"
#include "data/tables.h"
#include "field/builtin_events.h"
#include "field/encounters.h"
#include "field/event_program.h"
#include "field/map_cells.h"
#include "framework/sound.h"
#include "key_set_models.h"
#include "walk_fixture.h"

namespace {

// A mistake planted in the model to see the comparison catch it
// (FIELD_MODEL_PLANT=7): a tie between two keys goes to the higher button.
bool PlantedInControlModel() {
    // With the variable unset the model keeps its true rule. Text that is no number reads as 0 and
    // plants nothing.
    const char* p = std::getenv("FIELD_MODEL_PLANT");
    return p != nullptr && std::atoi(p) == 7;
}

// One row of the table. Fields left out describe a player standing on foot, with open ground under
// and ahead, an empty queue and no form item.
struct ControlCase {
    std::string name;
    std::vector<std::pair<Button, int>> held{};  // button, frames held before the control frame (1 = new)
    uint8_t ahead = 0, under = 0;              // terrain codes
    uint8_t form = MoveFormWalk;
    uint8_t action = ActStand;
    // The counter starts at 5 so that a reset to 0 can be told from a counter left alone. A step
    // other than 0 means an action is under way.
    int32_t counter = 5, step = 0;
    std::vector<QueuedAction> queue{};
    bool formItem = false;
};

class ControlModelTest : public WalkTest {
protected:
    FmfBuilder map{12, 12};
};

// Each case sets up the live record, copies it to want, lets the model change want, and only then
// runs UpdatePlayerControl on the live record. The model must come first, since it reads the
// facing from the record as it was before the control.
TEST_F(ControlModelTest, OneControlFrameChoosesTheNextActionAsItsStepsSay) {
    // The values follow the order of ControlCase, so a row that needs a late field such as
    // formItem repeats the defaults before it (5, 0, {}).
    const std::vector<ControlCase> cases = {
        {"nothing held", {}},
        {"down held, facing down: walk", {{ButtonDown, 3}}},
        {"right pressed: turn", {{ButtonRight, 1}}},
        {"down held with run: run", {{ButtonDown, 4}, {ButtonCancel, 4}}},
        {"the newer key wins", {{ButtonDown, 6}, {ButtonRight, 1}}},
        {"a tie goes to the lower button", {{ButtonUp, 2}, {ButtonLeft, 2}}},
        {"already walking: a new direction moves at once", {{ButtonRight, 1}}, 0, 0, MoveFormWalk, ActWalk},
        {"bumping: a new direction moves at once", {{ButtonLeft, 1}}, 0, 0, MoveFormWalk, ActBump},
        {"a wall while walking", {{ButtonDown, 9}}, TerrainWall, 0, MoveFormWalk, ActWalk},
        {"a wall from standing", {{ButtonDown, 9}}, TerrainWall},
        {"a ledge", {{ButtonDown, 2}}, TerrainLedgeDown},
        {"a ledge the wrong way", {{ButtonDown, 2}}, TerrainLedgeUp},
        {"water on foot", {{ButtonDown, 2}}, TerrainWater},
        {"a current on foot", {{ButtonDown, 2}}, TerrainCurrent},
        {"land from the boat", {{ButtonDown, 2}}, TerrainGround, TerrainWater, MoveFormBoat},
        {"water in the boat", {{ButtonDown, 2}}, TerrainWater, TerrainWater, MoveFormBoat},
        {"no running with the doll", {{ButtonDown, 2}}, TerrainNoRun, 0, MoveFormDoll},
        {"no-run ground while running", {{ButtonDown, 5}, {ButtonCancel, 5}}, TerrainNoRun, 0, MoveFormWalk, ActRun},
        {"a run goes on", {{ButtonDown, 5}, {ButtonCancel, 5}}, 0, 0, MoveFormWalk, ActRun},
        {"a run starts again on its key", {{ButtonDown, 5}, {ButtonCancel, 1}}, 0, 0, MoveFormWalk, ActRun},
        {"the doll form walks when run is held", {{ButtonDown, 5}, {ButtonCancel, 5}}, 0, 0, MoveFormDoll},
        {"raised ground from ground", {{ButtonDown, 2}}, TerrainRaised, TerrainGround},
        {"a queued action first", {{ButtonDown, 2}}, 0, 0, MoveFormWalk, ActStand, 5, 0, {{ActHop, 3, 7}, {ActTurn, 0, 0}}},
        {"a queued action keeping its facing", {}, 0, 0, MoveFormWalk, ActStand, 5, 0, {{ActEmote, 0, 4}}},
        {"the form key with the item", {{ButtonC, 1}, {ButtonDown, 3}}, 0, 0, MoveFormWalk, ActStand, 5, 0, {}, true},
        {"the form key without the item", {{ButtonC, 1}, {ButtonDown, 3}}},
        {"the form key on ice", {{ButtonShift, 1}}, 0, TerrainIce, MoveFormWalk, ActStand, 5, 0, {}, true},
        {"an action under way", {{ButtonRight, 1}}, 0, 0, MoveFormWalk, ActWalk, 5, 4},
        {"pause while standing", {{ButtonMenu, 1}, {ButtonDown, 4}}},
        {"pause while bumping", {{ButtonSpace, 1}, {ButtonDown, 4}}, 0, 0, MoveFormWalk, ActBump},
    };
    for (const ControlCase& c : cases)
        for (int run = 0; run < 2; ++run) {
            // Layer 8 holds the terrain codes. The player enters at (5, 5) facing 1, down, so (5,
            // 6) is the tile ahead. The map is shared by the cases, hence the refill.
            map.FillLayer(8, 0);
            map.Set(8, 5, 5, c.under).Set(8, 5, 6, c.ahead);
            Enter(map, 5, 5, 1);
            ResetPauseMenu();
            // A lock left on by a pause case would stop the next control frame from reading its
            // keys.
            EventInputLock = 0;
            EventRun.running = 0;
            Progress.itemCounts[kMoveFormItem] = c.formItem ? 1 : 0;
            PlayerMoveStateRecord& p = PlayerMoveState;
            p.moveForm = c.form;
            p.onWater = c.form == MoveFormBoat;
            p.actionKind = c.action;
            p.actionCounter = c.counter;
            p.stepCounter = c.step;
            p.queueLength = uint8_t(c.queue.size());
            p.queueRead = 0;
            for (size_t i = 0; i < c.queue.size(); ++i) p.queue[i] = c.queue[i];
            // Hold the keys for their frames (counted by the input counters
            // alone), the control frame last.
            int longest = 0;
            // A key goes down once f has fallen to its own number, so the keys all reach their
            // counts on the same last frame. For down 6 and right 1, down is held from f = 6 and
            // right only at f = 1, which leaves counts of 6 and 1.
            for (const auto& h : c.held) longest = std::max(longest, h.second);
            for (int f = longest; f >= 1; --f) {
                for (const auto& h : c.held) Hold(h.first, h.second >= f);
                UpdateInputCounters();
            }
            // The loop above does not run without keys, but the counters still need their one
            // update.
            if (c.held.empty()) UpdateInputCounters();
            PlayerMoveStateRecord want{};
            // Copied byte for byte, padding included, because the last check compares the whole
            // record with memcmp.
            std::memcpy(&want, &p, sizeof want);
            // The model.
            auto count = [](Button b) { return GetButtonCount(b); };
            bool pauseOpened = false;
            // 0 is no direction. Otherwise it is the button number plus one, the same numbering as
            // the facing.
            uint8_t d = 0;
            bool running = false;
            {
                const uint8_t U = c.under;
                // A new press asks for the other form only outside the boat, off terrains 11, 12
                // and 15, and with the item in the bag. The directions are still read, but the
                // request is served before them below.
                if (count(ButtonC) == 1 || count(ButtonShift) == 1)
                    if (c.form != MoveFormBoat && U != 11 && U != 12 && U != 15 && c.formItem) want.formToggleRequest = 1;
                // Pause needs a player who stands with no step under way. It skips the direction
                // keys, so d stays 0 and the held direction of the pause row moves nobody. While
                // bumping, the key is ignored and the direction counts.
                if ((count(ButtonSpace) == 1 || count(ButtonMenu) == 1) && c.step == 0 && c.action == ActStand) {
                    want.pauseRequest = 1;
                    pauseOpened = true;
                } else {
                    // The smallest count above 0 belongs to the key pressed last. The strict
                    // comparison keeps the lower button on a tie, so left wins over up when both
                    // have a count of 2. The planted mistake uses <= and lets the later button
                    // win.
                    int best = -1, bestCount = 0;
                    for (int b = 0; b < 4; ++b) {
                        const int n = count(Button(b));
                        const bool better = PlantedInControlModel() ? n > 0 && (best < 0 || n <= bestCount)
                                                                    : n > 0 && (best < 0 || n < bestCount);
                        if (better) best = b, bestCount = n;
                    }
                    d = uint8_t(best + 1);
                    running = count(ButtonCancel) > 0;
                    // The doll runs by default and walks while the key is held, the reverse of the
                    // other forms.
                    if (c.form == MoveFormDoll) running = !running;
                }
            }
            const bool runPressed = count(ButtonCancel) == 1;
            // With a step under way, the action, facing and queue stay as they are. Only the
            // requests noted above can have changed.
            if (c.step == 0) {
                want.previousFacing = p.facing;
                // The order decides who wins: a queued action, then the form change, then standing
                // when no direction is held, and movement last.
                if (!c.queue.empty()) {
                    want.actionKind = c.queue[0].kind;
                    // Direction 0 in a queue entry means that the facing is kept.
                    if (c.queue[0].direction != 0) want.facing = c.queue[0].direction;
                    want.actionParameter = c.queue[0].parameter;
                    want.queueRead = 1;
                } else if (want.formToggleRequest) {
                    want.actionKind = ActChangeForm;
                } else if (d == 0) {
                    want.actionKind = ActStand;
                } else {
                    // A player already walking, running or bumping takes a new direction and moves
                    // in the same frame. From another action, a direction he does not face costs
                    // this frame for the turn, and a later frame does the moving.
                    bool move = true;
                    if (c.action == ActBump || c.action == ActWalk || c.action == ActRun) {
                        want.facing = d;
                    } else if (d != p.facing) {
                        want.actionKind = ActTurn, want.facing = d, move = false;
                    }
                    if (move) {
                        // The tile ahead in the new facing: only down has a
                        // terrain of its own here.
                        const uint8_t T = want.facing == 1 ? c.ahead : 0;
                        const uint8_t from = c.under;
                        bool enter;
                        // Whether a tile can be entered depends on its code and on the tile being
                        // left. Codes 0 and 1 do not join, so 0 to 1 and 1 to 0 are both refused.
                        // Codes 8 and 10 are entered only from 8, so water ahead of a player on
                        // ground is a bump. Of the codes 4 to 7, only 4 lets a player through who
                        // moves down.
                        switch (T) {
                        case 0: enter = from != 1; break;
                        case 1: enter = from != 0 && from != 8 && from != 15; break;
                        case 3: case 9: enter = false; break;
                        case 4: enter = true; break;  // moving down
                        case 5: case 6: case 7: enter = false; break;
                        case 8: case 10: enter = from == 8; break;
                        case 15: enter = from != 1; break;
                        default: enter = true;
                        }
                        if (!enter) {
                            // A bump restarts the counter only after a walk or run. From standing
                            // or an earlier bump it stays at 5.
                            if (c.action == ActWalk || c.action == ActRun) want.actionCounter = 0;
                            // The branches below run only for a tile that can be entered, and
                            // their order matters: a ledge comes before the form checks, so the
                            // boat and the doll jump it too.
                            want.actionKind = ActBump;
                        } else if (T >= 4 && T <= 7) {
                            want.actionCounter = 0, want.actionKind = ActLedgeJump;
                        } else if ((T == 11 || T == 12 || T == 15) && c.form == MoveFormDoll) {
                            want.actionCounter = 0, want.actionKind = ActChangeForm;
                        } else if (c.form == MoveFormBoat && T != 8 && T != 10) {
                            want.actionCounter = 0, want.actionKind = ActLeaveBoat;
                        } else if (c.form != MoveFormBoat && (T == 8 || T == 10)) {
                            want.actionCounter = 0, want.actionKind = ActBoardBoat;
                        } else {
                            // A run that goes on keeps its counter. A new press of the run key
                            // restarts it, as does coming from another action.
                            if (runPressed || c.action != ActRun) want.actionCounter = 0;
                            // Decided after the counter: a player running onto code 11 keeps the
                            // counter at 5 although the action becomes a walk.
                            if (T == 11) running = false;
                            want.actionKind = running ? ActRun : ActWalk;
                        }
                    }
                }
                // The request lasts for one free control frame, even when a queued action was
                // served instead.
                want.formToggleRequest = 0;
                // Both numbers return to 0 once the last entry is taken. With two entries the
                // first frame leaves 1 of 2, with one entry it leaves 0 of 0. The entries
                // themselves stay in the array.
                if (want.queueRead >= want.queueLength) want.queueRead = want.queueLength = 0;
            }
            want.framesOnTile = p.framesOnTile;  // the position did not change
            ClearEffects();
            const uint8_t length = UpdatePlayerControl();
            const std::string at = c.name + " run " + std::to_string(run);
            EXPECT_EQ(length, want.queueLength) << at;
            EXPECT_EQ(PauseMenuState.open, pauseOpened ? 1 : 0) << at;
            EXPECT_EQ(EventInputLock, pauseOpened ? 1 : 0) << at;
            EXPECT_EQ(p.facing, want.facing) << at;
            EXPECT_EQ(p.actionKind, want.actionKind) << at;
            EXPECT_EQ(p.actionCounter, want.actionCounter) << at;
            EXPECT_EQ(p.actionParameter, want.actionParameter) << at;
            EXPECT_EQ(p.previousFacing, want.previousFacing) << at;
            EXPECT_EQ(p.queueLength, want.queueLength) << at;
            EXPECT_EQ(p.queueRead, want.queueRead) << at;
            EXPECT_EQ(p.pauseRequest, want.pauseRequest) << at;
            // The checks above name the field that differs. This one also catches a change to a
            // field the model leaves alone.
            EXPECT_EQ(0, std::memcmp(&p, &want, sizeof want)) << at << ": the rest of the record";
            // Lets the keys up for one counted frame, so that the second run sees new presses
            // instead of counts that go on from the first.
            for (const auto& h : c.held) Hold(h.first, false);
            UpdateInputCounters();
            ResetPauseMenu();
        }
}

}  // namespace

// The same step over every set of the keys it reads, pressed in one frame or
// held long, in every kind of frame the field gives it: standing, moving or
// bumping, queued actions, the three move forms, a person, the follower, a
// trainer, an event object or a locked door ahead, a sign or water ahead, the
// pause menu open, an event holding the field and each event that comes due.
// The player's record, the objects ahead, the event program and its run
// state, the event lock, the pause menu, the talk parameter, the bag and the
// sounds are compared after each frame, each frame twice in a row.
namespace control_subset_model {

// The count is 1 on the first frame of a press and goes up while the key stays down.
bool Pressed(Button b) { return GetButtonCount(b) == 1; }
bool Held(Button b) { return GetButtonCount(b) > 0; }
// Either one keeps the control from reading keys and due events. It is asked again after each
// starter, since that may have begun a program.
bool Holds() { return IsEventProgramRunning() || EventInputLock != 0; }

// One control frame as its rules say.
uint8_t ModelControl() {
    PlayerMoveStateRecord& p = PlayerMoveState;
    // Taken with the facing at the start of the frame. Talking and the prompts use this tile,
    // while movement looks again after it has turned the player.
    const TilePoint ahead = GetTileAheadOfPlayer();
    const uint16_t obj = GetCellObject(p.floor, ahead.x, ahead.y);
    const uint8_t A = GetTerrainCode(p.floor, ahead.x, ahead.y) & 0xFF;
    const uint8_t U = GetTerrainCode(p.floor, p.x, p.y) & 0xFF;
    // The count starts over only when the position differs from the one the last frame stored.
    if (p.x != p.lastX || p.y != p.lastY) p.framesOnTile = 0;
    p.lastX = p.x, p.lastY = p.y;
    uint8_t d = 0;
    bool run = false;
    // A return here ends the reading of input only. The second half still runs, with d at 0 and
    // with the requests made before the return.
    [&] {
        if (Holds()) return;
        // The due events go in a fixed order: step timer, ended repel, used item, encounter. If
        // one of them takes hold of the field, the later ones keep their flags and wait for
        // another frame.
        if (p.stepTimerExpired && p.stepTimerEvent != 0) {
            p.stepTimerExpired = 0, p.stepTimer = -1;
            LoadStepTimerEventFile(p.stepTimerEvent);
            // Cleared after the load, which needs the number. At 0 the timer can run out without
            // an event.
            p.stepTimerEvent = 0;
            if (Holds()) return;
        }
        if (p.repelEnded) {
            p.repelEnded = 0, p.repelSteps = -1;
            StartRepelEndedProgram(p.lastRepelItem);
            if (Holds()) return;
        }
        if (p.fieldItemRequest) {
            const uint16_t item = p.fieldItem;
            if (item == 579) {
                EventInputLock = 1, StartTravelWarpProgram(p.travelMap);
            } else if (item >= 10 && item <= 12) {
                // Items 10, 11 and 12 give 100, 200 and 300 steps: for item 11 it is 100 * (11 -
                // 9) = 200.
                p.repelSteps = 100 * (item - 9);
                PlaySoundEffect(8);
                const char* name = TableStringAt(GetItemTable().names, item);
                // The name has to be in the parameter for the talk that starts next. An item
                // without a name gives an empty text, as %s must not get a null pointer.
                std::snprintf(TalkTextParameter, sizeof TalkTextParameter, "%s", name ? name : "");
                StartTalkProgram(6);
                // Kept for the time the steps run out, when the branch above hands it to the
                // repel-ended program.
                p.lastRepelItem = item;
                RemoveItem(1, item);
            } else if (item == 581) {
                EventInputLock = 1;
                if (CanChangeMoveForm()) StartChangeFormProgram();
                else StartCannotUseProgram();
            } else if (item == 584) {
                EventInputLock = 1;
                if (CanLaunchBoat()) StartBoatLaunchProgram();
                else StartCannotUseProgram();
            } else {
                // Other item numbers end here as well, and on this path the lock is not set
                // beforehand.
                StartCannotUseProgram();
            }
            p.fieldItemRequest = 0;
            if (Holds()) return;
        }
        // While repel steps remain, the flag stays set and the encounter waits. After that the
        // flag is used up even if the roll gives nothing, and the roll is made only on terrains 0,
        // 1 and 8.
        if (p.encounterPending && p.repelSteps < 1) {
            p.encounterPending = 0;
            uint16_t species = 0;
            uint8_t style = 0, level = 0;
            if ((U == 0 || U == 1 || U == 8) && RollWildEncounter(p.floor, p.x, p.y, &species, &style, &level))
                StartWildBattleProgram(species, style, level);
            if (Holds()) return;
        }
        // Placed below the due events, so an open menu holds back the keys but not a timer or a
        // used item.
        if (PauseMenuOpen()) return;
        if (Pressed(ButtonConfirm)) {
            // Terrains 0 and 1 are two levels, and nobody talks across the edge between them, in
            // either direction.
            const bool sameLevel = !(U == 0 && A == 1) && !(U == 1 && A == 0);
            // The follower, 892, answers whenever it is ahead. Objects 1 to 767 need a payload,
            // and those below 256 must not be step-on triggers. Objects 896 to 1023 answer only
            // while they are not active.
            const bool talk = sameLevel && (obj == 892 ||
                                            (obj >= 1 && obj <= 767 && GetObjectPayload(obj) != 0 &&
                                             (obj >= 256 || !IsStepOnTrigger(obj))) ||
                                            (obj >= 896 && obj < 1024 && !IsObjectActive(obj)));
            if (talk) {
                p.talkRequest = 1, EventInputLock = 1;
                return;
            }
            // Reached only when no object answered. Code 8 ahead gives a prompt to a player
            // outside the boat who is on neither 8 nor 1, and code 9 to one who is not on 1.
            if ((A == 8 && U != 8 && U != 1 && p.moveForm != MoveFormBoat) || (A == 9 && U != 1)) {
                p.groundPrompt = 1, EventInputLock = 1;
                return;
            }
        }
        // This only notes the wish. If a step is under way, the request waits in the record until
        // the step has ended.
        if ((Pressed(ButtonC) || Pressed(ButtonShift)) && p.moveForm != MoveFormBoat && U != 11 && U != 12 &&
            U != 15 && !MapAttributes.moveFormBan && GetItemCount(581) > 0)
            p.formToggleRequest = 1;
        if ((Pressed(ButtonSpace) || Pressed(ButtonMenu)) && p.stepCounter == 0 && p.actionKind == 0) {
            // The lock goes on together with the menu, and the request stays in the record for
            // whoever handles it.
            p.pauseRequest = 1, EventInputLock = 1;
            PlaySoundEffect(6);
            OpenPauseMenu();
            return;  // the direction keys are not read
        }
        // Keys held together in a set share one count, 1 or 17, so two directions are a tie and
        // the lowest button wins: down, left and up together give down.
        int best = -1, bestCount = 0;
        for (int b = 0; b < 4; ++b) {
            const int n = GetButtonCount(Button(b));
            if (n > 0 && (best < 0 || n < bestCount)) best = b, bestCount = n;
        }
        d = uint8_t(best + 1);
        run = Held(ButtonCancel);
        if (p.moveForm == MoveFormDoll) run = !run;
    }();
    // Requests survive this return. A talk asked for in the middle of a step is answered in the
    // frame the step has ended, with the object that is ahead by then.
    if (p.stepCounter != 0) return p.queueLength;
    p.previousFacing = p.facing;
    if (p.talkRequest) {
        PlaySoundEffect(3);
        if (obj < 1024) FieldObjectState[obj].cancel = 1;
        p.talkRequest = 0;
        // The object's number decides what its payload means: an event file up to 255, a talk up
        // to 511, an operator's battle up to 767. The follower and the doors do not use it.
        const uint16_t payload = GetObjectPayload(obj);
        if (obj == 892) {
            StartFollowerReactionProgram(), QueueObjectAction(892, 21, 0, 0);
        } else if (obj >= 1 && obj <= 255) {
            EventCommand first{};
            // The load hands back the first command, because action 21 is left out when the event
            // itself begins with opcode 2.
            LoadEventFile(obj, &first, payload);
            if (first.opcode != 2) QueueObjectAction(obj, 21, 0, 0);
        } else if (obj >= 256 && obj <= 511) {
            QueueObjectAction(obj, 21, 0, 0), StartTalkProgram(payload);
        } else if (obj >= 512 && obj <= 767) {
            QueueObjectAction(obj, 21, 0, 0), StartOperatorBattleProgram(obj, payload);
        } else if (obj >= 896) {
            StartLockedDoorProgram();
        }
    } else if (p.groundPrompt) {
        p.groundPrompt = 0;
        if (A == 9) StartGroundPromptProgram(), PlaySoundEffect(3);
        else if (A == 8) PlaySoundEffect(3), StartWaterPromptProgram();
    }
    // One entry is taken each frame. Actions queued by a script therefore win over the keys, even
    // when a talk was answered just above.
    if (p.queueRead < p.queueLength) {
        const QueuedAction q = p.queue[p.queueRead++];
        p.actionKind = q.kind;
        if (q.direction != 0) p.facing = q.direction;
        p.actionParameter = q.parameter;
    } else if (p.formToggleRequest) {
        p.actionKind = ActChangeForm;
    } else if (d == 0) {
        p.actionKind = ActStand;
    } else {
        // Kept aside because the turn and the movement below overwrite the action, while the later
        // tests ask what the player was doing before.
        const uint8_t current = p.actionKind;
        bool move = true;
        if (current == ActBump || current == ActWalk || current == ActRun) p.facing = d;
        else if (d != p.facing) p.actionKind = ActTurn, p.facing = d, move = false;
        if (move) {
            // Looked up again, since the facing may have changed just above and the first tile
            // belongs to the old one.
            const TilePoint t = GetTileAheadOfPlayer();
            const uint8_t T = GetTerrainCode(p.floor, t.x, t.y) & 0xFF;
            // The field's own function decides here. The table test above is the one that writes
            // the entry rules out for itself.
            if (!CanPlayerEnter(t.x, t.y, p.x, p.y)) {
                if (current == ActWalk || current == ActRun) p.actionCounter = 0;
                p.actionKind = ActBump;
            } else if (T >= 4 && T <= 7) {
                p.actionCounter = 0, p.actionKind = ActLedgeJump;
            } else if ((T == 11 || T == 12 || T == 15) && p.moveForm == MoveFormDoll) {
                p.actionCounter = 0, p.actionKind = ActChangeForm;
            } else if (p.moveForm == MoveFormBoat && T != 8 && T != 10) {
                p.actionCounter = 0, p.actionKind = ActLeaveBoat;
            } else if (p.moveForm != MoveFormBoat && (T == 8 || T == 10)) {
                p.actionCounter = 0, p.actionKind = ActBoardBoat;
            } else {
                // The counter is settled before code 11 turns the run into a walk, so a player who
                // was running keeps his counter across that change.
                if (Pressed(ButtonCancel) || current != ActRun) p.actionCounter = 0;
                if (T == 11) run = false;
                p.actionKind = run ? ActRun : ActWalk;
            }
        }
    }
    p.formToggleRequest = 0;
    if (p.queueRead >= p.queueLength) p.queueRead = p.queueLength = 0;
    return p.queueLength;
}

// Where a frame starts.
struct ControlStart {
    // One starting frame, played with every set of keys. The defaults are a player standing on
    // foot, facing down, with the form item and nothing ahead or due.
    const char* name;
    uint8_t ahead = 0, under = 0;  // terrain codes
    uint16_t object = 0;           // the object ahead (its payload 7)
    uint8_t form = MoveFormWalk, action = ActStand;
    int32_t step = 0;
    std::vector<QueuedAction> queue{};
    uint8_t facing = 1;
    bool formItem = true;
    // A start has at most one due event, so a difference points at a single branch of the model.
    enum Due : uint8_t { Nothing, PauseOpen, EventHolds, StepTimer, RepelEnded, RepelItem, FormItem, Encounter } due =
        Nothing;
    // stepOn makes the object ahead a trigger, ban forbids the form change on the map, and moved
    // makes the tile count as just reached.
    uint8_t stepOn = 0, ban = 0, moved = 0;
};

// Everything a control frame may change.
struct Globals {
    PlayerMoveStateRecord player{};
    FieldObjectStateRecord ahead{}, follower{};
    EventProgramRecord program{};
    EventRunStateRecord run{};
    uint8_t lock;
    PauseMenuRecord pause{};
    char parameter[sizeof TalkTextParameter];
    // Takes the array type from Progress, so its sizeof covers the whole bag whatever its length
    // is.
    std::remove_reference_t<decltype(Progress.itemCounts)> items;
    uint8_t closeAll;
    std::vector<int> sounds;
    uint8_t result;
    uint16_t object;  // the object ahead's index

    static Globals Take(uint16_t object, uint8_t result) {
        Globals g;
        g.object = object;
        // memcpy carries the padding bytes along. With a plain member copy they could differ, and
        // memcmp would report a change that is none.
        std::memcpy(&g.player, &PlayerMoveState, sizeof g.player);
        std::memcpy(&g.ahead, &FieldObjectState[object], sizeof g.ahead);
        std::memcpy(&g.follower, &FieldObjectState[892], sizeof g.follower);
        std::memcpy(&g.program, &EventProgram, sizeof g.program);
        std::memcpy(&g.run, &EventRun, sizeof g.run);
        g.lock = EventInputLock;
        std::memcpy(&g.pause, &PauseMenuState, sizeof g.pause);
        std::memcpy(g.parameter, TalkTextParameter, sizeof g.parameter);
        std::memcpy(g.items, Progress.itemCounts, sizeof g.items);
        g.closeAll = CloseAllMenusFlag;
        g.sounds.assign(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
        g.result = result;
        return g;
    }
    // Puts back the state but not the sounds or the result. These come out of a frame and are not
    // part of its start.
    void Put() const {
        std::memcpy(&PlayerMoveState, &player, sizeof player);
        std::memcpy(&FieldObjectState[object], &ahead, sizeof ahead);
        std::memcpy(&FieldObjectState[892], &follower, sizeof follower);
        std::memcpy(&EventProgram, &program, sizeof program);
        std::memcpy(&EventRun, &run, sizeof run);
        EventInputLock = lock;
        std::memcpy(&PauseMenuState, &pause, sizeof pause);
        std::memcpy(TalkTextParameter, parameter, sizeof parameter);
        std::memcpy(Progress.itemCounts, items, sizeof items);
        CloseAllMenusFlag = closeAll;
    }
    // Empty when both agree. Otherwise it names the parts that differ, with the player's values as
    // this one/the other one: "action 2/4" means 2 here and 4 in o.
    std::string Difference(const Globals& o) const {
        std::string d;
        if (std::memcmp(&player, &o.player, sizeof player) != 0)
            d += " player (action " + std::to_string(player.actionKind) + "/" + std::to_string(o.player.actionKind) +
                 " facing " + std::to_string(player.facing) + "/" + std::to_string(o.player.facing) + " counter " +
                 std::to_string(player.actionCounter) + "/" + std::to_string(o.player.actionCounter) + ")";
        if (std::memcmp(&ahead, &o.ahead, sizeof ahead) != 0) d += " the object ahead";
        if (std::memcmp(&follower, &o.follower, sizeof follower) != 0) d += " the follower";
        if (std::memcmp(&program, &o.program, sizeof program) != 0) d += " event program";
        if (std::memcmp(&run, &o.run, sizeof run) != 0) d += " event run state";
        if (lock != o.lock) d += " event lock";
        if (std::memcmp(&pause, &o.pause, sizeof pause) != 0) d += " pause menu";
        if (std::memcmp(parameter, o.parameter, sizeof parameter) != 0) d += " talk parameter";
        if (std::memcmp(items, o.items, sizeof items) != 0) d += " bag";
        if (closeAll != o.closeAll) d += " close-all";
        if (result != o.result) d += " queue length";
        d += key_set_models::SoundDifference(sounds, o.sounds);
        return d;
    }
};

// Ten keys, so 1024 sets. The names must stay in the order of the buttons, as a failure message is
// built from them.
const key_set_models::KeySet<10> kKeys{
    {ButtonDown, ButtonLeft, ButtonRight, ButtonUp, ButtonMenu, ButtonConfirm, ButtonCancel, ButtonC, ButtonSpace,
     ButtonShift},
    {"down", "left", "right", "up", "menu", "confirm", "run", "C", "space", "shift"}};

class ControlSubsetModelTest : public WalkTest {
protected:
    FmfBuilder map{12, 12};
    // The test writes map objects and attributes directly, so it takes them back before the base
    // class tears down its own part.
    void TearDown() override {
        ResetPauseMenu();
        MapAttributes = {};
        std::memset(MapObjects, 0, sizeof MapObjects);
        WalkTest::TearDown();
    }
};

TEST_F(ControlSubsetModelTest, EveryKeyOfAFrameActsInTurnInEveryKindOfFieldFrameAsTheControlsRulesSay) {
    // The object number picks the branch: 300 is a talk, 520 a battle, 5 an event file, 6 the same
    // kind made into a trigger, 900 a door and 892 the follower.
    const ControlStart starts[] = {
        {"standing"},
        {"standing, facing right", 0, 0, 0, MoveFormWalk, ActStand, 0, {}, 3},
        {"walking", 0, 0, 0, MoveFormWalk, ActWalk},
        {"running", 0, 0, 0, MoveFormWalk, ActRun},
        {"bumping into a wall", TerrainWall, 0, 0, MoveFormWalk, ActBump},
        {"turning", 0, 0, 0, MoveFormWalk, ActTurn, 0, {}, 4},
        {"a step under way", 0, 0, 0, MoveFormWalk, ActWalk, 5},
        {"a ledge ahead", TerrainLedgeDown},
        {"water ahead", TerrainWater},
        {"a current ahead from raised ground", TerrainCurrent, TerrainRaised},
        {"a sign ahead", TerrainSign},
        {"raised ground ahead", TerrainRaised, TerrainGround},
        {"no-run ground ahead", TerrainNoRun, 0, 0, MoveFormWalk, ActRun},
        {"the doll toward ice", TerrainIce, 0, 0, MoveFormDoll},
        {"the doll", 0, 0, 0, MoveFormDoll, ActWalk},
        {"the doll on a banning map", 0, 0, 0, MoveFormDoll, ActStand, 0, {}, 1, true, ControlStart::Nothing, 0, 1},
        {"the boat toward land", 0, TerrainWater, 0, MoveFormBoat},
        {"the boat on water", TerrainWater, TerrainWater, 0, MoveFormBoat, ActWalk},
        {"on ice", 0, TerrainIce},
        {"without the form item", 0, 0, 0, MoveFormWalk, ActStand, 0, {}, 1, false},
        {"actions queued", 0, 0, 0, MoveFormWalk, ActStand, 0, {{ActHop, 3, 7}, {ActEmote, 0, 2}}},
        {"the last action queued", 0, 0, 0, MoveFormWalk, ActTurn, 0, {{ActTurn, 2, 0}}},
        {"a person ahead", 0, 0, 300},
        {"a person ahead on raised ground", TerrainRaised, 0, 300},
        {"a trainer ahead", 0, 0, 520},
        {"an event object ahead", 0, 0, 5},
        {"a trigger tile ahead", 0, 0, 6, MoveFormWalk, ActStand, 0, {}, 1, true, ControlStart::Nothing, 1},
        {"a locked door ahead", 0, 0, 900},
        {"the follower ahead", 0, 0, 892},
        {"a person ahead while walking", 0, 0, 300, MoveFormWalk, ActWalk, 3},
        {"the pause menu open", 0, 0, 300, MoveFormWalk, ActStand, 0, {}, 1, true, ControlStart::PauseOpen},
        {"an event holding the field", 0, 0, 300, MoveFormWalk, ActStand, 0, {}, 1, true, ControlStart::EventHolds},
        {"the step timer ran out", 0, 0, 0, MoveFormWalk, ActStand, 0, {}, 1, true, ControlStart::StepTimer},
        {"a repel ran out", 0, 0, 0, MoveFormWalk, ActWalk, 0, {}, 1, true, ControlStart::RepelEnded},
        {"a repel used from the bag", 0, 0, 0, MoveFormWalk, ActStand, 0, {}, 1, true, ControlStart::RepelItem},
        {"the form item used", 0, 0, 0, MoveFormWalk, ActStand, 0, {}, 1, true, ControlStart::FormItem},
        {"an encounter due on a map without dolls", 0, 0, 300, MoveFormWalk, ActStand, 0, {}, 1, true,
         ControlStart::Encounter},
        {"just arrived on a tile", 0, 0, 0, MoveFormWalk, ActWalk, 0, {}, 1, true, ControlStart::Nothing, 0, 0, 1},
    };
    key_set_models::Tally tally;
    for (const ControlStart& s : starts) {
        // The map and the objects, set up once for the start.
        map.FillLayer(8, 0);
        map.Set(8, 5, 5, s.under);
        // Turns the facing into a step of one tile, so a start that faces right gets its terrain
        // and object at (6, 5) instead of (5, 6).
        const TilePoint v = FacingVector(s.facing);
        map.Set(8, int(5 + v.x), int(5 + v.y), s.ahead);
        // Without this the object of the start before would still stand on the map.
        std::memset(MapObjects, 0, sizeof MapObjects);
        if (s.object != 0) {
            PutObject(s.object, int32_t(5 + v.x), int32_t(5 + v.y));
            MapObjects[s.object].payload = 7;
            MapObjects[s.object].stepOn = s.stepOn;
            // A door answers confirm only while it is not active.
            if (s.object >= 896) SetMapObjectActive(CurrentMap, s.object, 0);
        }
        Enter(map, 5, 5, s.facing);
        MapAttributes.moveFormBan = s.ban;
        ResetPauseMenu();
        EventInputLock = 0;
        EventRun.running = 0;
        std::memset(Progress.itemCounts, 0, sizeof Progress.itemCounts);
        Progress.itemCounts[kMoveFormItem] = s.formItem ? 1 : 0;
        // Two of item 11, so that using one leaves one and the comparison of the bag sees the
        // change.
        Progress.itemCounts[11] = 2;
        PlayerMoveStateRecord& p = PlayerMoveState;
        p.moveForm = s.form;
        p.onWater = s.form == MoveFormBoat;
        p.actionKind = s.action;
        // Not 0, so that a restarted counter shows.
        p.actionCounter = 5;
        p.stepCounter = s.step;
        p.queueLength = uint8_t(s.queue.size());
        p.queueRead = 0;
        for (size_t i = 0; i < s.queue.size(); ++i) p.queue[i] = s.queue[i];
        // The player stands at x = 5, so a last x of 4 makes this frame his arrival, and the count
        // of frames on the tile must start over.
        if (s.moved) p.lastX = 4;
        switch (s.due) {
        case ControlStart::PauseOpen: OpenPauseMenu(), EventInputLock = 1; break;
        case ControlStart::EventHolds: EventInputLock = 1; break;
        // The timer is set to 0 so that its change to -1 shows in the record.
        case ControlStart::StepTimer: p.stepTimerExpired = 1, p.stepTimerEvent = 40, p.stepTimer = 0; break;
        case ControlStart::RepelEnded: p.repelEnded = 1, p.lastRepelItem = 11, p.repelSteps = 0; break;
        case ControlStart::RepelItem: p.fieldItemRequest = 1, p.fieldItem = 11; break;
        case ControlStart::FormItem: p.fieldItemRequest = 1, p.fieldItem = 581; break;
        case ControlStart::Encounter: p.encounterPending = 1; break;
        default: break;
        }
        ClearEffects();
        const Globals start = Globals::Take(s.object, 0);
        // Run after the control and again after the model. Clearing the effects in between keeps
        // the sounds of one out of the list of the other.
        const auto take = [&](uint8_t result) {
            const Globals g = Globals::Take(s.object, result);
            ClearEffects();
            return g;
        };
        // Each bit of set stands for one key, from none held at 0 to all ten at 1023. Count 1 is a
        // new press and 17 a long hold.
        for (unsigned set = 0; set < (1u << std::size(kKeys.keys)); ++set)
            for (int32_t count : {1, 17}) {
                // Restored once for each pair of frames, not before the second one.
                start.Put();
                for (int visit = 0; visit < 2; ++visit) {
                    const std::string at = std::string(s.name) + ", " + kKeys.Names(set, count) + ", frame " +
                                           std::to_string(visit + 1);
                    // Taken anew for each visit, so the second frame starts from what the first
                    // left: a menu just opened, a lock, or a queue with one entry less.
                    const Globals before = Globals::Take(s.object, 0);
                    const auto frame = key_set_models::FrameBesideModel(
                        kKeys, set, count, before, take, [] { return UpdatePlayerControl(); },
                        [] { return ModelControl(); }, tally);
                    // Stops at the first difference, since the same mistake would otherwise fail
                    // in many of the frames that follow.
                    ASSERT_EQ(frame.difference, "") << at << " (the control / the model)";
                }
            }
        ResetPauseMenu();
    }
    // Starts, times 1024 sets, two counts and two frames. A loop that skipped cases would pass
    // without this check.
    EXPECT_EQ(tally.frames, int(std::size(starts)) * 1024 * 2 * 2);
    // 3 belongs to talks and prompts, 6 to the pause menu and 8 to the repel. If one is missing,
    // no start reached that branch.
    EXPECT_EQ(tally.heard, (std::set<int>{3, 6, 8}));
}

}  // namespace control_subset_model
