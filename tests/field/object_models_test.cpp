// The map objects beside models written from their rules: every action kind
// run twice in a row from a table of starting states, the whole object record
// compared after every frame with its sounds, footprints and landing marks;
// and the per-map reset of every object record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/save_file.h"
#include "field/field_draw.h"
#include "walk_fixture.h"

namespace {

// What one frame of an action leaves beside the record.
struct ObjectMarks {
    // Kept in the order played, and the vectors are compared whole, so an extra, missing or
    // reordered sound fails the frame.
    std::vector<int> sounds;
    // Footprints: x, y, facing, foot.
    std::vector<std::vector<int>> tracks;
    // Landing marks: x, y.
    std::vector<std::vector<int>> landings;
};

// Facing 1 is +y, 2 is -x, 3 is +x and 4 is -y. Any other value gives no movement on either axis.
float ObjVx(uint8_t f) { return f == 2 ? -1.0f : f == 3 ? 1.0f : 0.0f; }
float ObjVy(uint8_t f) { return f == 1 ? 1.0f : f == 4 ? -1.0f : 0.0f; }
// Pairs 1 with 4 and 2 with 3. Other facings give 0, which ObjVx and ObjVy turn into no movement.
uint8_t ObjOpposite(uint8_t f) { return f == 1 ? 4 : f == 4 ? 1 : f == 2 ? 3 : f == 3 ? 2 : 0; }

// The model of one handler frame, from the action table of the objects.
struct ObjectModel {
    // Copied from the real record once per starting state and then advanced only by Step, so a
    // difference is not smoothed over by reading the real record again.
    FieldObjectStateRecord o{};
    uint16_t image;
    ObjectMarks marks;

    // Each facing owns three consecutive frames, the standing one first: facings 1 to 4 give 0, 3,
    // 6 and 9. Facing 0 would wrap round the byte, so callers need 1 to 4.
    uint8_t Standing() const { return uint8_t((o.facing - 1) * 3); }
    // Foot 0 picks the second frame of the facing and foot 1 the third: facing 3 with foot 1 gives
    // 6 + 1 + 1 = 8.
    uint8_t Stepping() const { return uint8_t(Standing() + o.foot + 1); }
    // Moves by n pixels, computed in tenths: 3.2 becomes 32 before the division. SameObject
    // compares pixel positions exactly, so reordering this arithmetic could round differently and
    // fail a frame.
    void Move(uint8_t facing, float n) {
        const float speed = 10 * n;
        o.pixelX = (o.pixelX * 10 + ObjVx(facing) * speed) / 10;
        o.pixelY = (o.pixelY * 10 + ObjVy(facing) * speed) / 10;
    }
    // The tile changes at once, while the pixels catch up through Move over the frames of the
    // action.
    void TileStep(uint8_t facing) {
        o.x += ObjVx(facing);
        o.y += ObjVy(facing);
    }
    // Records the foot as it is at the call, so whether a case flips the foot before or after this
    // matters. Kind 13 tracks first, kinds 14, 16 and 24 flip first.
    void Track(uint8_t facing, float x, float y) { marks.tracks.push_back({int(x), int(y), facing, o.foot}); }
    void Landing() { marks.landings.push_back({int(o.x), int(o.y)}); }
    // Half a sine wave with its peak of -8 pixels at 90 degrees, back to about 0 at 180. Beyond
    // 180 the result turns positive, which kind 17 reaches once its action counter passes 16.
    static float Arc(double degrees) { return float(-8.0 * std::sin(degrees * 3.14159265358979323846 / 180.0)); }
    // Must run before the action counter is advanced. Images 400 to 656 inclusive swap pose every
    // 4 frames, others every 8, so at counter 4 image 400 stands while image 657 still steps.
    // Image 991 uses frames 12 higher.
    uint8_t RunPose() const {
        const bool doll = image >= 400 && image <= 656;
        const bool stepping = doll ? (o.actionCounter / 4) % 2 == 0 : (o.actionCounter / 8) % 2 == 0;
        return uint8_t((stepping ? Stepping() : Standing()) + (image == 991 ? 12 : 0));
    }

