// The battle frame: its layer order, the status panels' HP trails and
// experience bar, the background patterns, the doll picture frames, the doll
// sprite routines and the effect animations, read from the draw trace and the
// sound requests of a wild battle on the demo data (no graphics).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/background_anim.h"
#include "battle_scene/battle_draw.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/doll_draw.h"
#include "battle_scene/effect_anims.h"
#include "battle_scene/sprite_anims.h"
#include "support/battle_scene_fixture.h"
#include "support/table_edits.h"
#include "battle_scene/battle_message.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "framework/frame_loop.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/typewriter.h"
#include "platform/draw.h"

namespace {

// Each test starts from the same seeded wild battle, already run to the command menu, with the
// pictures loaded and the sound queue empty. A test then changes the shared battle state, runs
// whole frames or steps one routine directly, and reads the result from the state's fields, the
// draw trace or the sound requests. Routines that report whether they are still running are
// stepped in a loop, so the number of calls gives the length of an animation.
class BattleDraw : public BattleSceneTest {
protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        // Level 7, style 0 and species 3 have to be set before StartBattle, which builds the foe's
        // side from them. The fixed seed 1234 makes the battle the same on each run.
        SetWildBattleParams(7, 0, 3);
        StartBattle(FieldScene, BattleWild, 3, 1234, 0);
        // Set by hand after StartBattle, so that the frames run by ToCommandMenu are frames of the
        // battle scene.
        CurrentScene = BattleScene;
        ToCommandMenu();
        // Drops the requests left over from the way to the menu. The tests compare whole sound
        // lists, so an earlier request would make them fail.
        ClearSounds();
    }
    static void ClearSounds() {
        // The queue keeps its length and its counts per sound id apart, so both are reset
        // together. Clearing the length alone would leave old counts behind for the next request.
        SoundRequestQueue.length = 0;
        std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
    }
    std::vector<int> Sounds() const { return Effects(); }
    // Index of the first command drawing `image` onto the main screen, or -1.
    static int FirstDraw(int image) {
        const std::vector<DrawCommand>& trace = GetDrawTrace();
        // A released picture has handle 0 and one that failed to load has -1. The test for image >
        // 0 keeps such a handle from matching a command, so a picture that isn't loaded gives -1.
        for (size_t i = 0; i < trace.size(); ++i)
            if (trace[i].image == image && image > 0) return int(i);
        return -1;
    }
};

TEST_F(BattleDraw, DrawsTheFrameInItsLayerOrder) {
    // Kind 0 uses pattern A, whose first sprite shows background[0], the picture looked up below.
    // The reset comes after the change so that the sprites are set up for the new kind.
    GetBattleState().backgroundKind = 0;
    ResetBattleBackground();
    GetBattler(0).onField = GetBattler(1).onField = 1;
    // The battle stands at the command menu, so turning the message window on as well brings all
    // five layers into one frame.
    BattleSceneState.messageWindowShown = 1;
    Frames(1);
    const int background = FirstDraw(BattleImages.background[0]);
    const int doll = FirstDraw(BattleImages.dollTarget[1]);
    const int panel = FirstDraw(BattleImages.statusBase[0]);
    const int command = FirstDraw(BattleImages.commandBase);
    const int message = FirstDraw(BattleImages.messageBase);
    // A missing layer gives -1, which would pass as lying below the next one. Checking these two
    // is enough: the panel, command and message indices must each exceed an index that is already
    // known to be 0 or more.
    ASSERT_GE(background, 0);
    ASSERT_GE(doll, 0);
    EXPECT_LT(background, doll);
    EXPECT_LT(doll, panel);
    EXPECT_LT(panel, command);
    EXPECT_LT(command, message);
    // Both dolls are drawn through the masked work target, and the frame
    // ends with blend alpha at 255.
    const std::vector<DrawCommand>& trace = GetDrawTrace();
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const DrawCommand& c) { return c.image == BattleImages.dollTarget[1] && c.target == MainScreen; }),
              2);
    int mode = 0, level = 0;
    GetBlendMode(&mode, &level);
    EXPECT_EQ(mode, kBlendAlpha);
    EXPECT_EQ(level, 255);
}

