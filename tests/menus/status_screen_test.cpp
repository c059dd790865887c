// The status screen: stepping through a list with empty entries, the form
// variants, skill reordering and its bytes, the timed leave and the caller's
// cursor put back; drawn, the stats rows between their panel's lines and the
// type badges' words clear of their outlines.
#include <algorithm>
#include <set>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "battle_net/command_exchange.h"
#include "data/new_game.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/data_paths.h"
#include "data/tables.h"
#include "framework/fonts.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "menu_fixture.h"
#include "menus/party_menu.h"
#include "menus/puppet_box.h"
#include "menus/status_screen.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/text.h"
#include "battle_scene/doll_pictures.h"
#include "draw_compare.h"
#include "framework/frame_loop.h"
#include "framework/sound.h"
#include "key_set_runs.h"
#include "support/pixels.h"
#include "support/table_edits.h"

namespace {

class StatusFlows : public MenuTest {
protected:
    void TearDown() override {
        FreeStatusImages();
        MenuTest::TearDown();
    }
    PuppetSlot list[30] = {};

    // A 30-entry list with dolls at `filled` (species 1 + index % 3).
    void OpenList(std::initializer_list<int> filled, int first, SceneId returnScene = PuppetBoxScene,
                  StatusMode mode = StatusModeBox, uint8_t timed = 0) {
        ClearStatusSelection();
        OpenStatusScreen(uint8_t(first), returnScene, mode, timed);
        for (int i : filled) {
            PuppetRecord record{};
            DecodePartyPuppet(uint32_t(i % 3), &record);
            CopyAndRefreshSlot(list[i], &record, 1);
            AddStatusEntry(uint8_t(i), &list[i]);
        }
        CurrentScene = StatusScene;
        ASSERT_GT(FramesUntil([] { return StatusScreen.state == StatusInput; }), 0);
    }
    void OpenParty(int first, StatusMode mode = StatusModeParty) {
        ClearStatusSelection();
        OpenStatusScreen(uint8_t(first), PartyMenuScene, mode, 0);
        for (int i = 0; i < 6; ++i) AddStatusEntry(uint8_t(i), GetPartySlot(uint32_t(i)));
        CurrentScene = StatusScene;
        ASSERT_GT(FramesUntil([] { return StatusScreen.state == StatusInput; }), 0);
    }
    // A press, then frames until the screen takes input again.
    void Step(Button button) {
        Press(button);
        FramesUntil([] { return StatusScreen.state == StatusInput || CurrentScene != StatusScene; }, 100);
    }
};

TEST_F(StatusFlows, UpAndDownSkipEmptyEntriesAndWrap) {
    OpenList({0, 7, 29}, 0);
    const struct {
        Button button;
        int index;
    } steps[] = {{ButtonDown, 7}, {ButtonDown, 29}, {ButtonDown, 0}, {ButtonUp, 29}, {ButtonUp, 7}};
    for (const auto& step : steps) {
        Press(step.button);
        EXPECT_EQ(StatusScreen.state, StatusDollLoad);  // the new doll loads
        EXPECT_EQ(AllEffects(), std::vector<int>{2});
        FramesUntil([] { return StatusScreen.state == StatusInput; });
        EXPECT_EQ(StatusScreen.currentIndex, step.index);
    }
}

TEST_F(StatusFlows, ALoneDollPlaysTheSoundWithoutReloading) {
    OpenList({4}, 4);
    Press(ButtonDown);
    EXPECT_EQ(AllEffects(), std::vector<int>{2});
    EXPECT_EQ(StatusScreen.state, StatusInput);
    EXPECT_EQ(StatusScreen.currentIndex, 4);
    // A first index of 30 or more opens on entry 0.
    OpenStatusScreen(30, PartyMenuScene, StatusModeParty, 0);
    EXPECT_EQ(StatusSelection.firstIndex, 0);
}

TEST_F(StatusFlows, ADollReloadsOnlyAfterThirteenFrames) {
    OpenList({0, 1}, 0);
    Press(ButtonDown);  // the press frame and one more
    EXPECT_GE(FramesUntil([] { return StatusScreen.state == StatusFadeIn; }), 11);
    EXPECT_EQ(StatusScreen.loadCounter, 13);
}

TEST(StatusFormVariants, ButtonsEightAndNineCycleByAbility) {
    struct Case {
        uint16_t ability;
        bool forward;
        std::vector<int> cycle;  // from 0
    };
    const Case cases[] = {
        {311, true, {2, 0}}, {311, false, {2, 0}}, {379, true, {1, 0}}, {379, false, {1, 0}},
        {382, true, {3, 4, 0}}, {382, false, {4, 3, 0}}, {12, true, {-1}},
    };
    for (const Case& c : cases) {
        int v = 0;
        for (int expected : c.cycle) {
            v = NextFormVariant(c.ability, v, c.forward);
            EXPECT_EQ(v, expected) << c.ability << (c.forward ? " forward" : " back");
        }
    }
    EXPECT_EQ(FormVariantSpecies(7, 0), 7);
    EXPECT_EQ(FormVariantSpecies(7, 1), 303);
    EXPECT_EQ(FormVariantSpecies(7, 4), 302);
}

TEST_F(StatusFlows, AFormChangingDollShowsItsFormsAndOthersDoNot) {
    PuppetRecord doll{};
    DecodePartyPuppet(0, &doll);
    DollRecord& species = EditDollSpeciesForTest(doll.species);
    const DollRecord saved = species;
    for (DollStyle& style : species.styles)
        for (int k = 0; k < 4; ++k) style.abilities[k] = 382;
    OpenParty(0);
    Press(ButtonPageDown);
    EXPECT_EQ(StatusScreen.formVariant, 3);
    EXPECT_EQ(AllEffects(), std::vector<int>{2});
    Press(ButtonPageDown);
    EXPECT_EQ(StatusScreen.formVariant, 4);
    Press(ButtonPageUp);
    EXPECT_EQ(StatusScreen.formVariant, 3);
    species = saved;
    Press(ButtonPageDown);  // no form: back to its own, silently
    EXPECT_EQ(StatusScreen.formVariant, 0);
    EXPECT_TRUE(AllEffects().empty());
}

// The boxes of the letters drawn on the half-size surface whose top-left
// corners lie in [left, right) x [top, bottom): small quads (backgrounds,
// bars and icons are larger); with `after`, only those drawn over that picture.
struct Box {
    float x0, y0, x1, y1;
};
std::vector<Box> GlyphBoxes(int left, int top, int right, int bottom, int after = 0) {
    std::vector<Box> out;
    bool over = after == 0;
    for (const DrawCommand& c : GetDrawTrace()) {
        if (c.kind != DrawKind::Quad || c.target != HalfScreen) continue;
        if (!over) {
            over = c.image == after;
            continue;
        }
        const Box b{c.x[0], c.y[0], c.x[2], c.y[2]};
        if (b.x1 - b.x0 > 20 || b.y1 - b.y0 > 20) continue;
        if (b.x0 >= left && b.x0 < right && b.y0 >= top && b.y0 < bottom) out.push_back(b);
    }
    return out;
}

// Describes the first two boxes that share pixels, or answers empty.
std::string Overlap(const std::vector<Box>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            if (std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0))
                return "glyphs at x " + std::to_string(a.x0) + " and " + std::to_string(b.x0) + ", y " +
                       std::to_string(a.y0);
        }
    return "";
}

