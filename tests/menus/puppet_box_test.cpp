// The puppet box driven by scripted presses: the records after each flight,
// refusals that change nothing, marked groups, the caught bits and HP at
// opening, the box name and the box remembered when the screen leaves.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle_scene/doll_pictures.h"
#include "battle_scene/menu_field_links.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/tables.h"
#include "draw_compare.h"
#include "framework/fonts.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "menu_fixture.h"
#include "menus/items.h"
#include "menus/puppet_box.h"
#include "menus/status_screen.h"
#include "menus/text_input.h"
#include "support/scene_frames.h"
#include "support/pixels.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/text.h"
#include "platform/sdl_events.h"
#include "platform/text_input.h"

#include <SDL.h>

namespace {

StoredPuppet BoxDoll(uint16_t species, uint16_t heldItem = 0) {
    PuppetRecord record{};
    MakePuppet(0, &record, species, 5);
    record.heldItem = heldItem;
    StoredPuppet stored{};
    EncodePuppetRecord(&stored, &record);
    return stored;
}

PuppetRecord InBox(int box, int slot) {
    PuppetRecord record{};
    DecodePuppetRecord(GetBoxPuppet(uint32_t(box), uint32_t(slot)), &record);
    return record;
}
PuppetRecord InParty(int slot) {
    PuppetRecord record{};
    DecodePartyPuppet(uint32_t(slot), &record);
    return record;
}
PuppetRecord Carried(int k) {
    PuppetRecord record{};
    DecodePuppetRecord(&CarriedPuppets[k].stored, &record);
    return record;
}
std::vector<int> PartySpecies() {
    std::vector<int> out;
    for (int i = 0; i < 6; ++i) out.push_back(InParty(i).species);
    return out;
}

// What the box screen may change: the party, the boxes and their names, the bag.
struct Owned {
    std::vector<uint8_t> bytes;
    bool operator==(const Owned&) const = default;
};
Owned Snapshot() {
    Owned o;
    const auto add = [&o](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        o.bytes.insert(o.bytes.end(), b, b + n);
    };
    add(Progress.party, sizeof Progress.party);
    add(Progress.boxes, sizeof Progress.boxes);
    add(Progress.boxNames, sizeof Progress.boxNames);
    add(Progress.itemCounts, sizeof Progress.itemCounts);
    return o;
}

class PuppetBoxFlows : public MenuTest {
protected:
    // The box tests change items, flags and boxes that other tests read:
    // the record is put back after each.
    static ProgressRecord saved;
    void SetUp() override {
        MenuTest::SetUp();
        saved = Progress;
        SetStoryFlag(7, 0);
        for (int box = 0; box < kBoxCount; ++box)
            for (int slot = 0; slot < 30; ++slot) ClearPuppetSlot(*GetBoxPuppet(uint32_t(box), uint32_t(slot)));
        Progress.currentBox = 0;
        SetBoxPuppet(0, 0, BoxDoll(4, 65));
        SetBoxPuppet(0, 1, BoxDoll(5));
        SetBoxPuppet(0, 3, BoxDoll(6));
        SetBoxPuppet(0, 8, BoxDoll(7));
        std::strcpy(Progress.boxNames[0], "Box 01");
    }
    void TearDown() override {
        Progress = saved;
        FreePuppetBoxImages();
        FreeStatusImages();
        DeleteAllTextInputs();
        InputState.textInputLock = 0;
        MenuTest::TearDown();
    }
    static bool TakingInput() {
        const uint8_t s = PuppetBox.state;
        return s == BoxPartyRow || s == BoxNameBar || s == BoxGrid || s == BoxCommandMenu;
    }
    void Open() {
        OpenPuppetBox();
        CurrentScene = PuppetBoxScene;
        ASSERT_GT(FramesUntil(TakingInput), 0);
    }
    // A press, then frames until the screen takes input again (moves and
    // flights take about ten frames), and a few more so that the area may be
    // left up or down.
    void Step(Button button) {
        Press(button);
        FramesUntil([] { return TakingInput() || CurrentScene != PuppetBoxScene; }, 200);
        Frames(3);
    }
    void Steps(std::initializer_list<Button> buttons) {
        for (Button b : buttons) Step(b);
    }
    // Every sound of a sequence of steps.
    std::vector<int> StepsHeard(const std::vector<Button>& buttons) {
        std::vector<int> all;
        for (Button b : buttons) {
            Step(b);
            const std::vector<int> heard = AllEffects();
            all.insert(all.end(), heard.begin(), heard.end());
        }
        return all;
    }
    void Leave() {
        Press(ButtonCancel);
        FramesUntil([] { return CurrentScene != PuppetBoxScene; });
    }
};

ProgressRecord PuppetBoxFlows::saved;

TEST_F(PuppetBoxFlows, OpeningRevivesFaintedDollsToOneHpAndMarksTheVisibleBoxesCaught) {
    SetPuppetHP(*GetPartySlot(1), 0);
    SetBoxPuppet(19, 4, BoxDoll(7));  // the box left of box 0 before story flag 7
    SetBoxPuppet(2, 4, BoxDoll(8));   // not visible
    Open();
    EXPECT_EQ(GetPartySlot(1)->hp, 1);
    EXPECT_GT(GetPartySlot(0)->hp, 1);
    for (int species : {4, 5, 6, 7}) EXPECT_EQ(GetCaughtBit(uint32_t(species)), 1) << species;
    EXPECT_EQ(GetCaughtBit(8), 0);
    // The view copies have their level and full HP.
    EXPECT_EQ(BoxViewSlots[0].level, 5);
}

TEST_F(PuppetBoxFlows, DollFlightsWriteTheRecordsOfTheTable) {
    struct Case {
        const char* name;
        std::vector<Button> presses;
        std::vector<int> party;       // species in the party afterwards
        std::vector<int> boxSlots;    // species of box 0 slots 0-5 afterwards
    };
    // Grid cursor starts on box 0 slot 0 (species 4); the party is 1, 2, 3.
    const Case cases[] = {
        {"box to an occupied grid slot swaps", {ButtonConfirm, ButtonConfirm, ButtonRight, ButtonRight, ButtonRight, ButtonConfirm},
         {1, 2, 3, 0, 0, 0}, {6, 5, 0, 4, 0, 0}},
        {"box to an empty grid slot", {ButtonConfirm, ButtonConfirm, ButtonRight, ButtonRight, ButtonC},
         {1, 2, 3, 0, 0, 0}, {0, 5, 4, 6, 0, 0}},
        {"box to an occupied party place swaps", {ButtonConfirm, ButtonConfirm, ButtonUp, ButtonUp, ButtonRight, ButtonConfirm},
         {1, 4, 3, 0, 0, 0}, {2, 5, 0, 6, 0, 0}},
        {"box to an empty party place joins the party, compacted",
         {ButtonConfirm, ButtonConfirm, ButtonUp, ButtonUp, ButtonLeft, ButtonConfirm}, {1, 2, 3, 4, 0, 0}, {0, 5, 0, 6, 0, 0}},
        {"party to an empty grid slot leaves the party, compacted",
         {ButtonUp, ButtonUp, ButtonC, ButtonDown, ButtonDown, ButtonRight, ButtonRight, ButtonConfirm},
         {2, 3, 0, 0, 0, 0}, {4, 5, 1, 6, 0, 0}},
        {"party to party swaps", {ButtonUp, ButtonUp, ButtonC, ButtonRight, ButtonRight, ButtonConfirm},
         {3, 2, 1, 0, 0, 0}, {4, 5, 0, 6, 0, 0}},
        {"a cancel puts the doll back", {ButtonConfirm, ButtonConfirm, ButtonRight, ButtonCancel},
         {1, 2, 3, 0, 0, 0}, {4, 5, 0, 6, 0, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        Open();
        for (Button b : c.presses) Step(b);
        EXPECT_EQ(PuppetBox.carrying, 0) << c.name;
        EXPECT_EQ(PartySpecies(), c.party) << c.name;
        std::vector<int> slots;
        for (int j = 0; j < 6; ++j) slots.push_back(InBox(0, j).species);
        EXPECT_EQ(slots, c.boxSlots) << c.name;
        Leave();
        EXPECT_EQ(CurrentScene, FieldScene) << c.name;
        TearDown();
    }
}

// During the flight the party row closes the gap a doll leaves, or slides a
// doll dropped on an empty place to the end of the party, a third of the way
// each frame; the flight ends once the row has settled, and the row then
// shows the compacted party without a jump.
class PuppetBoxPictures : public PuppetBoxFlows {
protected:
    PuppetBoxPictures() { graphics = true; }
};

TEST_F(PuppetBoxPictures, ThePartyRowSlidesOverTheGapDuringTheFlight) {
    struct Case {
        const char* name;
        std::vector<Button> presses;  // up to the drop
        int slides;                   // the place that slides
        float by;                     // how far
    };
    // The party is 1, 2, 3; the cursor starts on box 0 slot 0.
    const Case cases[] = {
        {"a party doll leaves for an empty grid slot",
         {ButtonUp, ButtonUp, ButtonC, ButtonDown, ButtonDown, ButtonRight, ButtonRight}, 2, -36},
        {"a box doll joins at the last place", {ButtonConfirm, ButtonConfirm, ButtonUp, ButtonUp, ButtonLeft}, 5, -72},
    };
    for (const Case& c : cases) {
        SetUp();
        LoadSharedPictures();
        Open();
        for (Button button : c.presses) Step(button);
        Press(ButtonConfirm);
        std::vector<float> offsets;
        while (PuppetBox.state == BoxFlight && offsets.size() < 100) {
            if (offsets.size() == 2) KeepScreenshotIfAsked(std::string("box_slide_") + char('0' + c.slides));
            offsets.push_back(PuppetBox.partyOffset[c.slides]);
            EXPECT_EQ(PuppetBox.partyOffset[0], 0.0f) << c.name;
            Frames(1);
        }
        ASSERT_GE(offsets.size(), 10u) << c.name;
        EXPECT_NEAR(offsets[0], c.by / 3, 0.01) << c.name;
        EXPECT_NEAR(offsets[1], c.by * 5 / 9, 0.01) << c.name;
        for (size_t k = 1; k < offsets.size(); ++k) EXPECT_LE(std::abs(offsets[k]), 0.01 + std::abs(c.by)) << c.name;
        EXPECT_NEAR(offsets.back(), c.by, 1.0) << c.name << ": the flight ends on a settled row";
        EXPECT_EQ(PuppetBox.partyOffset[c.slides], 0.0f) << c.name;
        Frames(1);
        KeepScreenshotIfAsked(std::string("box_slid_") + char('0' + c.slides));
        TearDown();
    }
}

// The box's frame as its layout describes it, from a copy of the screen's
// record, with the panel of `shown`: the doll whose picture the steps have
// shown (null: none), its large picture `picture`.
void ModelBoxFrame(const PuppetBoxStateRecord& m, const PuppetRecord* shown, int picture) {
    const PuppetBoxImagesRecord& img = PuppetBoxImages;
    const uint32_t black = MakeColor(0, 0, 0);
    const int font = m.font;
    auto decode = [](const StoredPuppet& stored) {
        PuppetRecord record{};
        DecodePuppetRecord(&stored, &record);
        return record;
    };
    SetDrawTarget(HalfScreen);
    ClearDrawTarget();
    DrawImage(0, 0, img.back1, 1);
    DrawImage(117 + 58 * m.carryMode, 9, img.sModeCsr, 1);
    char name[40];
    FormatBoxName(name, sizeof name, m.shownBox);
    DrawTextCentered(119, font, name, 96, black);
    DrawImage(31, 95, img.boxCsr[0], 1);
    DrawImage(198, 95, img.boxCsr[1], 1);
    for (int k = 0; k < 3; ++k) DrawImage(int(m.slide) + 234 * k - 234, 108, img.base, 1);
    SetBlendMode(kBlendAlpha, m.carryMode == BoxCarryItems ? 128 : 255);
    for (int i = 0; i < 6; ++i) DrawImage(int(36 * i + 4 + m.partyOffset[i]), 45, GetDollIconHandle(m.partySpecies[i]), 1);
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 30; ++j)
            DrawImage(int(m.slide) + 36 * (j % 6) + 234 * k - 230, 40 * (j / 6) + 114,
                      GetDollIconHandle(m.boxSpecies[k][j]), 1);
    SetBlendMode(kBlendAlpha, 255);
    for (int i = 0; i < 6; ++i) {
        const PuppetRecord record = InParty(i);
        if (record.species != 0 && record.heldItem != 0)
            DrawImage(int(36 * i + 32 + m.partyOffset[i]), 75, CommonImages.itemIcon, 1);
    }
    for (int j = 0; j < 30; ++j) {
        const PuppetRecord record = decode(BoxViewSlots[j].stored);
        if (record.species != 0 && record.heldItem != 0)
            DrawImage(int(m.slide) + 36 * (j % 6) + 32, 40 * (j / 6) + 144, CommonImages.itemIcon, 1);
    }
    DrawImage(int(m.cursorX) - 12, int(m.cursorY) - 28, img.cursor1, 1);
    if (shown != nullptr && shown->species != 0) {
        DrawImage(int(m.panelOffset[1]) + 300, 40, picture, 1);
        char text[64];
        char species[33] = {};
        std::memcpy(species, GetDollSpecies(shown->species).name, 32);
        FormatShownName(text, sizeof text, shown->nickname, sizeof shown->nickname, species);
        DrawText(250, 196, text, black, GetMediumFont(0));
        DrawText(250, 216, "Lv.", black, GetMediumFont(0));
        std::snprintf(text, sizeof text, "%d", GetPuppetLevel(*shown));
        DrawText(280, 216, text, black, GetMediumFont(0));
        const DollStyle& style = GetPuppetStyle(*shown);
        DrawImage(250, 240, CommonImages.elements[style.type1 % 18], 1);
        if (style.type2 != 0) DrawImage(286, 240, CommonImages.elements[style.type2 % 18], 1);
        static const char* const kMarks[6] = {"No Mark", "Red Mark", "Blue Mark", "Black Mark", "White Mark",
                                              "Green Mark"};
        DrawText(325, 265, kMarks[shown->mark < 6 ? shown->mark : 0], black, font);
        DrawText(250, 285, TableStringAt(GetAbilityTable().names, GetPuppetAbility(*shown)), black, font);
        DrawText(250, 305, TableStringAt(GetItemTable().names, shown->heldItem), black, font);
    }
    if (m.state == BoxCommandMenu) {
        DrawImage(int(m.panelOffset[0]) + 360, 120, m.carryMode == BoxCarryDolls ? img.commandMenu : img.commandMenu2, 1);
        DrawImage(int(m.panelOffset[0]) + 360, 128 + 20 * m.commandCursor, img.commandCsr, 1);
    }
    DrawImageStretched(2, 327, 477, 358, img.messageBox, 1);
    char help[128];
    FormatBoxHelp(help, sizeof help);
    DrawTextCentered(240, font, help, 336, black);
    SetDrawTarget(MainScreen);
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 0);
    if (m.fadeAlpha > 0) {
        FillImage(FadeOverlay, 0, 0, 0, 255);
        SetBlendMode(kBlendAlpha, m.fadeAlpha);
        DrawImage(0, 0, FadeOverlay, 0);
        SetBlendMode(kBlendAlpha, 255);
    }
}

// Every frame of two visits (cursor steps over dolls, onto an empty slot,
// onto the party row, a box switch there and back, the command menu) held
// against the layout. The panel is the shown doll's: a step shows the doll
// it reaches only when its nine frames are over, so until then the panel
// still shows the doll before, and a step onto an empty slot keeps the doll
// before until the panel goes.
TEST_F(PuppetBoxFlows, EveryFrameShowsThePanelOfTheShownDoll) {
    LoadSharedPictures();
    uint8_t flags[512][4];  // the doll sheets' load flags, put back at the end
    std::memcpy(flags, DollPictureCache.loadFlags, sizeof flags);
    ASSERT_EQ(LoadDollImageFlags(), 0);
    SetBoxPuppet(1, 8, BoxDoll(8, 65));
    BoxPlace shownAt{};  // where the shown doll stood when it was shown
    bool shownAny = false, checking = false;
    int framesWithPreviousDoll = 0, compared = 0, framesWithPicture = 0;
    // The shown doll's large picture as the frame drew it: the sheets are
    // queued and released after the screen's step, so the frame draws the
    // pictures there were before it.
    static int32_t picturesBefore[512][4];
    auto check = [&](PuppetBoxStep before, const char* where) {
        const PuppetBoxStateRecord m = PuppetBox;
        const bool stepEnded = (before == BoxShowDoll && m.state != BoxShowDoll) ||
                               (before == BoxSwitch && m.state != BoxSwitch);
        if (stepEnded) {
            shownAt = m.sideFlag ? BoxPlace{1, m.shownBox, uint8_t(m.gridRow * 6 + m.gridColumn)}
                                 : BoxPlace{0, 0, uint8_t(m.partyCursor)};
            shownAny = true;
        }
        if (!checking) return;
        std::vector<DrawCommand> drawn = GetDrawTrace();
        if (before < BoxFadeIn || before > BoxFadeOut) {  // set-up, loading, leaving: nothing drawn
            EXPECT_TRUE(drawn.empty()) << where << ", state " << int(before);
            return;
        }
        PuppetRecord shown{};
        if (shownAny) {
            if (shownAt.inBox) DecodePuppetRecord(GetBoxPuppet(shownAt.box, shownAt.index), &shown);
            else shown = InParty(shownAt.index);
        }
        if (m.state == BoxShowDoll && shown.species != 0) {
            const PuppetRecord here =
                m.sideFlag ? InBox(m.shownBox, m.gridRow * 6 + m.gridColumn) : InParty(m.partyCursor);
            framesWithPreviousDoll += std::memcmp(&here, &shown, sizeof here) != 0;
        }
        const int picture = picturesBefore[shown.species][shown.costume & 3];
        framesWithPicture += picture > 0;
        if (picture > 0 && !IsImageValid(picture)) {
            // Released after the step (it left the doll): the model cannot
            // draw it again, so it is checked here and taken out.
            const auto it = std::find_if(drawn.begin(), drawn.end(), [&](const DrawCommand& c) { return c.image == picture; });
            ASSERT_NE(it, drawn.end()) << where;
            EXPECT_EQ(it->x[0], m.panelOffset[1] + 300) << where;
            EXPECT_EQ(it->y[0], 40.0f) << where;
            drawn.erase(it);
        }
        const std::vector<DrawCommand> model =
            ModelDrawList([&] { ModelBoxFrame(m, shownAny ? &shown : nullptr, picture); });
        ++compared;
        EXPECT_EQ(DrawListDifference(drawn, model), "") << where << ", state " << int(m.state);
    };
    int warmFont = 0;
    auto frame = [&](const char* where) {
        const PuppetBoxStep before = PuppetBox.state;
        for (int species = 0; species < 512; ++species)
            for (int style = 0; style < 4; ++style) picturesBefore[species][style] = DollPictureCache.handles[species][style][8];
        Frames(1);
        // The screen makes its font at each opening: every letter it may
        // draw goes into the font's pages before the first drawn frame (a
        // page that takes a new letter gets new pictures, so letters drawn
        // before it on that frame would name pictures gone since).
        if (PuppetBox.state == BoxLoad && PuppetBox.font > 0 && warmFont != PuppetBox.font) {
            warmFont = PuppetBox.font;
            char letters[96] = {};
            for (int c = 0x20; c < 0x7F; ++c) letters[c - 0x20] = char(c);
            ModelDrawList([&] { DrawText(0, 0, letters, MakeColor(0, 0, 0), warmFont); });
        }
        check(before, where);
    };
    auto here = [] { return CurrentScene == PuppetBoxScene; };
    auto step = [&](Button button, const char* where) {
        SetScriptedKey(LiveKeyConfig.keyCodes[button], true);
        frame(where);
        SetScriptedKey(LiveKeyConfig.keyCodes[button], false);
        frame(where);
        for (int i = 0; i < 200 && here() && !TakingInput(); ++i) frame(where);
        for (int i = 0; i < 13 && here(); ++i) frame(where);
    };
    auto play = [&] {
        for (int visit = 0; visit < 2; ++visit) {
            shownAny = false;
            OpenPuppetBox();
            CurrentScene = PuppetBoxScene;
            for (int i = 0; i < 200 && !TakingInput(); ++i) frame("opening");
            // Box 0: 4 at slot 0, 5 at 1, nothing at 2, 6 at 3, 7 at 8.
            for (Button b : {ButtonRight, ButtonRight, ButtonRight, ButtonDown, ButtonLeft}) step(b, "the grid");
            step(ButtonPageDown, "box 1");
            step(ButtonPageUp, "box 0 again");
            step(ButtonUp, "row 0");
            step(ButtonUp, "the name bar");
            step(ButtonUp, "the party row");
            step(ButtonLeft, "the party row");  // place 1 of the party 1, 2, 3
            ASSERT_EQ(PuppetBox.partyCursor, 1);
            step(ButtonConfirm, "the command menu");
            ASSERT_EQ(PuppetBox.state, BoxCommandMenu);
            step(ButtonCancel, "out of the command menu");
            step(ButtonCancel, "leaving");
            ASSERT_NE(CurrentScene, PuppetBoxScene);
        }
    };
    // Played twice: the first time puts every letter into the font's pages
    // (a page that takes a new letter gets new pictures, so letters drawn
    // before it on that frame name pictures gone since); the second is
    // checked.
    play();
    checking = true;
    play();
    EXPECT_GT(compared, 300);
    EXPECT_GT(framesWithPreviousDoll, 40);  // the steps between two different dolls
    EXPECT_GT(framesWithPicture, 100);
    std::memcpy(DollPictureCache.loadFlags, flags, sizeof flags);
}

TEST_F(PuppetBoxFlows, ADollFromTheBoxArrivesInThePartyWithFullHpAndSp) {
    Open();
    Steps({ButtonConfirm, ButtonConfirm, ButtonUp, ButtonUp, ButtonLeft, ButtonConfirm});
    PuppetSlot& joined = *GetPartySlot(3);
    ASSERT_EQ(InParty(3).species, 4);
    PuppetRecord record = InParty(3);
    EXPECT_EQ(joined.hp, CalcPuppetStat(record, joined.level, 0, 0));
}

// The style reports of the log since the last call.
std::vector<std::string> StyleReports() {
    std::vector<std::string> out;
    for (const std::string& line : TakeLogLines())
        if (line.find(" has style ") != std::string::npos) out.push_back(line);
    return out;
}

// A new game's boxes were never written: their zero bytes decode to an empty
// slot with a style no doll has. Opening and browsing them (moves, box
// switches, a carry, a marked group, item mode) reports nothing and leaves
// their bytes as they are; a doll whose record is damaged is still reported.
TEST_F(PuppetBoxFlows, EmptySlotsAreReadWithoutReportsAndADamagedDollIsReported) {
    std::memset(Progress.boxes, 0, sizeof Progress.boxes);
    SetBoxPuppet(0, 0, BoxDoll(4, 65));
    SetBoxPuppet(0, 1, BoxDoll(5));
    SetLogEcho(false);
    TakeLogLines();
    const Owned before = Snapshot();
    Open();
    Steps({ButtonRight, ButtonRight, ButtonDown, ButtonLeft, ButtonUp, ButtonUp, ButtonPageDown, ButtonPageDown,
           ButtonPageUp, ButtonPageUp, ButtonDown});
    EXPECT_TRUE(before == Snapshot()) << "browsing writes nothing";
    Steps({ButtonConfirm, ButtonConfirm, ButtonRight, ButtonRight, ButtonConfirm});  // slot 1 carried to 3
    Steps({ButtonC, ButtonLeft, ButtonLeft, ButtonLeft, ButtonC, ButtonConfirm, ButtonPageDown,
           ButtonConfirm});  // slots 0 and 3 to box 1 as a group
    Steps({ButtonShift, ButtonC, ButtonRight, ButtonC, ButtonPageUp});  // an item from doll to doll
    ASSERT_EQ(InBox(1, 0).species, 4);
    ASSERT_EQ(InBox(1, 1).species, 5);
    ASSERT_EQ(InBox(1, 1).heldItem, 65);
    const std::vector<std::string> browsed = StyleReports();
    EXPECT_TRUE(browsed.empty()) << browsed.size() << " reports, the first: " << browsed.front();
    Leave();

    PuppetRecord damaged{};
    MakePuppet(0, &damaged, 6, 5);
    damaged.style = 9;
    StoredPuppet stored{};
    EncodePuppetRecord(&stored, &damaged);
    SetBoxPuppet(0, 4, stored);
    Progress.currentBox = 0;
    Open();
    const std::vector<std::string> reports = StyleReports();
    ASSERT_FALSE(reports.empty());
    for (const std::string& line : reports)
        EXPECT_EQ(line, "puppet of species 6 has style 9 out of range; style 0 used\n");
    SetLogEcho(true);
}

// The help line names the doll under the cursor, or the first one carried,
// in English: the possessive with its apostrophe, a group as "and the others".
TEST_F(PuppetBoxFlows, TheHelpLineNamesTheDollInEnglish) {
    struct Case {
        const char* name;
        std::vector<Button> steps;
        const char* help;
    };
    const Case cases[] = {
        {"a doll's commands", {ButtonConfirm}, "Blaze should have what done with it?"},
        {"its item's commands", {ButtonShift, ButtonConfirm}, "Blaze's item should have what done with it?"},
        {"the doll carried", {ButtonConfirm, ButtonConfirm}, "Blaze will be moved where?"},
        {"a marked group carried", {ButtonC, ButtonRight, ButtonC, ButtonConfirm},
         "Blaze and the others will be moved where?"},
    };
    for (const Case& c : cases) {
        SetUp();
        PuppetRecord blaze{};
        MakePuppet(0, &blaze, 4, 5);
        std::strcpy(blaze.nickname, "Blaze");
        blaze.heldItem = 65;
        StoredPuppet stored{};
        EncodePuppetRecord(&stored, &blaze);
        SetBoxPuppet(0, 0, stored);
        Open();
        for (Button b : c.steps) Step(b);
        char help[128];
        FormatBoxHelp(help, sizeof help);
        EXPECT_STREQ(help, c.help) << c.name;
        TearDown();
    }
}

TEST_F(PuppetBoxFlows, HeldItemsMoveBetweenDolls) {
    Open();
    Step(ButtonShift);  // item mode
    EXPECT_EQ(PuppetBox.carryMode, BoxCarryItems);
    Steps({ButtonC, ButtonRight, ButtonC});  // from slot 0 to slot 1
    EXPECT_EQ(InBox(0, 0).heldItem, 0);
    EXPECT_EQ(InBox(0, 1).heldItem, 65);
    Steps({ButtonC, ButtonUp, ButtonUp, ButtonConfirm});  // to the party's second doll
    EXPECT_EQ(InBox(0, 1).heldItem, 0);
    EXPECT_EQ(InParty(1).heldItem, 65);
    Steps({ButtonC, ButtonLeft, ButtonCancel});  // a cancel gives it back
    EXPECT_EQ(InParty(1).heldItem, 65);
    EXPECT_EQ(InParty(0).heldItem, 0);
}

TEST_F(PuppetBoxFlows, RefusalsPlayTheirSoundAndChangeNothing) {
    struct Case {
        const char* name;
        std::vector<Button> setup;
        std::vector<Button> refused;
        int lastParty;  // party dolls before the refusal (others are emptied)
    };
    const Case cases[] = {
        {"the last party doll by button 7", {ButtonUp, ButtonUp}, {ButtonC}, 1},
        {"the last party doll by Move", {ButtonUp, ButtonUp, ButtonConfirm}, {ButtonConfirm}, 1},
        {"picking up from an empty place", {ButtonUp, ButtonUp, ButtonRight, ButtonRight, ButtonRight}, {ButtonC}, 3},
        {"confirm on an empty box slot", {ButtonRight, ButtonRight}, {ButtonConfirm}, 3},
        {"an item that is not there", {ButtonShift, ButtonRight}, {ButtonC}, 3},
        {"dropping an item on an empty place", {ButtonShift, ButtonC, ButtonRight, ButtonRight}, {ButtonConfirm}, 3},
        {"switching boxes with marks set", {ButtonC}, {ButtonPageDown}, 3},
        {"a group without enough empty slots in a row",
         {ButtonC, ButtonRight, ButtonC, ButtonRight, ButtonRight, ButtonC, ButtonConfirm, ButtonDown, ButtonLeft,
          ButtonLeft, ButtonLeft},
         {ButtonConfirm}, 3},
        {"a group that would run past the last slot",
         {ButtonC, ButtonRight, ButtonConfirm, ButtonDown, ButtonDown, ButtonDown, ButtonDown, ButtonLeft, ButtonLeft},
         {ButtonConfirm}, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int i = c.lastParty; i < 6; ++i) SetPartyPuppet(uint32_t(i), nullptr);
        Open();
        for (Button b : c.setup) Step(b);
        const Owned before = Snapshot();
        const PuppetBoxStateRecord screen = PuppetBox;
        EXPECT_EQ(StepsHeard(c.refused), std::vector<int>{5})
            << c.name;
        EXPECT_TRUE(before == Snapshot()) << c.name;
        EXPECT_EQ(PuppetBox.carrying, screen.carrying) << c.name;
        EXPECT_EQ(PuppetBox.shownBox, screen.shownBox) << c.name;
        TearDown();
    }
}

// Buttons down together are read in turn: after a carry-mode toggle or a
// refusal, confirm and cancel still act, each with its sound, and up and
// down in the command menu both move.
TEST_F(PuppetBoxFlows, AToggleOrARefusalLeavesTheFramesOtherButtonsTheirTurn) {
    struct Case {
        const char* name;
        std::vector<Button> setup;
        std::initializer_list<Button> together;
        std::vector<int> sounds;
        uint8_t state, carryMode, nextScene;
    };
    const Case cases[] = {
        {"grid: toggle and confirm", {}, {ButtonShift, ButtonConfirm}, {2, 3}, BoxCommandMenu, BoxCarryItems,
         FieldScene},
        {"grid: button 7 refused, then cancel", {ButtonRight, ButtonRight}, {ButtonC, ButtonCancel}, {5, 4},
         BoxFadeOut, BoxCarryDolls, FieldScene},
        {"grid: confirm refused, then cancel", {ButtonRight, ButtonRight}, {ButtonConfirm, ButtonCancel}, {5, 4},
         BoxFadeOut, BoxCarryDolls, FieldScene},
        {"name bar: toggle and confirm", {ButtonUp}, {ButtonMenu, ButtonConfirm}, {2, 3}, BoxFadeOut, BoxCarryItems,
         TextInputScene},
        {"party row: toggle and confirm", {ButtonUp, ButtonUp}, {ButtonShift, ButtonConfirm}, {2, 3}, BoxCommandMenu,
         BoxCarryItems, FieldScene},
        {"party row: button 7 refused, then cancel", {ButtonUp, ButtonUp, ButtonRight, ButtonRight, ButtonRight},
         {ButtonC, ButtonCancel}, {5, 4}, BoxFadeOut, BoxCarryDolls, FieldScene},
        // Up and down in the command menu both move: back on the first command.
        {"command menu: up and down", {ButtonConfirm}, {ButtonUp, ButtonDown}, {2, 2}, BoxCommandMenu, BoxCarryDolls,
         FieldScene},
        // Refusing a switch is one rule for every switch key: one sound.
        {"grid, marks set: both page keys refused", {ButtonC}, {ButtonPageUp, ButtonPageDown}, {5}, BoxGrid,
         BoxCarryDolls, FieldScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Open();
        for (Button b : c.setup) Step(b);
        const Owned before = Snapshot();
        EXPECT_EQ(PressKeys(c.together), c.sounds);
        EXPECT_EQ(PuppetBox.state, c.state);
        EXPECT_EQ(PuppetBox.carryMode, c.carryMode);
        EXPECT_EQ(PuppetBox.nextScene, c.nextScene);
        EXPECT_EQ(PuppetBox.carrying, 0);
        EXPECT_EQ(PuppetBox.commandCursor, 0);
        EXPECT_TRUE(before == Snapshot());
        TearDown();
    }
}

// Keys down together take their turns in the order of the rules, each on
// what the earlier ones left: a move before what the cursor reaches, a
// refusal, a toggle or a mark before the buttons after them. Only a rule
// that decides (a pick-up, a drop, a flight, leaving) or a box switch ends
// the frame.
TEST_F(PuppetBoxFlows, KeysDownTogetherActInTheOrderOfTheRules) {
    struct Case {
        const char* name;
        std::vector<Button> setup;
        std::initializer_list<Button> together;
        std::vector<int> sounds;
        uint8_t state, carrying, carryMode;
        int gridColumn;
    };
    // The cursor starts on box 0 slot 0 (species 4, holding item 65); the
    // party is 1, 2, 3.
    const Case cases[] = {
        {"grid: an item refused on an empty slot, then cancel", {ButtonShift, ButtonC, ButtonRight, ButtonRight},
         {ButtonConfirm, ButtonCancel}, {5, 4}, BoxFlight, 1, BoxCarryItems, 2},
        {"party row: an item refused on an empty place, then cancel",
         {ButtonShift, ButtonC, ButtonUp, ButtonUp, ButtonLeft}, {ButtonConfirm, ButtonCancel}, {5, 4}, BoxFlight, 1,
         BoxCarryItems, 0},
        {"grid: a group refused where it does not fit, then cancel",
         {ButtonC, ButtonRight, ButtonRight, ButtonRight, ButtonConfirm, ButtonLeft, ButtonLeft},
         {ButtonConfirm, ButtonCancel}, {5, 4}, BoxShowDoll, 0, BoxCarryDolls, 1},
        {"grid: a toggle, then button 7 in item mode", {}, {ButtonShift, ButtonC}, {2, 3}, BoxGrid, 1, BoxCarryItems,
         0},
        {"party row: a toggle, then button 7 in item mode", {ButtonUp, ButtonUp}, {ButtonMenu, ButtonC}, {2, 5},
         BoxPartyRow, 0, BoxCarryItems, 0},
        {"grid: a mark, then confirm", {}, {ButtonC, ButtonConfirm}, {2, 3}, BoxShowDoll, 1, BoxCarryDolls, 0},
        {"grid: a mark, then cancel", {}, {ButtonC, ButtonCancel}, {2, 4}, BoxGrid, 0, BoxCarryDolls, 0},
        {"command menu: Move, then cancel", {ButtonConfirm}, {ButtonConfirm, ButtonCancel}, {3}, BoxGrid, 1,
         BoxCarryDolls, 0},
        {"grid: a move, then confirm on the doll moved to (shown first)", {}, {ButtonRight, ButtonConfirm}, {2, 3},
         BoxShowDoll, 0, BoxCarryDolls, 1},
        {"grid: the command menu opens, then cancel", {}, {ButtonConfirm, ButtonCancel}, {3, 4}, BoxFadeOut, 0,
         BoxCarryDolls, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Open();
        for (Button b : c.setup) Step(b);
        EXPECT_EQ(PressKeys(c.together), c.sounds);
        EXPECT_EQ(PuppetBox.state, c.state);
        EXPECT_EQ(PuppetBox.carrying, c.carrying);
        EXPECT_EQ(PuppetBox.carryMode, c.carryMode);
        EXPECT_EQ(PuppetBox.gridColumn, c.gridColumn);
        EXPECT_EQ(PuppetBox.multiSelect, 0);
        TearDown();
    }
}

// A box switch that starts takes the rest of its frame: the switch happens,
// with one sound, and no later key acts on the box sliding away (no mark
// lands there, nothing is picked up, dropped or opened, nothing leaves).
TEST_F(PuppetBoxFlows, ABoxSwitchTakesTheRestOfItsFrame) {
    struct Case {
        const char* name;
        std::vector<Button> setup;
        std::initializer_list<Button> together;
        int shownBox;
        uint8_t area, carrying;
    };
    const std::vector<Button> toParty = {ButtonUp, ButtonUp};
    const Case cases[] = {
        {"grid: button 9 and button 7", {}, {ButtonPageDown, ButtonC}, 1, BoxGrid, 0},
        {"grid: button 9 and confirm", {}, {ButtonPageDown, ButtonConfirm}, 1, BoxGrid, 0},
        {"grid: button 9 and cancel", {}, {ButtonPageDown, ButtonCancel}, 1, BoxGrid, 0},
        {"grid, items: button 9 and button 7", {ButtonShift}, {ButtonPageDown, ButtonC}, 1, BoxGrid, 0},
        {"grid: both page keys", {}, {ButtonPageUp, ButtonPageDown}, 19, BoxGrid, 0},
        {"grid: carrying a doll, button 9 and confirm", {ButtonConfirm, ButtonConfirm},
         {ButtonPageDown, ButtonConfirm}, 1, BoxGrid, 1},
        {"party row: button 8 and confirm", toParty, {ButtonPageUp, ButtonConfirm}, 19, BoxPartyRow, 0},
        {"party row: button 8 and button 7", toParty, {ButtonPageUp, ButtonC}, 19, BoxPartyRow, 0},
        {"name bar: right and confirm", {ButtonUp}, {ButtonRight, ButtonConfirm}, 1, BoxNameBar, 0},
        {"name bar: left and down", {ButtonUp}, {ButtonLeft, ButtonDown}, 19, BoxNameBar, 0},
        {"name bar: left and button 9", {ButtonUp}, {ButtonLeft, ButtonPageDown}, 19, BoxNameBar, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetBoxPuppet(1, 8, BoxDoll(8));
        SetBoxPuppet(19, 0, BoxDoll(9));
        Open();
        for (Button b : c.setup) Step(b);
        const Owned before = Snapshot();
        EXPECT_EQ(PressKeys(c.together), std::vector<int>{2});
        EXPECT_EQ(PuppetBox.state, BoxSwitch);
        ASSERT_GT(FramesUntil(TakingInput, 60), 0);
        EXPECT_EQ(PuppetBox.shownBox, c.shownBox);
        EXPECT_EQ(PuppetBox.state, c.area);
        EXPECT_EQ(PuppetBox.carrying, c.carrying);
        EXPECT_EQ(CurrentScene, PuppetBoxScene);
        EXPECT_EQ(PuppetBox.multiSelect, 0);
        EXPECT_EQ(std::count(std::begin(PuppetBox.checkMarks), std::end(PuppetBox.checkMarks), 0), 30);
        EXPECT_TRUE(before == Snapshot());
        TearDown();
    }
    // Marked after such a switch, a group carries exactly the dolls marked
    // in the box shown.
    SetUp();
    SetBoxPuppet(1, 8, BoxDoll(8));
    SetBoxPuppet(1, 9, BoxDoll(7));
    Open();
    PressKeys({ButtonPageDown, ButtonC});
    ASSERT_GT(FramesUntil(TakingInput, 60), 0);
    Steps({ButtonDown, ButtonRight, ButtonRight, ButtonC, ButtonRight, ButtonConfirm});  // slots 8 and 9
    EXPECT_EQ(PuppetBox.carriedCount, 2);
    EXPECT_EQ(Carried(0).species, 8);
    EXPECT_EQ(Carried(1).species, 7);
    for (int slot : {0, 1, 3, 8}) EXPECT_NE(InBox(0, slot).species, 0) << slot;
    Step(ButtonCancel);
    EXPECT_EQ(InBox(1, 8).species, 8);
    EXPECT_EQ(InBox(1, 9).species, 7);
}

// A move and confirm in one frame: the move shows the doll moved to (state
// 4), then the command menu opens on it, so the panel shows the doll the
// menu asks about, and still does once the menu is closed.
TEST_F(PuppetBoxFlows, AMoveAndConfirmShowTheDollTheMenuAsksAbout) {
    struct Case {
        const char* name;
        std::vector<Button> setup;
        Button move;
        BoxPlace place;
        uint16_t species;
        uint8_t area;
    };
    const Case cases[] = {
        {"grid", {}, ButtonRight, {1, 0, 1}, 5, BoxGrid},
        {"grid, down from the name bar", {ButtonUp}, ButtonDown, {1, 0, 0}, 4, BoxGrid},
        {"party row", {ButtonUp, ButtonUp}, ButtonRight, {0, 0, 1}, 2, BoxPartyRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Open();
        for (Button b : c.setup) Step(b);
        EXPECT_EQ(PressKeys({c.move, ButtonConfirm}), (std::vector<int>{2, 3}));
        ASSERT_GT(FramesUntil(TakingInput, 60), 0);
        EXPECT_EQ(PuppetBox.state, BoxCommandMenu);
        EXPECT_EQ(PuppetBox.commandCursor, 0);
        const auto shows = [&](const char* when) {
            EXPECT_EQ(PuppetBox.shownSpecies, c.species) << when;
            EXPECT_EQ(PuppetBox.shownPlace.inBox, c.place.inBox) << when;
            EXPECT_EQ(PuppetBox.shownPlace.index, c.place.index) << when;
        };
        // The menu asks about the doll under the cursor.
        EXPECT_EQ(PuppetBox.sideFlag, c.place.inBox);
        EXPECT_EQ(c.place.inBox ? PuppetBox.gridRow * 6 + PuppetBox.gridColumn : PuppetBox.partyCursor,
                  c.place.index);
        shows("in the menu");
        Step(ButtonCancel);
        EXPECT_EQ(PuppetBox.state, c.area);
        Frames(60);
        shows("60 frames after the menu closed");
        TearDown();
    }
}

// Confirm and button 7 on a party doll: the menu opens; button 7 then
// waits where it would pick something up (nothing may be carried under the
// open menu) and is refused where it could not.
TEST_F(PuppetBoxFlows, ConfirmAndButton7OnThePartyRowOpenTheMenuAndRefuseWhatCannotBePickedUp) {
    struct Case {
        const char* name;
        int partySize;
        bool items;
        uint16_t heldItem;
        std::vector<int> sounds;
    };
    const Case cases[] = {
        {"the last doll", 1, false, 0, {3, 5}},
        {"one of three dolls", 3, false, 0, {3}},
        {"items: a doll without one", 3, true, 0, {3, 5}},
        {"items: a doll holding one", 3, true, 65, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        GivePartyDoll(0, 1, 10, c.heldItem);
        for (int i = c.partySize; i < 6; ++i) SetPartyPuppet(uint32_t(i), nullptr);
        Open();
        Steps({ButtonUp, ButtonUp});
        if (c.items) Step(ButtonShift);
        const Owned before = Snapshot();
        EXPECT_EQ(PressKeys({ButtonConfirm, ButtonC}), c.sounds);
        EXPECT_EQ(PuppetBox.state, BoxCommandMenu);
        EXPECT_EQ(PuppetBox.carrying, 0);
        EXPECT_TRUE(before == Snapshot());
        TearDown();
    }
}

// The party row and the name bar are left up or down once 12 frames have
// passed since the cursor came in, whatever the screen did meanwhile.
TEST_F(PuppetBoxFlows, TheRowsAreLeftTwelveFramesAfterTheCursorCameIn) {
    Open();
    Step(ButtonUp);  // the name bar
    Step(ButtonUp);  // the party row
    ASSERT_EQ(PuppetBox.state, BoxPartyRow);
    // Down held: the cursor goes to the name bar at once, then on to the grid
    // on the twelfth frame after it came in.
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonDown], true);
    ASSERT_GT(FramesUntil([] { return PuppetBox.area == BoxNameBar; }, 5), 0);
    int frames = 0;
    while (PuppetBox.area == BoxNameBar && frames < 40) Frames(1), ++frames;
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonDown], false);
    EXPECT_EQ(PuppetBox.area, BoxGrid);
    EXPECT_EQ(frames, 12);
}

// A move along the party row with confirm in one frame opens the menu after
// the doll is shown; the cursor never left the row, so closing the menu lets
// up leave it at once, as it does after confirm alone.
TEST_F(PuppetBoxFlows, TheMenuOpenedWithAMoveKeepsTheRowsFrames) {
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "right and confirm" : "confirm");
        SetUp();
        Open();
        Steps({ButtonUp, ButtonUp});
        ASSERT_EQ(PuppetBox.state, BoxPartyRow);
        if (move) PressKeys({ButtonRight, ButtonConfirm});
        else Press(ButtonConfirm);
        ASSERT_GT(FramesUntil([] { return PuppetBox.state == BoxCommandMenu; }, 60), 0);
        EXPECT_EQ(PuppetBox.area, BoxPartyRow);
        Press(ButtonCancel);
        ASSERT_EQ(PuppetBox.state, BoxPartyRow);
        EXPECT_EQ(PressKeys({ButtonUp}), (std::vector<int>{2}));
        EXPECT_EQ(PuppetBox.area, BoxGrid);
        EXPECT_EQ(PuppetBox.gridRow, 4);
        TearDown();
    }
}

