// The words on the demo pictures whose cells stand for game ids: each cell the
// screens draw for an id says that id's name. The surrender answers and the
// ailment icons are read off what the battle scene draws; the other pictures
// off the ids their screens index them by.
//
// With DEMO_SCREENSHOTS=FOLDER in the environment the battle runs drawn and
// the surrender prompt and an ailing doll's panel are kept there as PNGs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/ailments.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle/command_packet.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/command_menu.h"
#include "data/battle_command_ids.h"
#include "data/data_paths.h"
#include "data/skill_doll.h"
#include "demo_labels.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "menus/items.h"
#include "menus/party_menu.h"
#include "platform/draw.h"
#include "support/battle_scene_fixture.h"
#include "support/pixels.h"

namespace {

const char* ScreenshotFolder() {
    const char* folder = std::getenv("DEMO_SCREENSHOTS");
    return folder && *folder ? folder : nullptr;
}

// The cells of `sheet` (a divided picture's handles) this frame drew, in
// drawing order, with the left edge each was drawn at.
struct DrawnCell {
    int cell;
    float left;
};
template <size_t N>
std::vector<DrawnCell> DrawnCells(const int (&sheet)[N]) {
    std::vector<DrawnCell> cells;
    for (const DrawCommand& c : GetDrawTrace())
        for (size_t k = 0; k < N; ++k)
            if (c.image > 0 && c.image == sheet[k]) cells.push_back({int(k), std::min(c.x[0], c.x[3])});
    return cells;
}

std::string LabelOf(IdPicture picture, int cell) {
    const std::vector<std::string> labels = IdCellLabels(picture);
    return cell >= 0 && size_t(cell) < labels.size() ? labels[size_t(cell)] : "(no cell " + std::to_string(cell) + ")";
}

// A wild battle at its first command menu.
class PictureLabels : public BattleSceneTest {
protected:
    PictureLabels() { graphics = ScreenshotFolder() != nullptr; }
    void SetUp() override {
        BattleSceneTest::SetUp();
        StartWildBattleAtCommandMenu(42);
        // The ailment icons, which the game loads at start-up.
        const std::string icons = std::string(kCommonGraphicFolder) + "\\disease.png";
        QueueDividedImageLoad(icons.c_str(), CommonImages.disease, 13, 2, 7, 64, 15);
        ASSERT_GT(FramesUntil([] { return CountPendingLoads() == 0; }, 100), 0);
    }
    void TearDown() override {
        std::fill(std::begin(CommonImages.disease), std::end(CommonImages.disease), 0);
        BattleSceneTest::TearDown();
    }
    void Shot(const char* name) {
        const char* folder = ScreenshotFolder();
        if (!folder) return;
        FlushDrawCommands();
        const std::string kept = KeepPng(ReadPixels(MainScreen, false), name);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(kept, std::string(folder) + "/" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(PictureLabels, TheSurrenderAnswersSayWhatChoosingThemDoes) {
    BattleSceneState.networkFlag = 1;
    StartNetworkTimer(90000);
    Press(ButtonLeft);  // Run
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 40), 0);
    Frames(1);
    Shot("surrender");
    std::vector<DrawnCell> answers = DrawnCells(BattleImages.escCommand);
    ASSERT_EQ(answers.size(), 2u);
    if (answers[0].left > answers[1].left) std::swap(answers[0], answers[1]);
    // "Are you sure you want to surrender?": the left answer, under the
    // cursor at first, keeps the player in the battle; the right one gives up.
    EXPECT_EQ(LabelOf(IdPicture::SurrenderAnswers, answers[0].cell), "No");
    EXPECT_EQ(LabelOf(IdPicture::SurrenderAnswers, answers[1].cell), "Yes");
    Press(ButtonConfirm);
    EXPECT_EQ(CommandMenuState.step, 1) << "the left answer returns to the commands";
    EXPECT_EQ(GetCommandPacket(0).leaveFlag, 0);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 40), 0);
    Press(ButtonRight);
    Press(ButtonConfirm);
    EXPECT_EQ(GetCommandPacket(0).leaveFlag, 1) << "the right answer surrenders";
    BattleSceneState.networkFlag = 0;
}