TEST_F(BattleDraw, SkippedFramesDrawNothingButTheDollsAndBackgroundMoveOn) {
    const int before = BattleSceneState.pictureCounter[0];
    ResetDrawTrace();
    // With the flag at 0 the frame issues no draw commands, but the picture counter must still
    // step by one. Otherwise the dolls would animate more slowly whenever frames are skipped.
    DrawFrameFlag = 0;
    DrawBattleFrame();
    EXPECT_TRUE(GetDrawTrace().empty());
    EXPECT_EQ(BattleSceneState.pictureCounter[0], before + 1);
}

TEST_F(BattleDraw, HpTrailsFollowDamageSlowlyAndHealingAtOnce) {
    Battler& b = GetBattler(0);
    PuppetSlot& slot = BattlerSlot(b);
    const int maxHp = GetBattlerMaxHP(b);
    slot.hp = int16_t(maxHp);
    // Both bars start at the full width of 190, so the first step after the damage shows how each
    // of them leaves the same point.
    b.hpBar[0] = b.hpBar[1] = 190.0f;
    slot.hp = int16_t(maxHp / 2);
    const int half = StepHpTrails(b);
    // Integer arithmetic, multiplying before dividing: with a maximum of 41, half is 20 and the
    // width is 20 * 190 / 41 = 92. Dividing first would give 0.
    EXPECT_EQ(half, maxHp / 2 * 190 / maxHp);
    EXPECT_FLOAT_EQ(b.hpBar[1], float(half));                           // the coloured bar drops at once
    // The band closes a thirteenth of the remaining gap per step. From 190 towards 92 the first
    // step gives 190 - 98 / 13, about 182.5.
    EXPECT_FLOAT_EQ(b.hpBar[0], 190.0f + (half - 190.0f) / 13.0f);      // the red band shrinks behind it
    // Each step leaves 12/13 of the gap, so after 200 steps a gap of 98 is down to about 0.00001,
    // within the tolerance of the float comparison.
    for (int i = 0; i < 200; ++i) StepHpTrails(b);
    EXPECT_FLOAT_EQ(b.hpBar[0], float(half));
    slot.hp = int16_t(maxHp);
    StepHpTrails(b);
    EXPECT_FLOAT_EQ(b.hpBar[0], 190.0f);                                // the red band jumps up
    EXPECT_FLOAT_EQ(b.hpBar[1], half + (190.0f - half) / 13.0f);         // the bar rises over the blue band
    slot.hp = 1;
    // With a maximum of 41 the target width is 190 / 41 = 4, and a thirteenth of the way from 0
    // would reach only 0.31. The bar therefore needs its lower limit of one pixel to pass.
    b.hpBar[1] = 0.0f;
    StepHpTrails(b);
    EXPECT_GE(b.hpBar[1], 1.0f);  // a living doll always shows a sliver
}

TEST_F(BattleDraw, TheExperienceBarIsThePartOfTheWayToTheNextLevel) {
    PuppetRecord r{};
    InitPuppetRecord(r);
    r.species = 1;
    const uint8_t curve = GetDollSpecies(r.species).growthCurve;
    const ExpTable& table = BuildExpTables();
    const uint32_t low = table.threshold[curve][10], high = table.threshold[curve][11];
    // The two thresholds must lie at least 2 apart, or the half-way case would fall together with
    // the case at the level's own threshold. With a gap of 100 the half-way width is 50 * 216 /
    // 100 = 108.
    ASSERT_GT(high, low + 1);
    struct Case {
        const char* name;
        uint8_t level;
        uint32_t exp;
        int width;
    };
    // The last two cases have no next level to count towards, so the bar is full even with
    // experience 0. Below the level's own threshold the unsigned difference would wrap round to a
    // huge number, so the width has to be held at 0.
    const Case cases[] = {
        {"at the level's threshold", 10, low, 0},
        {"half way", 10, low + (high - low) / 2, int(uint64_t((high - low) / 2) * 216 / (high - low))},
        {"at the next threshold", 10, high, 216},
        {"below the threshold", 10, low - 1, 0},
        {"a level byte of 0 reads as level 1", 0, 0, 0},
        {"level 100", 100, 0, 216},
        {"a level byte past 100 reads as 100", 255, 0, 216},
    };
    for (const Case& c : cases) {
        r.exp = c.exp;
        PuppetSlot slot{};
        EncodePuppetRecord(&slot.stored, &r);
        // The level byte lies in the slot, outside the encoded record, and is set apart from the
        // experience. That lets the two disagree, as they do in several of the cases.
        slot.level = c.level;
        EXPECT_EQ(ExpWidth(slot, 216), c.width) << c.name;
    }
}

