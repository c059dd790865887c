// The map's mechanisms beside models written from their rules: the map
// transfer frame by frame over two transfers in a row (its whole record, the
// picture's scale, the field state, the sound, the player's arrival and the
// fade's whole draw list), the encounter slot tables, the chip pass over a
// walker's path (every field of every cell of both floors, the sounds and the
// triggered flag, frame after frame), and the draw list of one floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "field/field_draw.h"
#include "framework/load_queue.h"
#include "framework/screenshot.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "walk_fixture.h"

namespace {

// A mistake planted in one model to see its comparison catch it
// (FIELD_MODEL_PLANT): 2 the transfer's wait lasts a frame longer, 3 a chip's
// loop frame counts the timer one frame late, 4 the floor draws an object
// after its row's second half-row, 9 the slot tables clear the levels too.
int PlantedInMapModels() {
    // An unset variable and text that is not a number both give 0, which plants nothing.
    const char* p = std::getenv("FIELD_MODEL_PLANT");
    return p != nullptr ? std::atoi(p) : 0;
}

// A draw command as the models give it: its kind, picture or target, mask,
// blend and parameter, place and colour.
std::vector<int> Brief(const DrawCommand& c) {
    // Places are cut to whole numbers toward zero, so commands less than a pixel apart can compare
    // equal. The kind comes first, so commands of different kinds do not match.
    switch (c.kind) {
    case DrawKind::Fill:
        return {int(c.kind), c.target, c.colour[0], c.colour[1], c.colour[2], c.colour[3]};
    case DrawKind::Wipe:
        return {int(c.kind), c.image, c.mask, c.param[0], c.param[1], int(c.x[0]), int(c.y[0])};
    default:
        return {int(c.kind), c.image, c.blendMode, c.blendLevel, int(c.x[0]), int(c.y[0])};
    }
}
std::vector<std::vector<int>> BriefTrace() {
    std::vector<std::vector<int>> out;
    for (const DrawCommand& c : GetDrawTrace()) out.push_back(Brief(c));
    return out;
}

// Puts its own render targets in place of the fade overlay, the black picture and the wipe masks,
// so that each has a known number in the draw trace, and gives the old numbers back afterwards.
class MapModelTest : public WalkTest {
protected:
    FmfBuilder map{12, 12};
    std::vector<int> images;
    int keptFade = 0, keptBlack = 0, keptMasks[5] = {};

    void SetUp() override {
        WalkTest::SetUp();
        // The map is entered before the old picture numbers are kept, so TearDown gives back what
        // was in place after the load.
        Enter(map, 5, 5, 1);
        keptFade = FadeOverlay;
        keptBlack = FieldCommonImages.black;
        std::copy(std::begin(FieldCommonImages.wipeMasks), std::end(FieldCommonImages.wipeMasks), keptMasks);
        FadeOverlay = Image(960, 720);
        FieldCommonImages.black = Image();
        // Masks are looked up by a facing from 1 to 4, so entry 0 keeps its picture.
        for (int w = 1; w <= 4; ++w) FieldCommonImages.wipeMasks[w] = Image();
        MapTransfer = {};
        PresentScale = {1.0f, 1.0f};
    }
    void TearDown() override {
        FadeOverlay = keptFade;
        FieldCommonImages.black = keptBlack;
        std::copy(std::begin(keptMasks), std::end(keptMasks), FieldCommonImages.wipeMasks);
        MapTransfer = {};
        PresentScale = {1.0f, 1.0f};
        FieldSceneState = {};
        ClearLoadQueue();
        WalkTest::TearDown();
    }
    int Image(int w = 16, int h = 16) {
        images.push_back(MakeRenderTarget(w, h, 1));
        return images.back();
    }
};

// --- Map transfer ---------------------------------------------------------------

struct TransferModel {
    // The state counts down: 3 waits for a running chip animation, 2 closes the picture, 1 places
    // the player once the map is loaded, and 0 opens the picture until active drops.
    uint8_t active = 0, facing = 0, kind = 0, sound = 0, state = 0;
    uint16_t map = 0, arrival = 0;
    // Shared by the states: it counts the frames waited in state 3, rises from 0 to 17 while
    // closing, holds 17 over the load and the arrival, and falls back to 0 while opening.
    int32_t counter = 0;
    float sx = 1, sy = 1;
    uint8_t fieldState = 3;
    std::vector<int> sounds;
    uint8_t playerFacing = 1;
    std::vector<QueuedAction> queue;
    bool followerOff = false, followerRestored = false;