TEST_F(PictureLabels, AnAilingDollsPanelShowsTheIconOfItsAilment) {
    PuppetSlot& slot = BattlerSlot(GetBattler(0));
    for (int ailment = AilmentPoisoned; ailment <= AilmentBadlyWeakened; ++ailment) {
        SCOPED_TRACE(AilmentName(ailment));
        slot.ailment1 = uint8_t(ailment);
        slot.ailment2 = 0;
        Frames(1);
        if (ailment == AilmentBadlyPoisoned) Shot("ailment");
        const std::vector<DrawnCell> icons = DrawnCells(CommonImages.disease);
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(LabelOf(IdPicture::AilmentIcons, icons[0].cell), AilmentName(ailment));
    }
    slot.ailment1 = 0;
}

// A network battle's clock (side 0's panel, right-aligned at x 406 from y
// 124, twice its size): its digits stand apart and on the panel's fill,
// clear of the panel's outline and of its transparent surround.
class NetworkClockPixels : public PictureLabels {
protected:
    NetworkClockPixels() { graphics = true; }  // the panel's pixels are read back
};

TEST_F(NetworkClockPixels, TheNetworkClocksDigitsStandApartOnTheirPanel) {
    BattleState& state = GetBattleState();
    const BattleType type = state.battleType;
    state.battleType = BattleNetwork;
    StartNetworkTimer(90000);
    BattleSceneState.messageWindowShown = 0;
    Frames(1);
    Shot("network_clock");
    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> digits;
    Box panel{-1, -1, -1, -1};
    for (const DrawCommand& c : GetDrawTrace()) {
        if (c.kind != DrawKind::Quad || c.target != MainScreen) continue;
        const Box b{std::min(c.x[0], c.x[2]), std::min(c.y[0], c.y[2]), std::max(c.x[0], c.x[2]),
                    std::max(c.y[0], c.y[2])};
        if (c.image == BattleImages.statusBase[0]) panel = b;
        else if (b.x1 - b.x0 <= 30 && b.y1 - b.y0 <= 30 && b.x0 >= 300 && b.x1 <= 420 && b.y0 >= 120 && b.y0 < 150)
            digits.push_back(b);
    }
    state.battleType = type;
    // The font draws each letter's outline first, then the letters.
    if (digits.size() == 8) digits.erase(digits.begin(), digits.begin() + 4);
    ASSERT_EQ(digits.size(), 4u) << "1:30";
    ASSERT_GE(panel.x0, 0.0f);
    for (size_t i = 0; i < digits.size(); ++i)
        for (size_t j = i + 1; j < digits.size(); ++j)
            EXPECT_FALSE(std::min(digits[i].x1, digits[j].x1) > std::max(digits[i].x0, digits[j].x0))
                << "letters " << i << " and " << j << " overlap";
    const PixelImage picture = ReadPixels(BattleImages.statusBase[0], false);
    const Rgba edge = picture.At(0, 20);
    for (const Box& d : digits)
        for (int y = int(d.y0); y < int(d.y1); ++y)
            for (int x = int(d.x0); x < int(d.x1); ++x) {
                const Rgba c = picture.At(int((x - panel.x0) / 2), int((y - panel.y0) / 2));
                ASSERT_TRUE(c.a > 0 && !(c.r == edge.r && c.g == edge.g && c.b == edge.b))
                    << "the clock leaves the panel's fill at (" << x << ", " << y << ")";
            }
}

// For the other pictures: the cell each screen draws for an id (its draw code
// indexes the picture by these ids) and the name the id has.
struct CellCase {
    IdPicture picture;
    int cell;
    const char* name;
};