    // The step counter times the action and returns to 0 on its last frame. The action counter
    // drives the animation and may have a longer cycle, so it can carry over into the next action.
    void Step() {
        // Cleared on every frame, so an offset lasts only while a case sets it again.
        o.offsetX = o.offsetY = 0;
        // The cases decide by the counters as they stood before this frame; the fields in the
        // record take the advanced values.
        const uint8_t s = o.stepCounter, c = o.actionCounter;
        switch (o.actionKind) {
        case 2:  // turn
            // The frame is chosen before the foot can flip, so the other foot first shows in the
            // next action frame. Starting from counter 5 the flip comes on the third frame, not at
            // the end of the turn.
            o.frame = Stepping();
            o.actionCounter = uint8_t((c + 1) % 8);
            if (o.actionCounter == 0) o.foot ^= 1;
            o.stepCounter = uint8_t((s + 1) % 8);
            break;
        case 3: case 4:
            o.frame = Standing();
            o.actionCounter = 0;
            o.stepCounter = uint8_t((s + 1) % (o.actionKind == 3 ? 32 : 8));
            break;
        case 5: {
            o.frame = Standing();
            // Parameters 0 to 12 give sounds 9 to 21, and 13 is silent. The rest subtract 107
            // within a byte: 14 gives 163, and 107 gives 0.
            const uint8_t p = o.actionParameter;
            // Sound 0 (parameter 107) is no sound.
            const int sound = p < 13 ? p + 9 : (p - 107) & 0xFF;
            // Tested on the step counter, so the sound plays once in the 48 frames whatever the
            // action counter holds.
            if (s == 0 && p != 13 && sound != 0) marks.sounds.push_back(sound);
            o.actionCounter = 0;
            o.stepCounter = uint8_t((s + 1) % 48);
            break;
        }
        case 6: case 22: {
            // Each cycle steps for one half and stands for the other, and the action lasts two
            // cycles: 16 frames for kind 6, 64 for kind 22. From counter 0 the foot flips twice.
            const int half = o.actionKind == 6 ? 4 : 16;
            if (c == 0) o.foot ^= 1;
            o.frame = c < half ? Stepping() : Standing();
            o.actionCounter = uint8_t((c + 1) % (2 * half));
            o.stepCounter = uint8_t((s + 1) % (4 * half));
            break;
        }
        case 7:
            if (s == 0) marks.sounds.push_back(28);
            o.frame = Standing();
            // The arc follows the action counter, not the step counter, so a start with a leftover
            // counter begins partway through the curve. From 0 the peak is at counter 8.
            o.offsetY = Arc(c * 11.25);
            o.actionCounter = uint8_t((c + 1) % 16);
            o.stepCounter = uint8_t((s + 1) % 16);
            if (o.stepCounter == 0) Landing();
            break;
        case 8: case 9:
            if ((c + 1) % 4 == 0) {
                const int f = o.facing;
                // Turns once every 4 frames. Kind 8 goes 1, 3, 4, 2 and back to 1; kind 9 goes the
                // other way, 1, 2, 4, 3. For kind 8 facing 2: 2 % 3 + 2 = 4, masked to 0, plus 1
                // gives 1.
                o.facing = uint8_t(((o.actionKind == 8 ? f % 3 + f : f / 2 + f) & 3) + 1);
            }
            o.frame = Standing();
            o.actionCounter = uint8_t((c + 1) % 16);
            o.stepCounter = uint8_t((s + 1) % 16);
            break;
        case 10:
            // The step counter stays 0, so this finishes in a single frame, and running it twice
            // restores the starting visibility.
            o.hidden = o.hidden ? 0 : 1;
            o.frame = Standing();
            o.actionCounter = 0;
            o.stepCounter = 0;
            break;
        case 12:
            // From counter 0 the three frames of the facing show for 6 frames each; the object
            // goes inactive only as the eighteenth frame ends.
            o.frame = uint8_t(Standing() + c / 6);
            o.actionCounter = uint8_t((c + 1) % 18);
            o.stepCounter = uint8_t((s + 1) % 18);
            if (o.stepCounter == 0) o.active = 0;
            break;
        case 13:
            if (s == 0) {
                // Before TileStep, so the footprint lies on the tile being left, and before the
                // foot flips, so it shows the previous foot.
                Track(o.facing, o.x, o.y);
                TileStep(o.facing);
            }
            if (c == 0) o.foot ^= 1;
            Move(o.facing, 1);
            o.frame = c < 8 ? Stepping() : Standing();
            o.actionCounter = uint8_t((c + 1) % 16);
            o.stepCounter = uint8_t((s + 1) % 16);
            break;
        case 14: case 24: {
            const bool dash = o.actionKind == 24;
            if (s == 0) TileStep(o.facing);
            // The action counter runs 16 frames while a plain kind 14 step takes 8, so from 0 only
            // every second tile flips the foot and leaves a footprint. The tile has already
            // advanced here, hence the subtraction to reach the one left behind.
            if (c == 0) {
                o.foot ^= 1;
                Track(o.facing, o.x - ObjVx(o.facing), o.y - ObjVy(o.facing));
            }
            // Each speed covers one 16-pixel tile in its own length: 8 pixels in 2 frames, 3.2 in
            // 5, or 2 in 8. Speed and step length must change together.
            Move(o.facing, dash ? 8.0f : o.fast ? 3.2f : 2.0f);
            o.frame = RunPose();
            o.actionCounter = uint8_t((c + 1) % 16);
            o.stepCounter = uint8_t((s + 1) % (dash ? 2 : o.fast ? 5 : 8));
            break;
        }
        case 15:
            if (s == 0) TileStep(o.facing);
            Move(o.facing, 2);
            o.frame = Stepping();
            o.stepCounter = uint8_t((s + 1) % 8);
            // The action counter only marks whether the step is under way. The foot is never
            // flipped, so successive steps show the same stepping frame.
            o.actionCounter = o.stepCounter == 0 ? 0 : 1;
            break;
        case 16: {
            // Tile and pixels go backwards while the facing stays. The footprint keeps that facing
            // and lies on the tile left, found by undoing the step along back.
            const uint8_t back = ObjOpposite(o.facing);
            if (s == 0) TileStep(back);
            if (c == 0) {
                o.foot ^= 1;
                Track(o.facing, o.x - ObjVx(back), o.y - ObjVy(back));
            }
            Move(back, 1);
            o.frame = c < 8 ? Stepping() : Standing();
            o.actionCounter = uint8_t((c + 1) % 16);
            o.stepCounter = uint8_t((s + 1) % 16);
            break;
        }
        case 17:
            if (s == 0) {
                marks.sounds.push_back(28);
                Track(o.facing, o.x, o.y);
            }
            // Two tiles per jump, entered at frames 0 and 8, matching 16 frames of 2 pixels. The
            // footprint is left only at the first.
            if (s == 0 || s == 8) TileStep(o.facing);
            if (c == 0) o.foot ^= 1;
            Move(o.facing, 2);
            o.offsetY = Arc(c * 11.25);
            // The action counter spans two jumps: starting from 0, the first shows the stepping
            // frame throughout and the second the standing one.
            o.frame = c < 16 ? Stepping() : Standing();
            o.actionCounter = uint8_t((c + 1) % 32);
            o.stepCounter = uint8_t((s + 1) % 16);
            break;
        case 20:
            // Four frames forward by 2 pixels, then eight back by 1, so the pixels return to where
            // they began and the tile never changes.
            if (s < 4) {
                // A footprint with facing 0 is left when the action starts with the action counter
                // away from 0, as in the starts with counter 5, 9 or 30.
                if (s == 0) Track(c == 0 ? o.facing : 0, o.x, o.y);
                Move(o.facing, 2);
            } else {
                if (s == 4) marks.sounds.push_back(27);
                Move(ObjOpposite(o.facing), 1);
                // Rises from 22.5 degrees at step 4 to the peak at step 7 and is back at about 0
                // on step 11, the last frame.
                o.offsetY = Arc((s - 3) * 22.5);
            }
            o.frame = c < 8 ? Stepping() : Standing();
            o.actionCounter = uint8_t((c + 1) % 12);
            o.stepCounter = uint8_t((s + 1) % 12);
            if (o.stepCounter == 0) Landing();
            break;
        default:  // 0, 1, 11, 18, 19, 21, 23 and beyond: stand
            o.frame = Standing();
            o.actionCounter = 0;
            o.stepCounter = 0;
            break;
        }
    }
};

// Every field of two object records; `what` names the first that differs.
bool SameObject(const FieldObjectStateRecord& a, const FieldObjectStateRecord& b, std::string& what) {
    // Only the first mismatch is kept, so the caller has to pass an empty string, or the result is
    // false even for equal records.
    auto f = [&](bool same, const char* name) {
        if (!same && what.empty()) what = name;
    };
    f(a.x == b.x && a.y == b.y, "tile");
    f(a.startX == b.startX && a.startY == b.startY, "start");
    f(a.pixelX == b.pixelX && a.pixelY == b.pixelY, "pixel position");
    // Only offsetY gets a tolerance, since it comes from a sine; the other positions must match
    // exactly.
    f(a.offsetX == b.offsetX && std::fabs(a.offsetY - b.offsetY) < 1e-4f, "offset");
    f(a.floor == b.floor && a.startFloor == b.startFloor, "floor");
    f(a.facing == b.facing, "facing");
    f(a.actionKind == b.actionKind, "action kind");
    f(a.actionCounter == b.actionCounter, "action counter");
    f(a.stepCounter == b.stepCounter, "step counter");
    f(a.foot == b.foot, "foot");
    f(a.frame == b.frame, "frame");
    f(a.actionParameter == b.actionParameter, "parameter");
    f(a.fast == b.fast, "fast");
    f(a.movementType == b.movementType && a.moveRate == b.moveRate, "movement");
    f(a.active == b.active, "active");
    f(a.hidden == b.hidden, "hidden");
    f(a.tileLink == b.tileLink && a.stacked == b.stacked, "link");
    // Every slot is compared, including those past queueLength, so a stray write into an unused
    // slot is caught too.
    bool queue = a.queueLength == b.queueLength && a.queueRead == b.queueRead;
    for (int i = 0; i < kActionQueueLength; ++i)
        queue = queue && a.queue[i].kind == b.queue[i].kind && a.queue[i].direction == b.queue[i].direction &&
                a.queue[i].parameter == b.queue[i].parameter;
    f(queue, "queue");
    f(a.cancel == b.cancel && a.sightState == b.sightState, "cancel or sight");
    return what.empty();
}

class ObjectModelTest : public WalkTest {
protected:
    FmfBuilder map{16, 16};
    static constexpr uint16_t kId = 7;

