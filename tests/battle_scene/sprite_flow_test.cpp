// The doll animations as the battle rules run them: the send-out the rules
// wait on and the pose and entry-effect counter it hands the doll drawing,
// the faint and the replacement's entry, and two battles in a row, each
// starting with nothing of the last one's animations left over.
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/aftermath.h"
#include "battle_scene/background_anim.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/doll_draw.h"
#include "battle_scene/effect_anims.h"
#include "battle_scene/menu_field_links.h"
#include "battle_scene/sprite_anims.h"
#include "support/battle_scene_fixture.h"
#include "support/demo_game.h"
#include "data/progress.h"
#include "data/puppet.h"
#include "data/puppet_make.h"
#include "data/skill_doll.h"
#include "data/type_ids.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "menus/party_menu.h"
#include "platform/draw.h"
#include "platform/image.h"

namespace {

class SpriteFlow : public BattleSceneTest {
protected:
    static bool InPhase(BattlePhase phase) { return GetBattlePhaseQueue()[0] == uint8_t(phase); }
    static void Wild(uint16_t species, uint8_t level, uint32_t seed) {
        SetWildBattleParams(level, 0, species);
        StartBattle(FieldScene, BattleWild, species, seed, 0);
        CurrentScene = BattleScene;
    }
    // Draws of `image` onto a target in the last frame (not copies into it).
    static int Draws(int image) {
        int n = 0;
        for (const DrawCommand& c : GetDrawTrace())
            if (c.image == image && image > 0 && c.kind == DrawKind::Quad) ++n;
        return n;
    }
    static int BlendLevelOf(int image) {
        for (const DrawCommand& c : GetDrawTrace())
            if (c.image == image && c.kind == DrawKind::Quad) return c.blendLevel;
        return -1;
    }
    static int Shard(int side) {
        const Battler& b = GetBattler(side);
        return BattleImages.shards[GetDollSpecies(b.shownSpecies).styles[b.shownStyle].type1 % 18];
    }
};

// The rules send the lead out and wait until the routine is done: 19 frames
// of the shard alone on its arc, the arrival, the growth and the fading tint,
// then 61 frames standing (acting pose until the 31st); only then does the
// battle go on to the turn start.
TEST_F(SpriteFlow, TheRulesWaitForTheSendOutWhichHandsThePoseToThePicture) {
    Wild(3, 5, 77);
    ASSERT_GT(FramesUntil([] { return GetBattler(0).onField == 1; }, 2000), 0);
    const int body = BattleImages.dollTarget[1];
    int swingFrames = 1;
    EXPECT_EQ(Draws(Shard(0)), 1);
    EXPECT_EQ(Draws(body), 1);  // the wild doll only
    while (DollSpriteAnims.swinging[0]) {
        Frames(1);
        ++swingFrames;
        if (DollSpriteAnims.swinging[0]) {
            EXPECT_EQ(Draws(Shard(0)), 1);
            EXPECT_EQ(Draws(body), 1);
        }
        ASSERT_LT(swingFrames, 100);
    }
    EXPECT_EQ(swingFrames, 20);  // arrives on the 20th call
    EXPECT_EQ(Draws(body), 2);
    EXPECT_EQ(Draws(Shard(0)), 0);
    // Per frame until the routine is done: its stand count and the picture
    // frame that the pose it sets selects.
    std::vector<int> holds, pictureFrames;
    while (DollSpriteAnims.entryHold[0] < 61) {
        ASSERT_TRUE(InPhase(BattlePhase::PhaseSendOut));
        ASSERT_LT(holds.size(), 200u);
        Frames(1);
        holds.push_back(DollSpriteAnims.entryHold[0]);
        pictureFrames.push_back(BattleSceneState.pictureFrame[0]);
    }
    EXPECT_EQ(holds.size(), 104u - 20u);  // 9 more growing, 15 fading, 61 standing
    EXPECT_EQ(DollSpriteAnims.entryEffect[0], 104 - 19);  // one count per call from the arrival on
    const Battler& b = GetBattler(0);
    EXPECT_EQ(b.spriteMode, PoseNormal);
    EXPECT_EQ(b.tintLevel, 0.0f);
    EXPECT_EQ(b.spriteScaleX, 1.0f);
    EXPECT_EQ(b.spriteScaleY, 1.0f);
    EXPECT_EQ(b.spriteX, 0.0f);
    // Acting until the 31st standing frame: frame 5 first, then 3 and 4 by
    // eights; idle from then on, with the actor's frame 5 held for the rest
    // of its first 8 counts before the breathing cycle.
    for (size_t i = 0; i < holds.size(); ++i) {
        const int f = pictureFrames[i];
        if (holds[i] <= 30) {
            EXPECT_TRUE(f == 5 || f == 3 || f == 4) << "frame " << i << ": " << f;
        } else if (holds[i] == 31) {
            EXPECT_EQ(f, 5);
        } else if (holds[i] >= 40) {
            EXPECT_LE(f, 2) << "frame " << i;
        }
    }
    // Done: the rules do not call it again, and go on to the turn.
    Frames(30);
    EXPECT_EQ(DollSpriteAnims.entryHold[0], 61);
    ASSERT_GT(FramesUntil([] { return InPhase(BattlePhase::PhaseCommand); }, 2000), 0);
}

// A doll of a style other than 0 shows its element's entry effect for the
// frames after its arrival, counted by the send-out itself.
TEST_F(SpriteFlow, TheEntryEffectFollowsTheSendOutsOwnCount) {
    PuppetRecord record{};
    MakePuppet(1, &record, 1, 10);
    StampPuppetOwner(1, &record, 1);
    SetPartyPuppet(0, &record);
    const uint8_t type = GetDollSpecies(1).styles[1].type1;
    ASSERT_EQ(type, TypeNature) << "the demo's Sprigling style 1";
    Wild(3, 5, 77);
    ASSERT_GT(FramesUntil([] { return GetBattler(0).onField == 1 && !DollSpriteAnims.swinging[0]; }, 2000), 0);
    const BattleImagesRecord& im = BattleImages;
    std::vector<int> cells;  // the shizen cell drawn each frame, -1 none
    for (int i = 0; i < 70; ++i) {
        int cell = -1;
        for (int k = 0; k < 4; ++k)
            if (Draws(im.entryShizen[k])) cell = k;
        cells.push_back(cell);
        Frames(1);
    }
    // n = 1..5 cell 0, 6..11 cell 1, 12..17 cell 2, 18..23 cell 2, 24..29
    // cell 3, 30..35 cell 3 faint, then nothing.
    EXPECT_EQ(cells[0], 0);
    EXPECT_EQ(cells[6 - 1], 1);
    EXPECT_EQ(cells[24 - 1], 3);
    EXPECT_EQ(cells[35 - 1], 3);
    EXPECT_EQ(cells[36 - 1], -1);
    EXPECT_EQ(cells[60], -1);
}

// The lead faints (the rules' own faint check), the player picks the
// replacement: it enters whole, at full alpha, not faded or tinted.
TEST_F(SpriteFlow, TheReplacementAfterAFaintEntersWhole) {
    GivePartyDoll(0, 1, 1);
    GivePartyDoll(2, 4, 9);
    Wild(3, 40, 5);
    ToCommandMenu();
    ASSERT_TRUE(FightUntil([] { return CurrentScene == PartyMenuScene; }, 3000));
    EXPECT_EQ(GetBattler(0).fainted, 1);
    EXPECT_EQ(GetBattler(0).spriteAlpha, 0.0f);
    EXPECT_EQ(DollSpriteAnims.routineCounter[0], 0);
    ASSERT_GT(FramesUntil([] { return PartyMenu.life.state == MenuInput; }, 200), 0);
    Press(ButtonDown);
    Press(ButtonDown);
    Press(ButtonConfirm);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == BattleScene; }, 200), 0);
    ASSERT_GT(FramesUntil([] { return GetBattler(0).onField == 1 && DollSpriteAnims.entryHold[0] == 61; }, 2000), 0);
    const Battler& b = GetBattler(0);
    EXPECT_EQ(b.species, 4);
    EXPECT_EQ(b.spriteAlpha, 255.0f);
    EXPECT_EQ(b.spriteLevelB, 255.0f);
    EXPECT_EQ(b.spriteMode, PoseNormal);
    Frames(1);
    EXPECT_EQ(Draws(BattleImages.dollTarget[1]), 2);
    EXPECT_EQ(Draws(BattleImages.fainting[5]), 0);
}