TEST(IdPictureLabels, EachCellSaysTheNameOfTheIdDrawnWithIt) {
    std::vector<CellCase> cases = {
        // The menus' icon of a fainted doll.
        {IdPicture::AilmentIcons, AilmentFainted, "Fainted"},
        {IdPicture::AilmentIcons, AilmentBadlyPoisoned, "Badly Poisoned"},
        {IdPicture::BattleCommands, BattleCommandFight, "Fight"},
        {IdPicture::BattleCommands, BattleCommandParty, "Party"},
        {IdPicture::BattleCommands, BattleCommandBag, "Bag"},
        {IdPicture::BattleCommands, BattleCommandRun, "Run"},
        // Each player's mark: this side won (1), lost (2), a draw.
        {IdPicture::NetResultMarks, NetResultMarkOf(1, 0), "WIN"},
        {IdPicture::NetResultMarks, NetResultMarkOf(1, 1), "LOSE"},
        {IdPicture::NetResultMarks, NetResultMarkOf(2, 0), "LOSE"},
        {IdPicture::NetResultMarks, NetResultMarkOf(2, 1), "WIN"},
        {IdPicture::NetResultMarks, NetResultMarkOf(0, 0), "DRAW"},
        {IdPicture::NetResultMarks, NetResultMarkOf(3, 1), "DRAW"},
        {IdPicture::PartyCommands, CommandStatus, "Status"},
        {IdPicture::PartyCommands, CommandGive, "Give"},
        {IdPicture::PartyCommands, CommandSwap, "Swap"},
        {IdPicture::PartyCommands, CommandTake, "Take"},
        {IdPicture::PartyCommands, CommandItem, "Item"},
        {IdPicture::PartyCommands, CommandTrain, "Train"},
        {IdPicture::PartyCommands, CommandChoose, "Choose"},
        {IdPicture::PartyCommands, CommandSwitch, "Switch"},
        // The costume screen's answers.
        {IdPicture::PartyCommands, CommandYes, "Yes"},
        {IdPicture::PartyCommands, CommandNo, "No"},
        {IdPicture::PartyCommands, CommandReturn, "Return"},
        {IdPicture::ItemCommands, ItemCommandUse, "Use"},
        {IdPicture::ItemCommands, ItemCommandThrow, "Throw"},
        {IdPicture::ItemCommands, ItemCommandGive, "Give"},
        {IdPicture::ItemCommands, ItemCommandCancel, "Cancel"},
        {IdPicture::ItemCommands, ItemCommandYes, "Yes"},
        {IdPicture::ItemCommands, ItemCommandNo, "No"},
        {IdPicture::ItemCommands, ItemCommandSell, "Sell"},
        {IdPicture::ItemCommands, ItemCommandBuy, "Buy"},
    };
    for (int type = 0; type < kTypeCount; ++type) cases.push_back({IdPicture::TypeIcons, type, kTypeNames[type]});
    for (int pocket = PocketTools; pocket <= PocketKey; ++pocket)
        cases.push_back({IdPicture::ItemPockets, pocket, PocketName(uint8_t(pocket))});
    for (int ailment = AilmentPoisoned; ailment <= AilmentBadlyWeakened; ++ailment)
        cases.push_back({IdPicture::AilmentIcons, ailment, AilmentName(ailment)});
    // A doll's mark 1-5 is the stat it favours, 0 none (as the box says); the
    // status page draws the seal cell of the mark and the cell of each
    // individual value.
    cases.push_back({IdPicture::MarkSeals, 0, "No Mark"});
    for (int mark = StatFoAtk; mark <= StatSpeed; ++mark) cases.push_back({IdPicture::MarkSeals, mark, kStatNames[mark]});
    const char* const values[16] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"};
    for (int value = 0; value < 16; ++value) cases.push_back({IdPicture::IndividualValues, value, values[value]});
    for (const CellCase& c : cases)
        EXPECT_EQ(LabelOf(c.picture, c.cell), c.name) << "picture " << int(c.picture) << ", cell " << c.cell;
}

}  // namespace