// A give or take result: the text is up for 90 frames; its first frame
// moves the item and sets the text, and a button pressed on that frame waits.
TEST_F(PuppetBoxFlows, ACommandResultShowsNinetyFramesAndItsFirstFrameTakesNoButton) {
    SetBoxPuppet(0, 1, BoxDoll(5, 66));
    Open();
    Progress.itemCounts[65] = Progress.itemCounts[66] = 0;
    const auto take = [this](Button onFirstFrame) {
        Steps({ButtonConfirm, ButtonDown, ButtonDown});  // on Take
        SetScriptedKey(LiveKeyConfig.keyCodes[ButtonConfirm], true);
        Frames(1);
        SetScriptedKey(LiveKeyConfig.keyCodes[ButtonConfirm], false);
        ASSERT_EQ(PuppetBox.commandSubStep, BoxCommandTaking);
        SetScriptedKey(LiveKeyConfig.keyCodes[onFirstFrame], true);
        ClearEffects();
        Frames(1);  // the result's first frame
        SetScriptedKey(LiveKeyConfig.keyCodes[onFirstFrame], false);
        EXPECT_EQ(AllEffects(), std::vector<int>{});
        int shown = 0;
        for (int i = 0; i < 200 && PuppetBox.commandSubStep == BoxCommandTaking; ++i) {
            char help[128];
            FormatBoxHelp(help, sizeof help);
            shown += std::string(help).find(" was taken from the Puppet.") != std::string::npos;
            Frames(1);
        }
        EXPECT_EQ(shown, 90);
        EXPECT_EQ(PuppetBox.state, BoxCommandMenu);
    };
    Step(ButtonShift);  // item mode
    take(ButtonQ);      // no button the screen reads
    EXPECT_EQ(InBox(0, 0).heldItem, 0);
    EXPECT_EQ(GetItemCount(65), 1);
    Steps({ButtonCancel, ButtonRight});
    take(ButtonCancel);
    EXPECT_EQ(InBox(0, 1).heldItem, 0);
    EXPECT_EQ(GetItemCount(66), 1);
}