    // Counter and scale are not reset here. The start relies on the transfer before it having
    // ended with a counter of 0 and a scale of 1, which the second visit of each case puts to the
    // test.
    void Start(uint16_t m, uint16_t a, uint8_t f, uint8_t k, bool s) {
        map = m, arrival = a, facing = f, kind = k, sound = s ? 1 : 0;
        active = 1, state = 3;
    }
    void Squeeze() {
        sx = 1;
        // Counter 1 gives the full height, 9 gives 0.5 and 17 gives 0. The clamp is needed for
        // counter 0, on the last opening step, where 17 / 16 would stretch the picture past its
        // size.
        sy = std::clamp(float(17 - counter) / 16.0f, 0.0f, 1.0f);
    }
    void Step(bool triggered) {
        switch (state) {
        case 3:
            if (triggered) {
                counter += 1;
                // The first 30 triggered frames wait and the 31st goes on, so an animation of 40
                // frames cannot hold the transfer longer than one of 30. An animation of 5 frames
                // holds it for 5.
                if (counter <= (PlantedInMapModels() == 2 ? 31 : 30)) return;
            }
            counter = 0;
            state = 2;
            return;
        case 2:
            // Closing takes 17 steps. On the last one the field state goes to 0 for the load, and
            // the sound is asked for then, not at the start of the transfer.
            counter += 1;
            if (kind == 2) Squeeze();
            if (counter > 16) {
                fieldState = 0;
                state = 1;
                if (sound) sounds.push_back(29);
            }
            return;
        case 1:
            // Facing 1 to 4 turns the player, 0 keeps the facing but still queues the arrival
            // action and settles the follower, and 5 skips the whole placement.
            if (facing < 5) {
                if (facing != 0) playerFacing = facing;
                if (kind == 1) followerRestored = true;
                else followerOff = true;
                // The queue takes at most 15 actions, so on a full queue the arrival action is
                // dropped. A wipe queues kind 13, the other transfers kind 0.
                if (queue.size() < 15) queue.push_back({uint8_t(kind == 1 ? 13 : 0), facing, 0});
            }
            state = 0;
            return;
        default:
            if (counter != 0) {
                // Seventeen steps bring the counter from 17 to 0. The transfer stays active for
                // one more step after that, with nothing left to draw.
                counter -= 1;
                if (kind == 2) Squeeze();
                if (counter == 0) sx = sy = 1;
            } else {
                active = 0;
            }
        }
    }
    // The fade's draw list this frame (drawn after the step).
    std::vector<std::vector<int>> Draw(int fade, int black, const int* masks, uint8_t playerFacingNow) const {
        std::vector<std::vector<int>> out;
        if (counter == 0) return out;
        // While closing or opening the level reaches 17 x 15 = 255 at most. The limit is for the
        // wait, where the counter can reach 30 and the product 450.
        const int alpha = std::min(255, counter * 15);
        out.push_back({int(DrawKind::Fill), fade, 0, 0, 0, 255});
        // A colour fade shows while the transfer waits too; a wipe starts with the closing.
        if (kind == 0) out.push_back({int(DrawKind::Quad), fade, 17, alpha, 0, 0});
        if (kind == 1 && state != 3) {
            // Turns a facing round: 1 and 4 change places, and so do 2 and 3. The wipe closes with
            // the mask of the player's facing and opens with the opposite one. Its first parameter
            // runs from 240 at counter 1 down to 0 at 17.
            static const uint8_t kOpposite[5] = {0, 4, 3, 2, 1};
            const uint8_t mask = state == 2 ? playerFacingNow : kOpposite[playerFacingNow];
            out.push_back({int(DrawKind::Wipe), black, masks[mask], 255 - alpha, 64, 0, 0});
        }
        return out;
    }
};

TEST_F(MapModelTest, TwoTransfersInARowFollowTheirStepsFrameByFrame) {
    struct Case {
        std::string name;
        uint8_t kind, facing;
        bool sound;
        int triggeredFrames;  // a chip animation runs for this many frames
    };
    const Case cases[] = {
        {"fade, turn right, sound", 0, 3, true, 0},
        {"wipe, walk in facing up", 1, 4, false, 5},
        {"squeeze, keep the facing", 2, 0, true, 40},
        {"wipe, no arrival placement", 1, 5, false, 0},
        {"fade behind a grass chip", 0, 1, false, 30},
    };
    int compared = 0;
    for (const Case& c : cases) {
        // One model serves both visits, so whatever the first transfer leaves behind is carried
        // into the second, as it is in the game's own record.
        TransferModel model;
        for (int visit = 0; visit < 2; ++visit) {
            // The loop steps the transfer alone, so the action queued on arrival would still be
            // there on the next visit.
            PlayerMoveState.queueLength = PlayerMoveState.queueRead = 0;
            PlayerMoveState.facing = uint8_t(visit == 0 ? 1 : 2);
            model.playerFacing = PlayerMoveState.facing;
            model.queue.clear();
            model.followerOff = model.followerRestored = false;
            // The follower starts active; otherwise the check that a transfer switched it off
            // would prove nothing.
            FieldObjectState[kObjectFollower].active = 1;
            FieldSceneState.state = FieldRunning;
            model.fieldState = 3;
            StartMapTransfer(uint16_t(7 + visit), 895, c.facing, c.kind, c.sound);
            model.Start(uint16_t(7 + visit), 895, c.facing, c.kind, c.sound);
            int loadFrames = 0;
            // The 200 frames are a stop for a transfer that does not end. The longest case needs
            // 70: 31 to get past the wait, 17 to close, 3 of loading, 1 for the arrival and 18 to
            // open and finish.
            for (int frame = 0; frame < 200 && model.active; ++frame) {
                const std::string where = c.name + " visit " + std::to_string(visit) + " frame " + std::to_string(frame);
                const bool triggered = frame < c.triggeredFrames;
                // While the map loads the field runs no update, so no step.
                if (model.fieldState == 0) {
                    // Stands in for the load: after three frames both field states are set running
                    // by hand. The third frame is skipped too, so the arrival step comes on the
                    // frame after it.
                    if (++loadFrames == 3) model.fieldState = FieldSceneState.state = FieldRunning;
                    continue;
                }
                FieldSceneState.triggeredAnim = triggered ? 1 : 0;
                model.Step(triggered);
                // Cleared just before the step, so the effects compared below belong to this frame
                // alone.
                ClearEffects();
                StepMapTransfer();
                const MapTransferRecord& t = MapTransfer;
                ASSERT_EQ(t.active, model.active) << where;
                ASSERT_EQ(t.map, model.map) << where;
                ASSERT_EQ(t.arrival, model.arrival) << where;
                ASSERT_EQ(t.facing, model.facing) << where;
                ASSERT_EQ(t.kind, model.kind) << where;
                ASSERT_EQ(t.sound, model.sound) << where;
                ASSERT_EQ(t.state, model.state) << where;
                ASSERT_EQ(t.counter, model.counter) << where;
                // An exact comparison is sound here, because every sixteenth from 0 to 1 has an
                // exact float value.
                ASSERT_EQ(PresentScale.x, model.sx) << where;
                ASSERT_EQ(PresentScale.y, model.sy) << where;
                ASSERT_EQ(FieldSceneState.state, model.fieldState) << where;
                ASSERT_EQ(Effects(), model.sounds) << where;
                // Emptied after the comparison, so a second request on a later frame would fail.
                model.sounds.clear();
                ASSERT_EQ(PlayerMoveState.facing, model.playerFacing) << where;
                ASSERT_EQ(PlayerMoveState.queueLength, model.queue.size()) << where;
                for (size_t i = 0; i < model.queue.size(); ++i) {
                    EXPECT_EQ(PlayerMoveState.queue[i].kind, model.queue[i].kind) << where;
                    EXPECT_EQ(PlayerMoveState.queue[i].direction, model.queue[i].direction) << where;
                    EXPECT_EQ(PlayerMoveState.queue[i].parameter, model.queue[i].parameter) << where;
                }
                // The flag stays set until the visit ends, so the follower must also remain off on
                // every later frame.
                if (model.followerOff) {
                    ASSERT_EQ(FieldObjectState[kObjectFollower].active, 0) << where;
                }
                ResetDrawTrace();
                DrawMapTransferFade();
                // The facing is read after the step. On the arrival frame the player has already
                // turned, so the wipe's mask follows the new facing from that frame on.
                ASSERT_EQ(BriefTrace(), model.Draw(FadeOverlay, FieldCommonImages.black, FieldCommonImages.wipeMasks,
                                                   PlayerMoveState.facing))
                    << where;
                ++compared;
            }
            ASSERT_EQ(model.active, 0) << c.name;
        }
    }
    // Guards against loops that compare nothing. A full run compares 500 frames: 37 for each of
    // the ten transfers, plus 65 waiting frames on each of the two visits.
    EXPECT_GT(compared, 300);
}

// --- Encounter slots -------------------------------------------------------------

TEST_F(MapModelTest, EncounterSlotsFillByRunningWeights) {
    struct Entry {
        uint16_t species;
        uint8_t level, style, weight;
    };
    struct Case {
        std::string name;
        std::vector<Entry> ground, water;
    };
    // In the last case six entries of 15 fill slots 0 to 89, the seventh gets the ten that are
    // left and the other three none. In its water list a weight of 0 takes no slot, 99 takes slots
    // 0 to 98, and the last entry gets slot 99 alone.
    const Case cases[] = {
        {"60 and 60", {{10, 5, 1, 60}, {11, 6, 2, 60}}, {{20, 9, 0, 100}}},
        {"30 in all", {{10, 5, 1, 10}, {0, 7, 1, 50}, {12, 8, 3, 20}}, {}},
        {"ten entries over 100", {{1, 1, 0, 15}, {2, 2, 0, 15}, {3, 3, 0, 15}, {4, 4, 0, 15}, {5, 5, 0, 15}, {6, 6, 0, 15}, {7, 7, 0, 15}, {8, 8, 0, 15}, {9, 9, 0, 15}, {10, 10, 0, 15}},
         {{30, 1, 1, 0}, {31, 2, 1, 99}, {32, 3, 1, 7}}},
    };
    for (const Case& c : cases) {
        MapAttributeRecord a{};
        for (size_t i = 0; i < c.ground.size(); ++i) {
            a.groundSpecies[i] = c.ground[i].species, a.groundLevel[i] = c.ground[i].level;
            a.groundStyle[i] = c.ground[i].style, a.groundWeight[i] = c.ground[i].weight;
        }
        for (size_t i = 0; i < c.water.size(); ++i) {
            a.waterSpecies[i] = c.water[i].species, a.waterLevel[i] = c.water[i].level;
            a.waterStyle[i] = c.water[i].style, a.waterWeight[i] = c.water[i].weight;
        }
        EncounterSlotTableRecord table{};
        std::memset(&table, 0, sizeof table);
        // Old values stand in every slot, so the test shows what the build clears. In the second
        // case slots 30 to 99 must end with species 0 and style 0 but still hold level 55.
        for (EncounterSlot& s : table.ground) s = {77, 9, 55};
        for (EncounterSlot& s : table.water) s = {78, 8, 44};
        // Copied after the old values are in, so the model starts from the same table as the game.
        EncounterSlotTableRecord want = table;
        // The model: species and style cleared, levels kept; each list fills
        // the next slots up to its running total, stopping at slot 100.
        auto fill = [](EncounterSlot* slots, const std::vector<Entry>& list) {
            for (int i = 0; i < kEncounterSlots; ++i) {
                slots[i].species = 0, slots[i].style = 0;
                if (PlantedInMapModels() == 9) slots[i].level = 0;
            }
            int total = 0, next = 0;
            for (const Entry& e : list) {
                if (e.species == 0) continue;
                // next is kept from one entry to the next while total grows, so each entry starts
                // where the last one ended. With 60 and 60 the total becomes 120, and the check
                // inside the loop stops at slot 100.
                total += e.weight;
                for (; next < total; ++next) {
                    if (next >= kEncounterSlots) return;
                    slots[next] = {e.species, e.style, e.level};
                }
            }
        };
        fill(want.ground, c.ground);
        fill(want.water, c.water);
        BuildEncounterSlots(a, &table);
        for (int i = 0; i < kEncounterSlots; ++i) {
            EXPECT_EQ(table.ground[i].species, want.ground[i].species) << c.name << " ground " << i;
            EXPECT_EQ(table.ground[i].style, want.ground[i].style) << c.name << " ground " << i;
            EXPECT_EQ(table.ground[i].level, want.ground[i].level) << c.name << " ground " << i;
            EXPECT_EQ(table.water[i].species, want.water[i].species) << c.name << " water " << i;
            EXPECT_EQ(table.water[i].style, want.water[i].style) << c.name << " water " << i;
            EXPECT_EQ(table.water[i].level, want.water[i].level) << c.name << " water " << i;
        }
    }
}

// --- Chip pass --------------------------------------------------------------------

struct CellModel {
    // The entered, left and landing counters are ages in frames since the event. They stop at 127,
    // which also stands for a cell where nothing has happened lately.
    uint8_t tileNow = 0, tileBefore = 0, tileEntered = 127, tileLeft = 127, landingAge = 0;
    uint8_t spriteNow = 0, spriteBefore = 0, spriteEntered = 127, spriteLeft = 127;
    uint8_t landingActive = 0, trackActive = 0, trackTurn = 0, trackFacing = 0, trackFoot = 0;
    // Offsets and overlay pictures are indexed by draw kind, chip pictures by the floor's four
    // layers.
    float offset[10][2] = {};
    int32_t overlay[10] = {};
    int32_t chip[4] = {};
};

// Replaces the chip and effect pictures by plain numbers that tell where they came from, so a
// mismatch can be read off: 5703 is sheet 7, column 3, and 20259 is chip set 1, frame 3. Nothing
// is drawn with them.
class ChipPassModelTest : public MapModelTest {
protected:
    static constexpr int W = 8, H = 8;
    FmfBuilder chips{W, H};
    int keptChipImages[1024] = {};
    int keptEffects[10][48] = {};