TEST_F(BattleDraw, BackgroundPatternsByKind) {
    struct Case {
        int kind;
        char pattern;
    };
    // One kind for each pattern letter from A to K, and a second one for J. The kind numbers do
    // not rise with the letters, so a pattern can't be worked out from a range of kinds.
    for (Case c : {Case{0, 'A'}, Case{5, 'B'}, Case{25, 'C'}, Case{18, 'D'}, Case{42, 'E'}, Case{58, 'F'},
                   Case{46, 'G'}, Case{53, 'H'}, Case{60, 'I'}, Case{2, 'J'}, Case{61, 'J'}, Case{17, 'K'}})
        EXPECT_EQ(BackgroundPattern(c.kind), c.pattern) << "kind " << c.kind;
}

TEST_F(BattleDraw, PatternAScrollsTwoCopiesOnePixelEveryFiveFrames) {
    GetBattleState().backgroundKind = 0;
    ResetBattleBackground();
    // One update is needed before the sprites can be read, since it is the update that places them
    // and gives them their pictures.
    UpdateBattleBackground();
    const BackgroundSprite* s = BattleBackgroundSprites;
    EXPECT_EQ(s[0].image, BattleImages.background[0]);
    EXPECT_EQ(s[1].image, BattleImages.background[0]);
    EXPECT_EQ(s[2].image, BattleImages.background[1]);
    const int x0 = s[0].x, x1 = s[1].x;
    for (int i = 0; i < 5; ++i) UpdateBattleBackground();
    EXPECT_EQ(s[0].x - x0, 1);
    // Either copy may be the one in front, so only the distance is checked. It has to stay 1080
    // for the two copies to join without a gap or an overlap.
    EXPECT_EQ(std::abs(s[0].x - s[1].x), 1080);
    // A pixel every 5 updates makes 10800 / 5 = 2160 pixels, twice the distance of 1080 between
    // the copies, which brings both back to where they began. The 5 updates already made are taken
    // off.
    for (int i = 0; i < 10800 - 5; ++i) UpdateBattleBackground();
    EXPECT_EQ(s[0].x, x0);  // the counter has come round
    EXPECT_EQ(s[1].x, x1);
}

TEST_F(BattleDraw, PatternDCyclesItsPartsEveryFourFrames) {
    GetBattleState().backgroundKind = 18;
    ResetBattleBackground();
    std::vector<int> images;
    for (int i = 0; i < 9; ++i) {
        UpdateBattleBackground();
        images.push_back(BattleBackgroundSprites[2].image);
    }
    EXPECT_EQ(BattleBackgroundSprites[5].alpha, 0.0);
    // Sprites 5 and 6 hold the two pictures that sprite 2 shows in turn, so the expected list is
    // built from their handles.
    const int a = BattleBackgroundSprites[5].image, b = BattleBackgroundSprites[6].image;
    // The first run is three long and not four, which fits a counter that steps before the picture
    // is chosen: counts 1 to 9 divided by 4 give 0, 0, 0, 1, 1, 1, 1, 2, 2, and 2 is the first
    // picture again.
    EXPECT_EQ(images, (std::vector<int>{a, a, a, b, b, b, b, a, a}));
}