TEST_F(PuppetBoxFlows, AMarkedGroupMovesToAnotherBoxAndACancelReturnsEachDoll) {
    Open();
    Steps({ButtonC, ButtonRight, ButtonRight, ButtonRight, ButtonC});  // marks on slots 0 and 3
    EXPECT_EQ(PuppetBox.multiSelect, 1);
    Step(ButtonConfirm);  // slot 3 picks the group up, slot 0 first
    EXPECT_EQ(PuppetBox.carriedCount, 2);
    EXPECT_EQ(InBox(0, 0).species, 0);
    EXPECT_EQ(InBox(0, 3).species, 0);
    Step(ButtonPageDown);
    EXPECT_EQ(PuppetBox.shownBox, 1);
    Step(ButtonConfirm);  // placed from slot 3 of box 1
    EXPECT_EQ(InBox(1, 3).species, 4);
    EXPECT_EQ(InBox(1, 4).species, 6);
    EXPECT_EQ(PuppetBox.carrying, 0);
    EXPECT_EQ(PuppetBox.multiSelect, 0);

    // Marked again and carried back to box 0, then cancelled: each goes home.
    Steps({ButtonC, ButtonRight, ButtonC, ButtonConfirm, ButtonPageUp, ButtonCancel});
    EXPECT_EQ(InBox(1, 3).species, 4);
    EXPECT_EQ(InBox(1, 4).species, 6);
    EXPECT_EQ(PuppetBox.carrying, 0);
}

