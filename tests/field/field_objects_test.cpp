// Map objects on small maps: per-kind frame and offset traces of their
// actions, a vanish as the field draws it, tile stacking, the wander leash,
// sight and a trainer walking up, and the checks on image, sheet and emote numbers before drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "battle_scene/menu_field_links.h"
#include "field/field_draw.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "walk_fixture.h"

namespace {

class ObjectTest : public WalkTest {
protected:
    // A 12 x 12 map of plain ground.
    FmfBuilder map{12, 12};
    // Runs one object's action `frames` times as the loop does.
    static void Run(uint16_t id, int frames) {
        for (int i = 0; i < frames; ++i) {
            ObjectLoop.current = id;
            StepFieldObject();
        }
    }
};

TEST_F(ObjectTest, WalkLeadsWithTheTileAndMovesOnePixelAFrame) {
    PutObject(10, 5, 5);
    Enter(map, 2, 2);
    FieldObjectStateRecord& o = FieldObjectState[10];
    o.actionKind = ActWalk;
    o.facing = 3;
    std::vector<float> pixels;
    std::vector<int> frames;
    for (int i = 0; i < 16; ++i) {
        Run(10, 1);
        if (i == 0) { EXPECT_EQ(o.x, 6) << "the tile steps on the first frame"; }
        pixels.push_back(o.pixelX);
        frames.push_back(o.frame);
    }
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(pixels[i], 5 * 16 + 8 + float(i + 1));
    EXPECT_EQ(o.stepCounter, 0);
    EXPECT_EQ(o.foot, 1);
    // Stepping frame (right: 6 + foot + 1) for counters 0-7, standing 6 after.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(frames[i], i < 8 ? 8 : 6) << i;
    EXPECT_EQ(GetCellObject(0, 6, 5), 10);
    EXPECT_EQ(GetCellObject(0, 5, 5), 0);
}

TEST_F(ObjectTest, TracesOfTheAnimatedKinds) {
    PutObject(10, 5, 5);
    Enter(map, 2, 2);
    FieldObjectStateRecord& o = FieldObjectState[10];
    struct Case {
        uint8_t kind;
        int length;
        TilePoint tileAfter{};
    };
    const Case cases[] = {
        {ActHop, 16, {5, 5}},  {ActLedgeJump, 16, {5, 7}}, {ActLunge, 12, {5, 5}},   {ActSlide, 8, {5, 6}},
        {ActStepBack, 16, {5, 4}}, {ActTurn, 8, {5, 5}},   {ActRun, 8, {5, 6}},     {ActDash, 2, {5, 6}},
        {ActWaitLong, 32, {5, 5}}, {ActPaceSlowly, 64, {5, 5}}, {ActVanish, 18, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        PlaceObject(10, 5, 5, 0);
        SetObjectActive(10, 0, 1, 1);
        o.facing = 1;
        o.actionKind = c.kind;
        o.actionCounter = 0;
        const ActionTrace t = TraceAction(o, [] { Run(10, 1); });
        EXPECT_EQ(t.frames, c.length);
        EXPECT_EQ(o.x, c.tileAfter.x);
        EXPECT_EQ(o.y, c.tileAfter.y);
        if (c.kind == ActHop || c.kind == ActLedgeJump || c.kind == ActLunge) { EXPECT_LT(t.lowest, -7.9f); }
        if (c.kind == ActVanish) { EXPECT_EQ(o.active, 0); }
        if (c.kind == ActLunge) { EXPECT_FLOAT_EQ(o.pixelY, 5 * 16 + 8) << "the lunge comes back"; }
        if (c.kind == ActLedgeJump) { EXPECT_FLOAT_EQ(o.pixelY, 7 * 16 + 8); }
    }
}

// Drawn through the field's frames: each of the three vanishing pictures
// shows for six frames, the last one too, and the object under the vanishing
// one shows from the next frame on, so the tile is never empty.
TEST_F(ObjectTest, AVanishingObjectShowsItsLastPictureSixFramesAndTheOneUnderItComesNext) {
    ASSERT_NE(CreateMainScreen(), -1);
    ASSERT_EQ(CreateFieldSurfaces(), 0);
    PutObject(10, 5, 5, 5);
    PutObject(11, 5, 5, 6);
    Enter(map, 2, 2);
    const uint16_t head = GetCellObject(0, 5, 5);
    const uint16_t below = head == 10 ? 11 : 10;
    ASSERT_EQ(FieldObjectState[head].tileLink, below);
    // Every picture a handle of its own: the vanish shows frames 0, 1 and 2
    // (facing down), the object under it any of its frames.
    const uint16_t headImage = MapObjects[head].image, belowImage = MapObjects[below].image;
    int vanishing[3];
    for (int& h : vanishing) h = MakeRenderTarget(32, 32, 1);
    const int under = MakeRenderTarget(32, 32, 1);
    for (int f = 0; f < 36; ++f) ObjectImages[belowImage][f] = under;
    for (int f = 0; f < 3; ++f) ObjectImages[headImage][f] = vanishing[f];
    QueueObjectAction(head, ActVanish, 0, 0);
    // Per frame, the pictures drawn: "0", "1", "2" the vanish's, "u" the
    // object under it.
    const std::pair<int, char> pictures[] = {{vanishing[0], '0'}, {vanishing[1], '1'}, {vanishing[2], '2'}, {under, 'u'}};
    std::vector<std::string> shown;
    for (int i = 0; i < 24; ++i) {
        Frame();
        ResetDrawTrace();
        DrawField();
        std::string s;
        for (const auto& [handle, name] : pictures)
            for (const DrawCommand& c : GetDrawTrace())
                if (c.image == handle) {
                    s += name;
                    break;
                }
        shown.push_back(s);
    }
    std::fill(std::begin(ObjectImages[belowImage]), std::end(ObjectImages[belowImage]), 0);
    std::fill(std::begin(ObjectImages[headImage]), std::end(ObjectImages[headImage]), 0);
    std::vector<std::string> expected;
    for (const char* s : {"0", "1", "2"}) expected.insert(expected.end(), 6, s);
    expected.insert(expected.end(), 6, "u");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(FieldObjectState[head].active, 0);
    EXPECT_EQ(GetCellObject(0, 5, 5), below);
}

// Every object the loop updates on a visible tile goes into the draw row of
// its half-row: markers and warps too (an inactive warp is updated as well),
// which draw nothing; an inactive person is not updated and not listed.
TEST_F(ObjectTest, EveryUpdatedObjectOnAVisibleTileIsListedInItsDrawRow) {
    PutObject(800, 4, 4);
    PutObject(900, 6, 4);
    MapObjects[901].startX = 7, MapObjects[901].startY = 4;  // a warp left inactive
    PutObject(300, 5, 7);
    PutObject(301, 6, 7);
    Enter(map, 5, 5);
    SetObjectActive(301, 0, 0, 1);
    Frame();
    auto row = [](int32_t halfRow) {
        std::vector<int> ids(ObjectDrawRows.ids[halfRow], ObjectDrawRows.ids[halfRow] + ObjectDrawRows.count[halfRow]);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(row(9), (std::vector<int>{800, 900, 901}));
    EXPECT_EQ(row(15), (std::vector<int>{300}));
}

TEST_F(ObjectTest, SpinsTurnAQuarterEveryFourFramesAndEndFacingTheWayTheyStarted) {
    PutObject(10, 5, 5);
    Enter(map, 2, 2);
    FieldObjectStateRecord& o = FieldObjectState[10];
    const struct {
        uint8_t kind;
        std::vector<int> facings;
    } cases[] = {{ActSpinA, {3, 4, 2, 1}}, {ActSpinB, {2, 4, 3, 1}}};
    for (const auto& c : cases) {
        o.facing = 1;
        o.actionKind = c.kind;
        std::vector<int> seen;
        for (int i = 0; i < 16; ++i) {
            Run(10, 1);
            if (i % 4 == 3) seen.push_back(o.facing);
        }
        EXPECT_EQ(seen, c.facings);
        EXPECT_EQ(o.stepCounter, 0);
    }
}

TEST_F(ObjectTest, EmoteSoundsAndBalloonsFollowTheParameter) {
    PutObject(10, 5, 5);
    Enter(map, 2, 2);
    FieldObjectStateRecord& o = FieldObjectState[10];
    const struct {
        uint8_t parameter;
        std::vector<int> sounds;
    } cases[] = {{13, {}}, {14, {163}}, {107, {}}, {2, {11}}};
    for (const auto& c : cases) {
        ClearEffects();
        o.actionKind = ActEmote;
        o.actionParameter = c.parameter;
        Run(10, 1);
        EXPECT_EQ(Effects(), c.sounds) << int(c.parameter);
        Run(10, 47);
        EXPECT_EQ(o.stepCounter, 0);
    }
    EXPECT_EQ(EmoteIconFrame(3, 30), 3);
    EXPECT_EQ(EmoteIconFrame(11, 30), 1);
    // An icon number beyond the 19 balloons draws nothing.
    o.actionKind = ActEmote;
    o.stepCounter = 5;
    o.actionParameter = 19;
    ResetDrawTrace();
    DrawObjectEmote(10, 0, 0);
    EXPECT_TRUE(GetDrawTrace().empty());
}

TEST_F(ObjectTest, ImageAndSheetNumbersOutsideTheTablesDrawNothing) {
    PutObject(10, 5, 5, 5000);
    PutObject(11, 6, 5, 450);
    Enter(map, 2, 2);
    ObjectImages[450][0] = 77;
    EXPECT_EQ(ObjectFrameHandle(450, 0, 0), 77);
    EXPECT_EQ(ObjectFrameHandle(450, 4, 0), 0);
    EXPECT_EQ(ObjectFrameHandle(450, 0, 36), 0);
    EXPECT_EQ(ObjectFrameHandle(5000, 0, 0), 0);
    EXPECT_EQ(GetCharaFrameHandle(700, 0, 0), -1);
    FieldObjectState[11].frame = 0;
    ResetDrawTrace();
    DrawFieldObject(10, 0, 0, 0);
    DrawFieldObject(10, 1, 0, 0);
    for (const DrawCommand& c : GetDrawTrace()) EXPECT_EQ(c.image, 0);
    // The follower drawn from a lead doll whose costume byte is out of range.
    PuppetRecord lead{};
    InitPuppetRecord(lead);
    lead.species = 50;
    lead.costume = 9;
    SetPartyPuppet(0, &lead);
    ResetDrawTrace();
    DrawFieldObject(892, 0, 0, 0);
    EXPECT_TRUE(GetDrawTrace().empty());
    ObjectImages[450][0] = 0;
}

TEST_F(ObjectTest, TwoObjectsOnATileShowOneAndBringTheOtherBackOnlyWhenActive) {
    PutObject(10, 5, 5);
    PutObject(11, 5, 5);
    Enter(map, 2, 2);
    const uint16_t head = GetCellObject(0, 5, 5);
    const uint16_t below = head == 10 ? 11 : 10;
    EXPECT_EQ(FieldObjectState[head].tileLink, below);
    EXPECT_EQ(FieldObjectState[below].stacked, 1);
    SetObjectActive(head, 0, 0, 1);
    EXPECT_EQ(GetCellObject(0, 5, 5), below);
    EXPECT_EQ(FieldObjectState[below].stacked, 0);

    // The same with the linked object inactive: the cell empties.
    Enter(map, 2, 2);
    const uint16_t head2 = GetCellObject(0, 5, 5);
    const uint16_t below2 = head2 == 10 ? 11 : 10;
    FieldObjectState[below2].active = 0;
    SetObjectActive(head2, 0, 0, 1);
    EXPECT_EQ(GetCellObject(0, 5, 5), 0);
    // Another map's activity only changes the saved bit.
    SetObjectActive(10, 9, 0, 0);
    EXPECT_EQ(IsMapObjectActive(9, 10), 0);
    EXPECT_EQ(FieldObjectState[10].active, IsObjectActive(10));
}

// An action given to an object that hangs under another one on its tile
// leaves it linked once: when it walks away its cell lets it go.
TEST_F(ObjectTest, AnObjectGivenAnActionUnderAnotherLeavesItsCellWhenItWalks) {
    PutObject(40, 5, 5);
    PutObject(41, 8, 8);
    Enter(map, 2, 2);
    PlaceObject(41, 5, 5, 0);
    ASSERT_EQ(GetCellObject(0, 5, 5), 41);
    ASSERT_EQ(FieldObjectState[41].tileLink, 40);
    QueueObjectAction(40, ActWalk, 3, 0);
    EXPECT_EQ(FieldObjectState[40].tileLink, 0);
    EXPECT_EQ(FieldObjectState[41].tileLink, 40);
    EXPECT_EQ(FieldObjectState[40].stacked, 1);
    PlaceObject(41, 8, 8, 0);
    EXPECT_EQ(GetCellObject(0, 5, 5), 40);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(FieldObjectState[40].x, 6);
    EXPECT_EQ(GetCellObject(0, 6, 5), 40);
    EXPECT_EQ(GetCellObject(0, 5, 5), 0);
    EXPECT_EQ(FieldObjectState[40].tileLink, 0);
}

// Every field of an object's record, to compare whole records.
std::string Whole(const FieldObjectStateRecord& o) {
    std::string s;
    auto add = [&s](const char* name, double v) { s += std::string(name) + "=" + std::to_string(v) + " "; };
    add("x", o.x), add("y", o.y), add("startX", o.startX), add("startY", o.startY);
    add("pixelX", o.pixelX), add("pixelY", o.pixelY), add("offsetX", o.offsetX), add("offsetY", o.offsetY);
    add("floor", o.floor), add("startFloor", o.startFloor), add("facing", o.facing);
    add("actionKind", o.actionKind), add("actionCounter", o.actionCounter), add("stepCounter", o.stepCounter);
    add("foot", o.foot), add("frame", o.frame), add("actionParameter", o.actionParameter), add("fast", o.fast);
    add("movementType", o.movementType), add("moveRate", o.moveRate), add("active", o.active);
    add("hidden", o.hidden), add("tileLink", o.tileLink), add("stacked", o.stacked);
    for (const QueuedAction& q : o.queue) add("queue", q.kind * 65536 + q.direction * 256 + q.parameter);
    add("queueLength", o.queueLength), add("queueRead", o.queueRead), add("cancel", o.cancel);
    add("sightState", o.sightState);
    return s;
}

// The follower is switched off every frame the lead doll can't follow, not
// only while it is on: one linked under another object comes back into the
// cell when that object walks off (a linked marker-range id always does), and
// the next frame takes it out again, so it blocks nobody. Object 21 walks one
// tile down off the follower's tile, then towards the player, two tiles
// above it, through that tile.
TEST_F(ObjectTest, AFollowerSwitchedOffUnderAnotherObjectLeavesItsCellWhenUncovered) {
    PutObject(21, 5, 5, 5, 9);  // walks towards the player
    MapObjects[21].moveRate = 0;  // decides every frame
    Enter(map, 5, 3);
    SetLeadDoll(20, 10);
    FieldObjectStateRecord& f = FieldObjectState[kObjectFollower];
    f.x = f.y = 5;
    f.pixelX = f.pixelY = 5 * 16 + 8;
    SetObjectActive(kObjectFollower, 0, 1, 1);
    ASSERT_EQ(GetCellObject(0, 5, 5), 21);
    ASSERT_EQ(FieldObjectState[21].tileLink, kObjectFollower);
    ASSERT_EQ(f.stacked, 1);
    Progress.party[0].hp = 0;  // the lead doll can't follow any more
    QueueObjectAction(21, ActWalk, 1, 0);
    FieldObjectStateRecord follower = f;
    follower.active = follower.stacked = 0;

    // Object ids in column 5, rows 4-6, after each frame.
    auto column = [] {
        std::string s;
        for (int y = 4; y <= 6; ++y) s += std::to_string(GetCellObject(0, 5, float(y))) + (y < 6 ? "," : "");
        return s;
    };
    std::vector<std::string> seen, expected;
    for (int frame = 1; frame <= 60; ++frame) {
        Frame();
        seen.push_back(column());
        // Frame 1: 21 steps down and the follower comes back into its cell;
        // frame 2 takes it out; 21 steps up on frames 17 and 33 and stops
        // below the player.
        expected.push_back(frame == 1 ? "0,892,21" : frame < 17 ? "0,0,21" : frame < 33 ? "0,21,0" : "21,0,0");
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Whole(f), Whole(follower));
    FieldObjectStateRecord walker = FieldObjectState[21];
    EXPECT_EQ(walker.x, 5);
    EXPECT_EQ(walker.y, 4);
    walker.x = 5, walker.y = 4, walker.pixelX = 5 * 16 + 8, walker.pixelY = 4 * 16 + 8, walker.facing = 4;
    walker.stepCounter = 0, walker.active = 1, walker.tileLink = 0, walker.stacked = 0, walker.queueLength = 0;
    EXPECT_EQ(Whole(FieldObjectState[21]), Whole(walker));
}

TEST_F(ObjectTest, AWandererStaysInsideItsSevenBySevenSquareAndOnItsTerrain) {
    for (uint32_t x = 0; x < 12; ++x) map.Set(8, x, 2, TerrainRaised);  // a raised strip
    PutObject(10, 5, 5, 5, 6);  // wander, leashed
    MapObjects[10].moveRate = 0;
    Enter(map, 1, 10);
    int moves = 0;
    TilePoint last = GetObjectTilePos(10);
    for (int i = 0; i < 3000; ++i) {
        Frame();
        const TilePoint t = GetObjectTilePos(10);
        ASSERT_LE(std::fabs(t.x - 5), 3);
        ASSERT_LE(std::fabs(t.y - 5), 3);
        ASSERT_NE(t.y, 2) << "never onto other terrain";
        if (t.x != last.x || t.y != last.y) ++moves;
        last = t;
    }
    EXPECT_GT(moves, 20);
}

// Movement type 17 follows the player whatever the object, and its decision
// draws the random numbers every decision draws: the roll on the move rate,
// then the direction roll.
TEST_F(ObjectTest, AnObjectOfTheFollowingTypeFollowsThePlayerAndDrawsAsEveryDecisionDoes) {
    // The lead doll behind the player.
    SetLeadDoll(20, 10);
    Enter(map, 3, 5, 3);
    RestoreFollower();
    ASSERT_TRUE(IsObjectActive(kObjectFollower));
    SeedRandom(7);
    GetRandom(0);
    GetRandom(25);  // (255 - move rate 0) / 10
    const uint32_t expected = GetRandom(1000000);
    SeedRandom(7);
    UpdateFieldObjects();
    EXPECT_EQ(GetRandom(1000000), expected) << "two draws for the decision";
    // Any object of the type: one whose leash is off, east of the player.
    std::memset(&Progress, 0, sizeof Progress);
    PutObject(10, 4, 5, 5, 17);
    MapObjects[10].moveRate = 0;
    MapObjects[10].freeRoaming = 1;
    Enter(map, 3, 5, 3);
    // The player walks three tiles east; it keeps up behind him.
    PlacePlayer(6, 5, 0);
    Hold(ButtonRight);
    for (int i = 0; i < 200 && PlayerMoveState.x < 9; ++i) Frame();
    Hold(ButtonRight, false);
    Frames(60);
    EXPECT_EQ(PlayerMoveState.x, 9);
    EXPECT_EQ(DistanceToPlayer(10), 1) << GetObjectTilePos(10).x << "," << GetObjectTilePos(10).y;
}

TEST_F(ObjectTest, SightStopsAtAWallAndAtTheFirstObject) {
    for (int blocker = 0; blocker < 2; ++blocker) {
        FmfBuilder m(12, 12);
        if (blocker == 0) m.Set(8, 5, 4, TerrainWall);
        for (MapObjectRecord& r : MapObjects) r = {};
        PutObject(300, 5, 2);
        MapObjects[300].sightRange = 5;
        MapObjects[300].payload = 4;
        MapObjects[300].sightEnabled = 1;
        if (blocker == 1) PutObject(20, 5, 4);
        Enter(m, 5, 6);
        Frame();
        EXPECT_EQ(FieldObjectState[300].sightState, SightWatching) << blocker;
        EXPECT_EQ(EventInputLock, 0);
    }
}

// Sight compares the low bytes of the terrain codes, as every other terrain
// test does: the high byte is not part of the code.
TEST_F(ObjectTest, SightComparesTheLowBytesOfTheTerrainCodes) {
    const struct {
        uint16_t watcher, between, player;
        bool spotted;
    } cases[] = {
        {0x0000, 0x0000, 0x0000, true},
        {0x0100, 0x0000, 0x0000, true},
        {0x0000, 0x0300, 0x0200, true},
        {0x0102, 0x0202, 0x0002, true},
        {0x0100, 0x0000, 0x0101, false},  // the player on raised ground
        {0x0100, 0x0001, 0x0000, false},  // raised ground between
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.watcher << " " << c.between << " " << c.player);
        FmfBuilder m(12, 12);
        m.Set(8, 5, 2, c.watcher).Set(8, 5, 3, c.between).Set(8, 5, 4, c.between).Set(8, 5, 5, c.player);
        for (MapObjectRecord& r : MapObjects) r = {};
        PutObject(300, 5, 2);
        MapObjects[300].sightRange = 5;
        MapObjects[300].payload = 4;
        MapObjects[300].sightEnabled = 1;
        EventInputLock = 0;
        Enter(m, 5, 5);
        Frame();
        EXPECT_EQ(FieldObjectState[300].sightState != SightWatching, c.spotted);
        EXPECT_EQ(EventInputLock, c.spotted ? 1 : 0);
        if (c.spotted) { EXPECT_EQ(ObjectLoop.sightSteps, 3); }
    }
}

TEST_F(ObjectTest, ATrainerSpotsThePlayerWalksUpAndStartsTheBattle) {
    PutObject(600, 5, 3);
    MapObjects[600].sightRange = 4;
    MapObjects[600].payload = 12;
    Enter(map, 5, 5, 4);
    Frame();
    EXPECT_EQ(ObjectLoop.sightSteps, 2);
    EXPECT_EQ(EventInputLock, 1);
    // Balloon, then one step down; the player waits (already facing it).
    EXPECT_EQ(FieldObjectState[600].queueLength, 2);
    EXPECT_EQ(PlayerMoveState.actionKind, ActStand);
    int frames = 0;
    while (CurrentScene != BattleScene && frames < 300) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(CurrentScene, BattleScene);
    EXPECT_EQ(GetObjectTilePos(600).y, 4);
    EXPECT_EQ(EventProgram.commands[0].opcode, 13) << "the operator battle program";
    EXPECT_EQ(EventProgram.commands[0].a1, 12);
    EXPECT_EQ(EventRun.eventObject, 600);
    EXPECT_EQ(CurrentOperatorId, 12);  // its operator record was loaded for the battle
    // 48 emote frames and 16 walking ones, then the 91 frames of the
    // battle transition.
    EXPECT_GE(frames, 48 + 16 + 91);
    EXPECT_LE(frames, 48 + 16 + 91 + 40);
    CurrentScene = FieldScene;
}

TEST_F(ObjectTest, AQueueLeadingOutsideTheViewIsDropped) {
    FmfBuilder big(60, 12);
    Enter(big, 3, 3);
    PutObject(11, 13, 5);
    ResetFieldObjects();
    // Object 11 is at the view's right edge (the view spans 10 tiles each way).
    QueueObjectAction(11, ActWalk, 3, 0);
    QueueObjectAction(11, ActWalk, 3, 0);
    ASSERT_EQ(FieldObjectState[11].queueLength, 2);
    Frame();
    EXPECT_EQ(FieldObjectState[11].queueLength, 0);
    EXPECT_EQ(FieldObjectState[11].actionKind, ActStand);
    // Objects outside the view refuse new actions; so do ids beyond the table.
    PutObject(12, 40, 5);
    ResetFieldObjects();
    QueueObjectAction(12, ActWalk, 3, 0);
    EXPECT_EQ(FieldObjectState[12].queueLength, 0);
    QueueObjectAction(4000, ActWalk, 3, 0);
    EXPECT_FALSE(IsObjectBusy(4000));
}

// Image 990's walk: one counter for every object with that image, moved on
// (0-15) by each drawing at a new position and back to 0 by one at the same.
TEST(Image990Walk, MovesOnWhileThePositionChangesAndRestartsWhenItStays) {
    const Image990AnimationRecord kept = Image990Animation;
    Image990Animation = {};
    std::vector<int> counters;
    for (int i = 1; i <= 17; ++i) counters.push_back(StepImage990Animation(float(i), 0));
    counters.push_back(StepImage990Animation(17, 0));
    counters.push_back(StepImage990Animation(40, 8));  // another object with the image
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 0, 1}));
    Image990Animation = kept;
}

}  // namespace
