// The player on small maps driven by scripted keys: turning, walking,
// running and bumping, ledges, ice and currents, floor switches, the step
// counters, talking to objects, placing the player on a map, the riding
// doll's frames and the actions scripts give the player.
#include <gtest/gtest.h>

#include <vector>

#include "field/step_events.h"
#include "platform/log.h"
#include "walk_fixture.h"

namespace {

// Holds keys down and advances the field frame by frame, comparing PlayerMoveState with the
// expected tile, pixel position, action and counters. A test lays out terrain and objects first,
// then calls Enter, then Hold and one of the frame helpers; a held key stays down until it is
// released by another Hold. Some tests call placing, rolling or action functions directly to leave
// the keys out of it. The state is global, so loops over cases set again the fields they depend
// on, and the plain PlayerWalkFrame test, which has no fixture, saves and restores what it
// changes.
class PlayerWalkTest : public WalkTest {
protected:
    // Sixteen-pixel tiles, with terrain written to layer 8. Each test has its own copy, so changes
    // to it do not reach the next test.
    FmfBuilder map{12, 12};
};

TEST_F(PlayerWalkTest, ANewDirectionTurnsFirstThenHoldingItWalksATileIn16Frames) {
    // The last argument is the facing: 1 down, 2 left, 3 right, 4 up.
    Enter(map, 5, 5, 1);
    Hold(ButtonRight);
    Frame();
    EXPECT_EQ(PlayerMoveState.actionKind, ActTurn);
    EXPECT_EQ(PlayerMoveState.facing, 3);
    // One frame of the turn has already run, which leaves 7 of 8.
    EXPECT_EQ(FramesUntilIdle(), 7);  // the 8-frame turn
    EXPECT_EQ(PlayerMoveState.x, 5);
    std::vector<float> pixels;
    for (int i = 0; i < 16; ++i) {
        Frame();
        pixels.push_back(PlayerMoveState.pixelX);
        // The tile changes on the first frame of the step, while the sprite needs all 16 frames to
        // get there.
        if (i == 0) { EXPECT_EQ(PlayerMoveState.x, 6); }
    }
    // The centre of tile 5 is 5 * 16 + 8 = 88, so the first frame gives 89 and the sixteenth 104,
    // the centre of tile 6.
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(pixels[i], 5 * 16 + 8 + float(i + 1));
    EXPECT_EQ(PlayerMoveState.stepCounter, 0);
    // Released between steps; still held, the next frame would begin another tile.
    Hold(ButtonRight, false);
    Frame();
    EXPECT_EQ(PlayerMoveState.actionKind, ActStand);
    EXPECT_EQ(PlayerMoveState.x, 6);
}

TEST_F(PlayerWalkTest, BumpingAWallSoundsEvery32FramesAndNeverHoldsThePlayer) {
    // Directly below the start, in the direction the player already faces, so the first frame
    // bumps without a turn.
    map.Set(8, 5, 6, TerrainWall);
    Enter(map, 5, 5, 1);
    Hold(ButtonDown);
    int bumps = 0;
    for (int i = 0; i < 64; ++i) {
        Frame();
        EXPECT_EQ(PlayerMoveState.actionKind, ActBump);
        // A zero step counter on every frame shows that a bump is not a step in progress, so the
        // player stays free to move.
        EXPECT_EQ(PlayerMoveState.stepCounter, 0);
        for (int e : Effects()) bumps += e == 27;
    }
    // 64 frames at one sound every 32 give 2.
    EXPECT_EQ(bumps, 2);
    // Turning away is immediate: the very next frame walks left.
    Hold(ButtonDown, false);
    Hold(ButtonLeft);
    Frame();
    EXPECT_EQ(PlayerMoveState.actionKind, ActWalk);
    EXPECT_EQ(PlayerMoveState.x, 4);
}

TEST_F(PlayerWalkTest, TheMoreRecentlyPressedDirectionWinsAndRunningTakes8FramesATile) {
    // Already facing right, so the first frame walks and no turn is spent.
    Enter(map, 5, 5, 3);
    Hold(ButtonRight);
    // Right gets a lead of three frames, which makes Up the more recent key when the step ends.
    Frames(3);
    Hold(ButtonUp);  // held for fewer frames: it wins once the step ends
    Hold(ButtonCancel);
    FramesUntilIdle();
    // A walk in progress changes direction without turning first.
    Frame();
    EXPECT_EQ(PlayerMoveState.facing, 4);
    EXPECT_EQ(PlayerMoveState.actionKind, ActRun);
    EXPECT_EQ(PlayerMoveState.y, 4);
    // With the frame above this makes 8 frames for 16 pixels, twice the walking speed.
    EXPECT_EQ(FramesUntilIdle(), 7);
    // Facing up starts at frame 9 and running adds 12, which gives 21 to 23.
    EXPECT_GE(PlayerMoveState.frame, 9 + 12);  // the running block
    EXPECT_LE(PlayerMoveState.frame, 9 + 14);
}

TEST_F(PlayerWalkTest, ALedgeCoversTwoTilesIn16FramesAndLandsWithAMark) {
    map.Set(8, 5, 6, TerrainLedgeDown);
    Enter(map, 5, 5, 1);
    Hold(ButtonDown);
    Frame();
    EXPECT_EQ(PlayerMoveState.actionKind, ActLedgeJump);
    // The jump passes the ledge tile first; the landing tile, 7, is reached only in the second
    // half.
    EXPECT_EQ(PlayerMoveState.y, 6);
    float lowest = 0;
    int frames = 1;
    // The count starts at 1 for the frame already run, and 40 ends the loop should the counter
    // never reach zero.
    while (PlayerMoveState.stepCounter != 0 && frames < 40) {
        // Released during the jump, so that landing is not followed by a walk.
        Hold(ButtonDown, false);
        Frame();
        lowest = std::min(lowest, PlayerMoveState.offsetY);
        ++frames;
    }
    EXPECT_EQ(frames, 16);
    EXPECT_EQ(PlayerMoveState.y, 7);
    EXPECT_FLOAT_EQ(PlayerMoveState.pixelY, 7 * 16 + 8);
    // Negative offsets are upwards, so the smallest one is the top of the arc; -7.9 leaves room
    // for rounding around 8 pixels.
    EXPECT_LT(lowest, -7.9f);
    EXPECT_EQ(CellAt(0, 5, 7)->landingActive, 1);
}

TEST_F(PlayerWalkTest, IceSlidesUntilTheWayIsBlockedAndACurrentKeepsCarryingDown) {
    // Ice from column 2 to 7 with a wall at 8, so a single press from column 1 must end on 7, the
    // last free tile.
    for (uint32_t x = 2; x <= 7; ++x) map.Set(8, x, 3, TerrainIce);
    map.Set(8, 8, 3, TerrainWall);
    Enter(map, 1, 3, 3);
    Hold(ButtonRight);
    Frames(1);
    Hold(ButtonRight, false);
    // Runs until no step and no queued action is left, but for at least 20 frames, so a moment
    // with both at zero early in the slide does not end it; 200 is the limit.
    for (int i = 0; i < 200 && (PlayerMoveState.stepCounter != 0 || PlayerMoveState.queueLength != 0 || i < 20); ++i)
        Frame();
    EXPECT_EQ(PlayerMoveState.x, 7);
    EXPECT_EQ(PlayerMoveState.y, 3);

    FmfBuilder water(12, 12);
    water.FillLayer(8, TerrainWater);
    // Current on rows 3 to 6: one press moves the boat from row 2 to 3, and the last current tile
    // carries it on to 7.
    for (uint32_t y = 3; y <= 6; ++y) water.Set(8, 4, y, TerrainCurrent);
    Enter(water, 4, 2, 1);
    // Nothing here sets the form; entering the map on water does.
    EXPECT_EQ(PlayerMoveState.moveForm, MoveFormBoat);
    Hold(ButtonDown);
    Frame();
    Hold(ButtonDown, false);
    Frames(60);
    EXPECT_EQ(PlayerMoveState.y, 7) << "carried over every current tile";
    EXPECT_EQ(PlayerMoveState.frame, 24 + PlayerMoveState.boatCounter / 32) << "the boat frame facing down";
}

TEST_F(PlayerWalkTest, StepsCountOnlyOnCountedGroundAndTheStepTimerFires) {
    map.Set(8, 6, 5, TerrainNoRun);  // not counted
    Enter(map, 5, 5, 3);
    PlayerMoveState.encounterSteps = 3;
    PlayerMoveState.stepTimer = 2;
    PlayerMoveState.stepTimerEvent = 44;
    // The key stays down from here on, so each FramesUntilIdle below covers one more tile.
    Hold(ButtonRight);
    FramesUntilIdle();  // onto (6, 5): not counted
    EXPECT_EQ(PlayerMoveState.encounterSteps, 3);
    FramesUntilIdle();  // (7, 5)
    EXPECT_EQ(PlayerMoveState.encounterSteps, 2);
    EXPECT_EQ(PlayerMoveState.stepTimer, 1);
    // Emptied just before the step on which the timer expires, so the single line expected
    // afterwards can only come from that step.
    TakeLogLines();
    FramesUntilIdle();  // (8, 5): expires, and the next control frame runs it
    const std::vector<std::string> log = TakeLogLines();
    ASSERT_EQ(log.size(), 1u) << "event file 44 is looked for";
    // The event number is padded to five digits in the file name.
    EXPECT_NE(log[0].find("00044.evs"), std::string::npos);
    // After firing, the timer rests at -1 and not at 0.
    EXPECT_EQ(PlayerMoveState.stepTimer, -1);
    // The encounter counter runs out on the second frame of the step (the
    // tile leads), comes due and re-rolls; the next control frame rolls it.
    PlayerMoveState.encounterSteps = 1;
    Hold(ButtonRight);
    Frames(2);
    EXPECT_EQ(PlayerMoveState.encounterPending, 1);
    // 2 to 14 is the range of a fresh roll with the map flag clear and no item that changes it,
    // the first case of the encounter test below.
    EXPECT_GE(PlayerMoveState.encounterSteps, 2);
    EXPECT_LE(PlayerMoveState.encounterSteps, 14);
    Frame();
    EXPECT_EQ(PlayerMoveState.encounterPending, 0);
}

TEST_F(PlayerWalkTest, TheRespawnMarkerRecordsTheMapAndMarksItVisited) {
    PutObject(894, 6, 5);
    Enter(map, 5, 5, 3);
    Hold(ButtonRight);
    FramesUntilIdle();
    ASSERT_EQ(PlayerMoveState.x, 6);
    EXPECT_EQ(GetRespawnMap(), 5);
    // Map 5 is bit 5 of the first entry, and no other bit of it may be set.
    EXPECT_EQ(Progress.mapBits[0], 1 << 5) << "the town map can travel here";
}

TEST_F(PlayerWalkTest, ThePlayersWalkerMarkReachesTheNextTileHalfwayThroughTheStep) {
    // The frame of the step on which grass under the next tile would rustle.
    const struct {
        Button button;
        uint8_t facing;
        int x, y;
        int frame;
    } cases[] = {
        {ButtonRight, 3, 6, 5, 8}, {ButtonLeft, 2, 4, 5, 9}, {ButtonDown, 1, 5, 6, 8}, {ButtonUp, 4, 5, 4, 9}};
    for (const auto& c : cases) {
        Enter(map, 5, 5, c.facing);
        Hold(c.button);
        // -1 stands for not marked yet; the loop stops at the first frame that shows the mark.
        int marked = -1;
        for (int frame = 1; frame <= 16 && marked < 0; ++frame) {
            Frame();
            if (CellAt(0, c.x, c.y)->spriteBefore) marked = frame;
        }
        // Lets the step finish without starting another, so the next case begins from rest.
        Hold(c.button, false);
        FramesUntilIdle();
        EXPECT_EQ(marked, c.frame) << "towards (" << c.x << ", " << c.y << ")";
    }
}

TEST_F(PlayerWalkTest, EncounterStepsFollowTheMapFlagAndTheLeadDollsItem) {
    Enter(map, 5, 5);
    const struct {
        uint8_t flag;
        uint16_t item;
        int low, high;
    } cases[] = {{0, 0, 2, 14}, {1, 0, 6, 18}, {1, 356, 18, 54}, {1, 355, 3, 9}};
    for (const auto& c : cases) {
        MapAttributes.encounterAnywhere = c.flag;
        PuppetRecord lead{};
        InitPuppetRecord(lead);
        lead.species = 3;
        lead.heldItem = c.item;
        // The item is read from the doll in party slot 0, so the record has to be stored there
        // before rolling.
        SetPartyPuppet(0, &lead);
        int low = 1000, high = -1;
        // The checks want both ends of the range to turn up, not just values within it, hence so
        // many rolls.
        for (int i = 0; i < 400; ++i) {
            RollEncounterSteps();
            low = std::min(low, PlayerMoveState.encounterSteps);
            high = std::max(high, PlayerMoveState.encounterSteps);
        }
        EXPECT_EQ(low, c.low) << int(c.flag) << "/" << c.item;
        EXPECT_EQ(high, c.high) << int(c.flag) << "/" << c.item;
    }
}

TEST_F(PlayerWalkTest, ConfirmTalksToAnObjectOnTheSameLevelOnly) {
    PutObject(300, 5, 6, 5, 0);  // stands without turning on its own
    // The payload reaches the talk program as its first argument, checked below as a1.
    MapObjects[300].payload = 17;
    MapObjects[300].blocks = 1;
    Enter(map, 5, 5, 1);
    // The object stands below the player, so up, 4, is the direction towards the player.
    FieldObjectState[300].facing = 4;
    Hold(ButtonConfirm);
    Frame();
    EXPECT_EQ(EventProgram.commands[0].opcode, 5) << "the talk program";
    EXPECT_EQ(EventProgram.commands[0].a1, 17);
    Hold(ButtonConfirm, false);
    Frames(3);
    EXPECT_EQ(GetObjectFacing(300), 4) << "it faces the player";
    // The lock is back at zero, so the talk has given control back.
    EXPECT_EQ(EventInputLock, 0);

    // The same object one ground level up does not answer.
    FmfBuilder raised(12, 12);
    // Raises only the object's tile; the player still faces it from the next tile.
    raised.Set(8, 5, 6, TerrainRaised);
    Enter(raised, 5, 5, 1);
    Hold(ButtonConfirm);
    Frame();
    Hold(ButtonConfirm, false);
    EventProgram.commands[0] = {};
    Frame();
    EXPECT_EQ(EventProgram.commands[0].opcode, 0);
    EXPECT_EQ(EventInputLock, 0);
}

TEST_F(PlayerWalkTest, FloorSwitchTilesChangeTheFloorWhenTheStepEnds) {
    map.Set(8, 6, 5, TerrainToFloor1);
    map.Set(9, 6, 5, TerrainToFloor1);
    Enter(map, 5, 5, 3);
    Hold(ButtonRight);
    Frame();
    // The step has begun and the tile already leads, but the floor must not change until the step
    // is complete.
    EXPECT_EQ(PlayerMoveState.floor, 0);
    FramesUntilIdle();
    EXPECT_EQ(PlayerMoveState.floor, 1);
}

TEST_F(PlayerWalkTest, ArrivingPlacesThePlayerAtTheArrivalObjectOrTheStartMarker) {
    // 895 is the start marker, used whenever the arrival object gives no place.
    MapObjects[895].startX = 3;
    MapObjects[895].startY = 4;
    MapObjects[40].startX = 8;
    MapObjects[40].startY = 9;
    const struct {
        uint16_t arrival;
        // 40 has a place of its own; 41 was given none, and 3000 and 0 also end at the marker.
        float x, y;
    } cases[] = {{40, 8, 9}, {41, 3, 4}, {3000, 3, 4}, {0, 3, 4}};
    for (const auto& c : cases) {
        Enter(map, 0, 0);
        // Moves the player off every expected tile, so a placement that did nothing would fail the
        // checks.
        PlayerMoveState.x = PlayerMoveState.y = 0;
        PlayerMoveState.arrivalObject = c.arrival;
        PlacePlayerOnMapEntry();
        EXPECT_EQ(PlayerMoveState.x, c.x) << c.arrival;
        EXPECT_EQ(PlayerMoveState.y, c.y) << c.arrival;
        EXPECT_EQ(IsPlayerCell(0, c.x, c.y), 1);
    }
    // Placing outside the map does nothing.
    for (float x : {0.0f, 12.0f}) {
        PlacePlayer(x, 5, 0);
        EXPECT_EQ(PlayerMoveState.x, 3);
    }
}

// Entering a map sets the move form and the boat by the map and the ground
// under the player: every change of form to walking also takes the player off
// the boat; a form kept keeps it.
TEST_F(PlayerWalkTest, EnteringAMapDropsTheFormByTheMapAndTheGroundAndEveryDropLeavesTheBoat) {
    const struct {
        const char* name;
        uint8_t form, onWater, ban, under;
        uint8_t wantForm, wantOnWater;
    } cases[] = {
        {"the doll on a banning map, from water", MoveFormDoll, 1, 1, TerrainGround, MoveFormWalk, 0},
        {"the doll on a banning map", MoveFormDoll, 0, 1, TerrainGround, MoveFormWalk, 0},
        {"the doll on a banning map's water", MoveFormDoll, 0, 1, TerrainWater, MoveFormBoat, 1},
        {"the doll kept", MoveFormDoll, 1, 0, TerrainGround, MoveFormDoll, 1},
        {"the doll on ice", MoveFormDoll, 1, 0, TerrainIce, MoveFormWalk, 0},
        {"the boat on land", MoveFormBoat, 1, 0, TerrainGround, MoveFormWalk, 0},
        {"the boat on no-run ground", MoveFormBoat, 1, 1, TerrainNoRun, MoveFormWalk, 0},
        {"the boat on a current", MoveFormBoat, 1, 0, TerrainCurrent, MoveFormBoat, 1},
        {"walking, nothing dropped", MoveFormWalk, 1, 1, TerrainGround, MoveFormWalk, 1},
    };
    for (const auto& c : cases) {
        // Clears the tile and terrain of the case before, leaving only the one under the player.
        map.FillLayer(8, 0);
        map.Set(8, 5, 5, c.under);
        Enter(map, 5, 5, 1);
        // The ban, form and water mark are set after Enter, so the placement below decides from
        // these values and not from what Enter left.
        MapAttributes.moveFormBan = c.ban;
        PlayerMoveState.moveForm = c.form;
        PlayerMoveState.onWater = c.onWater;
        PlacePlayerOnMapEntry();
        EXPECT_EQ(PlayerMoveState.moveForm, c.wantForm) << c.name;
        EXPECT_EQ(PlayerMoveState.onWater, c.wantOnWater) << c.name;
    }
    // The ban is global and would otherwise carry over into later tests.
    MapAttributes = {};
}

TEST_F(PlayerWalkTest, TheRidingDollsFrameStaysOnItsSheetWhileThePlayerSpins) {
    SetLeadDoll(20, 10);
    Enter(map, 5, 5, 1);
    for (uint8_t form : {MoveFormDoll, MoveFormBoat}) {
        PlayerMoveState.moveForm = form;
        PlayerMoveState.actionKind = ActSpinA;
        for (int i = 0; i < 16; ++i) {
            RunPlayerAction();
            const int f = RidingDollFrame(PlayerMoveState.frame);
            EXPECT_GE(f, 0);
            // The sheet has 36 frames, 0 to 35.
            EXPECT_LT(f, 36);
        }
    }
    // Frame 40 lies past the sheet and is read 12 lower, as 28; a frame inside the sheet, such as
    // 3, is unchanged.
    EXPECT_EQ(RidingDollFrame(36 + 4), 28);
    EXPECT_EQ(RidingDollFrame(3), 3);
}

TEST_F(PlayerWalkTest, WithTheDollTheRunKeyWalksAndRunningMoves3Point2Pixels) {
    Enter(map, 5, 5, 3);
    PlayerMoveState.moveForm = MoveFormDoll;
    Hold(ButtonRight);
    Frame();
    EXPECT_EQ(PlayerMoveState.actionKind, ActRun) << "run is on without the key";
    // Five frames in all, counting the one above: 5 * 3.2 = 16 pixels.
    EXPECT_EQ(FramesUntilIdle(), 4);  // 5 frames a tile
    // 3.2 has no exact binary form, so the sum is compared with a tolerance.
    EXPECT_NEAR(PlayerMoveState.pixelX, 6 * 16 + 8, 0.01);
    // With the doll the key works the other way round: held, it slows the run to a walk.
    Hold(ButtonCancel);
    Frame();
    EXPECT_EQ(PlayerMoveState.actionKind, ActWalk);
}

TEST_F(PlayerWalkTest, TracesOfThePlayersScriptedActions) {
    // One scripted action with its starting form, its length in frames and what it leaves behind;
    // arcs says whether the sprite rises about 8 pixels on the way.
    struct Case {
        uint8_t kind, form;
        int length;
        TilePoint tileAfter{};
        std::vector<int> sounds;
        bool arcs;
        uint8_t formAfter;
    };
    const Case cases[] = {
        {ActHop, MoveFormWalk, 16, {5, 5}, {SoundHop}, true, MoveFormWalk},
        {ActEmote, MoveFormWalk, 48, {5, 5}, {11}, false, MoveFormWalk},
        {ActStepBack, MoveFormWalk, 16, {5, 4}, {}, false, MoveFormWalk},
        {ActLunge, MoveFormWalk, 24, {5, 5}, {SoundBump}, true, MoveFormWalk},
        {ActChangeForm, MoveFormWalk, 8, {5, 5}, {SoundFormChange}, false, MoveFormDoll},
        {ActBoardBoat, MoveFormWalk, 24, {5, 6}, {}, true, MoveFormBoat},
        {ActLeaveBoat, MoveFormBoat, 16, {5, 6}, {}, true, MoveFormWalk},
        {ActWarpFlash, MoveFormWalk, 64, {5, 5}, {}, false, MoveFormWalk},
    };
    Enter(map, 5, 5, 1);
    PlayerMoveStateRecord& p = PlayerMoveState;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Every case starts from the same tile, since some actions move the player by one.
        PlacePlayer(5, 5, 0);
        p.facing = 1;
        p.moveForm = c.form;
        p.actionKind = c.kind;
        p.actionParameter = 2;
        p.actionCounter = 0;
        // Needed in each case because an action can end with the player hidden, as the warp flash
        // does.
        p.hidden = 0;
        p.onWater = c.form == MoveFormBoat;
        // Runs the action function alone, without keys or the rest of the field frame, and
        // collects its length, sounds and highest point.
        const ActionTrace t = TraceAction(p, RunPlayerAction);
        EXPECT_EQ(t.frames, c.length);
        EXPECT_EQ(p.x, c.tileAfter.x);
        EXPECT_EQ(p.y, c.tileAfter.y);
        EXPECT_FLOAT_EQ(p.pixelY, c.tileAfter.y * 16 + 8) << "the sprite ends on the tile";
        EXPECT_EQ(t.sounds, c.sounds);
        EXPECT_EQ(c.arcs, t.lowest < -7.9f);
        EXPECT_EQ(p.moveForm, c.formAfter);
        // Facing stays down throughout, even for the step back, which moves up to row 4.
        EXPECT_EQ(p.facing, 1);
        if (c.kind == ActBoardBoat || c.kind == ActLeaveBoat) { EXPECT_EQ(p.onWater, c.kind == ActBoardBoat); }
        if (c.kind == ActBoardBoat) { EXPECT_EQ(p.offsetY, 0) << "the boat takes the player in level"; }
        if (c.kind == ActWarpFlash) {
            EXPECT_EQ(p.hidden, 1) << "the flash hides the player halfway";
            EXPECT_EQ(p.flash, 0);
        }
    }
}