TEST_F(PuppetBoxFlows, TheShownBoxIsRememberedAndWrapsByTheStoryFlag) {
    Open();
    Step(ButtonPageUp);
    EXPECT_EQ(PuppetBox.shownBox, 19);
    Leave();
    EXPECT_EQ(Progress.currentBox, 19);
    SetStoryFlag(7, 1);
    Progress.currentBox = 0;
    Open();
    Step(ButtonPageUp);
    EXPECT_EQ(PuppetBox.shownBox, 50);
    Leave();
    EXPECT_EQ(Progress.currentBox, 50);
}

TEST_F(PuppetBoxFlows, StatusOpensOnTheBoxAndComesBackToTheCommandMenu) {
    Open();
    Steps({ButtonRight, ButtonConfirm, ButtonDown, ButtonConfirm});
    FramesUntil([] { return CurrentScene == StatusScene; });
    EXPECT_EQ(StatusSelection.mode, StatusModeBox);
    EXPECT_EQ(StatusSelection.species[1], 5);
    ASSERT_GT(FramesUntil([] { return StatusScreen.state == StatusInput; }), 0);
    Press(ButtonDown);  // to slot 3
    FramesUntil([] { return StatusScreen.state == StatusInput; });
    Press(ButtonCancel);
    FramesUntil([] { return CurrentScene == PuppetBoxScene; });
    ASSERT_GT(FramesUntil(TakingInput), 0);
    EXPECT_EQ(PuppetBox.state, BoxCommandMenu);
    EXPECT_EQ(PuppetBox.gridColumn, 3);
    Step(ButtonCancel);
    EXPECT_EQ(PuppetBox.state, BoxGrid);
}

