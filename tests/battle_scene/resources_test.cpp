// The battle's pictures and fonts: each queued once, all present in the demo
// data, freed by the release and loaded again by the next battle; the
// message window's pacing and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle_scene/battle_message.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/menu_field_links.h"
#include "battle_scene/network_battle_links.h"
#include "battle_net/battle_records.h"
#include "menus/party_pick.h"
#include "support/battle_scene_fixture.h"
#include "data/doll_operator.h"
#include "demo_costumes.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/typewriter.h"
#include "platform/draw.h"
#include "platform/image.h"

namespace {

class BattleResources : public BattleSceneTest {
protected:
    // The queued pictures: the battle's own, or the skill animations' sheets.
    static std::map<std::string, int> Queued(bool skillAnims = false) {
        std::map<std::string, int> paths;
        for (int i = 0; i < ImageLoadQueue.count; ++i)
            if ((ImageLoadQueue.path[i].find("\\skillGrEffect\\") != std::string::npos) == skillAnims)
                ++paths[ImageLoadQueue.path[i]];
        return paths;
    }
    static bool Has(const std::map<std::string, int>& paths, const std::string& file) {
        return paths.count("dat\\rv_dat1\\" + file) == 1;
    }
    static void StartOperatorBattle() {
        for (StoredPuppet& p : DollOperator.puppets) MakeEmptyPuppetSlot(p);
        DollOperator.standPicture = 2;
        StartBattle(FieldScene, BattleOperator, 1, 3, 0);
    }
};

TEST_F(BattleResources, EveryPictureIsQueuedOnceAndLoads) {
    StartOperatorBattle();
    const int32_t once = ImageLoadQueue.count;
    LoadBattleResources();  // again before the queue is worked: nothing twice
    EXPECT_EQ(ImageLoadQueue.count, once);
    const std::map<std::string, int> paths = Queued();
    for (const auto& [path, count] : paths) EXPECT_EQ(count, 1) << path;
    // The skill animations' sheets too, also one that two animations draw.
    const std::map<std::string, int> sheets = Queued(true);
    for (const auto& [path, count] : sheets) EXPECT_EQ(count, 1) << path;
    EXPECT_EQ(sheets.count("dat\\rv_dat1\\battle\\skillGrEffect\\endan.png"), 1u);
    std::set<const int32_t*> handles(ImageLoadQueue.target, ImageLoadQueue.target + ImageLoadQueue.count);
    EXPECT_EQ(handles.size(), size_t(ImageLoadQueue.count));
    const size_t rows = BattleImageTable().size();
    // The table, location 0's four backgrounds, side 0's two dolls' sheets (one
    // for each costume of the demo's) and the stand picture.
    EXPECT_EQ(paths.size(), rows + 4 + 2 * kDemoCostumes + 1);
    EXPECT_TRUE(Has(paths, "battle\\mainGr\\kisyo0.png"));
    EXPECT_TRUE(Has(paths, "battle\\mainGr\\chiso5W.png"));
    EXPECT_TRUE(Has(paths, "battle\\entry\\yugami.png"));
    EXPECT_TRUE(Has(paths, "battle\\mainGr\\escCommand.png"));
    EXPECT_TRUE(Has(paths, "battle\\locationBG\\bg0_2.png"));
    EXPECT_TRUE(Has(paths, "talkImage\\stand\\002_00.png"));
    EXPECT_EQ(rows, 24u + 65u);
    EXPECT_GT(BattleImages.font16, 0);
    EXPECT_GT(BattleImages.font11, 0);

    CurrentScene = BattleScene;
    ASSERT_GT(FramesUntil([] { return GetBattlePhaseQueue()[0] != 0; }, 200), 0);
    for (const ScreenImage& row : BattleImageTable()) EXPECT_GT(*row.handle, 0) << row.file;
    EXPECT_GT(BattleImages.disease[83], 0);
    EXPECT_GT(BattleImages.stand, 0);
    EXPECT_GT(BattleImages.background[3], 0);
    EXPECT_EQ(BattleImages.background[4], 0);  // no load flag
    int w = 0, h = 0;
    GetImageSize(BattleImages.skillBase[17], &w, &h);
    EXPECT_EQ(w * 1000 + h, 210 * 1000 + 52);
    Frames(1);  // set-up: the four work targets
    EXPECT_GT(BattleImages.bannerTarget[1], 0);
    EXPECT_GT(BattleImages.dollTarget[1], 0);
}

// The queue works in order: the doll pictures, the weather and terrain icons,
// the location's backgrounds, the command pictures and the rest, the stand
// picture last.
TEST_F(BattleResources, PicturesAreQueuedInLoadingOrder) {
    StartOperatorBattle();
    std::vector<std::string> order;
    for (int i = 0; i < ImageLoadQueue.count; ++i) order.push_back(ImageLoadQueue.path[i]);
    const auto at = [&](const std::string& file) {
        const auto it = std::find(order.begin(), order.end(), "dat\\rv_dat1\\" + file);
        return it == order.end() ? -1 : int(it - order.begin());
    };
    const int first = at("battle\\mainGr\\kisyo0.png");
    ASSERT_EQ(first, 2 * kDemoCostumes);  // after side 0's two dolls' sheets
    EXPECT_EQ(at("battle\\mainGr\\chiso5W.png"), first + 23);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(at("battle\\locationBG\\bg0_" + std::to_string(i) + ".png"), first + 24 + i) << i;
    EXPECT_EQ(at("battle\\mainGr\\command.png"), first + 28);
    EXPECT_EQ(at("battle\\mainGr\\escCommand.png"), first + 28 + 64);
    EXPECT_EQ(at("talkImage\\stand\\002_00.png"), int(order.size()) - 1);
}

TEST_F(BattleResources, TheReleaseFreesEverythingAndTheNextBattleLoadsAgain) {
    StartOperatorBattle();
    CurrentScene = BattleScene;
    ASSERT_GT(FramesUntil([] { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseFade); }, 200), 0);
    const int messageBase = BattleImages.messageBase, banner = BattleImages.bannerTarget[0];
    ReleaseBattleResources();
    EXPECT_FALSE(IsImageValid(messageBase));
    EXPECT_FALSE(IsImageValid(banner));
    for (const ScreenImage& row : BattleImageTable()) EXPECT_EQ(*row.handle, 0) << row.file;
    EXPECT_EQ(BattleImages.disease[83], 0);
    EXPECT_EQ(BattleImages.font16 + BattleImages.font11 + BattleImages.stand + BattleImages.background[0], 0);
    EXPECT_EQ(BattleImages.bannerTarget[0] + BattleImages.dollTarget[1], 0);
    StartOperatorBattle();
    ASSERT_GT(FramesUntil([] { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseFade); }, 200), 0);
    EXPECT_GT(BattleImages.messageBase, 0);
    EXPECT_GT(BattleImages.bannerTarget[0], 0);
    ReleaseBattleResources();
}