TEST_F(StatusFlows, NoTwoDigitsOfTheLevelHpAndSkillFiguresOverlap) {
    // A skill whose power, accuracy and SP have two digits or more.
    uint16_t skill = 0;
    for (uint16_t id = 1; id < 1024 && skill == 0; ++id) {
        const SkillRecord& k = GetSkillData(id);
        if (k.power >= 10 && k.accuracy >= 10 && k.sp >= 10) skill = id;
    }
    ASSERT_NE(skill, 0);
    GivePartyDoll(0, 1, 40);
    PuppetRecord record{};
    DecodePartyPuppet(0, &record);
    record.skills[0] = skill;
    SetPartyPuppet(0, &record);
    OpenParty(0);
    const std::vector<Box> level = GlyphBoxes(211, 20, 275, 44);
    EXPECT_EQ(level.size(), 2u);  // 40
    EXPECT_EQ(Overlap(level), "") << "level";

    Press(ButtonRight);
    ASSERT_GT(FramesUntil([] { return StatusScreen.statsPanelX == 0.0f; }), 0);
    Frames(1);
    const std::vector<Box> hp = GlyphBoxes(60, 89, 175, 110);
    EXPECT_GE(hp.size(), 5u);  // two figures of two digits or more and the slash
    EXPECT_EQ(Overlap(hp), "") << "HP";

    Press(ButtonRight);
    Press(ButtonConfirm);  // the skill order mode slides the skill's panel in
    ASSERT_GT(FramesUntil([] { return StatusScreen.skillInfoX == -211.0f; }), 0);
    Frames(1);
    const std::vector<Box> figures = GlyphBoxes(300, 84, 480, 140);
    EXPECT_GE(figures.size(), 7u);
    EXPECT_EQ(Overlap(figures), "") << "skill panel";
}

// The glyphs the medium font leaves for `text` (the skills page's names).
size_t MediumGlyphs(const char* text) {
    ResetDrawTrace();
    SetDrawTarget(HalfScreen);
    DrawText(40, 100, text, MakeColor(0, 0, 0), GetMediumFont(0));
    return GlyphBoxes(0, 0, 480, 360).size();
}