    void SetUp() override {
        WalkTest::SetUp();
        // Far enough from the edges for the longest trip: two kind 17 jumps move four tiles,
        // ending at 4 or 12 on a 16-tile map.
        PutObject(kId, 8, 8);
        Enter(map, 3, 3, 1);
    }
    // The footprints and landing marks now on the cells around the object,
    // cleared for the next frame.
    static void TakeCellMarks(ObjectMarks& m) {
        // Scans all cells rather than the object's own, so a mark left on a wrong tile shows up as
        // a difference.
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                MapCell* c = CellAt(0, x, y);
                if (c->trackActive) m.tracks.push_back({x, y, c->trackFacing, c->trackFootOrPrevious});
                if (c->landingActive) m.landings.push_back({x, y});
                c->trackActive = c->landingActive = 0;
            }
    }
};

// A mistake planted in the model to see the comparison catch it: with
// FIELD_MODEL_PLANT=1 a walk shows its stepping frame for 7 frames in 16
// instead of 8; with 8 the loop's model takes the rows of a column from the
// right to left.
bool PlantedInObjectModels() {
    const char* p = std::getenv("FIELD_MODEL_PLANT");
    return p != nullptr && std::atoi(p) == 1;
}
bool PlantedLoopOrder() {
    const char* p = std::getenv("FIELD_MODEL_PLANT");
    return p != nullptr && std::atoi(p) == 8;
}