TEST_F(PuppetBoxFlows, TakingAndGivingItemsGoThroughTheBag) {
    Open();
    Progress.itemCounts[65] = 0;
    AddItem(255, 65);
    Steps({ButtonShift, ButtonConfirm, ButtonDown, ButtonDown, ButtonConfirm});  // Take, with a full bag
    EXPECT_EQ(InBox(0, 0).heldItem, 65);
    EXPECT_EQ(GetItemCount(65), 255);
    Progress.itemCounts[65] = 3;
    Steps({ButtonConfirm});  // Take again
    char help[128];
    FormatBoxHelp(help, sizeof help);
    EXPECT_EQ(InBox(0, 0).heldItem, 0);
    EXPECT_EQ(GetItemCount(65), 4);
    EXPECT_NE(std::string(help).find(" was taken from the Puppet."), std::string::npos);
    Step(ButtonConfirm);  // the result goes
}

// Give opens the bag in its hold-item mode; what is chosen there is what the
// doll gets, and a bag left without a choice gives nothing. Two gives in a row
// so that the first choice cannot carry over into the second.
TEST_F(PuppetBoxFlows, GiveHandsTheBagsChoiceToTheDoll) {
    ItemScreenMemory = {};
    SetBoxPuppet(0, 0, BoxDoll(4, 130));
    Progress.itemCounts[130] = 0;
    AddItem(1, 129);
    Open();
    // In the bag: Confirm on `choose` (its first entry), or Cancel.
    const auto give = [this](bool choose) {
        Steps({ButtonConfirm, ButtonDown});  // the command menu, on Give
        Press(ButtonConfirm);
        ASSERT_GT(FramesUntil([] { return CurrentScene == ItemScene && ItemMenu.life.state == MenuInput; }), 0);
        EXPECT_EQ(ItemMenu.mode, ItemModeHold);
        Press(choose ? ButtonConfirm : ButtonCancel);
        ASSERT_GT(FramesUntil([] { return CurrentScene == PuppetBoxScene && TakingInput(); }), 0);
        Frames(3);
    };
    Step(ButtonShift);  // item mode
    give(true);
    char help[128];
    FormatBoxHelp(help, sizeof help);
    EXPECT_EQ(InBox(0, 0).heldItem, 129);
    EXPECT_EQ(GetItemCount(129), 0);
    EXPECT_EQ(GetItemCount(130), 1);  // what the doll held is back in the bag
    EXPECT_NE(std::string(help).find(" was taken,"), std::string::npos) << help;
    EXPECT_NE(std::string(help).find(" was given to the Puppet."), std::string::npos) << help;
    Step(ButtonConfirm);  // the result goes
    EXPECT_EQ(PuppetBox.commandSubStep, BoxCommandChoosing);
    EXPECT_EQ(PuppetBox.state, BoxCommandMenu);

    Step(ButtonCancel);  // out of the command menu
    const Owned before = Snapshot();
    give(false);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(InBox(0, 0).heldItem, 129);
    EXPECT_EQ(PuppetBox.commandSubStep, BoxCommandChoosing);
}