TEST_F(BattleResources, ALocationWithoutLoadFlagsLoadsNoBackground) {
    const BattleFieldLinkRecord link = BattleFieldLink;
    BattleFieldLink.battleBackground = [] { return uint8_t(13); };  // no network battle draws it either
    SetWildBattleParams(5, 0, 3);
    StartBattle(FieldScene, BattleWild, 3, 1, 0);
    BattleFieldLink = link;
    EXPECT_EQ(GetBattleState().backgroundKind, 13);
    for (const auto& [path, count] : Queued()) EXPECT_EQ(path.find("locationBG"), std::string::npos) << path;
}

// A network battle is fought on any of the backgrounds the pick draws, with
// the stand picture the peer chose: the demo has every one of them.
TEST_F(BattleResources, EveryNetworkBackgroundAndStandPictureLoads) {
    for (int i = 0; i < std::max(kNetworkBackgroundCount, kStandPictureCount); ++i) {
        const int kind = NetworkBattleBackgrounds[i % kNetworkBackgroundCount];
        const int stand = StandPictureTable[i % kStandPictureCount];
        PickedBattleBackground = uint8_t(kind);
        BattlePartyRecords.peerPicked.standPicture = stand;
        StartBattle(NetworkScene, BattleNetwork, 0, 1, 0);
        CurrentScene = BattleScene;
        ASSERT_GT(FramesUntil([] { return GetBattlePhaseQueue()[0] != 0; }, 200), 0) << kind;
        EXPECT_GT(BattleImages.background[0], 0) << "background " << kind;
        EXPECT_GT(BattleImages.background[1], 0) << "background " << kind;
        EXPECT_GT(BattleImages.stand, 0) << "stand picture " << stand;
        ReleaseBattleResources();
    }
}

class MessageWindowPacing : public BattleSceneTest {};

TEST_F(MessageWindowPacing, HoldAndPaceFollowTheMessageSpeed) {
    struct Case {
        uint8_t speed;
        int hold, pace;
    };
    for (const Case c : {Case{1, 60, 1}, Case{3, 30, 2}, Case{6, 30, 5}}) {
        Settings.messageSpeed = c.speed;
        ClearMessageWindow();
        EXPECT_EQ(MessageHoldFrames(), c.hold) << int(c.speed);
        EXPECT_EQ(MessageWindow.speed, c.pace) << int(c.speed);
    }
    MessageWindow.enabled = 0;  // never set up: only the colour changes
    MessageWindow.speed = 9;
    SetMessageColourBySide(kCategoryFocus);
    ClearMessageWindow();
    EXPECT_EQ(MessageWindow.speed, 9);
    EXPECT_EQ(BattleSceneState.messageColour, MakeColor(0, 0, 0));
    MessageWindow.enabled = 1;
}

TEST_F(MessageWindowPacing, EachSkillCategoryHasItsColour) {
    const std::vector<std::pair<SkillCategory, uint32_t>> cases = {{kCategoryFocus, MakeColor(192, 32, 32)},
                                                                   {kCategorySpread, MakeColor(32, 32, 192)},
                                                                   {kCategoryStatus, MakeColor(0, 0, 0)},
                                                                   {SkillCategory(255), MakeColor(0, 0, 0)}};
    for (const auto& [category, colour] : cases) {
        SetMessageColourBySide(category);
        EXPECT_EQ(BattleSceneState.messageColour, colour) << int(category);
    }
}

TEST(TypewriterSafeNames, BackslashesAreDoubledAndDoubleByteCharactersKept) {
    EXPECT_EQ(TypewriterSafeName("Sprig"), "Sprig");
    EXPECT_EQ(TypewriterSafeName("a\\bc\\"), "a\\\\bc\\\\");
    EXPECT_EQ(TypewriterSafeName("%s%n"), "%s%n");                // kept as text, never a format
    EXPECT_EQ(TypewriterSafeName("\x83\x5C\x5C"), "\x83\x5C\\\\");  // a trail byte 0x5C is no backslash
    EXPECT_EQ(TypewriterSafeName("abc\x83", 4), "abc");             // a lone lead byte at the cut
    EXPECT_EQ(TypewriterSafeName(nullptr), "");
}

}  // namespace
