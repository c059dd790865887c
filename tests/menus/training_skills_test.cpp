// Skill learning on the training screen: which skills each list offers,
// the PP price, the refusals, learning into an empty or a filled slot,
// forgetting with the gap closed, and the skill card use.
#include <cstring>
#include <utility>
#include <vector>

#include "data/tables.h"
#include "draw_compare.h"
#include "training_fixture.h"
#include "training_model.h"

namespace {

using TrainingSkills = TrainingTest;

std::vector<std::pair<int, int>> Listed() {
    std::vector<std::pair<int, int>> out;
    for (int e = 1; e <= Reinforce.lastIndex; ++e) out.emplace_back(Reinforce.listSkills[e], Reinforce.learnLevels[e]);
    return out;
}

std::vector<int> SkillsOf(const PuppetRecord& record) {
    uint16_t skills[4];
    std::memcpy(skills, record.skills, sizeof skills);
    return std::vector<int>(skills, skills + 4);
}

// The skill each skill card teaches, changed for one test and put back.
class CardSkills {
public:
    CardSkills() : table_(const_cast<ItemTable&>(GetItemTable())) {
        std::memcpy(saved_, table_.skillId + 385, sizeof saved_);
    }
    ~CardSkills() { std::memcpy(table_.skillId + 385, saved_, sizeof saved_); }
    void Set(int card, uint16_t skill) { table_.skillId[385 + card] = skill; }

private:
    ItemTable& table_;
    uint16_t saved_[128];
};

void SetCardBit(DollStyle& style, int card) { style.skillCardBits[card / 8] |= uint8_t(1u << (card % 8)); }

TEST_F(TrainingSkills, TheLevelUpListOffersWhatTheLevelHasReachedOnceEach) {
    SpeciesEdit species(5);
    const uint16_t common[5] = {10, 11, 12, 13, 21};
    std::memcpy(species->commonSkills, common, sizeof common);
    DollStyle& first = species->styles[0];
    DollStyle& second = species->styles[1];
    const uint16_t firstStart[4] = {1, 2, 0, 0}, secondStart[4] = {3, 2, 0, 0};
    std::memcpy(first.startSkills, firstStart, sizeof firstStart);
    std::memcpy(second.startSkills, secondStart, sizeof secondStart);
    second.kind = 2;
    for (int i = 0; i < 11; ++i) {
        first.styleSkills[i] = uint16_t(20 + i);
        second.styleSkills[i] = uint16_t(50 + i);
    }
    for (int i = 0; i < 8; ++i) {
        first.level70Skills[i] = uint16_t(40 + i);
        second.level70Skills[i] = uint16_t(70 + i);
    }
    struct Case {
        const char* name;
        uint8_t level, style;
        std::vector<std::pair<int, int>> listed;
    };
    std::vector<std::pair<int, int>> all100 = {{2, 1}, {10, 7}, {11, 10}, {12, 14}, {13, 19}, {21, 24}, {20, 30}};
    for (int i = 2; i < 11; ++i) all100.emplace_back(20 + i, StyleSkillLevels[i]);
    for (int i = 0; i < 8; ++i) all100.emplace_back(40 + i, 70);
    std::vector<std::pair<int, int>> style70 = {{2, 1}, {3, 1}, {10, 7}, {11, 10}, {12, 14}, {13, 19}, {21, 24}};
    for (int i = 0; i < 7; ++i) style70.emplace_back(50 + i, StyleSkillLevels[i]);
    for (int i = 0; i < 8; ++i) style70.emplace_back(70 + i, 70);
    const Case cases[] = {
        {"level 9: the level-7 skill, not the level-10 one", 9, 0, {{2, 1}, {10, 7}}},
        {"level 100: everything, a repeat listed at its first level", 100, 0, all100},
        {"level 70 in the second style: both styles' base skills", 70, 1, style70},
    };
    for (const Case& c : cases) {
        SetDoll(0, {5, c.level, c.style, 0, 0, {1, 0, 0, 0}});
        Reinforce.slot = GetPartySlot(0);
        BuildLevelSkillList();
        EXPECT_EQ(Listed(), c.listed) << c.name;
        EXPECT_EQ(Reinforce.listSkills[0], 0) << c.name;
        EXPECT_EQ(Reinforce.listKind, 1) << c.name;
    }
}

TEST_F(TrainingSkills, ThePriceFollowsSPAndLearnLevelUpTo99) {
    struct Case {
        int sp, level, price;
    };
    const Case cases[] = {
        {5, 100, 40}, {1, 100, 99}, {0, 100, 40}, {0xFD, 100, 40}, {10, 1, 10}, {20, 30, 6}, {15, 30, 8}, {2, 1, 50},
    };
    for (const Case& c : cases) {
        SkillRecord skill{};
        skill.sp = uint8_t(c.sp);
        EXPECT_EQ(SkillLearnCost(skill, c.level), c.price) << "SP " << c.sp << " at level " << c.level;
    }
}

TEST_F(TrainingSkills, LearningFromTheLevelUpListPaysThePriceIntoTheEmptySlot) {
    // Demo species 1 at level 30: skill 7 (level 1), 5 (level 10), 6 (level 30).
    SetDoll(0, {1, 30, 0, 10, 0, {1, 0, 0, 0}});
    Open(ReinforceFromMenu, 0);
    OpenCommand(1);
    ASSERT_EQ(Reinforce.state, ReinforceLevelListPage);
    EXPECT_EQ(Listed(), (std::vector<std::pair<int, int>>{{7, 1}, {5, 10}, {6, 30}}));
    Step({ButtonDown, ButtonDown, ButtonDown, ButtonConfirm});
    EXPECT_STREQ(Reinforce.help, "Learn Tide Burst?");
    Step({ButtonConfirm});
    ASSERT_EQ(Reinforce.state, ReinforceSlotPage);
    EXPECT_EQ(Reinforce.slotRows, 2);
    Step({ButtonDown, ButtonConfirm});
    EXPECT_STREQ(Reinforce.help, "The learn the newly Tide Burst?");
    EXPECT_EQ(Party(0).skills[1], 0);  // nothing written before yes
    Step({ButtonConfirm});
    EXPECT_STREQ(Reinforce.help, "Tide Burst has been learned!");
    const PuppetRecord after = Party(0);
    EXPECT_EQ(after.skills[1], 6);
    EXPECT_EQ(GetPartySlot(0)->spLeft[1], 15);
    EXPECT_EQ(after.pp, 2);  // 10 - 8
    Step({ButtonConfirm});
    ASSERT_EQ(Reinforce.state, ReinforceLevelListPage);  // rebuilt without the new skill
    EXPECT_EQ(Listed(), (std::vector<std::pair<int, int>>{{7, 1}, {5, 10}}));
}

TEST_F(TrainingSkills, RefusalsShowFor61Frames) {
    struct Case {
        const char* name;
        DollSpec doll;
        int entry, subState;
        const char* help;
    };
    const Case cases[] = {
        {"forgetting the only skill", {1, 30, 0, 50, 0, {1, 0, 0, 0}}, 0, 4, "The usable skill has been lost!"},
        {"a price above the PP", {1, 30, 0, 3, 0, {1, 7, 0, 0}}, 1, 5, "Not enough PP!"},
    };
    for (const Case& c : cases) {
        SetDoll(0, c.doll);
        Open(ReinforceFromMenu, 0);
        OpenCommand(1);
        for (int i = 0; i < c.entry; ++i) Step({ButtonDown});
        ClearEffects();
        Tap(ButtonConfirm);
        EXPECT_EQ(Effects(), std::vector<int>{3}) << c.name;
        EXPECT_EQ(Reinforce.listSubState, c.subState) << c.name;
        Frames(60);
        EXPECT_EQ(Reinforce.listSubState, c.subState) << c.name;
        EXPECT_STREQ(Reinforce.help, c.help) << c.name;
        Frames(1);
        EXPECT_EQ(Reinforce.listSubState, 0) << c.name;
        EXPECT_FALSE(Reinforce.yesNo.shown) << c.name;
        FreeReinforceImages();
    }
}

TEST_F(TrainingSkills, ForgettingASkillMovesTheLaterOnesUp) {
    SetDoll(0, {1, 30, 0, 10, 0, {1, 2, 3, 4}});
    const uint8_t sp[4] = {11, 12, 13, 14};
    std::memcpy(GetPartySlot(0)->spLeft, sp, 4);
    Open(ReinforceFromMenu, 0);
    OpenCommand(1);
    Step({ButtonConfirm});  // Forget skill
    EXPECT_STREQ(Reinforce.help, "Forget a skill?");
    Step({ButtonConfirm});
    ASSERT_EQ(Reinforce.state, ReinforceSlotPage);
    EXPECT_EQ(Reinforce.slotRows, 4);
    EXPECT_STREQ(Reinforce.help, "Which skill will you forget?");
    Step({ButtonDown, ButtonConfirm});
    EXPECT_STREQ(Reinforce.help, "Forget Gale Sweep?");
    Step({ButtonConfirm});
    const PuppetRecord after = Party(0);
    EXPECT_EQ(SkillsOf(after), (std::vector<int>{1, 3, 4, 0}));
    const uint8_t* left = GetPartySlot(0)->spLeft;
    EXPECT_EQ(std::vector<int>(left, left + 4), (std::vector<int>{11, 13, 14, 0}));
    EXPECT_EQ(after.pp, 10);
    EXPECT_STREQ(Reinforce.help, "The skill has been forgotten!");
}

TEST_F(TrainingSkills, TheCardListOffersOwnedLearnableCardsOncePerExclusiveGroup) {
    CardSkills cards;
    SpeciesEdit species(1);
    const int learnable[] = {0, 1, 3, 113, 114};
    const int owned[] = {0, 1, 2, 113, 114};
    const uint16_t skills[][2] = {{0, 50}, {1, 51}, {2, 52}, {3, 53}, {113, 60}, {114, 61}};
    for (auto [card, skill] : skills) cards.Set(card, skill);
    // Only these cards: the marks an earlier list left in the species' card set go.
    for (DollStyle& style : species->styles) std::memset(style.skillCardBits, 0, sizeof style.skillCardBits);
    for (int card : learnable) SetCardBit(species->styles[0], card);
    for (int card : owned) ASSERT_EQ(AddItem(1, uint32_t(385 + card)), 0);
    struct Case {
        const char* name;
        uint16_t known;
        std::vector<std::pair<int, int>> listed;
    };
    const Case cases[] = {
        {"unowned and unlearnable cards are left out", 0, {{50, 1}, {51, 1}, {60, 1}, {61, 1}}},
        {"knowing one skill of the exclusive group hides the group", 61, {{50, 1}, {51, 1}}},
        {"a known skill is not offered", 51, {{50, 1}, {60, 1}, {61, 1}}},
    };
    for (const Case& c : cases) {
        SetDoll(0, {1, 30, 0, 10, 0, {1, c.known, 0, 0}});
        Reinforce.slot = GetPartySlot(0);
        BuildSkillCardList();
        EXPECT_EQ(Listed(), c.listed) << c.name;
        EXPECT_EQ(Reinforce.listKind, 0) << c.name;
    }
    EXPECT_EQ(GetItemCount(385), 1);  // training never uses up cards
}

// A card that style 0's own lists teach is marked in style 0's card set the
// first time a card list asks about it, whether or not that doll can take it;
// from then on it counts for every style of the species.
TEST_F(TrainingSkills, ACardAskedAboutForTheFirstStyleIsOfferedToTheOthersAfterwards) {
    CardSkills cards;
    SpeciesEdit species(1);
    constexpr int kCard = 5;
    constexpr uint16_t kSkill = 700;
    cards.Set(kCard, kSkill);
    species->styles[0].styleSkills[0] = kSkill;
    const DollStyle& other = species->styles[1];
    for (uint16_t id : other.startSkills) ASSERT_NE(id, kSkill);
    for (uint16_t id : other.styleSkills) ASSERT_NE(id, kSkill);
    for (uint16_t id : other.level70Skills) ASSERT_NE(id, kSkill);
    for (int i = 0; i < 5; ++i) ASSERT_NE(species->commonSkills[i], kSkill);  // packed: by index
    const struct {
        const char* name;
        bool firstKnows;  // the style-0 doll knows the skill
        bool ownedAtFirst;
    } cases[] = {
        {"the style-0 doll knows the skill", true, true},
        {"the card was not owned yet", false, false},
    };
    for (const auto& c : cases) {
        for (DollStyle& style : species->styles) style.skillCardBits[kCard / 8] &= uint8_t(~(1u << (kCard % 8)));
        RemoveItem(255, 385 + kCard);
        SetDoll(0, {1, 30, 0, 0, 0, {1, uint16_t(c.firstKnows ? kSkill : 0), 0, 0}});
        SetDoll(1, {1, 30, 1, 0, 0, {1, 0, 0, 0}});
        if (c.ownedAtFirst) {
            ASSERT_EQ(AddItem(1, 385 + kCard), 0);
        }
        Reinforce.slot = GetPartySlot(0);
        BuildSkillCardList();
        EXPECT_EQ(Listed(), (std::vector<std::pair<int, int>>{})) << c.name;
        if (!c.ownedAtFirst) {
            ASSERT_EQ(AddItem(1, 385 + kCard), 0);
        }
        Reinforce.slot = GetPartySlot(1);
        BuildSkillCardList();
        EXPECT_EQ(Listed(), (std::vector<std::pair<int, int>>{{kSkill, 1}})) << c.name;
    }
}

TEST_F(TrainingSkills, EveryCardOwnedFillsTheListWithoutPassingItsEnd) {
    CardSkills cards;
    SpeciesEdit species(1);
    for (int card = 0; card < 128; ++card) {
        cards.Set(card, uint16_t(500 + card));
        SetCardBit(species->styles[0], card);
        ASSERT_EQ(AddItem(1, uint32_t(385 + card)), 0);
    }
    SetDoll(0, {1, 30, 0, 10, 0, {1, 0, 0, 0}});
    Open(ReinforceFromMenu, 0);
    OpenCommand(2);
    ASSERT_EQ(Reinforce.state, ReinforceCardListPage);
    EXPECT_EQ(Reinforce.lastIndex, 127);  // the forget entry and 127 cards
    EXPECT_EQ(Reinforce.listSkills[127], 626);
    Step({ButtonUp, ButtonUp});  // onto Return, then to the last entry
    EXPECT_EQ(Reinforce.listCursor, 127);
    EXPECT_EQ(Reinforce.listTop, 121);  // the cursor on the seventh of the eight rows drawn
    Step({ButtonRight});
    EXPECT_EQ(Reinforce.listCursor, 127);
    Step({ButtonLeft});  // seven up, above the window: its top follows
    EXPECT_EQ(Reinforce.listCursor, 120);
    EXPECT_EQ(Reinforce.listTop, 120);
    Step({ButtonRight});
    EXPECT_EQ(Reinforce.listCursor, 127);
    EXPECT_EQ(Reinforce.listTop, 121);
    Step({ButtonConfirm, ButtonConfirm, ButtonConfirm, ButtonConfirm});  // learn it into slot 0
    EXPECT_EQ(Party(0).skills[0], 626);
    EXPECT_EQ(Party(0).pp, 10);
}

TEST_F(TrainingSkills, ASkillCardUseTeachesWithoutPPAndEndsTheScene) {
    SetDoll(1, {2, 20, 0, 30, 0, {1, 5, 0, 0}});
    ReinforcePendingSkill = 3;
    Open(ReinforceSkillCardUse, 1);
    ASSERT_EQ(Reinforce.state, ReinforceSlotPage);
    EXPECT_EQ(Reinforce.slotRows, 3);
    EXPECT_STREQ(Reinforce.help, "Where do you wish to learn Cinder Fang?");
    Step({ButtonConfirm});
    EXPECT_STREQ(Reinforce.help, "Will you forget Tackle Blow and learn Cinder Fang?");
    Step({ButtonConfirm});
    EXPECT_EQ(Party(1).skills[0], 3);
    EXPECT_EQ(GetPartySlot(1)->spLeft[0], 25);
    EXPECT_EQ(Party(1).pp, 30);
    Tap(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene != ReinforceScene; }), 0);
    EXPECT_EQ(CurrentScene, PartyMenuScene);
    EXPECT_EQ(PartyMenu.cursor, 1);
}