TEST_F(PuppetBoxFlows, ABoxIsRenamedThroughTheTextInput) {
    TextInputScreen = {};
    Open();
    Steps({ButtonUp});
    EXPECT_EQ(PuppetBox.state, BoxNameBar);
    Press(ButtonConfirm);
    FramesUntil([] { return CurrentScene == TextInputScene; });
    EXPECT_STREQ(TextInputResult, "Box 01");  // the old name until a new one is accepted
    ASSERT_GT(FramesUntil([] { return TextInputScreen.state == TextInputEdit; }), 0);
    ReplaceTextAndEnter(TextInputScreen.field, "Mine");
    Frames(2);
    SetScriptedKey(KeyReturn, true);
    Frames(1);
    SetScriptedKey(KeyReturn, false);
    FramesUntil([] { return CurrentScene == PuppetBoxScene; });
    ASSERT_GT(FramesUntil(TakingInput), 0);
    EXPECT_STREQ(Progress.boxNames[0], "Mine");
    EXPECT_EQ(PuppetBox.state, BoxNameBar);
}

TEST_F(PuppetBoxFlows, BoxNamesAreShownBoundedAndChecked) {
    char name[40];
    std::memset(Progress.boxNames[3], 'A', 32);  // no terminator
    FormatBoxName(name, sizeof name, 3);
    EXPECT_STREQ(name, "Box 04");
    std::strcpy(Progress.boxNames[3], "Dolls");
    FormatBoxName(name, sizeof name, 3);
    EXPECT_STREQ(name, "Dolls");
}

}  // namespace