TEST_F(BattleDraw, IdleFramesSlowDownAsHpFalls) {
    Battler& b = GetBattler(0);
    PuppetSlot& slot = BattlerSlot(b);
    const int maxHp = GetBattlerMaxHP(b);
    b.spriteMode = PoseNormal;
    BattleSceneState.actorHold[0] = 0;
    // Counts how often the shown frame changes in 448 updates at the given HP. The counter goes
    // back to 0 first so that the runs can be compared, and last starts at -1, so the opening
    // frame counts as a change too.
    auto changes = [&](int hp) {
        slot.hp = int16_t(hp);
        BattleSceneState.pictureCounter[0] = 0;
        int count = 0, last = -1;
        for (int i = 0; i < 448; ++i) {
            UpdateDollPictureAnimation();
            if (BattleSceneState.pictureFrame[0] != last) ++count;
            last = BattleSceneState.pictureFrame[0];
        }
        return count;
    };
    // Half is rounded up so that an odd maximum does not slip under the limit: of 41, 21 is still
    // at least half, while 20 would be below it. A fifth lies clearly under a quarter.
    const int full = changes(maxHp), half = changes((maxHp + 1) / 2), low = changes(maxHp / 5);
    EXPECT_EQ(full, half);     // exactly half still breathes at full speed
    // The factor is 3 and not 4 because the opening frame is counted in both runs: 4k + 1 changes
    // against k + 1 is a little less than four times as many.
    EXPECT_GT(full, 3 * low);  // below a quarter, four times slower
    // The hit pose overrides the idle cycle within a single update, although the HP is still low
    // from the last run.
    b.spriteMode = PoseHit;
    UpdateDollPictureAnimation();
    EXPECT_EQ(BattleSceneState.pictureFrame[0], 6);
    EXPECT_EQ(BattleSceneState.hitFrame[0], 1);
}

TEST_F(BattleDraw, SendOutSwingsArrivesGrowsAndStands) {
    StartSendOutAnimation(0);
    int calls = 0;
    do {
        StepSendOutAnimation(0);
        ++calls;
    } while (DollSpriteAnims.swinging[0]);
    EXPECT_EQ(calls, 20);  // swings 19 frames, arrives on the 20th call
    EXPECT_EQ(Sounds(), (std::vector<int>{56}));  // style 0
    // Starts at 1 because the call that returns 0 ends the loop without being counted in its body.
    // The other loops below that start at 1 do so for the same reason.
    int rest = 1;
    while (StepSendOutAnimation(0)) ++rest;
    const Battler& b = GetBattler(0);
    EXPECT_EQ(b.spriteMode, PoseNormal);
    EXPECT_EQ(b.tintLevel, 0.0f);
    EXPECT_EQ(b.spriteScaleY, 1.0f);
    EXPECT_EQ(DollSpriteAnims.entryHold[0], 61);
    // The hold alone takes 61 calls, so this leaves more than ten for the stages around it.
    EXPECT_GT(rest, 61 + 10);
}

TEST_F(BattleDraw, WithdrawFadesShrinksAndSwingsBack) {
    StartWithdrawAnimation(1);
    int frames = 1;
    while (StepWithdrawAnimation(1)) ++frames;
    const Battler& b = GetBattler(1);
    EXPECT_EQ(Sounds(), (std::vector<int>{57}));
    EXPECT_EQ(b.tintLevel, 255.0f);
    EXPECT_EQ(b.spriteScaleY, 0.0f);
    EXPECT_NEAR(b.spriteX, -250.0f, 0.01f);  // the far end of the entry arc
    EXPECT_NEAR(b.spriteY, -250.0f, 0.01f);
    EXPECT_EQ(DollSpriteAnims.swinging[1], 1);  // only the shard shows
    // A lower limit made of the three stages in order: the fade, the shrinking and the swing of 19
    // frames, the same length as when a doll is sent out.
    EXPECT_GE(frames, 15 + 9 + 19);
}