TEST_F(ObjectModelTest, EveryActionKindRunsTwiceAsItsRuleSays) {
    struct Start {
        uint8_t facing, foot, counter, fast, hidden, parameter;
        uint16_t image;
    };
    // Counters 9 and 30 exceed some of the cycles and so test their wrapping. Images 400, 656 and
    // 657 sit on the edges of the range in RunPose. Parameters 13 and 107 are the silent ones.
    const Start starts[] = {
        {1, 0, 0, 0, 0, 13, 5},  {2, 1, 0, 0, 1, 3, 400},  {3, 0, 5, 1, 0, 14, 991},
        {4, 1, 9, 1, 0, 107, 656}, {1, 1, 30, 0, 0, 11, 657},
    };
    int compared = 0;
    for (int kind = 0; kind < 26; ++kind)
        for (const Start& st : starts) {
            FieldObjectStateRecord& o = FieldObjectState[kId];
            PlaceObject(kId, 8, 8, 0);
            o.actionKind = uint8_t(kind);
            o.facing = st.facing;
            o.foot = st.foot;
            o.actionCounter = st.counter;
            o.fast = st.fast;
            o.hidden = st.hidden;
            o.active = 1;
            o.actionParameter = st.parameter;
            MapObjects[kId].image = st.image;
            // Copied after all the fields are set, so both sides begin equal, including fields the
            // table does not mention.
            ObjectModel model{o, st.image, {}};
            ObjectMarks none;
            // Drops marks already on the cells, which would otherwise count against the first
            // frame.
            TakeCellMarks(none);
            // Nothing is reset between the two runs, so the second starts from the foot, facing
            // and action counter the first left. That exposes cycles longer than one action.
            for (int action = 0; action < 2; ++action) {
                // The bound exceeds the longest action, 64 frames for kind 22. A handler that
                // never brings the step counter back to 0 runs out here and fails the check after
                // the loop.
                for (int frame = 0; frame < 80; ++frame) {
                    model.marks = {};
                    model.Step();
                    if (PlantedInObjectModels() && kind == 13) model.o.frame = model.o.actionCounter - 1 < 7 ? model.Stepping() : model.Standing();
                    ClearEffects();
                    RunObjectAction(kId);
                    ObjectMarks got;
                    got.sounds = Effects();
                    TakeCellMarks(got);
                    std::string what;
                    const std::string where = "kind " + std::to_string(kind) + " facing " + std::to_string(st.facing) +
                                              " image " + std::to_string(st.image) + " action " +
                                              std::to_string(action) + " frame " + std::to_string(frame);
                    // Stops at the first mismatch, since both records carry their state forward
                    // and later frames would only repeat the error.
                    ASSERT_TRUE(SameObject(o, model.o, what)) << where << ": " << what;
                    ASSERT_EQ(got.sounds, model.marks.sounds) << where;
                    ASSERT_EQ(got.tracks, model.marks.tracks) << where;
                    ASSERT_EQ(got.landings, model.marks.landings) << where;
                    ++compared;
                    if (o.stepCounter == 0) break;
                }
                ASSERT_EQ(o.stepCounter, 0) << "kind " << kind << " ends";
            }
        }
    // Guards against actions that end too early to test anything. With each action running its
    // full length from step 0 the total is 3278 frames.
    EXPECT_GT(compared, 2000);
    MapObjects[kId].image = 5;
}