// A script's run, balloon, hide and show and form changes, then a walk: the
// player's balloon, hidden toggle and form change leave the action counter as
// the run left it (8, half a stride), so the walk goes on in step: standing
// for its first 8 frames, stepping for the last 8.
TEST_F(PlayerWalkTest, ABalloonAHiddenToggleAndAFormChangeKeepTheStrideOfTheRunBefore) {
    Enter(map, 5, 2, 1);
    PlayerMoveStateRecord& p = PlayerMoveState;
    // The toggles and form changes come in pairs, so the player ends visible and on foot again
    // before the walk.
    for (uint8_t kind : {ActRun, ActEmote, ActToggleHidden, ActToggleHidden, ActChangeForm, ActChangeForm, ActWalk})
        QueuePlayerAction(kind, kind == ActRun || kind == ActWalk ? 1 : 0, 2);
    std::vector<int> walkFrames;
    int counterAtWalk = -1;
    for (int i = 0; i < 200 && (p.queueLength != 0 || p.stepCounter != 0); ++i) {
        // True just before the frame that starts the last queued action: the read position is on
        // the final entry and no step is running.
        const bool walking = p.queueLength != 0 && p.queueRead == p.queueLength - 1 && p.stepCounter == 0;
        // Read before Frame, since the walk itself moves the counter on.
        if (walking) counterAtWalk = p.actionCounter;
        Frame();
        if (p.actionKind == ActWalk) walkFrames.push_back(p.frame);
    }
    EXPECT_EQ(counterAtWalk, 8) << "the run's half stride, kept through the actions between";
    EXPECT_EQ(p.moveForm, MoveFormWalk);
    ASSERT_EQ(walkFrames.size(), 16u);
    // Facing down, frame 0 is the standing picture, so the first 8 frames must be 0 and the last 8
    // must not be.
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(walkFrames[i] != 0, i >= 8) << "walk frame " << i << ": " << walkFrames[i];
}