// A doll whose picture an action left wider than high: the withdraw's swing
// begins once the y scale is 0, and the x scale goes on shrinking with it.
TEST_F(BattleDraw, TheWithdrawSwingWaitsForTheYScaleOnly) {
    Battler& b = GetBattler(1);
    b.spriteScaleX = 1.0f;
    b.spriteScaleY = 0.5f;
    // The tint is already full, so the fade has nothing left to do and the frames counted below
    // are those of the shrinking alone.
    b.tintLevel = 255.0f;
    StartWithdrawAnimation(1);
    int frames = 0;
    while (!DollSpriteAnims.swinging[1]) {
        StepWithdrawAnimation(1);
        ASSERT_LT(++frames, 100);
    }
    // Taking 0.1 from 0.5 five times in floating point may leave a tiny rest above 0, which then
    // costs a sixth step.
    EXPECT_LE(frames, 6);  // five or six steps of 0.1 from 0.5
    EXPECT_EQ(b.spriteScaleY, 0.0f);
    // The x scale began at 1.0 and is still above 0 when the swing starts, which shows that the
    // swing did not wait for it.
    EXPECT_GT(b.spriteScaleX, 0.0f);
    while (StepWithdrawAnimation(1)) ASSERT_LT(++frames, 100);
    EXPECT_EQ(b.spriteScaleX, 0.0f);
}

TEST_F(BattleDraw, FaintFadesTypesHoldsAndStampsTheFaintOrder) {
    // This routine has no start call here, so its counter is put to 0 by hand to make it run from
    // its beginning.
    DollSpriteAnims.routineCounter[1] = 0;
    int frames = 1;
    while (RunFaintAnimation(1)) {
        ++frames;
        ASSERT_LT(frames, 1000);
    }
    const Battler& b = GetBattler(1);
    EXPECT_EQ(Sounds()[0], 63);
    EXPECT_EQ(b.fainted, 1);
    EXPECT_EQ(b.onField, 0);
    // The stamp takes the counter's value before the counter goes up: the first doll to faint gets
    // 0 and leaves the counter at 1, so stamps rise in the order of fainting.
    EXPECT_EQ(b.faintStamp, 0);
    EXPECT_EQ(GetBattleState().faintCounter, 1);
    // Only a lower limit, because the time the message takes to type comes on top of the 16 frames
    // and the hold.
    EXPECT_GE(frames, 16 + MessageHoldFrames());
}