// The reset of every object at a map's set-up, beside its rules: positions
// from the map or from the save of the same map, facings, activity, movement,
// the counters cleared and the cells written.
TEST_F(ObjectModelTest, EveryObjectIsResetAsTheMapOrTheSaveSays) {
    // The different divisors mix the cases: movements 0 to 18, every fifth object off, every
    // eleventh without a saved position, every thirty-seventh without a map position.
    for (int id = 1; id < kObjectCount; ++id) {
        MapObjectRecord& r = MapObjects[id];
        r.movement = uint8_t(id % 19);
        r.moveRate = uint8_t(id * 7);
        r.startX = 1 + id % 14;
        r.startY = 1 + (id / 14) % 14;
        r.startFloor = uint8_t(id % 3 == 0);
        if (id % 37 == 0) r.startX = r.startY = 0;  // placed nowhere
        SetMapObjectActive(CurrentMap, uint32_t(id), id % 5 != 0 ? 1 : 0);
        Progress.objectX[id] = uint16_t(id % 11 == 0 ? 0 : 1 + id % 13);
        Progress.objectY[id] = uint16_t(id % 11 == 0 ? 0 : 1 + id % 12);
        Progress.objectState1[id] = uint8_t(id % 2);
        Progress.objectState2[id] = uint8_t(1 + id % 4);
    }
    // Odd visits set the load flag and the last two name another map in the save, so only visit 1
    // restores from it. Visit 3 shows that the flag alone is not enough.
    for (int visit = 0; visit < 4; ++visit) {
        const bool saved = visit % 2 == 1;
        SaveLoadedFlag = saved ? 1 : 0;
        Progress.currentMap = uint16_t(visit < 2 ? CurrentMap : CurrentMap + 1);
        // Leftovers of the visit before, which the reset clears.
        for (int id = 1; id < kObjectCount; ++id) {
            FieldObjectStateRecord& o = FieldObjectState[id];
            o.actionKind = 13, o.stepCounter = 3, o.actionCounter = 5, o.foot = 1, o.cancel = 1;
            o.queueLength = 4, o.queueRead = 2, o.tileLink = 3, o.stacked = 1;
        }
        ResetMapCells();
        ResetFieldObjects();
        const bool restore = saved && Progress.currentMap == CurrentMap;
        for (int id = 1; id < kObjectCount; ++id) {
            const MapObjectRecord& r = MapObjects[id];
            const FieldObjectStateRecord& o = FieldObjectState[id];
            const std::string where = "visit " + std::to_string(visit) + " object " + std::to_string(id);
            // Objects outside these ids get movement type 0 whatever the map says, but keep its
            // move rate. Object 892 has fixed values for both.
            const bool acting = (id >= 1 && id <= 767) || id == 891 || id == 893;
            EXPECT_EQ(o.movementType, id == 892 ? 17 : acting ? r.movement : 0) << where;
            EXPECT_EQ(o.moveRate, id == 892 ? 0 : r.moveRate) << where;
            float x = float(r.startX), y = float(r.startY);
            // Movements 2 to 4 double as the starting facing; the rest start at facing 1.
            uint8_t floor = r.startFloor, facing = r.movement >= 2 && r.movement <= 4 ? r.movement : 1;
            // Only a saved position of 0, 0 falls back to the map's own start, and then floor and
            // facing come from the map as well.
            if (restore && !(Progress.objectX[id] == 0 && Progress.objectY[id] == 0)) {
                x = float(Progress.objectX[id]), y = float(Progress.objectY[id]);
                floor = Progress.objectState1[id], facing = Progress.objectState2[id];
            }
            EXPECT_EQ(o.x, x) << where;
            EXPECT_EQ(o.y, y) << where;
            EXPECT_EQ(o.floor, floor) << where;
            EXPECT_EQ(o.facing, facing) << where;
            // Judged on the position finally used: object 37 has no place on the map and is off on
            // visits 0, 2 and 3, but its saved tile 12, 2 turns it on in visit 1.
            const bool active = id != 892 && id % 5 != 0 && !(x == 0 && y == 0);
            EXPECT_EQ(o.active, active ? 1 : 0) << where;
            EXPECT_EQ(o.pixelX, x * 16 + 8) << where;
            EXPECT_EQ(o.pixelY, y * 16 + 8) << where;
            EXPECT_EQ(o.actionKind + o.foot + o.actionCounter + o.stepCounter + o.cancel, 0) << where;
            EXPECT_EQ(o.queueLength, 0) << where;
        }
        // Each cell holds the last object written there: warps whether on or
        // off, the others while on; the ones below in their link chains.
        std::vector<uint16_t> cell(2 * 16 * 16, 0);
        for (int id = 1; id < kObjectCount; ++id) {
            const FieldObjectStateRecord& o = FieldObjectState[id];
            if (!(id >= 896 || o.active)) continue;
            if (o.x <= 0 || o.y <= 0 || o.x >= 16 || o.y >= 16) continue;
            // Ids rise through the loop, so a later object overwrites an earlier one on the same
            // tile. The index gives 256 entries to each floor and 16 to each column.
            cell[size_t(o.floor) * 256 + size_t(o.x) * 16 + size_t(o.y)] = uint16_t(id);
        }
        for (int floor = 0; floor < 2; ++floor)
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    ASSERT_EQ(GetCellObject(uint8_t(floor), float(x), float(y)), cell[size_t(floor) * 256 + size_t(x) * 16 + size_t(y)])
                        << "visit " << visit << " cell " << floor << " " << x << " " << y;
    }
    SaveLoadedFlag = 0;
}

