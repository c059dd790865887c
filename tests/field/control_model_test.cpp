// The player's control beside a model written from its rules: a table of
// held keys, terrains, move forms, actions and queues, the whole player
// record compared after one control frame, each case run twice in a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/item_ids.h"
#include "walk_fixture.h"

namespace {

// A mistake planted in the model to see the comparison catch it
// (FIELD_MODEL_PLANT=7): a tie between two keys goes to the higher button.
bool PlantedInControlModel() {
    const char* p = std::getenv("FIELD_MODEL_PLANT");
    return p != nullptr && std::atoi(p) == 7;
}

struct ControlCase {
    std::string name;
    std::vector<std::pair<Button, int>> held{};  // button, frames held before the control frame (1 = new)
    uint8_t ahead = 0, under = 0;              // terrain codes
    uint8_t form = MoveFormWalk;
    uint8_t action = ActStand;
    int32_t counter = 5, step = 0;
    std::vector<QueuedAction> queue{};
    bool formItem = false;
};

class ControlModelTest : public WalkTest {
protected:
    FmfBuilder map{12, 12};
};

TEST_F(ControlModelTest, OneControlFrameChoosesTheNextActionAsItsStepsSay) {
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
            map.FillLayer(8, 0);
            map.Set(8, 5, 5, c.under).Set(8, 5, 6, c.ahead);
            Enter(map, 5, 5, 1);
            ResetPauseMenu();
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
            for (const auto& h : c.held) longest = std::max(longest, h.second);
            for (int f = longest; f >= 1; --f) {
                for (const auto& h : c.held) Hold(h.first, h.second >= f);
                UpdateInputCounters();
            }
            if (c.held.empty()) UpdateInputCounters();
            PlayerMoveStateRecord want;
            std::memcpy(&want, &p, sizeof want);
            // The model.
            auto count = [](Button b) { return GetButtonCount(b); };
            bool pauseOpened = false;
            uint8_t d = 0;
            bool running = false;
            {
                const uint8_t U = c.under;
                if (count(ButtonC) == 1 || count(ButtonShift) == 1)
                    if (c.form != MoveFormBoat && U != 11 && U != 12 && U != 15 && c.formItem) want.formToggleRequest = 1;
                if ((count(ButtonSpace) == 1 || count(ButtonMenu) == 1) && c.step == 0 && c.action == ActStand) {
                    want.pauseRequest = 1;
                    pauseOpened = true;
                } else {
                    int best = -1, bestCount = 0;
                    for (int b = 0; b < 4; ++b) {
                        const int n = count(Button(b));
                        const bool better = PlantedInControlModel() ? n > 0 && (best < 0 || n <= bestCount)
                                                                    : n > 0 && (best < 0 || n < bestCount);
                        if (better) best = b, bestCount = n;
                    }
                    d = uint8_t(best + 1);
                    running = count(ButtonCancel) > 0;
                    if (c.form == MoveFormDoll) running = !running;
                }
            }
            const bool runPressed = count(ButtonCancel) == 1;
            if (c.step == 0) {
                want.previousFacing = p.facing;
                if (!c.queue.empty()) {
                    want.actionKind = c.queue[0].kind;
                    if (c.queue[0].direction != 0) want.facing = c.queue[0].direction;
                    want.actionParameter = c.queue[0].parameter;
                    want.queueRead = 1;
                } else if (want.formToggleRequest) {
                    want.actionKind = ActChangeForm;
                } else if (d == 0) {
                    want.actionKind = ActStand;
                } else {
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
                            if (c.action == ActWalk || c.action == ActRun) want.actionCounter = 0;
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
                            if (runPressed || c.action != ActRun) want.actionCounter = 0;
                            if (T == 11) running = false;
                            want.actionKind = running ? ActRun : ActWalk;
                        }
                    }
                }
                want.formToggleRequest = 0;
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
            EXPECT_EQ(0, std::memcmp(&p, &want, sizeof want)) << at << ": the rest of the record";
            for (const auto& h : c.held) Hold(h.first, false);
            UpdateInputCounters();
            ResetPauseMenu();
        }
}

}  // namespace