// The element entry effect: for the shown style's first element type, the
// cells drawn n frames after the doll arrived, with their blends and levels.
TEST_F(BattleDraw, TheEntryEffectFollowsTheElementTable) {
    const BattleImagesRecord& im = BattleImages;
    struct Sheet {
        const char* name;
        const int* cells;
        int count;
    };
    const Sheet sheets[] = {{"mu", im.entryMu, 3},         {"honoo", im.entryHonoo, 5},   {"mizu", im.entryMizu, 5},
                            {"shizen", im.entryShizen, 4}, {"daichi", im.entryDaichi, 4}, {"koutetsu", im.entryKoutetsu, 4},
                            {"kaze", im.entryKaze, 3},     {"kaminari", im.entryKaminari, 4}, {"hikari", &im.entryHikari, 1},
                            {"yami", im.entryYami, 5},     {"mei", im.entryMei, 3},       {"doku", im.entryDoku, 8},
                            {"tou", im.entryTou, 2},       {"maboroshi", im.entryMaboroshi, 5}, {"oto", im.entryOto, 5},
                            {"yume", im.entryYume, 6},     {"yugami", im.entryYugami, 7}};
    // A cell that isn't loaded would have a handle of 0 or -1. It could match commands that draw
    // no picture, or never match at all, and the lists below would mean nothing.
    for (const Sheet& sheet : sheets)
        for (int k = 0; k < sheet.count; ++k) ASSERT_GT(sheet.cells[k], 0) << sheet.name << k;
    // "sheet cell blend level" for each entry cell drawn, in order.
    const auto drawn = [&] {
        std::vector<std::string> out;
        // The trace is the outer loop, so the strings come out in drawing order. This matters
        // where two cells overlap in one frame.
        for (const DrawCommand& c : GetDrawTrace())
            for (const Sheet& sheet : sheets)
                for (int k = 0; k < sheet.count; ++k)
                    if (c.image == sheet.cells[k])
                        out.push_back(std::string(sheet.name) + std::to_string(k) +
                                      (c.blendMode == kBlendAdd ? " add " : c.blendMode == kBlendAlpha ? " alpha " : " ? ") +
                                      std::to_string(c.blendLevel));
        return out;
    };
    struct Case {
        uint8_t type;
        int n;
        std::vector<std::string> cells;
    };
    // An empty list means that the effect is over. Its length differs by type: type 2 draws
    // nothing more by frame 30, while type 16 still shows its last cell at 36.
    const Case cases[] = {
        {1, 6, {"mu1 add 255"}},         {1, 20, {"mu2 add 143"}},          {1, 36, {}},
        {2, 24, {"honoo4 add 255"}},     {2, 30, {}},                       {3, 1, {"mizu0 add 255"}},
        {4, 24, {"shizen3 add 255"}},    {4, 30, {"shizen3 add 64"}},       {5, 18, {"daichi2 alpha 255"}},
        {5, 30, {"daichi3 alpha 64"}},   {6, 12, {"koutetsu2 add 255"}},    {7, 1, {"kaze0 alpha 64"}},
        {7, 18, {"kaze2 alpha 255"}},    {8, 12, {"kaminari1 add 255"}},    {8, 30, {"kaminari3 add 255"}},
        {9, 10, {"hikari0 add 185"}},    {9, 36, {}},                       {10, 12, {"yami2 alpha 255"}},
        {11, 6, {"mei2 add 255"}},       {12, 1, {"doku1 alpha 32"}},       {12, 6, {"doku2 alpha 128", "doku4 alpha 255"}},
        {12, 30, {"doku2 alpha 32", "doku6 alpha 64"}},                     {13, 12, {"tou0 add 255"}},
        {13, 30, {"tou0 add 64"}},       {14, 24, {"maboroshi4 add 255"}},  {15, 6, {"oto1 add 255"}},
        {16, 6, {"yume1 alpha 255", "yume0 alpha 255"}},                {16, 36, {"yume5 alpha 255"}},
        {17, 6, {"yugami0 add 255", "yugami2 add 255"}},                    {17, 36, {}},
    };
    Battler& b = GetBattler(0);
    b.onField = 1;
    b.fainted = 0;
    b.spriteByte = 0;
    b.style = b.shownStyle = 1;
    b.type1 = 0;  // no poison back layer
    DollSpriteAnims.swinging[0] = 0;
    // The effect takes its element from the species table's entry for the shown style, not from
    // the battler's own type1, which was set to 0 above. Editing styles[1] therefore matches
    // shownStyle 1.
    DollStyle& style = EditDollSpeciesForTest(b.shownSpecies).styles[1];
    const uint8_t type = style.type1;
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " n " + std::to_string(c.n));
        style.type1 = c.type;
        // Setting the count directly shows the effect at frame n without running the frames before
        // it.
        DollSpriteAnims.entryEffect[0] = c.n;
        ResetDrawTrace();
        SetDrawTarget(MainScreen);
        DrawBattleDoll(0);
        EXPECT_EQ(drawn(), c.cells);
        if (c.type == 16 && c.n == 6) {  // the second cell 4 L behind the doll
            const std::vector<DrawCommand>& trace = GetDrawTrace();
            std::vector<float> centres;
            // The mean of two opposite corners is the cell's centre whatever its size. The trace
            // holds cell 1 before cell 0, so the difference below is cell 0's centre minus cell
            // 1's: 8 pixels for a size class of 2.
            for (const DrawCommand& d : trace)
                if (d.image == im.entryYume[0] || d.image == im.entryYume[1]) centres.push_back((d.x[0] + d.x[2]) / 2);
            ASSERT_EQ(centres.size(), 2u);
            EXPECT_NEAR(centres[1] - centres[0], 4.0f * GetDollSizeClass(b), 0.01f);
        }
    }
    b.style = 0;  // a doll of style 0 shows none
    style.type1 = 2;
    ResetDrawTrace();
    SetDrawTarget(MainScreen);
    DrawBattleDoll(0);
    EXPECT_TRUE(drawn().empty());
    style.type1 = type;
}