// The object loop's order over a frame, beside its rule: the follower
// first, then floor 0 and floor 1 column by column, row by row; inactive
// objects below the warps skipped, warps always taken, an object linked under
// another left alone; each updated object on a visible tile listed in its
// draw row. Four frames in a row, the last two with a lead doll that can't
// follow.
TEST_F(ObjectModelTest, TheLoopTakesEveryObjectInItsOrderAndListsItsDrawRow) {
    FmfBuilder wide(40, 40);
    // Empties the whole table, so that the objects listed below are the only ones with a start
    // position.
    for (int id = 1; id < kObjectCount; ++id) MapObjects[id] = {};
    struct Put {
        uint16_t id;
        int x, y;
        uint8_t floor, active;
    };
    // Objects 8 and 10 share a tile on different floors with 8 off, 12 and 13 share one on the
    // same floor, 900 is a warp that is off, and 15 lies outside the updated area.
    const Put puts[] = {{5, 22, 20, 0, 1}, {6, 21, 25, 0, 1}, {8, 21, 22, 0, 0}, {10, 21, 22, 1, 1},
                        {13, 25, 18, 0, 1}, {12, 25, 18, 0, 1}, {800, 19, 19, 0, 1}, {900, 18, 21, 0, 0},
                        {901, 30, 30, 0, 1}, {14, 35, 35, 0, 1}, {15, 5, 5, 0, 1}, {892, 20, 21, 0, 1},
                        {16, 24, 20, 0, 1}, {17, 23, 20, 1, 1}};
    for (const Put& p : puts) {
        MapObjects[p.id].image = 5;
        MapObjects[p.id].movement = 1;
        MapObjects[p.id].startX = p.x, MapObjects[p.id].startY = p.y, MapObjects[p.id].startFloor = p.floor;
        SetMapObjectActive(CurrentMap, p.id, p.active);
    }
    SetLeadDoll(3, 20);
    Enter(wide, 20, 20, 4);
    // The follower stands behind the player; 12 stands on 13's tile, linked
    // below it.
    SetObjectActive(kObjectFollower, CurrentMap, 1, 1);
    PlaceObject(kObjectFollower, 20, 21, 0);
    // 12 goes first so that 13, placed last, becomes the object its cell reports.
    PlaceObject(12, 25, 18, 0);
    PlaceObject(13, 25, 18, 0);
    PlayerMoveState.followersFrozen = 1;
    for (int frame = 0; frame < 4; ++frame) {
        if (frame == 2) Progress.party[0].hp = 0;
        // The model: who is taken, in order.
        std::vector<uint16_t> order;
        std::vector<bool> updated(kObjectCount, false);
        const FieldObjectStateRecord& f = FieldObjectState[kObjectFollower];
        // Taken only if its cell reports it, so a follower linked under another object is not
        // taken here.
        if (f.active && GetCellObject(f.floor, f.x, f.y) == kObjectFollower) order.push_back(kObjectFollower);
        // Set even if the follower was not taken, so the walk over the cells can't pick it up
        // later. The active flag is read before the update, so on frame 2 it is still taken, and
        // on frame 3 no longer.
        updated[kObjectFollower] = true;
        const CellRect area = GetViewRectWithMargin(0);
        for (uint8_t floor = 0; floor < 2; ++floor)
            for (int k = area.left; k < area.right; ++k)
                for (int y = area.top; y < area.bottom; ++y) {
                    const int x = PlantedLoopOrder() ? area.right - 1 - (k - area.left) : k;
                    // The cell reports only its top object, which is how the ones linked below are
                    // left out.
                    const uint16_t id = GetCellObject(floor, float(x), float(y));
                    if (id == 0 || updated[id]) continue;
                    if (id < 896 && !FieldObjectState[id].active) continue;
                    order.push_back(id);
                    updated[id] = true;
                }
        // Leaves only this frame's entries in the rows read below.
        std::fill(std::begin(ObjectDrawRows.count), std::end(ObjectDrawRows.count), 0);
        UpdateFieldObjects();
        // Each taken object on a visible tile, in its row, in that order.
        const CellRect visible = GetViewRect(true);
        std::vector<std::vector<uint16_t>> rows(1024);
        for (uint16_t id : order) {
            const FieldObjectStateRecord& o = FieldObjectState[id];
            if (int(o.x) >= visible.left && int(o.x) < visible.right && int(o.y) >= visible.top && int(o.y) < visible.bottom)
                rows[size_t(DrawRowOf(o.pixelY))].push_back(id);
        }
        // Rows expected to be empty are compared too, so an object listed in a wrong row fails in
        // both places. Order within a row counts.
        for (int row = 0; row < 1024; ++row) {
            const std::vector<uint16_t> got(ObjectDrawRows.ids[row], ObjectDrawRows.ids[row] + ObjectDrawRows.count[row]);
            ASSERT_EQ(got, rows[size_t(row)]) << "frame " << frame << " row " << row;
        }
        // The follower stays on while the lead doll can follow.
        EXPECT_EQ(FieldObjectState[kObjectFollower].active, frame < 2 ? 1 : 0) << "frame " << frame;
        // Checks the model's own list, so that the special cases are known to occur. Frame 0 is
        // used because the objects still stand where they were put.
        if (frame == 0) {
            EXPECT_EQ(std::count(order.begin(), order.end(), uint16_t(12)), 0) << "linked below 13";
            EXPECT_EQ(std::count(order.begin(), order.end(), uint16_t(900)), 1) << "a warp, even off";
            EXPECT_EQ(std::count(order.begin(), order.end(), uint16_t(8)), 0) << "off";
            EXPECT_EQ(std::count(order.begin(), order.end(), uint16_t(15)), 0) << "outside the area";
        }
    }
}

}  // namespace