    void SetUp() override {
        MapModelTest::SetUp();
        std::copy(std::begin(FieldSurfaces.chipImages), std::end(FieldSurfaces.chipImages), keptChipImages);
        std::memcpy(keptEffects, FieldCommonImages.chipEffects, sizeof keptEffects);
        for (int k = 0; k < 1024; ++k) FieldSurfaces.chipImages[k] = 20000 + k;
        for (int s = 0; s < 10; ++s)
            for (int c = 0; c < 48; ++c) FieldCommonImages.chipEffects[s][c] = 5000 + 100 * s + c;
    }
    void TearDown() override {
        std::copy(std::begin(keptChipImages), std::end(keptChipImages), FieldSurfaces.chipImages);
        std::memcpy(FieldCommonImages.chipEffects, keptEffects, sizeof keptEffects);
        // The chip attributes were not kept in SetUp, so they are emptied instead of given back.
        for (auto& table : ChipAttributeTables)
            for (ChipAttributeRecord& r : table) r = {};
        std::memset(OutOfMapPattern, 0, sizeof OutOfMapPattern);
        MapModelTest::TearDown();
    }
    static void Chip(int slot, int c, std::initializer_list<uint8_t> frames, int mode, uint8_t drawKind,
                     uint8_t speed, uint8_t count, uint8_t sound = 0) {
        ChipAttributeRecord& r = ChipAttributeTables[slot][c];
        // The record is cleared first, so frames left out stay 0, which means no picture. The list
        // must not hold more than four.
        r = {};
        int i = 0;
        for (uint8_t f : frames) r.frames[i++] = f;
        r.animMode = mode, r.drawKind = drawKind, r.speedClass = speed, r.frameCount = count, r.stepSound = sound;
    }
};

TEST_F(ChipPassModelTest, EveryCellOfAWalkersPathFollowsItsCountersFramesAndOverlays) {
    Chip(0, 1, {1, 2, 3, 4}, 1, 0, 0, 4);       // a loop
    Chip(0, 2, {5, 6, 7, 8}, 2, 1, 0, 4);       // grass, once on entry
    Chip(0, 3, {9, 10, 11, 0}, 4, 0, 0, 3, 1);  // a door with a step sound
    Chip(0, 4, {12, 13, 14, 15}, 3, 2, 1, 4);   // cherry, once on entry below
    Chip(0, 5, {16, 17, 0, 0}, 5, 0, 0, 2, 2);  // open while the cell below is held
    Chip(0, 6, {18, 0, 0, 0}, 0, 5, 0, 1);      // footprints
    Chip(0, 7, {19, 20, 0, 0}, 1, 4, 2, 2);     // ripples
    Chip(0, 8, {21, 0, 0, 0}, 0, 8, 0, 1);      // glows
    Chip(0, 9, {0, 0, 0, 0}, 0, 9, 0, 1);
    Chip(0, 10, {22, 0, 0, 0}, 0, 6, 0, 1);     // small footprints
    Chip(0, 11, {23, 24, 25, 26}, 2, 3, 0, 4);  // pink cherry
    Chip(1, 1, {2, 3, 0, 0}, 1, 7, 1, 2);
    // A cell's high byte picks the chip set and its low byte the chip. Layers 0 to 3 belong to
    // floor 0 and 4 to 7 to floor 1; layer 12 holds the out-of-map pattern.
    chips.FillLayer(0, 0x0001);
    for (int x = 1; x < 7; ++x) chips.Set(1, x, 2, 0x0002);
    chips.Set(2, 3, 3, 0x0003).Set(3, 2, 1, 0x0004).Set(3, 4, 1, 0x0005).Set(2, 4, 3, 0x0005);
    for (int x = 0; x < 8; ++x) chips.Set(1, x, 4, 0x0006).Set(2, x, 5, 0x000A);
    // Two ripple cells lie side by side on the path. The value 8 in layer 8 silences the second,
    // so the walker must make the sound on (1, 4) and not on (2, 4).
    chips.Set(0, 1, 4, 0x0007).Set(0, 2, 4, 0x0007).Set(8, 2, 4, 8);
    chips.Set(3, 5, 5, 0x0008).Set(3, 6, 5, 0x0009).Set(3, 5, 6, 0x000B);
    chips.Set(4, 3, 3, 0x0101).Set(5, 2, 2, 0x0002);
    chips.Set(12, 0, 0, 0x0001).Set(12, 1, 3, 0x0007).Set(12, 0, 6, 0x0002);
    Enter(chips, 4, 4, 1);
    MapObjects[1] = {};
    // The model's cells, from the ones the map load left.
    std::vector<CellModel> model(2 * W * H);
    // Model cells are stored column by column, while the tile layers go row by row: floor 1, x 2,
    // y 3 is (8 + 2) x 8 + 3 = 83 here, but 3 x 8 + 2 = 26 in a layer.
    auto M = [&](int floor, int x, int y) -> CellModel& { return model[size_t((floor * W + x) * H + y)]; };
    for (int f = 0; f < 2; ++f)
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                // Copied and not assumed, because entering the map may already have marked cells,
                // and a difference there would run on through every frame.
                const MapCell& c = *CellAt(uint8_t(f), x, y);
                CellModel& m = M(f, x, y);
                m.tileNow = c.tileNow, m.tileBefore = c.tileBefore, m.tileEntered = c.tileEntered, m.tileLeft = c.tileLeft;
                m.landingAge = c.landingAge, m.spriteNow = c.spriteNow, m.spriteBefore = c.spriteBefore;
                m.spriteEntered = c.spriteEntered, m.spriteLeft = c.spriteLeft, m.landingActive = c.landingActive;
                m.trackActive = c.trackActive, m.trackTurn = c.trackTurn, m.trackFacing = c.trackFacing;
                m.trackFoot = c.trackFootOrPrevious;
                std::memcpy(m.offset, c.overlayOffset, sizeof m.offset);
                std::memcpy(m.overlay, c.overlayImage, sizeof m.overlay);
                std::memcpy(m.chip, c.chipImage, sizeof m.chip);
            }
    const std::vector<std::pair<int, int>> path = {{4, 4}, {3, 4}, {3, 3}, {3, 2}, {2, 2}, {1, 2}, {1, 3},
                                                   {1, 4}, {2, 4}, {2, 5}, {5, 5}, {5, 6}, {4, 6}, {4, 2}};
    int compared = 0;
    // Each of the 14 stops lasts 12 frames. The 80 more leave time for the last footprints: the
    // tile left on frame 156 reaches age 63, where its track ends, on frame 219.
    for (int frame = 0; frame < 14 * 12 + 80; ++frame) {
        const int leg = std::min(frame / 12, int(path.size()) - 1);
        const auto tile = path[size_t(leg)];
        // The sprite follows the tile six frames later: on frame 12 the tile is already the second
        // stop and the sprite the first, until frame 18. This pulls the tile counters and the
        // sprite counters apart.
        const auto sprite = path[size_t(std::max(0, std::min((frame - 6) / 12, int(path.size()) - 1)))];
        // For one stop the walker is on floor 1, so the same place on floor 0 must see nobody.
        const uint8_t floor = leg == 6 ? 1 : 0;
        const int timer = 100 + frame;
        // The walker marks both, the model and the cells.
        MarkCellTile(floor, frame == 0, float(tile.first), float(tile.second));
        MarkCellSprite(floor, frame == 0, float(sprite.first), float(sprite.second));
        {
            CellModel& t = M(floor, tile.first, tile.second);
            t.tileNow = 1;
            // The first mark also sets the earlier one, so a walker who is simply there at the
            // start does not count as stepping in, and no sound or effect begins.
            if (frame == 0) t.tileBefore = 1, t.tileEntered = 127;
            CellModel& s = M(floor, sprite.first, sprite.second);
            s.spriteNow = 1;
            if (frame == 0) s.spriteBefore = 1, s.spriteEntered = 127;
        }
        if (frame % 12 == 11 && leg + 1 < int(path.size())) {
            // A step off the tile: straight or turning, either foot.
            const uint8_t turn = uint8_t(leg % 3 == 0), facing = uint8_t(1 + leg % 4), extra = uint8_t(turn ? 1 + (leg / 2) % 4 : leg % 2);
            // Laid on the last frame at a stop, just before the tile is left. The last number
            // means the facing before the turn when turning, and which foot otherwise.
            MarkCellTrack(floor, turn, facing, extra, float(tile.first), float(tile.second));
            CellModel& t = M(floor, tile.first, tile.second);
            t.trackActive = 1, t.trackTurn = turn, t.trackFacing = facing, t.trackFoot = extra;
        }
        if (frame == 30 || frame == 100) {
            // The pass below raises the age before it looks at it, so the landing is first seen at
            // age 1, on this same frame.
            MarkCellLanding(floor, float(tile.first), float(tile.second));
            M(floor, tile.first, tile.second).landingActive = 1;
            M(floor, tile.first, tile.second).landingAge = 0;
        }
        // The model's pass.
        std::vector<int> sounds;
        bool triggered = false;
        auto sheet = [](int s, int c) { return c >= 0 && c < 48 ? 5000 + 100 * s + c : 0; };
        auto framesPer = [](const ChipAttributeRecord& r) { return 8 << r.speedClass; };
        // e is the age since entry. With four frames of 8 ticks, ages 1 to 7 show frame 1, 8 to 15
        // frame 2 and 16 to 23 frame 3; at 24 the chip is back at frame 0. The triggered flag is
        // up just while this runs, and it is what makes a transfer wait.
        auto triggeredFrame = [&](const ChipAttributeRecord& r, int e) {
            const int s = framesPer(r);
            if (e != 0 && e + s < r.frameCount * s) {
                triggered = true;
                return (e + s) / s;
            }
            return 0;
        };
        // With three frames of 8 ticks a held door shows frame 1 from age 1 and frame 2 from age
        // 9, then rests open from 17 without the triggered flag. After it is left it runs back:
        // frame 2 up to age 7, frame 1 from 8, frame 0 from 16, and at rest from 24.
        auto doorFrame = [&](const ChipAttributeRecord& r, const CellModel& c) {
            const int s = framesPer(r);
            if (c.tileNow) {
                const int u = c.tileEntered + s - 1;
                if (u < r.frameCount * s) {
                    triggered = true;
                    return u / s;
                }
                return r.frameCount - 1;
            }
            const int u = r.frameCount * s - c.tileLeft - 1;
            if (u >= 0) {
                triggered = true;
                return u / s;
            }
            return 0;
        };
        // Stopping at 127 matters: a counter that wrapped round to 0 would start its effects again
        // on a cell that nobody touched.
        auto up = [](uint8_t& v) { v = uint8_t(std::min(127, v + 1)); };
        // Rows run from the bottom up because modes 3 and 5 read the counters of the cell below,
        // which must already be those of this frame.
        for (int f = 0; f < 2; ++f)
            for (int y = H - 1; y >= 0; --y)
                for (int x = W - 1; x >= 0; --x) {
                    CellModel& c = M(f, x, y);
                    up(c.tileEntered), up(c.tileLeft), up(c.landingAge);
                    // Entering sets the age to 0 after it was raised, and the effects below look
                    // for 1 or more, so sounds and pictures begin one pass after the step.
                    if (c.tileNow && c.tileNow != c.tileBefore) c.tileEntered = 0;
                    else if (!c.tileNow && c.tileBefore) c.tileLeft = 0;
                    up(c.spriteEntered), up(c.spriteLeft);
                    if (c.spriteNow && c.spriteNow != c.spriteBefore) c.spriteEntered = 0;
                    else if (!c.spriteNow && c.spriteBefore) c.spriteLeft = 0;
                    c.overlay[7] = 0;
                    if (c.landingActive) {
                        c.offset[7][0] = c.offset[7][1] = -8;
                        // Each of the four pictures lasts 8 ages, the first one 7, since age 0 is
                        // not drawn. At age 32 the landing switches itself off.
                        if (c.landingAge >= 1 && c.landingAge <= 31) c.overlay[7] = sheet(7, c.landingAge / 8);
                        else c.landingActive = 0;
                    }
                    for (int k = 0; k < 4; ++k) {
                        const uint16_t cell = chips.cells[size_t(f * 4 + k)][size_t(y * W + x)];
                        const int slot = cell >> 8;
                        const ChipAttributeRecord& r = ChipAttributeTables[slot][cell & 0xFF];
                        const int d = r.drawKind;
                        // Each layer clears the overlay of its own kind before filling it. An
                        // overlay of a kind that no layer of this cell names is left as it was.
                        c.overlay[d] = 0;
                        if (d >= 1 && d <= 3) {
                            c.offset[d][0] = c.offset[d][1] = -8;
                            if (c.spriteEntered >= 1 && c.spriteEntered <= 31) c.overlay[d] = sheet(d, c.spriteEntered / 8);
                        } else if (d == 4) {
                            // The splash sounds once, at age 1, and not from a boat nor where
                            // layer 8 holds 8.
                            if (c.spriteEntered == 1 && chips.cells[8][size_t(y * W + x)] != 8 &&
                                PlayerMoveState.moveForm != MoveFormBoat)
                                sounds.push_back(33);
                            c.offset[d][0] = c.offset[d][1] = -8;
                            // Ripples start five frames later than grass: age 6 gives column 0 and
                            // age 36 gives 31 / 8 = 3.
                            if (c.spriteEntered >= 6 && c.spriteEntered <= 36) c.overlay[d] = sheet(4, (c.spriteEntered - 5) / 8);
                        } else if (d == 5 || d == 6) {
                            c.offset[d][0] = c.offset[d][1] = 0;
                            if (c.tileLeft >= 1 && c.tileLeft <= 63 && c.trackActive) {
                                // The track is given up at age 63 but still drawn on that frame,
                                // as its picture is chosen below from the values already read.
                                if (c.tileLeft == 63) c.trackActive = 0;
                                const int t = c.tileLeft / 16, fc = c.trackFacing, p = c.trackFoot;
                                int n;
                                // A turn picks one of four bends by the facing before and after
                                // it, in columns 32 to 47; the two orders of walking a bend share
                                // one picture. Any other pair falls back to columns 16 to 31, by
                                // the new facing. The last two bits are the stage, 16 ages each.
                                if (c.trackTurn) {
                                    if ((p == 1 && fc == 2) || (p == 3 && fc == 4)) n = 32 + t;
                                    else if ((p == 1 && fc == 3) || (p == 2 && fc == 4)) n = 36 + t;
                                    else if ((p == 4 && fc == 2) || (p == 3 && fc == 1)) n = 40 + t;
                                    else if ((p == 4 && fc == 3) || (p == 2 && fc == 1)) n = 44 + t;
                                    else n = 12 + 4 * fc + t;
                                } else {
                                    n = 4 * fc - 4 + t;
                                    // The foot flips the print to the other side of the path.
                                    // Facing 1 gives side 2 with the foot set and 3 without, so 3
                                    // pixels left or right; facing 2 gives sides 4 and 1, so 1
                                    // pixel up or down.
                                    const int side = ((p ? fc + fc / 2 : fc % 3 + fc) % 4) + 1;
                                    const float scale = fc == 1 || fc == 4 ? 3.0f : 1.0f;
                                    c.offset[d][0] = (side == 2 ? -1.0f : side == 3 ? 1.0f : 0.0f) * scale;
                                    c.offset[d][1] = (side == 1 ? 1.0f : side == 4 ? -1.0f : 0.0f) * scale;
                                }
                                if (fc != 0) c.overlay[d] = sheet(d, n);
                            }
                        } else if (d == 8) {
                            c.offset[8][0] = -92, c.offset[8][1] = -92, c.overlay[8] = sheet(8, 0);
                        } else if (d == 9) {
                            // Kind 9 shares the picture of kind 8 and sits 12 pixels lower.
                            c.offset[9][0] = -92, c.offset[9][1] = -80, c.overlay[9] = sheet(8, 0);
                        }
                        const bool bottom = y + 1 >= H;
                        // The bottom row has no cell below it, so chips of modes 3 and 5 stay at
                        // frame 0 there.
                        CellModel* below = bottom ? nullptr : &M(f, x, y + 1);
                        int shown = 0;
                        switch (r.animMode) {
                        case 1:
                            // Every loop reads the one timer, so equal chips move in step. At
                            // timer 100 a chip with 8 ticks and four frames shows 12 % 4 = 0, and
                            // from 104 on frame 1.
                            shown = ((PlantedInMapModels() == 3 ? timer - 1 : timer) / framesPer(r)) % r.frameCount;
                            break;
                        case 2:
                            if (d == 1 && c.spriteEntered == 1) sounds.push_back(30);
                            shown = triggeredFrame(r, c.spriteEntered);
                            break;
                        case 3: shown = below ? triggeredFrame(r, below->spriteEntered) : 0; break;
                        case 4:
                            // Sounds on stepping in and on stepping off. The step sound belongs to
                            // mode 4 alone: chip 5 carries one too, but in mode 5 it stays silent.
                            if (c.tileEntered == 1 || c.tileLeft == 1) {
                                if (r.stepSound == 1) sounds.push_back(31);
                                if (r.stepSound == 2) sounds.push_back(32);
                            }
                            shown = doorFrame(r, c);
                            break;
                        case 5: shown = below ? doorFrame(r, *below) : 0; break;
                        default: break;
                        }
                        const uint8_t n = r.frames[shown];
                        c.chip[k] = n != 0 ? 20000 + slot * 256 + n : 0;
                    }
                }
        // Done after the whole pass, because a cell's tileNow is still needed by the mode 5 chip
        // above it. Clearing the marks means the walker has to set them anew each frame.
        for (CellModel& c : model) {
            c.tileBefore = c.tileNow, c.tileNow = 0;
            c.spriteBefore = c.spriteNow, c.spriteNow = 0;
        }
        // At most two requests of one sound in a frame.
        std::vector<int> kept;
        for (int s : sounds)
            if (std::count(kept.begin(), kept.end(), s) < 2) kept.push_back(s);
        FieldSceneState.chipTimer = timer;
        // Lowered before the pass, so that a raised flag can only come from this frame.
        FieldSceneState.triggeredAnim = 0;
        ClearEffects();
        RunChipPass();
        const std::string at = "frame " + std::to_string(frame);
        ASSERT_EQ(Effects(), kept) << at;
        ASSERT_EQ(FieldSceneState.triggeredAnim, triggered ? 1 : 0) << at;
        for (int f = 0; f < 2; ++f)
            for (int x = 0; x < W; ++x)
                for (int y = 0; y < H; ++y) {
                    const MapCell& c = *CellAt(uint8_t(f), x, y);
                    const CellModel& m = M(f, x, y);
                    const std::string where = at + " cell " + std::to_string(f) + " " + std::to_string(x) + " " + std::to_string(y);
                    ASSERT_EQ(std::vector<int>({c.tileNow, c.tileBefore, c.tileEntered, c.tileLeft, c.landingAge, c.spriteNow,
                                                c.spriteBefore, c.spriteEntered, c.spriteLeft, c.landingActive, c.trackActive,
                                                c.trackTurn, c.trackFacing, c.trackFootOrPrevious}),
                              std::vector<int>({m.tileNow, m.tileBefore, m.tileEntered, m.tileLeft, m.landingAge, m.spriteNow,
                                                m.spriteBefore, m.spriteEntered, m.spriteLeft, m.landingActive, m.trackActive,
                                                m.trackTurn, m.trackFacing, m.trackFoot}))
                        << where;
                    ASSERT_EQ(0, std::memcmp(c.overlayImage, m.overlay, sizeof m.overlay)) << where;
                    ASSERT_EQ(0, std::memcmp(c.chipImage, m.chip, sizeof m.chip)) << where;
                    // Offsets are compared just where an overlay is shown; without a picture an
                    // offset has no effect, and the two sides may keep different old ones.
                    for (int d = 0; d < 10; ++d)
                        if (m.overlay[d] != 0) {
                            ASSERT_EQ(c.overlayOffset[d][0], m.offset[d][0]) << where << " kind " << d;
                            ASSERT_EQ(c.overlayOffset[d][1], m.offset[d][1]) << where << " kind " << d;
                        }
                    ++compared;
                }
        // The out-of-map pattern: layer k, row py, column px.
        for (int k = 0; k < 4; ++k)
            for (int py = 0; py < 2; ++py)
                for (int px = 0; px < 2; ++px) {
                    // Each of the four layers takes two rows of layer 12: layer 3 reads rows 6 and
                    // 7, which is why a map needs 2 columns and 8 rows.
                    const uint16_t cell = chips.cells[12][size_t((2 * k + py) * W + px)];
                    const ChipAttributeRecord& r = ChipAttributeTables[cell >> 8][cell & 0xFF];
                    // The pattern loops whatever the chip's mode is, so the grass chip moves here
                    // without being entered. A chip with an empty record has a count of 0, and the
                    // lower limit of 1 keeps the remainder defined.
                    const uint8_t n = r.frames[(timer / framesPer(r)) % std::max<int>(1, r.frameCount)];
                    ASSERT_EQ(OutOfMapPattern[k][py][px], n != 0 ? 20000 + (cell >> 8) * 256 + n : 0) << at << " pattern " << k;
                }
    }
    // 248 frames of 128 cells make 31744 comparisons in a full run.
    EXPECT_GT(compared, 10000);
}