// A visit left through Return, then a skill card use: the card's page starts
// on its first row, not on Return, so Down, Down reaches the empty row.
TEST_F(TrainingSkills, ACardUseAfterAVisitLeftThroughReturnStartsOnTheRows) {
    SetDoll(1, {2, 20, 0, 30, 0, {1, 5, 0, 0}});
    Open(ReinforceFromMenu, 1);
    Step({ButtonUp});
    ASSERT_EQ(Reinforce.onReturn, 1);
    Tap(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene != ReinforceScene; }), 0);

    ReinforcePendingSkill = 3;
    Open(ReinforceSkillCardUse, 1);
    EXPECT_EQ(Reinforce.onReturn, 0);
    Step({ButtonDown, ButtonDown, ButtonConfirm, ButtonConfirm});
    EXPECT_EQ(SkillsOf(Party(1)), (std::vector<int>{1, 5, 3, 0}));
}

// Every frame of the skill pages held against their layout, the yes/no box
// as the steps leave it: a yes on the list keeps the box through the fade
// to black (the slot page hides it as it opens); an answer on the slot page
// hides it at once. The price on the slot page is centred on x = 904, a
// number or, from the card list, "-".
TEST_F(TrainingSkills, EveryFrameOfTheSkillPagesDrawsItsLayoutWithTheBoxWhereTheStepsLeaveIt) {
    bool boxShown = false;  // the box as the steps leave it
    int framesWithBox = 0, compared = 0;
    bool checking = false;
    auto check = [&](const char* where) {
        if (!checking) return;
        const std::vector<DrawCommand> drawn = GetDrawTrace();
        ReinforceStateRecord m = Reinforce;
        // Shown by the steps that ask; hidden by an answer, except a yes on
        // the list, which leaves it to the slot page's opening.
        const bool yesOnList = m.drawPage == ReinforceLevelListPage && m.listSubState == SkillListOpeningSlots;
        boxShown = m.yesNo.shown || (boxShown && yesOnList);
        if (m.state == ReinforceSetUp || m.state == ReinforceLoad) {  // the screen left: nothing drawn
            EXPECT_TRUE(drawn.empty()) << where;
            return;
        }
        if (m.drawPage != ReinforceLevelListPage && m.drawPage != ReinforceSlotPage) return;
        m.yesNo.shown = boxShown;
        framesWithBox += boxShown && yesOnList;
        ++compared;
        const std::vector<DrawCommand> model =
            ModelDrawList([&] { training_model::SkillFrame(m, ReinforcePendingSkill, GetButtonCount(ButtonMenu)); });
        EXPECT_EQ(DrawListDifference(drawn, model), "") << where << ", state " << int(m.state) << ", fade "
                                                      << m.fadeAlpha;
    };
    auto tap = [&](Button button, const char* where) {
        SetScriptedKey(LiveKeyConfig.keyCodes[button], true);
        Frames(1);
        check(where);
        SetScriptedKey(LiveKeyConfig.keyCodes[button], false);
        for (int i = 0; i < 200 && CurrentScene == ReinforceScene; ++i) {
            Frames(1);
            check(where);
            if (Settled()) break;
        }
    };
    auto play = [&] {
        framesWithBox = 0;
        SetDoll(0, {1, 30, 0, 10, 0, {1, 0, 0, 0}});
        for (int visit = 0; visit < 2; ++visit) {
            Open(ReinforceFromMenu, 0);
            tap(ButtonDown, "menu");
            tap(ButtonConfirm, "the level-up list opens");
            for (Button b : {ButtonDown, ButtonDown, ButtonDown, ButtonConfirm}) tap(b, "browsing");
            tap(ButtonDown, "no");
            tap(ButtonConfirm, "no answered");
            tap(ButtonConfirm, "asking again");
            tap(ButtonConfirm, "yes: the slot page opens");
            tap(ButtonDown, "the empty row");
            tap(ButtonConfirm, "asking on the slot page");
            tap(ButtonCancel, "cancelled on the slot page");
            tap(ButtonUp, "the first row");
            SetScriptedKey(LiveKeyConfig.keyCodes[ButtonMenu], true);  // S held: the slot's skill
            for (int i = 0; i < 3; ++i) {
                Frames(1);
                check("S held");
            }
            SetScriptedKey(LiveKeyConfig.keyCodes[ButtonMenu], false);
            tap(ButtonConfirm, "asking on the slot page");
            tap(ButtonConfirm, "yes on the slot page");
            tap(ButtonConfirm, "back to the list");
            tap(ButtonCancel, "to the menu");
            tap(ButtonCancel, "leaving");
            ASSERT_NE(CurrentScene, ReinforceScene);
            SetDoll(0, {1, 30, 0, 10, 0, {1, 0, 0, 0}});
        }
        // The card use: the slot page straight away, its price "-".
        SetDoll(1, {2, 20, 0, 30, 0, {1, 5, 0, 0}});
        ReinforcePendingSkill = 3;
        Open(ReinforceSkillCardUse, 1);
        tap(ButtonDown, "card use");
        tap(ButtonConfirm, "card use asking");
        tap(ButtonConfirm, "card use: learned");
        tap(ButtonConfirm, "card use: leaving");
        ReinforcePendingSkill = 0;
    };
    // The whole play twice: the first time puts every letter into the font's
    // pages (a page that takes a new letter gets new pictures, so letters
    // drawn before it on that frame name pictures gone since); the second is
    // checked.
    play();
    checking = true;
    play();
    EXPECT_EQ(framesWithBox, 2 * 12);  // the answer's frame and the 11 of the fade, each visit
    EXPECT_GT(compared, 200);
}

TEST_F(TrainingSkills, CloseSkillGapClosesAGapAtTheFront) {
    SetDoll(0, {1, 30, 0, 0, 0, {0, 2, 3, 0}});
    const uint8_t sp[4] = {0, 12, 13, 0};
    std::memcpy(GetPartySlot(0)->spLeft, sp, 4);
    Reinforce.slot = GetPartySlot(0);
    CloseSkillGap();
    const PuppetRecord after = Party(0);
    EXPECT_EQ(SkillsOf(after), (std::vector<int>{2, 3, 0, 0}));
    EXPECT_EQ(GetPartySlot(0)->spLeft[1], 13);
    EXPECT_EQ(GetPartySlot(0)->level, 30);
}

}  // namespace