// The name entry's walking figure: reading the frame changes nothing; the
// frames run 0, 1, 0, 2 for 16 advances each on a counter of 0-127, and a
// chip set above 1 reads set 0.
TEST(PlayerWalkFrame, ReadingChangesNothingAndEachAdvanceMovesTheCycleOn) {
    // Saved here and put back at the end, because the loop below overwrites picture handles that
    // other tests share.
    const PlayerImagesRecord keptImages = PlayerImages;
    const PlayerWalkCycleRecord keptCycle = PlayerWalkCycle;
    // Gives each picture a number that names its set and frame: 100 to 147 for set 0, 200 to 247
    // for set 1.
    for (int set = 0; set < 2; ++set)
        for (int f = 0; f < 48; ++f) PlayerImages.chips[set][f] = 100 * (set + 1) + f;
    PlayerWalkCycle.counter = 0;
    EXPECT_EQ(GetPlayerWalkFrame(1), 200);
    EXPECT_EQ(GetPlayerWalkFrame(1), 200);
    EXPECT_EQ(GetPlayerWalkFrame(7), 100);
    EXPECT_EQ(PlayerWalkCycle.counter, 0);
    std::vector<int> frames;
    // 130 advances go two past a full cycle of 128, so the wrap to 0 is covered too.
    for (int i = 0; i < 130; ++i) {
        frames.push_back(GetPlayerWalkFrame(0));
        AdvancePlayerWalkFrame();
    }
    for (int i = 0; i < 130; ++i) {
        static const int kCycle[4] = {0, 1, 0, 2};
        // At i = 50, 50 / 16 is 3, the fourth entry, so frame 2 and the value 102 are expected; at
        // 128 the cycle is back at 100.
        EXPECT_EQ(frames[size_t(i)], 100 + kCycle[(i % 128) / 16 % 4]) << i;
    }
    EXPECT_EQ(PlayerWalkCycle.counter, 2) << "the counter runs 0-127";
    PlayerImages = keptImages;
    PlayerWalkCycle = keptCycle;
}

}  // namespace