// --- One floor's draw list ------------------------------------------------------------

TEST_F(MapModelTest, EachFloorDrawsItsLayersObjectsAndPlayerInTheirOrder) {
    FmfBuilder small(8, 8);
    Enter(small, 2, 3, 1);
    // Every cell its own pictures: four chip layers per floor and the flat
    // overlays; the out-of-map pattern; two objects on floor 0, one on
    // floor 1, and the player.
    std::vector<int> pool;
    // Places 0 to 7 serve the chip layers of both floors, 8 to 17 the ten overlay kinds and 18 to
    // 21 the pattern, so a wrong layer shows as a wrong number. The remainders below leave gaps
    // without a picture, which must draw nothing.
    for (int i = 0; i < 24; ++i) pool.push_back(Image());
    for (int f = 0; f < 2; ++f)
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                MapCell& c = *CellAt(uint8_t(f), x, y);
                for (int k = 0; k < 4; ++k) c.chipImage[k] = (x + y + k + f) % 5 == 0 ? 0 : pool[size_t(k + 4 * f)];
                for (int d = 0; d < 10; ++d) {
                    c.overlayImage[d] = (x * 3 + y + d) % 4 == 0 ? pool[size_t(8 + d)] : 0;
                    c.overlayOffset[d][0] = float(d % 3) - 8.5f;
                    c.overlayOffset[d][1] = -float(d % 2) * 3;
                }
            }
    for (int k = 0; k < 4; ++k)
        for (int py = 0; py < 2; ++py)
            for (int px = 0; px < 2; ++px) OutOfMapPattern[k][py][px] = (k + py + px) % 3 == 0 ? 0 : pool[size_t(18 + k)];
    const uint16_t ids[3] = {7, 9, 11};
    const int objectPictures[3] = {Image(), Image(), Image()};
    for (int i = 0; i < 3; ++i) {
        FieldObjectStateRecord& o = FieldObjectState[ids[i]];
        o = {};
        o.active = 1;
        o.floor = uint8_t(i == 2);
        o.x = float(1 + i), o.y = float(2 + i);
        o.pixelX = o.x * 16 + 8 + float(i) * 2.5f, o.pixelY = o.y * 16 + 8 - float(i) * 3.25f;
        o.offsetY = i == 1 ? -4.75f : 0;
        o.frame = 0;
        MapObjects[ids[i]].image = uint16_t(20 + i);
        ObjectImages[20 + i][0] = objectPictures[i];
    }
    std::fill(std::begin(ObjectDrawRows.count), std::end(ObjectDrawRows.count), 0);
    for (uint16_t id : ids) AddObjectToDrawRow(DrawRowOf(FieldObjectState[id].pixelY), id);
    // The row list now reads 7, 9 and is drawn from its end, so 9 comes first and 7 lies over it.
    // Object 9 is also in its own row and is drawn twice.
    AddObjectToDrawRow(DrawRowOf(FieldObjectState[7].pixelY), 9);  // two in one half-row, 9 added last
    const int player = Image();
    Progress.sex = 0;
    PlayerMoveState.frame = 0;
    PlayerImages.chips[0][0] = player;
    const int32_t playerRow = DrawRowOf(PlayerMoveState.pixelY);
    // This view may reach past the map, where floor 0 shows the pattern. The clamped one holds
    // real cells only, so CellAt can be used there without a check.
    const CellRect view = GetViewRect(false);
    const CellRect clamped = GetViewRect(true);
    const float camX = -20.5f, camY = 33.75f;
    const int cx = int(camX), cy = int(camY);
    // The model: what each floor draws, in order, as (picture, x, y).
    auto model = [&](uint8_t floor) {
        std::vector<std::vector<int>> out;
        auto put = [&](int image, int x, int y) {
            if (image != 0) out.push_back({image, x, y});
        };
        // Camera and offset are each cut to whole pixels before they are added: -20.5 and -8.5
        // give -20 - 8 = -28, where cutting the sum would give -29.
        auto overlay = [&](const MapCell& c, int d, int x, int y) {
            if (c.overlayImage[d] != 0)
                put(c.overlayImage[d], x * 16 + cx + int(c.overlayOffset[d][0]), y * 16 + cy + int(c.overlayOffset[d][1]));
        };
        auto inMap = [](int x, int y) { return x >= 0 && y >= 0 && x < 8 && y < 8; };
        // The pattern repeats every two cells. abs is needed because -1 % 2 is -1 in C++, which
        // would index before the array.
        auto pattern = [&](int layer, int x, int y) { return OutOfMapPattern[layer][std::abs(y) % 2][std::abs(x) % 2]; };
        auto layer = [&](int k) {
            for (int y = view.top; y < view.bottom; ++y)
                for (int x = view.left; x < view.right; ++x) {
                    // Past the edge floor 1 draws nothing, so the ground pattern of floor 0 stays
                    // visible there.
                    if (inMap(x, y)) put(CellAt(floor, x, y)->chipImage[k], x * 16 + cx, y * 16 + cy);
                    else if (floor == 0) put(pattern(k, x, y), x * 16 + cx, y * 16 + cy);
                }
        };
        // Ripples lie under the lowest chip layer and are drawn for floor 0 alone.
        if (floor == 0)
            for (int y = clamped.top; y < clamped.bottom; ++y)
                for (int x = clamped.left; x < clamped.right; ++x) overlay(*CellAt(0, x, y), 4, x, y);
        layer(0);
        // Footprints come between layers 0 and 1, so they lie on the ground but under what stands
        // on it.
        for (int y = clamped.top; y < clamped.bottom; ++y)
            for (int x = clamped.left; x < clamped.right; ++x) {
                overlay(*CellAt(floor, x, y), 5, x, y);
                overlay(*CellAt(floor, x, y), 6, x, y);
            }
        layer(1);
        for (int y = view.top; y < view.bottom; ++y)
            for (int half = 0; half < 2; ++half) {
                // Each map row has two half-rows, in which objects come before the chips. A chip
                // of layer 2 hides objects of the upper half, while those of the lower half are
                // drawn over it and are hidden by layer 3 of the same row.
                const int L = 2 * y + half;
                auto objects = [&] {
                    // Eight map rows give half-rows 0 to 15; the view can go past them, and the
                    // row lists must not be read there.
                    if (L < 0 || L >= 16) return;
                    for (int i = ObjectDrawRows.count[L] - 1; i >= 0; --i) {
                        const FieldObjectStateRecord& o = FieldObjectState[ObjectDrawRows.ids[L][i]];
                        if (o.floor != floor) continue;
                        // Unlike the chips, the whole sum is cut once. Object 11 has 61 - 20.5 -
                        // 16 = 24.5 and lands on 24, where cutting the camera first would give 25.
                        put(ObjectImages[MapObjects[ObjectDrawRows.ids[L][i]].image][0], int(o.pixelX + camX - 16 + o.offsetX),
                            int(o.pixelY + camY - 24 + o.offsetY));
                    }
                    // The player follows the objects of the same half-row and so stands in front
                    // of them.
                    if (L == playerRow && PlayerMoveState.floor == floor)
                        put(player, int(PlayerMoveState.pixelX + camX - 16), int(PlayerMoveState.pixelY + camY - 24));
                };
                if (PlantedInMapModels() != 4) objects();
                for (int x = view.left; x < view.right; ++x) {
                    if (inMap(x, y)) {
                        const MapCell& c = *CellAt(floor, x, y);
                        if (half == 1) {
                            // The landing comes first, then grass and both cherry kinds, all after
                            // the objects and the player, so they cover the feet.
                            for (int d : {7, 1, 2, 3}) overlay(c, d, x, y);
                            put(c.chipImage[3], x * 16 + cx, y * 16 + cy);
                        } else {
                            put(c.chipImage[2], x * 16 + cx, y * 16 + cy);
                        }
                    } else if (floor == 0) {
                        put(pattern(2 + half, x, y), x * 16 + cx, y * 16 + cy);
                    }
                }
                if (PlantedInMapModels() == 4) objects();
            }
        return out;
    };
    // The second visit must give the same lists, which shows that drawing a floor changes nothing
    // that the next drawing depends on.
    for (int visit = 0; visit < 2; ++visit)
        for (uint8_t floor = 0; floor < 2; ++floor) {
            ResetDrawTrace();
            DrawFieldFloor(floor, playerRow, view, camX, camY);
            std::vector<std::vector<int>> got;
            // Picture and place are enough here, as the test is about the order and the rounding;
            // the blend of each command is not compared.
            for (const DrawCommand& c : GetDrawTrace()) got.push_back({c.image, int(c.x[0]), int(c.y[0])});
            const std::vector<std::vector<int>> want = model(floor);
            ASSERT_EQ(got.size(), want.size()) << "visit " << visit << " floor " << int(floor);
            for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "visit " << visit << " floor " << int(floor) << " draw " << i;
        }
    // These tables are global, so the pictures put in are taken out again for the tests that
    // follow.
    for (int i = 0; i < 3; ++i) ObjectImages[20 + i][0] = 0;
    PlayerImages.chips[0][0] = 0;
    std::memset(OutOfMapPattern, 0, sizeof OutOfMapPattern);
}

}  // namespace