// A battle won (the wild doll's faint the last animation) on a location whose
// pattern cuts pieces out of a picture, then a second battle elsewhere: its
// first drawn frame holds nothing of the first battle's animations.
TEST_F(SpriteFlow, ASecondBattleStartsWithNothingOfTheFirstsAnimations) {
    const BattleFieldLinkRecord link = BattleFieldLink;
    static uint8_t kind;
    BattleFieldLink.battleBackground = [] { return kind; };
    const auto start = [](uint8_t background) {
        kind = background;
        SetWildBattleParams(2, 0, 3);
        StartBattle(SceneId(23), BattleWild, 3, 11, 0);
        CurrentScene = BattleScene;
    };
    start(5);  // pattern B: three pieces of picture 1 on sprites 5-7
    ToCommandMenu();
    EXPECT_GT(BattleBackgroundSprites[5].image, 0);
    ASSERT_TRUE(FightUntil([] { return InPhase(BattlePhase::PhaseAftermath); }));
    EXPECT_EQ(GetBattler(1).fainted, 1);
    ASSERT_GT(FramesUntil([] { return Aftermath.step == AftermathAwaitConfirm; }), 0);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene != BattleScene; }), 0);
    ASSERT_TRUE(FightUntil([] { return CurrentScene != BattleScene; })) << int(GetBattlePhaseQueue()[0]) << " step " << int(Aftermath.step) << " scene " << int(CurrentScene) << " tw " << int(Aftermath.lastTypewriter);

    start(0);  // pattern A
    ASSERT_GT(FramesUntil([] { return GetDrawTrace().size() > 0 && InPhase(BattlePhase::PhaseFade); }, 300), 0);
    BattleFieldLink = link;
    for (int i = 3; i < 16; ++i) EXPECT_EQ(BattleBackgroundSprites[i].image, -1) << "sprite " << i;
    EXPECT_EQ(BattleBackgroundSprites[0].image, BattleImages.background[0]);
    const Battler& wild = GetBattler(1);
    EXPECT_EQ(wild.fainted, 0);
    EXPECT_EQ(wild.spriteAlpha, 255.0f);
    EXPECT_EQ(Draws(BattleImages.dollTarget[1]), 1);  // the wild doll, whole
    EXPECT_EQ(BlendLevelOf(BattleImages.dollTarget[1]), 255);
    const BattleImagesRecord& im = BattleImages;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Draws(im.fainting[i]), 0) << i;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Draws(im.hitFlash[i]), 0) << i;
    EXPECT_EQ(Draws(im.bannerTarget[0]) + Draws(im.bannerTarget[1]) + Draws(im.itemRing), 0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Draws(im.recoverySmall[i]), 0) << i;
    EXPECT_EQ(BattleSceneState.shownPose[1], PoseNormal);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(DollSpriteAnims.routineCounter[s], 0);
        EXPECT_EQ(DollSpriteAnims.messageFrames[s], 0);
        EXPECT_EQ(DollSpriteAnims.swinging[s], 0);
    }
}

