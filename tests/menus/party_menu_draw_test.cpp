// The party menu's picture on the draw trace: the HP bar's colour, the hop
// of the cursor doll's icon and the colour of the network clock.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/menu_field_links.h"
#include "data/progress.h"
#include "framework/fonts.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menu_fixture.h"
#include "menus/party_menu.h"
#include "platform/draw.h"
#include "platform/image.h"

namespace {

using PartyMenuDrawing = MenuTest;

// The HP bar pictures drawn for the first row (its bar lies at y 21).
std::vector<int> FirstRowBars() {
    std::vector<int> out;
    for (const DrawCommand& c : GetDrawTrace())
        if (c.kind == DrawKind::Quad && c.y[0] == 21.0f &&
            (c.image == PartyMenuImages.hpBarG || c.image == PartyMenuImages.hpBarY || c.image == PartyMenuImages.hpBarR))
            out.push_back(c.image);
    return out;
}

TEST_F(PartyMenuDrawing, TheHpBarTurnsYellowAtHalfAndRedAtAQuarter) {
    OpenMenu(PartyModeField, FieldScene);
    PuppetSlot& slot = *GetPartySlot(0);
    const int max = PartySlotMaxHp(slot);
    ASSERT_GE(max, 8);
    const struct {
        int hp;
        int PartyMenuImagesRecord::*bar;
    } cases[] = {
        {max, &PartyMenuImagesRecord::hpBarG},         {max / 2 + 1, &PartyMenuImagesRecord::hpBarG},
        {max / 2, &PartyMenuImagesRecord::hpBarY},     {max / 4 + 1, &PartyMenuImagesRecord::hpBarY},
        {max / 4, &PartyMenuImagesRecord::hpBarR},     {0, &PartyMenuImagesRecord::hpBarR},
    };
    for (const auto& c : cases) {
        slot.hp = int16_t(c.hp);
        Frames(1);
        EXPECT_EQ(FirstRowBars(), std::vector<int>{PartyMenuImages.*c.bar}) << "HP " << c.hp << " of " << max;
    }
}

TEST_F(PartyMenuDrawing, TheShownBarGrowsByFourPixelsAFrameBehindTheTarget) {
    PuppetSlot& slot = *GetPartySlot(0);
    const int max = PartySlotMaxHp(slot);
    slot.hp = int16_t(max / 4);
    OpenMenu(PartyModeField, FieldScene);
    const float start = PartyMenu.shownHp[0];
    slot.hp = int16_t(max);
    Frames(1);
    EXPECT_FLOAT_EQ(PartyMenu.shownHp[0], start + 4.0f);
    ASSERT_GT(FramesUntil([] { return PartyMenu.shownHp[0] == kHpBarWidth; }, 40), 0);
}

// Frames between the changes of the cursor icon's height.
std::vector<int> HopPeriods(MenuTest& test, int icon, int frames) {
    std::vector<int> changes;
    float last = -1;
    for (int f = 0; f < frames; ++f) {
        test.Frames(1);
        for (const DrawCommand& c : GetDrawTrace())
            if (c.kind == DrawKind::Quad && c.image == icon && c.y[0] < 51.0f) {
                if (last >= 0 && c.y[0] != last) changes.push_back(f);
                last = c.y[0];
            }
    }
    std::vector<int> periods;
    for (size_t i = 1; i < changes.size(); ++i) periods.push_back(changes[i] - changes[i - 1]);
    return periods;
}

TEST_F(PartyMenuDrawing, TheCursorIconHopsSlowerTheWeakerTheDoll) {
    const int icon = MakeRenderTarget(40, 40, 1);
    CommonImages.dollIcons[1] = icon;
    PuppetSlot& slot = *GetPartySlot(0);
    const int max = PartySlotMaxHp(slot);
    OpenMenu(PartyModeField, FieldScene);
    const struct {
        int hp, period;
    } cases[] = {{max, 8}, {max / 2, 24}, {0, 40}};
    for (const auto& c : cases) {
        slot.hp = int16_t(c.hp);
        const std::vector<int> periods = HopPeriods(*this, icon, 3 * 2 * c.period + 2);
        ASSERT_GE(periods.size(), 2u) << "HP " << c.hp;
        for (int p : periods) EXPECT_EQ(p, c.period) << "HP " << c.hp;
    }
    CommonImages.dollIcons[1] = 0;
}

// The glyph pictures of a text in a colour, as the clock draws it.
std::vector<int> Glyphs(const char* text, uint32_t colour) {
    ResetDrawTrace();
    SetDrawTarget(HalfScreen);
    DrawTextRightAligned(478, GetSmallFont(0), text, 2, colour);
    std::vector<int> out;
    for (const DrawCommand& c : GetDrawTrace())
        if (c.kind == DrawKind::Quad) out.push_back(c.image);
    return out;
}

bool FrameShows(const std::vector<int>& glyphs) {
    std::vector<int> drawn;
    for (const DrawCommand& c : GetDrawTrace())
        if (c.kind == DrawKind::Quad) drawn.push_back(c.image);
    return !glyphs.empty() && std::search(drawn.begin(), drawn.end(), glyphs.begin(), glyphs.end()) != drawn.end();
}

TEST_F(PartyMenuDrawing, TheClockTurnsOrangeThenRedAndStopsAtZero) {
    // A forced replacement with nobody to send in keeps waiting after the time is up.
    BattleSide& own = GetBattleSide(0);
    for (int i = 0; i < 6; ++i) own.slots[i].puppet = *GetPartySlot(uint32_t(i));
    own.slots[1].puppet.hp = own.slots[2].puppet.hp = 0;
    own.activeIndex = 0;
    OpenMenu(PartyModeBattle, BattleScene, 0, 1);
    const uint32_t white = MakeColor(255, 255, 255), orange = MakeColor(255, 128, 0), red = MakeColor(255, 0, 0);
    const struct {
        int32_t ms;
        const char* text;
        uint32_t colour, other;
    } cases[] = {
        {90000, "1:30", white, orange}, {30000, "0:30", white, orange}, {29999, "0:29", orange, white},
        {10000, "0:10", orange, red},   {9999, "0:09", red, orange},    {-500, "0:00", red, white},
    };
    for (const auto& c : cases) {
        StartNetworkTimer(c.ms);
        // New glyphs re-cut the glyph pictures: draw everything once first.
        Glyphs(c.text, c.other);
        Frames(1);
        const std::vector<int> expected = Glyphs(c.text, c.colour), other = Glyphs(c.text, c.other);
        Frames(1);
        EXPECT_TRUE(FrameShows(expected)) << c.text;
        EXPECT_FALSE(FrameShows(other)) << c.text;
    }
    EXPECT_EQ(CurrentScene, PartyMenuScene);
}

// The command window's cells and cursor on the trace, as "cellK@x,y" and
// "cursor@x,y" in drawing order.
std::vector<std::string> CommandWindow() {
    std::vector<std::string> out;
    for (const DrawCommand& c : GetDrawTrace()) {
        if (c.kind != DrawKind::Quad || c.image <= 0) continue;
        std::string what = c.image == PartyMenuImages.commandCsr ? "cursor" : "";
        for (int k = 1; k < 13; ++k)
            if (c.image == PartyMenuImages.command[k]) what = "cell" + std::to_string(k);
        if (!what.empty()) out.push_back(what + "@" + std::to_string(int(c.x[0])) + "," + std::to_string(int(c.y[0])));
    }
    return out;
}

TEST_F(PartyMenuDrawing, TheCommandWindowStaysUpWhileASwitchIsRefused) {
    GetPartySlot(1)->hp = 0;
    BattleSide& own = GetBattleSide(0);
    for (int i = 0; i < 6; ++i) own.slots[i].puppet = *GetPartySlot(uint32_t(i));
    own.activeIndex = 0;
    // Switch, Status, Return from the bottom up, the cursor on Switch.
    const std::vector<std::string> window = {"cell12@407,273", "cell1@407,233", "cell9@407,193", "cursor@407,193"};
    const struct {
        uint8_t cancellable;
        int row;
        PartySwitchStep refusal;
    } cases[] = {
        {1, 0, PartySwitchAlreadyIn},  // a chosen switch to the doll in battle
        {0, 1, PartySwitchFainted},    // a forced replacement by a fainted doll
    };
    for (const auto& c : cases) {
        OpenMenu(PartyModeBattle, BattleScene, c.cancellable);
        for (int i = 0; i < c.row; ++i) Press(ButtonDown);
        Press(ButtonConfirm);
        EXPECT_EQ(CommandWindow(), window) << int(c.cancellable);
        Press(ButtonConfirm);  // Switch: refused
        ASSERT_EQ(PartyMenu.layer, PartyLayerSwitch);
        ASSERT_EQ(PartyMenu.switchStep, c.refusal);
        int frames = 0, wrong = 0;
        std::string firstWrong;
        for (; PartyMenu.layer == PartyLayerSwitch && frames < 70; ++frames, Frames(1)) {
            const std::vector<std::string> drawn = CommandWindow();
            if (drawn == window || wrong++ > 0) continue;
            for (const std::string& d : drawn) firstWrong += d + " ";
        }
        EXPECT_GE(frames, 59) << int(c.cancellable);
        EXPECT_EQ(wrong, 0) << int(c.cancellable) << ": the refusal's first frame drew [" << firstWrong << "]";
        EXPECT_EQ(PartyMenu.layer, PartyLayerList);
        EXPECT_EQ(CommandWindow(), window) << int(c.cancellable);
    }
}

}  // namespace