TEST_F(StatusFlows, TheSkillsPageMarksOnlySkillsForeignToTheSpeciesAndItsStyles) {
    // Species 1 in style 1: Gale Sweep among style 0's base skills, Toxic
    // Mist among its own style's, Cinder Fang in none of its lists.
    struct Restore {
        DollRecord& species;
        const DollRecord saved;
        ~Restore() { species = saved; }
    } restore{EditDollSpeciesForTest(1), GetDollSpecies(1)};
    restore.species.styles[0].startSkills[3] = 2;
    GivePartyDoll(0, 1, 10);
    PuppetRecord record{};
    DecodePartyPuppet(0, &record);
    record.style = 1;
    const uint16_t skills[4] = {2, 4, 3, 0};
    std::memcpy(record.skills, skills, sizeof skills);
    SetPartyPuppet(0, &record);
    OpenParty(0);
    Press(ButtonRight);
    Press(ButtonRight);
    ASSERT_GT(FramesUntil([] { return StatusScreen.skillsPanelX == 0.0f; }), 0);
    Frames(1);
    const char* const names[3] = {"Gale Sweep", "Toxic Mist", "! Cinder Fang"};
    size_t drawn[3];
    for (int i = 0; i < 3; ++i)
        drawn[i] = GlyphBoxes(40, 78 + 68 * i + 8, 260, 78 + 68 * i + 34, StatusImages.statusBase[2]).size();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(drawn[i], MediumGlyphs(names[i])) << names[i];
}

// The stats page drawn: each row's figures and its individual value's cell
// stand between the divider lines of the panel's picture, none crossing one.
class StatusPanelPixels : public StatusFlows {
protected:
    StatusPanelPixels() { graphics = true; }
};