// A location whose first picture is missing (a damaged game folder) but whose
// second is there: the pieces of the second are cut once, not again on every
// frame, and they still take turns on sprite 2.
TEST_F(SpriteFlow, AMissingLocationPictureDoesNotCutPiecesEveryFrame) {
    DemoGameCopy copy(DemoLayout::PlainFolders);
    copy.Remove("dat\\rv_dat1\\battle\\locationBG\\bg5_0.png");
    const BattleFieldLinkRecord link = BattleFieldLink;
    BattleFieldLink.battleBackground = [] { return uint8_t(5); };  // pattern B
    SetWildBattleParams(5, 0, 3);
    StartBattle(SceneId(23), BattleWild, 3, 11, 0);
    BattleFieldLink = link;
    CurrentScene = BattleScene;
    ASSERT_GT(FramesUntil([] { return InPhase(BattlePhase::PhaseFade); }, 300), 0);
    ASSERT_EQ(BattleImages.background[0], -1);
    ASSERT_GT(BattleImages.background[1], 0);
    Frames(2);
    const int images = ImageCount();
    const int piece = BattleBackgroundSprites[5].image;
    std::vector<int> shown;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        shown.push_back(BattleBackgroundSprites[2].image);
    }
    EXPECT_LT(ImageCount() - images, 120);  // (texts and the intro make a few)
    EXPECT_EQ(BattleBackgroundSprites[5].image, piece);
    EXPECT_GT(piece, 0);
    EXPECT_EQ(shown[0] == shown[1] || shown[1] == shown[2], false);  // a new piece every frame
}

// A sealing item thrown at the wild doll: the rules wait for the flash, which
// shows on the wild doll (the side opposite the thrower), cell by cell; the
// seal the rules then set makes the sealed circle grow in over 20 frames.
TEST_F(SpriteFlow, TheSealingFlashShowsOnTheTargetAndTheSealedCircleGrows) {
    AddItem(1, 534);
    StartWildBattleAtCommandMenu(8);
    UseItemFromCommandMenu(534);
    const auto flashCell = [] {
        for (int k = 0; k < 15; ++k)
            if (Draws(BattleImages.seal[3][k])) return k;
        return -1;
    };
    ASSERT_GT(FramesUntil([&] { return flashCell() >= 0; }, 600), 0);
    const float wildX = [] {
        DollImagePoint c{};
        GetDollImageCentre(GetBattler(1), &c);
        return c.x;
    }();
    for (const DrawCommand& c : GetDrawTrace()) {
        if (c.image == BattleImages.seal[3][0]) {
            EXPECT_NEAR((c.x[0] + c.x[2]) / 2, wildX, 1.0f);
        }
    }
    std::vector<int> cells{flashCell()};
    while (cells.back() >= 0) {
        ASSERT_TRUE(InPhase(BattlePhase::PhaseItemFirst) || InPhase(BattlePhase::PhaseItemSecond));
        ASSERT_LT(cells.size(), 200u);
        Frames(1);
        cells.push_back(flashCell());
    }
    cells.pop_back();
    EXPECT_EQ(cells.size(), 90u + 10u);  // up for 90 frames, down by 24 from 255 (the last at level 0 is not drawn)
    EXPECT_EQ(cells[4], 0);  // frame i shows count i + 1: cell (i + 1) / 6
    EXPECT_EQ(cells[5], 1);
    EXPECT_EQ(cells.back(), 14);  // the last cell from count 90 on
    ASSERT_GT(FramesUntil([] { return GetBattler(1).sealTurns > 0; }, 300), 0);
    const int rise = FramesUntil([] { return BattleSceneState.statusGlow[1] >= 1.0f; }, 100);
    EXPECT_GE(rise, 19);
    EXPECT_LE(rise, 21);
    EXPECT_EQ(Draws(BattleImages.sealCircle), 1);
}

}  // namespace
