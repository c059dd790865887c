// The lead doll behind the player after every way of arriving on a map: the
// wipe of a warp (both ways, twice in a row), the fade of the respawn after a
// lost battle, Continue from a save on each demo map, and a new game, all on
// the demo game through the real scenes.
#include <gtest/gtest.h>

#include <string>

#include "field/builtin_events.h"
#include "field/field_objects.h"
#include "field/map_transfer.h"
#include "field/pause_menu.h"
#include "field/map_object_ids.h"
#include "support/scripted_play.h"

namespace {

class FollowerArrival : public ScriptedPlayTest {
protected:
    static std::string Where() {
        const FieldObjectStateRecord& f = FieldObjectState[kObjectFollower];
        const TilePoint b = GetTileBehindPlayer();
        return "map " + std::to_string(CurrentMap) + " player " + std::to_string(int(PlayerMoveState.x)) + "," +
               std::to_string(int(PlayerMoveState.y)) + " facing " + std::to_string(PlayerMoveState.facing) +
               " follower " + std::to_string(f.active) + " at " + std::to_string(int(f.x)) + "," +
               std::to_string(int(f.y)) + " stacked " + std::to_string(f.stacked) + " behind " +
               std::to_string(int(b.x)) + "," + std::to_string(int(b.y));
    }
    // The lead doll stands (or walks) on the tile behind the player.
    static bool FollowerBehind() {
        const FieldObjectStateRecord& f = FieldObjectState[kObjectFollower];
        const TilePoint b = GetTileBehindPlayer();
        return f.active && !f.stacked && f.x == b.x && f.y == b.y;
    }
    // A few frames without keys: the player stands (a new direction then
    // turns him first).
    void Rest() {
        for (int i = 0; i < 3; ++i) Frame();
    }
    // Holds the direction until the player has walked one tile.
    bool StepOnce(int key) {
        const float x = PlayerMoveState.x, y = PlayerMoveState.y;
        return Walk(key, [x, y] { return PlayerMoveState.x != x || PlayerMoveState.y != y; }, 120);
    }
    // Through the warp of the current map: east on the village's path, west
    // on the road's branch.
    bool WipeAcross() {
        const uint16_t from = CurrentMap;
        const int key = from == 23 ? KeyRight : KeyLeft;
        if (!Walk(key, [from] { return CurrentMap != from; }, 1500)) return false;
        return FramesUntil(FieldIdle, 300);
    }
    bool RunBuiltIn(void (*start)()) {
        start();
        return FramesUntil([] { return EventRun.running != 0; }, 5) && ConfirmUntil(FieldIdle, 1200);
    }
    // Save from the pause menu, End to the title and Continue.
    void SaveEndAndContinue() {
        Rest();
        ASSERT_TRUE(SaveEndAndChooseContinue());
        ASSERT_TRUE(FramesUntil(FieldIdle, 600));
    }
};

// A warp's wipe walks the player one tile in and the lead doll comes on
// behind him at once, also where the warp lies in the map's left column
// (the road's): the village to the road and back, twice. A fade or a squeeze
// switches it off: it comes on behind the first step, also after a respawn.
TEST_F(FollowerArrival, TheLeadDollIsBehindThePlayerAfterEveryKindOfArrival) {
    ASSERT_TRUE(NewGameToField());
    PlayerMoveState.repelSteps = 5000;
    ASSERT_TRUE(StepOnce(KeyUp));
    EXPECT_TRUE(FollowerBehind()) << "a new game: " << Where();
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(WipeAcross());
        ASSERT_EQ(CurrentMap, 24);
        EXPECT_TRUE(FollowerBehind()) << "the wipe onto the road, round " << round << ": " << Where();
        ASSERT_TRUE(StepOnce(KeyRight));
        EXPECT_TRUE(FollowerBehind()) << Where();
        ASSERT_TRUE(Walk(KeyLeft, [] { return PlayerMoveState.x == 2; }));
        ASSERT_TRUE(WipeAcross());
        ASSERT_EQ(CurrentMap, 23);
        EXPECT_TRUE(FollowerBehind()) << "the wipe into the village, round " << round << ": " << Where();
        ASSERT_TRUE(Walk(KeyRight, [] { return PlayerMoveState.x == 22; }));
    }
    // The talk with it: Z facing it brings its reaction.
    Rest();
    Press(KeyLeft);  // turns to face the doll
    FramesUntil([] { return PlayerMoveState.stepCounter == 0; }, 30);
    ASSERT_EQ(PlayerMoveState.facing, 2);
    ASSERT_EQ(PlayerMoveState.x, 22);
    Press(KeyZ);
    EXPECT_TRUE(EventRun.running) << "its reaction: " << Where();
    ASSERT_TRUE(ConfirmUntil(FieldIdle, 1200));

    // A fade and a squeeze onto the road's arrival point, one after the other.
    for (const uint8_t kind : {TransferFade, TransferSqueeze}) {
        StartWarpProgram(0, 24, kind, 768);
        ASSERT_TRUE(ConfirmUntil([] { return CurrentMap == 24 && FieldIdle(); }, 1200)) << int(kind);
        EXPECT_FALSE(FieldObjectState[kObjectFollower].active) << "switched off by the arrival " << int(kind);
        ASSERT_TRUE(StepOnce(KeyRight));
        EXPECT_TRUE(FollowerBehind()) << "after the first step, kind " << int(kind) << ": " << Where();
    }
    // The respawn of a lost battle, twice.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(RunBuiltIn(StartDefeatProgram));
        ASSERT_EQ(CurrentMap, 23);
        ASSERT_TRUE(StepOnce(KeyRight));
        EXPECT_TRUE(FollowerBehind()) << "the respawn, round " << round << ": " << Where();
    }
}

// Continue from a save on either map: the doll comes on behind the first
// step, and the wipe that follows the load brings it at once.
TEST_F(FollowerArrival, TheLeadDollFollowsAfterContinuingOnEitherMap) {
    ASSERT_TRUE(NewGameToField());
    PlayerMoveState.repelSteps = 5000;
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
    ASSERT_TRUE(WipeAcross());
    ASSERT_TRUE(StepOnce(KeyRight));
    SaveEndAndContinue();
    if (HasFatalFailure()) return;
    ASSERT_EQ(CurrentMap, 24);
    PlayerMoveState.repelSteps = 5000;
    ASSERT_TRUE(StepOnce(KeyLeft));
    EXPECT_TRUE(FollowerBehind()) << "continued on the road: " << Where();
    ASSERT_TRUE(Walk(KeyLeft, [] { return PlayerMoveState.x == 2; }));
    ASSERT_TRUE(WipeAcross());
    EXPECT_TRUE(FollowerBehind()) << "the wipe after the load: " << Where();
    SaveEndAndContinue();
    if (HasFatalFailure()) return;
    ASSERT_EQ(CurrentMap, 23);
    ASSERT_TRUE(StepOnce(KeyLeft));
    EXPECT_TRUE(FollowerBehind()) << "continued in the village: " << Where();
}

}  // namespace