TEST_F(StatusPanelPixels, TheStatsRowsStandBetweenTheirDividerLines) {
    GivePartyDoll(0, 1, 40);
    OpenParty(0);
    Press(ButtonRight);
    ASSERT_GT(FramesUntil([] { return StatusScreen.statsPanelX == 0.0f; }), 0);
    Frames(1);
    const int panel = StatusImages.statusBase[1];
    const PixelImage picture = ReadPixels(panel, false);
    ASSERT_GT(picture.width, 100);
    // A divider: a thin row of one colour from the figures' column to the
    // individual value's, unlike the rows above and below it.
    std::vector<int> lines;
    const auto same = [](Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    for (int y = 1; y + 1 < picture.height; ++y) {
        const Rgba c = picture.At(100, y);
        bool line = !same(c, picture.At(100, y - 1)) && !same(c, picture.At(100, y + 1));
        for (int x = 100; line && x < 250; ++x) line = same(picture.At(x, y), c);
        if (line) lines.push_back(74 + y);  // the panel stands at y 74
    }
    ASSERT_GE(lines.size(), 7u) << "HP, the five stats and PP each end on a line";
    int checked = 0;
    bool afterPanel = false;
    for (const DrawCommand& c : GetDrawTrace()) {
        if (c.kind != DrawKind::Quad || c.target != HalfScreen) continue;
        if (c.image == panel) afterPanel = true;
        const bool bar = c.image == StatusImages.hpBarG || c.image == StatusImages.hpBarY ||
                         c.image == StatusImages.hpBarR;
        if (!afterPanel || c.image == panel || bar || c.x[2] > 265 || c.y[0] >= float(lines.back())) continue;
        for (int line : lines)
            EXPECT_FALSE(c.y[0] <= float(line) && c.y[2] > float(line))
                << "a quad from (" << c.x[0] << ", " << c.y[0] << ") to (" << c.x[2] << ", " << c.y[2]
                << ") crosses the line at y " << line;
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

// The general page's style sign and the seal of the doll's mark, and the
// stats page's individual value cells and level-50 sign: every one of these
// cells the screen draws shows something (more than a plain panel's fill
// and outline).
TEST_F(StatusPanelPixels, TheMarkStyleAndValueCellsItDrawsAreNotBlank) {
    LoadSharedPictures();
    GivePartyDoll(0, 1, 40);
    OpenParty(0);
    Frames(1);
    KeepScreenshotIfAsked("status_general");
    const auto colours = [](int image) {
        const PixelImage p = ReadPixels(image, false);
        std::vector<uint32_t> seen;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const Rgba c = p.At(x, y);
                if (c.a == 0) continue;
                const uint32_t key = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
            }
        return seen.size();
    };
    const auto drawn = [](const int* cells, int count) {
        std::vector<int> out;
        for (const DrawCommand& c : GetDrawTrace())
            for (int k = 0; k < count; ++k)
                if (c.kind == DrawKind::Quad && c.image > 0 && c.image == cells[k]) out.push_back(c.image);
        return out;
    };
    std::vector<int> cells = drawn(CommonImages.styleIconH, 7);
    const std::vector<int> seals = drawn(StatusImages.seal, 6);
    ASSERT_EQ(cells.size(), 1u) << "the style sign";
    ASSERT_EQ(seals.size(), 1u) << "the mark's seal";
    cells.push_back(seals[0]);
    Press(ButtonRight);
    ASSERT_GT(FramesUntil([] { return StatusScreen.statsPanelX == 0.0f; }), 0);
    Frames(1);
    KeepScreenshotIfAsked("status_stats");
    const std::vector<int> values = drawn(StatusImages.indivi, 16);
    EXPECT_EQ(values.size(), 6u) << "one individual value cell a row";
    cells.insert(cells.end(), values.begin(), values.end());
    cells.push_back(StatusImages.lv50);
    for (int image : cells) EXPECT_GT(colours(image), 2u) << "image " << image << " is a plain panel";
}

// The type badges (the general page's types, each skill's type): every
// name keeps a clear pixel inside its badge's outline, at the left and the
// right, so no letter touches it.
TEST_F(StatusPanelPixels, TypeNamesKeepClearOfTheirBadgesOutlines) {
    int badges[18] = {};
    ASSERT_EQ(LoadImageDivided(std::string(kCommonGraphicFolder) + "\\elements.png", 18, 4, 5, 32, 18, badges), 0);
    for (int type = 0; type < 18; ++type) {
        const PixelImage badge = ReadPixels(badges[type], false);
        ASSERT_EQ(badge.width, 32) << type;
        const Rgba fill = badge.At(badge.width / 2, 1), edge = badge.At(0, badge.height / 2);
        for (int y = 1; y + 1 < badge.height; ++y)
            for (int x : {1, badge.width - 2}) {
                const Rgba c = badge.At(x, y);
                const bool clear = c.a == 0 || (c.r == fill.r && c.g == fill.g && c.b == fill.b) ||
                                   (c.r == edge.r && c.g == edge.g && c.b == edge.b);
                EXPECT_TRUE(clear) << kTypeNames[type] << ": ink at (" << x << ", " << y << ")";
            }
    }
    for (int badge : badges) DeleteImage(badge);
}

std::vector<int> Skills(const PuppetRecord& record) {
    std::vector<int> out;
    for (int k = 0; k < 4; ++k) out.push_back(record.skills[k]);
    return out;
}

PuppetSlot SlotWithSkills(std::initializer_list<uint16_t> skills) {
    PuppetRecord record{};
    DecodePartyPuppet(0, &record);
    int i = 0;
    for (int k = 0; k < 4; ++k) record.skills[k] = 0;
    for (uint16_t s : skills) record.skills[i++] = s;
    PuppetSlot slot{};
    CopyAndRefreshSlot(slot, &record, 1);
    for (int k = 0; k < 4; ++k) slot.spLeft[k] = uint8_t(10 * (k + 1));
    return slot;
}

TEST_F(StatusFlows, SwappingSkillsSwapsTheirSpAndWritesTheRecord) {
    PuppetSlot slot = SlotWithSkills({1, 2, 3, 4});
    const uint8_t rightLevel = slot.level;
    slot.level = 99;
    SwapPuppetSkills(slot, 1, 3);
    PuppetRecord record{};
    DecodePuppetRecord(&slot.stored, &record);
    EXPECT_EQ(Skills(record), (std::vector<int>{1, 4, 3, 2}));
    EXPECT_EQ(std::vector<int>(slot.spLeft, slot.spLeft + 4), (std::vector<int>{10, 40, 30, 20}));
    EXPECT_EQ(slot.level, rightLevel);
    // The stored bytes are the record's encoding, its sum included.
    StoredPuppet expected{};
    EncodePuppetRecord(&expected, &record);
    EXPECT_EQ(std::memcmp(&expected, &slot.stored, sizeof expected), 0);
    // A skill swapped with itself changes no byte.
    const PuppetSlot before = slot;
    SwapPuppetSkills(slot, 2, 2);
    EXPECT_EQ(std::memcmp(&before, &slot, sizeof slot), 0);
}

TEST_F(StatusFlows, ThePartysSkillsAreReorderedOnTheSkillsPage) {
    *GetPartySlot(0) = SlotWithSkills({1, 2, 3, 4});
    OpenParty(0);
    Press(ButtonRight);
    Press(ButtonRight);
    EXPECT_EQ(StatusScreen.page, 2);
    Press(ButtonConfirm);
    EXPECT_EQ(StatusScreen.skillOrderMode, 1);
    Press(ButtonDown);
    Press(ButtonConfirm);  // pick skill 1
    EXPECT_EQ(StatusScreen.pickedSkill, 1);
    Press(ButtonDown);
    Press(ButtonDown);
    Press(ButtonConfirm);  // swap with skill 3
    EXPECT_EQ(AllEffects(), std::vector<int>{3});
    EXPECT_EQ(StatusScreen.pickedSkill, 255);
    PuppetRecord record{};
    DecodePartyPuppet(0, &record);
    EXPECT_EQ(Skills(record), (std::vector<int>{1, 4, 3, 2}));
    EXPECT_EQ(GetPartySlot(0)->spLeft[1], 40);
    Press(ButtonCancel);
    EXPECT_EQ(StatusScreen.skillOrderMode, 0);
}

// In skill order mode up and down are each read; with a skill picked,
// confirm swaps and a cancel of the same frame is not heard.
TEST_F(StatusFlows, KeysTogetherInSkillOrderModeEachTakeTheirTurn) {
    *GetPartySlot(0) = SlotWithSkills({1, 2, 3, 4});
    OpenParty(0);
    Press(ButtonRight);
    Press(ButtonRight);
    Press(ButtonConfirm);
    Press(ButtonDown);
    EXPECT_EQ(PressKeys({ButtonUp, ButtonDown}), (std::vector<int>{2, 2}));
    EXPECT_EQ(StatusScreen.skillCursor, 1);
    Press(ButtonConfirm);  // pick skill 1
    Press(ButtonDown);
    EXPECT_EQ(PressKeys({ButtonConfirm, ButtonCancel}), (std::vector<int>{3}));
    EXPECT_EQ(StatusScreen.pickedSkill, 255);
    EXPECT_EQ(StatusScreen.skillOrderMode, 1);
    PuppetRecord record{};
    DecodePartyPuppet(0, &record);
    EXPECT_EQ(Skills(record), (std::vector<int>{1, 3, 2, 4}));
}

TEST_F(StatusFlows, TheSkillCursorWrapsOverTheSkillsThereAreAndOtherModesOnlyBrowse) {
    *GetPartySlot(0) = SlotWithSkills({5, 6});
    OpenParty(0, StatusModeBattleReview);
    Press(ButtonRight);
    Press(ButtonRight);
    Press(ButtonConfirm);
    Press(ButtonDown);
    EXPECT_EQ(StatusScreen.skillCursor, 1);
    Press(ButtonDown);
    EXPECT_EQ(StatusScreen.skillCursor, 0);
    Press(ButtonUp);
    EXPECT_EQ(StatusScreen.skillCursor, 1);
    Press(ButtonConfirm);  // the review picks nothing
    EXPECT_EQ(StatusScreen.pickedSkill, 255);
    EXPECT_TRUE(AllEffects().empty());
}

TEST_F(StatusFlows, TheTimedScreenLeavesWhenTheTimeIsUp) {
    StartNetworkTimer(1000);
    OpenList({0, 1}, 0, NetworkScene, StatusModeBattleReview, 1);
    AdvanceFakeClock(1000 * 1000);  // exactly at the limit: not yet passed
    Frames(3);
    EXPECT_EQ(StatusScreen.state, StatusInput);
    AdvanceFakeClock(1000);
    Frames(1);
    EXPECT_EQ(StatusScreen.state, StatusFadeOut);
    FramesUntil([] { return CurrentScene != StatusScene; });
    EXPECT_EQ(CurrentScene, NetworkScene);
}

TEST_F(StatusFlows, LeavingPutsTheCallersCursorOnTheLastDoll) {
    OpenParty(0);
    Step(ButtonDown);
    Step(ButtonDown);
    Press(ButtonCancel);
    EXPECT_EQ(AllEffects(), std::vector<int>{4});
    FramesUntil([] { return CurrentScene != StatusScene; });
    EXPECT_EQ(CurrentScene, PartyMenuScene);
    EXPECT_EQ(PartyMenu.cursor, 2);

    OpenList({3, 8, 20}, 3);
    Step(ButtonDown);
    Press(ButtonCancel);
    FramesUntil([] { return CurrentScene != StatusScene; });
    EXPECT_EQ(CurrentScene, PuppetBoxScene);
    EXPECT_EQ(PuppetBox.gridColumn, 2);
    EXPECT_EQ(PuppetBox.gridRow, 1);
}

TEST_F(StatusFlows, WhereMetLinesByPlaceCode) {
    // As the boot does, from the demo game (an earlier test may have built
    // the table from another folder).
    LoadMapNameTables(const_cast<MapNameTable&>(GetMapNameTable()));
    LoadDollSealMapMessages();
    char text[160];
    FormatWhereMet(text, sizeof text, 0);
    const std::string line0 = text;
    // The first doll is met on the map a new game starts on, a caught one
    // on the map of its battle: the demo's village and road read as places.
    FormatWhereMet(text, sizeof text, kNewGameStartMap);
    EXPECT_STREQ(text, "Met at Birchwood Village.");
    FormatWhereMet(text, sizeof text, 24);
    EXPECT_STREQ(text, "Met at Mistral Road.");
    FormatWhereMet(text, sizeof text, 1);
    EXPECT_NE(std::string(text).find(TableStringAt(GetMapNameTable().names, 1)), std::string::npos) << text;
    for (uint16_t place : {512, 513, 514}) {
        FormatWhereMet(text, sizeof text, place);
        EXPECT_EQ(std::string(text).find("\\t"), std::string::npos);
        EXPECT_NE(std::string(text), line0);
    }
    // Past the map-name table: the general line without a name.
    for (uint16_t place : {515, 65535}) {
        FormatWhereMet(text, sizeof text, place);
        EXPECT_STREQ(text, "Met at .") << place;
    }
}

TEST(StatusTexts, HpBarColourBoundaries) {
    const struct {
        int hp, max, colour;
    } cases[] = {{51, 100, 0}, {50, 100, 1}, {26, 100, 1}, {25, 100, 2}, {0, 100, 2}, {100, 100, 0}};
    for (const auto& c : cases) EXPECT_EQ(StatusHpBarColour(c.hp, c.max), c.colour) << c.hp;
}

TEST(StatusTexts, NamesThatFailTheRuleShowTheirFallback) {
    char out[64];
    char field[32];
    std::memset(field, 'A', sizeof field);  // 32 bytes, no terminator
    FormatShownName(out, sizeof out, field, sizeof field, "Doll");
    EXPECT_STREQ(out, "Doll");
    std::memset(field, 0, sizeof field);
    std::strcpy(field, "%s%n");
    FormatShownName(out, sizeof out, field, sizeof field, "Doll");
    EXPECT_STREQ(out, "Doll");
    std::strcpy(field, "Nana");
    FormatShownName(out, sizeof out, field, sizeof field, "Doll");
    EXPECT_STREQ(out, "Nana");
}


// --- Keys pressed together, beside a model of the input step ---------------------------------

namespace status_keys {

int Count(Button b) { return GetButtonCount(b); }
bool Pressed(Button b) { return Count(b) == 1; }
bool Repeat(Button b) { return Count(b) > 0 && Count(b) % 16 == 1; }
// A sound request as the queue keeps it: at most two of one id a frame.
void Sound(std::vector<int>& out, int id) {
    if (std::count(out.begin(), out.end(), id) < 2) out.push_back(id);
}

// The step of the status screen's input state, its rules in their order:
// 9, else 8, else up and down (both), else right and left (both), else
// confirm on the skills page, else cancel; in skill order mode up and down,
// then confirm, else cancel, with a pick, and cancel without confirm, then
// confirm, without; then the time limit.
void ModelInput(std::vector<int>& sounds) {
    StatusScreenRecord& s = StatusScreen;
    const StatusSelectionRecord& list = StatusSelection;
    auto leave = [&] {
        s.state = StatusFadeOut;
        if (list.returnScene == PartyMenuScene) PartyMenu.cursor = int8_t(s.currentIndex);
        if (list.returnScene == PuppetBoxScene && list.mode == StatusModeBox) {
            PuppetBox.gridColumn = int8_t(s.currentIndex % 6);
            PuppetBox.gridRow = int8_t(s.currentIndex / 6);
        } else if (list.returnScene == PuppetBoxScene) {
            PuppetBox.partyCursor = int8_t(s.currentIndex);
        }
    };
    if (s.skillOrderMode == 0) {
        const uint16_t ability = GetPuppetAbility(s.shownRecord);
        const bool forward = Pressed(ButtonPageDown);
        if (forward || Pressed(ButtonPageUp)) {
            const int v = s.formVariant;
            int next = -1;
            if (ability == 311) next = v == 0 ? 2 : 0;
            if (ability == 379) next = v == 0 ? 1 : 0;
            if (ability == 382) next = forward ? (v == 0 ? 3 : v == 3 ? 4 : 0) : (v == 0 ? 4 : v == 4 ? 3 : 0);
            s.formVariant = next < 0 ? 0 : next;
            if (next >= 0) Sound(sounds, 2);
        } else if (Repeat(ButtonUp) || Repeat(ButtonDown)) {
            int at = s.currentIndex;
            for (const auto& [button, delta] : {std::pair{ButtonUp, 29}, std::pair{ButtonDown, 1}}) {
                if (!Repeat(button)) continue;
                int i = at;
                for (int k = 0; k < 30; ++k) {
                    i = (i + delta) % 30;
                    if (list.species[i] != 0) break;
                }
                if (list.species[i] != 0) at = i;
                Sound(sounds, 2);
            }
            if (at != s.currentIndex) s.chosenIndex = at, s.state = StatusReload;
        } else if (Repeat(ButtonRight) || Repeat(ButtonLeft)) {
            if (Repeat(ButtonRight) && s.page < 2) ++s.page, Sound(sounds, 2);
            if (Repeat(ButtonLeft) && s.page > 0) --s.page, Sound(sounds, 2);
        } else if (Pressed(ButtonConfirm) && s.page == 2) {
            s.skillCursor = 0, s.skillOrderMode = 1, s.pickedSkill = 255;
            Sound(sounds, 3);
        } else if (Pressed(ButtonCancel)) {
            Sound(sounds, 4);
            leave();
        }
    } else {
        PuppetRecord record{};
        DecodePuppetRecord(&list.slots[s.currentIndex]->stored, &record);
        const int n = 1 + (record.skills[1] != 0) + (record.skills[2] != 0) + (record.skills[3] != 0);
        if (Repeat(ButtonUp)) s.skillCursor = uint8_t((s.skillCursor - 1 + n) % n), Sound(sounds, 2);
        if (Repeat(ButtonDown)) s.skillCursor = uint8_t((s.skillCursor + 1) % n), Sound(sounds, 2);
        if (s.pickedSkill != 255) {
            if (Pressed(ButtonConfirm)) {
                SwapPuppetSkills(*list.slots[s.currentIndex], s.pickedSkill, s.skillCursor);
                s.pickedSkill = 255;
                Sound(sounds, 3);
            }
            else if (Pressed(ButtonCancel)) s.pickedSkill = 255, Sound(sounds, 4);
        } else {
            if (Pressed(ButtonCancel) && !Pressed(ButtonConfirm)) s.skillOrderMode = 0, Sound(sounds, 4);
            if (list.mode == StatusModeParty && Pressed(ButtonConfirm)) s.pickedSkill = s.skillCursor, Sound(sounds, 3);
        }
    }
    if (list.timed && NetworkTimeLeft() < 0) leave();
}

// Everything the step may write: the screen's record, the listed slots and
// the callers' cursors.
struct World {
    StatusScreenRecord screen{};
    PuppetSlot slots[6]{};
    PartyMenuStateRecord party{};
    int8_t box[3];
    static World Take() {
        World w;
        std::memcpy(&w.screen, &StatusScreen, sizeof w.screen);
        for (int i = 0; i < 6; ++i) w.slots[i] = *GetPartySlot(uint32_t(i));
        std::memcpy(&w.party, &PartyMenu, sizeof w.party);
        w.box[0] = PuppetBox.partyCursor, w.box[1] = PuppetBox.gridColumn, w.box[2] = PuppetBox.gridRow;
        return w;
    }
    void Put() const {
        std::memcpy(&StatusScreen, &screen, sizeof screen);
        for (int i = 0; i < 6; ++i) *GetPartySlot(uint32_t(i)) = slots[i];
        std::memcpy(&PartyMenu, &party, sizeof party);
        PuppetBox.partyCursor = box[0], PuppetBox.gridColumn = box[1], PuppetBox.gridRow = box[2];
    }
    std::string Difference(const World& o) const {
        if (std::memcmp(&screen, &o.screen, sizeof screen) != 0)
            return "record: state " + std::to_string(screen.state) + "/" + std::to_string(o.screen.state) +
                   " index " + std::to_string(screen.chosenIndex) + "/" + std::to_string(o.screen.chosenIndex) +
                   " page " + std::to_string(screen.page) + "/" + std::to_string(o.screen.page) + " variant " +
                   std::to_string(screen.formVariant) + "/" + std::to_string(o.screen.formVariant) + " cursor " +
                   std::to_string(screen.skillCursor) + "/" + std::to_string(o.screen.skillCursor) + " pick " +
                   std::to_string(screen.pickedSkill) + "/" + std::to_string(o.screen.pickedSkill) + " mode " +
                   std::to_string(screen.skillOrderMode) + "/" + std::to_string(o.screen.skillOrderMode);
        if (std::memcmp(slots, o.slots, sizeof slots) != 0) return "party slots";
        if (std::memcmp(&party, &o.party, sizeof party) != 0) return "party menu";
        if (std::memcmp(box, o.box, sizeof box) != 0) return "box cursors";
        return "";
    }
};

// Glyph pictures are cut again as texts are drawn, so their numbers are left
// out; every picture of the screen, the shared ones, the doll sheets of the
// party's species and their forms, and the targets are compared.
std::vector<DrawCommand> Unglyphed(std::vector<DrawCommand> list) {
    std::set<int> known;
    const auto add = [&](const auto& record) {
        const int* p = reinterpret_cast<const int*>(&record);
        known.insert(p, p + sizeof record / sizeof(int));
    };
    add(StatusImages);
    add(CommonImages);
    for (int species : {1, 2, 3, 300, 301, 302, 303}) add(DollPictureCache.handles[species]);
    known.insert({HalfScreen, FadeOverlay, MainScreen, TintScreen});
    for (DrawCommand& c : list)
        if (c.kind == DrawKind::Quad && known.count(c.image) == 0) c.image = 0;
    return list;
}

void SetButtons(uint32_t bits, const std::vector<Button>& read, int held) {
    for (int i = 0; i < kButtonCount; ++i) InputState.keyCounters[LiveKeyConfig.keyCodes[i]] = 0;
    for (size_t k = 0; k < read.size(); ++k)
        if (bits & (1u << k)) InputState.keyCounters[LiveKeyConfig.keyCodes[read[k]]] = held;
}

}  // namespace status_keys

// Every start of the input state (party and box lists, one doll, a doll
// with forms, each page, skill order mode with and without a pick, the time
// up) under every set of the buttons the step reads, held 1 and 17 frames:
// the record, the party, the callers' cursors, the sounds and the frame's
// whole draw list are those of the model's step, over two visits.
TEST_F(StatusFlows, EveryKeySetInEveryStateFollowsTheModelOfTheStep) {
    using namespace status_keys;
    DollRecord& forms = EditDollSpeciesForTest(2);
    DollRecord& halfForm = EditDollSpeciesForTest(3);
    const DollRecord savedForms = forms, savedHalf = halfForm;
    for (DollStyle& style : forms.styles)
        for (int k = 0; k < 4; ++k) style.abilities[k] = 382;
    for (DollStyle& style : halfForm.styles)
        for (int k = 0; k < 4; ++k) style.abilities[k] = 311;
    *GetPartySlot(1) = SlotWithSkills({1, 2, 3});
    *GetPartySlot(2) = SlotWithSkills({7});
    {
        PuppetRecord record{};
        DecodePuppetRecord(&GetPartySlot(1)->stored, &record);
        record.species = 2;
        CopyAndRefreshSlot(*GetPartySlot(1), &record, 1);
        DecodePuppetRecord(&GetPartySlot(2)->stored, &record);
        record.species = 3;
        CopyAndRefreshSlot(*GetPartySlot(2), &record, 1);
    }
    const std::vector<Button> browse = {ButtonPageDown, ButtonPageUp, ButtonUp,      ButtonDown,
                                        ButtonRight,    ButtonLeft,   ButtonConfirm, ButtonCancel};
    const std::vector<Button> order = {ButtonUp, ButtonDown, ButtonConfirm, ButtonCancel};
    struct Start {
        const char* name;
        int index, page, variant, orderMode, cursor, picked;
        StatusMode mode;
        SceneId returnScene;
        int lone;  // a list of only this entry (else the party's three)
        uint8_t timeUp;
        int repeat = 1;  // also held 17 frames
    };
    const Start starts[] = {
        {"party, first doll, general page", 0, 0, 0, 0, 0, 255, StatusModeParty, PartyMenuScene, -1, 0},
        {"party, doll with forms, stats page", 1, 1, 3, 0, 0, 255, StatusModeParty, PartyMenuScene, -1, 0, 0},
        {"party, doll with forms, variant 4", 1, 0, 4, 0, 0, 255, StatusModeParty, PartyMenuScene, -1, 0, 0},
        {"party, half-HP form, skills page", 2, 2, 2, 0, 0, 255, StatusModeParty, PartyMenuScene, -1, 0},
        {"box view, skills page", 1, 2, 0, 0, 0, 255, StatusModeBox, PuppetBoxScene, -1, 0, 0},
        {"box party, one doll", 2, 1, 0, 0, 0, 255, StatusModeParty, PuppetBoxScene, 2, 0},
        {"skill order, no pick, last skill", 1, 2, 0, 1, 2, 255, StatusModeParty, PartyMenuScene, -1, 0},
        {"skill order, skill 0 picked", 1, 2, 0, 1, 1, 0, StatusModeParty, PartyMenuScene, -1, 0},
        {"skill order of a one-skill doll", 2, 2, 0, 1, 0, 255, StatusModeParty, PartyMenuScene, -1, 0},
        {"skill order in a review", 1, 2, 0, 1, 0, 255, StatusModeBattleReview, NetworkScene, -1, 0},
        {"timed, time up", 0, 1, 0, 0, 0, 255, StatusModeBattleReview, NetworkScene, -1, 1, 0},
        {"timed, time up, skill order", 1, 2, 0, 1, 1, 255, StatusModeBattleReview, NetworkScene, -1, 1},
    };
    int compared = 0, mismatches = 0;
    for (int visit = 0; visit < 2; ++visit) {
        for (const Start& st : starts) {
            SCOPED_TRACE(std::string(st.name) + (visit ? ", second visit" : ""));
            StartNetworkTimer(st.timeUp ? 0 : 90000);
            if (st.timeUp) AdvanceFakeClock(1000);
            OpenParty(st.index);
            StatusSelection.mode = st.mode;
            StatusSelection.returnScene = st.returnScene;
            StatusSelection.timed = st.timeUp;
            if (st.lone >= 0)
                for (int i = 0; i < kStatusEntries; ++i)
                    if (i != st.lone) StatusSelection.species[i] = 0;
            StatusScreen.page = uint8_t(st.page);
            StatusScreen.statsPanelX = st.page >= 1 ? 0.0f : -263.0f;
            StatusScreen.skillsPanelX = st.page == 2 ? 0.0f : -263.0f;
            StatusScreen.formVariant = st.variant;
            StatusScreen.skillOrderMode = uint8_t(st.orderMode);
            StatusScreen.skillInfoX = st.orderMode ? -211.0f : 0.0f;
            StatusScreen.skillCursor = uint8_t(st.cursor);
            StatusScreen.pickedSkill = uint8_t(st.picked);
            PartyMenu.cursor = 5, PuppetBox.partyCursor = 5, PuppetBox.gridColumn = 5, PuppetBox.gridRow = 4;
            const World start = World::Take();
            const std::vector<Button>& read = st.orderMode ? order : browse;
            for (int held : {1, 17}) {
                if (held == 17 && !st.repeat) continue;
                for (uint32_t bits = 0; bits < (1u << read.size()); ++bits) {
                    start.Put();
                    SetButtons(bits, read, held);
                    ResetDrawTrace();
                    SoundRequestQueue.length = 0;
                    std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
                    DrawFrameFlag = 1;
                    StatusSceneUpdate();
                    const World real = World::Take();
                    const std::vector<int> heard(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
                    const std::vector<DrawCommand> drawn = GetDrawTrace();

                    start.Put();
                    std::vector<int> sounds;
                    ModelInput(sounds);
                    const std::vector<DrawCommand> modelled = ModelDrawList([] { DrawStatusScreen(); });
                    const World model = World::Take();
                    const std::string record = real.Difference(model), drawing = DrawListDifference(Unglyphed(drawn), Unglyphed(modelled));
                    if (!key_set_runs::KeySetAsModelled(record, heard, sounds, drawing,
                                                        key_set_runs::KeySetName(held, bits, read), compared,
                                                        mismatches))
                        break;
                }
                if (mismatches > 3) break;
            }
            mismatches = 0;
            SetButtons(0, read, 0);
            start.Put();
            FreeStatusImages();
            CurrentScene = NoScene;
        }
    }
    forms = savedForms;
    halfForm = savedHalf;
    StartNetworkTimer(90000);
    if (!HasFailure()) {
        EXPECT_EQ(compared, 2 * ((3 * 2 + 4) * 256 + 5 * 2 * 16));
    }
}

}  // namespace