TEST_F(BattleDraw, BarrierBreakFadesThenTakesTheBarrierDown) {
    Battler& b = GetBattler(0);
    // The barrier, its strength and its glow all start above 0, so the zeros checked at the end
    // must come from the routine itself.
    b.magicBarrier = 1;
    b.barrierStrength = 40;
    b.barrierGlowA = 1.0f;
    b.barrierGlowB = 64.0f;
    int frames = 1;
    while (BreakMagicBarrier(0)) ASSERT_LT(++frames, 1000);
    EXPECT_EQ(b.magicBarrier, 0);
    EXPECT_EQ(b.barrierStrength, 0);
    EXPECT_EQ(b.barrierGlowB, 0.0f);
}

TEST_F(BattleDraw, AilmentAnimationRunsFortySevenFramesWithItsSound) {
    struct Case {
        uint8_t kind;
        std::vector<int> sounds;
    };
    for (const Case& c : {Case{1, {45}}, Case{10, {}}, Case{13, {55}}}) {
        ClearSounds();
        // Starts at 0 here, so only the calls that report a running animation are counted: 47 of
        // them, and the 48th call returns 0.
        int frames = 0;
        while (PlayAilmentAnimation(c.kind, 1)) ++frames;
        EXPECT_EQ(frames, 47) << int(c.kind);
        EXPECT_EQ(Sounds(), c.sounds) << int(c.kind);
        // The cell count is back at 0 afterwards, so the next kind in this loop starts from its
        // first frame on the same side.
        EXPECT_EQ(GetBattleState().ailmentAnimCells[1], 0);
    }
}

TEST_F(BattleDraw, SealingFlashOnlyForSealingItems) {
    StartSealingFlash(530, 0);
    EXPECT_EQ(StepSealingFlash(), 0);
    StartSealingFlash(532, 0);
    int frames = 1;
    while (StepSealingFlash()) ++frames;
    // Ten steps of 24 take 255 down to 15 and the eleventh ends it, so the whole flash takes 90 +
    // 11 = 101 calls, the one that returns 0 included.
    EXPECT_EQ(frames, 90 + 11);  // 90 frames up, then down by 24 from 255
}

TEST_F(BattleDraw, TwoBannersOnOneFrameRequestOneSoundAndAKeptBannerStays) {
    GetBattleState().bannerFrames[0] = GetBattleState().bannerFrames[1] = 0;
    StepAbilityBanner(0, 0);
    StepAbilityBanner(1, 1);
    EXPECT_EQ(Sounds(), (std::vector<int>{42}));
    for (int i = 0; i < 60; ++i) {
        DrawAbilityBanners();
        StepAbilityBanner(1, 1);
    }
    // Sixty further rounds would have carried a free-running counter well past 39. It stops there
    // as long as the banner is asked for on each frame.
    EXPECT_EQ(GetBattleState().bannerFrames[1], 39);
    ResetDrawTrace();
    DrawAbilityBanners();
    EXPECT_GE(FirstDraw(BattleImages.bannerTarget[1]), 0);
}

TEST_F(BattleDraw, RecoverySparkleAndItemRingEndOnTime) {
    StartRecoveryEffect(0, 0);
    int frames = 1;
    while (StepRecoveryEffect()) ASSERT_LT(++frames, 200);
    EXPECT_EQ(Sounds(), (std::vector<int>{65}));
    EXPECT_EQ(GetBattleState().recoveryFrames, 37);
    // Without this the recovery's sound would still stand in the list compared for the ring.
    ClearSounds();
    StartItemActivationEffect(1);
    frames = 1;
    while (StepItemActivationEffect()) ASSERT_LT(++frames, 1000);
    EXPECT_EQ(Sounds(), (std::vector<int>{8}));
    EXPECT_EQ(EffectAnims.ringLevel, 0);
}

}  // namespace
