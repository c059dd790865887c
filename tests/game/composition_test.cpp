// The game's composition: with every module registered as the game registers
// them (game_modules.cpp) and start-up's registries run, every link record
// the subsystems reach each other through is filled, every scene has its
// update, and each screen the field opens comes up and hands back to the
// field.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle_net/network_session.h"
#include "battle_scene/menu_field_links.h"
#include "battle_scene/network_battle_links.h"
#include "battle_scene/skill_anim_link.h"
#include "data/doll_operator.h"
#include "data/puppet_make.h"
#include "data/save_file.h"
#include "field/event_program.h"
#include "field/event_screens.h"
#include "field/party_script.h"
#include "field/pause_menu.h"
#include "framework/game_hooks.h"
#include "framework/scenes.h"
#include "game_modules.h"
#include "menus/encyclopedia.h"
#include "menus/ending.h"
#include "menus/items.h"
#include "menus/tournament.h"
#include "menus/tournament_pick.h"
#include "skill_anims/skill_anims.h"
#include "skill_rules/skill_rules.h"
#include "support/scripted_play.h"
#include "support/table_edits.h"

namespace {

template <class T>
std::vector<uint8_t> Bytes(const T& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

// The links' own fallbacks, copied before any test registers the modules
// (the records are filled in at compile time; this copy is made when the
// program starts).
const std::vector<uint8_t> kBattleFieldFallback = Bytes(BattleFieldLink);
const std::vector<uint8_t> kSkillAnimFallback = Bytes(SkillAnimLink);

std::vector<uint8_t> NetworkSessionFallback() {
    NetworkSessionLink& link = GetNetworkSessionLink();
    const NetworkSessionLink live = link;
    ResetNetworkSessionLink();
    const std::vector<uint8_t> fallback = Bytes(link);
    link = live;
    return fallback;
}

struct LinkRecord {
    const char* name;
    const void* record;
    size_t size;
    std::vector<uint8_t> fallback;  // empty: every entry's fallback is null
};

using Composition = ScriptedPlayTest;

// A record whose entry is still its fallback in the game is a screen, rule or
// service the game silently goes without.
TEST_F(Composition, EveryLinkRecordIsFilled) {
    RegisterGameModules();  // as main does (the fixture did too; it registers once)
    const LinkRecord records[] = {
        {"FieldScreenLink", &FieldScreenLink, sizeof FieldScreenLink, {}},
        {"PauseScreenLink", &PauseScreenLink, sizeof PauseScreenLink, {}},
        {"TournamentLink", &TournamentLink, sizeof TournamentLink, {}},
        {"NetworkSessionLink", &GetNetworkSessionLink(), sizeof(NetworkSessionLink), NetworkSessionFallback()},
        {"BattleFieldLink", &BattleFieldLink, sizeof BattleFieldLink, kBattleFieldFallback},
        {"SkillAnimLink", &SkillAnimLink, sizeof SkillAnimLink, kSkillAnimFallback},
        {"PartyMenuOpener", &PartyMenuOpener, sizeof PartyMenuOpener, {}},
        {"ItemMenuOpener", &ItemMenuOpener, sizeof ItemMenuOpener, {}},
        {"TextInputOpener", &TextInputOpener, sizeof TextInputOpener, {}},
        {"PartyPickBeginner", &PartyPickBeginner, sizeof PartyPickBeginner, {}},
        {"StoreFieldSaveState", &StoreFieldSaveState, sizeof StoreFieldSaveState, {}},
    };
    for (const LinkRecord& r : records) {
        ASSERT_EQ(r.size % sizeof(void*), 0u) << r.name;
        const auto* live = static_cast<const uint8_t*>(r.record);
        for (size_t at = 0; at < r.size; at += sizeof(void*)) {
            const uint8_t* fallback = r.fallback.empty() ? nullptr : r.fallback.data() + at;
            const void* null = nullptr;
            EXPECT_NE(std::memcmp(live + at, fallback ? fallback : reinterpret_cast<const uint8_t*>(&null),
                                  sizeof(void*)),
                      0)
                << r.name << ": the entry at offset " << at << " is still its fallback";
        }
    }
}

// Scenes 5-24 each have their update, except the title (6), which the
// dispatcher runs itself, and 23, which no scene uses (0-4 are the boot
// chain's, run by the dispatcher).
TEST_F(Composition, EverySceneHasItsUpdate) {
    for (int scene = OpeningScene; scene <= EndingScene; ++scene) {
        const bool none = scene == TitleScene || scene == 23;
        EXPECT_EQ(SceneUpdateTable[scene] == nullptr, none) << "scene " << scene;
    }
}

// Start-up's registries fill the skill animation and skill rule tables:
// emptied first, every entry holds a callback or the shared default after.
TEST_F(Composition, StartUpFillsTheSkillAnimationAndSkillRuleTables) {
    std::memset(&SkillAnimTables, 0, sizeof SkillAnimTables);
    SkillRuleTables& rules = GetSkillRuleTables();
    std::memset(&rules, 0, offsetof(SkillRuleTables, currentEffectId));
    ASSERT_EQ(RunGameHooks(HookStartupRegistries), 0);
    const auto filled = [](const void* table, size_t size) {
        const auto* p = static_cast<const uint8_t*>(table);
        const void* null = nullptr;
        int empty = 0;
        for (size_t at = 0; at < size; at += sizeof(void*)) empty += std::memcmp(p + at, &null, sizeof null) == 0;
        return empty;
    };
    EXPECT_EQ(filled(&SkillAnimTables, sizeof SkillAnimTables), 0) << "skill animation entries left empty";
    EXPECT_EQ(filled(&rules, offsetof(SkillRuleTables, currentEffectId)), 0) << "skill rule entries left empty";
    for (int i = 0; i < kSkillAnimRowCount; ++i) {
        if (kSkillAnimRows[i].step) {
            EXPECT_EQ(SkillAnimTables.step[kSkillAnimRows[i].id], kSkillAnimRows[i].step) << kSkillAnimRows[i].id;
        }
    }
}

// The static records at the program's start include the event system's: the
// event command buffer zeroed and the event scripts' doll record empty.
TEST_F(Composition, TheStaticRecordsStartTheEventBufferAndDollRecordEmpty) {
    std::memset(&EventProgram, 0xAB, sizeof EventProgram);
    std::memset(&EventDollRecord, 0xAB, sizeof EventDollRecord);
    ASSERT_EQ(RunGameHooks(HookStaticRecords), 0);
    EXPECT_EQ(Bytes(EventProgram), std::vector<uint8_t>(sizeof EventProgram, 0));
    PuppetRecord empty{};
    std::memset(&empty, 0xAB, sizeof empty);
    InitPuppetRecord(empty);  // an empty record, whatever the record held
    EXPECT_EQ(Bytes(EventDollRecord), Bytes(empty));
}

}  // namespace

namespace {

struct ScreenVisit {
    const char* name;
    std::vector<EventCommand> page;  // ends the page after its commands
    uint8_t scene;
    int leaveKey = KeyX;
};

EventCommand Op(uint8_t opcode, uint16_t a1 = 0, uint16_t a2 = 0) {
    EventCommand c{};
    c.opcode = opcode;
    c.a1 = a1;
    c.a2 = a2;
    return c;
}

void StartPage(const std::vector<EventCommand>& page) {
    ClearEventProgram(EventProgram);
    for (size_t i = 0; i < page.size(); ++i) EventProgram.commands[i] = page[i];
    StartEventProgram(0, 1);
}

// Each screen an event opens from the field, opened once on the demo game
// and left with the cancel key (talks read on with confirm): the screen comes
// up and the field runs again, its event finished. The shop sells list 300,
// a list of the test's own whose talks are the trainer's. Last, the
// tournament: the round's opponent picked, the pick of three, and the battle
// against that entrant, fought with the first skill until the field is back.
// (tests/field/demo_tournament_test.cpp plays the demo's own tournament.)
TEST_F(Composition, EachScreenTheFieldOpensComesUpAndHandsBack) {
    copy.reset();
    copy.emplace(DemoLayout::PlainFolders);
    copy->Write("dat\\rv_dat5\\script\\shop\\ItemBuyList300.csv", "34,42,42\r\n1,Doll Tonic\r\n2,Antidote Drop\r\n");
    ASSERT_TRUE(NewGameToField());
    SetStoryFlag(kStoryClearedFlag, 1);
    const ScreenVisit visits[] = {
        {"puppet box", {Op(25)}, PuppetBoxScene},
        {"network menu", {Op(34)}, NetworkScene},
        {"reincarnation", {Op(35)}, ReincarnationScene},
        {"favourite chooser", {Op(38, kEventNext)}, EncyclopediaScene},
        {"costume", {Op(42, kEventNext)}, CostumeScene},
        {"sell screen", {Op(73)}, ItemScene},
        {"shop", {Op(28, 300)}, ItemScene},
        {"party pick", {Op(18, 1)}, PartyMenuScene},  // cancelled: on to the page's end
        {"ending", {Op(40)}, EndingScene, KeyZ},      // skipped with confirm, as after a first viewing
    };
    for (const ScreenVisit& v : visits) {
        SCOPED_TRACE(v.name);
        StartPage(v.page);
        ASSERT_TRUE(ConfirmUntil([&] { return CurrentScene == v.scene; }, 600)) << "the screen comes up";
        if (v.page[0].opcode == 28) {
            ASSERT_TRUE(FramesUntil([] { return ItemMenu.life.state == MenuInput; }, 300));
            EXPECT_EQ(ItemMenu.mode, ItemModeBuy);
            EXPECT_EQ(std::vector<uint16_t>(ShopBuyList, ShopBuyList + 3), (std::vector<uint16_t>{1, 2, 0}));
        }
        bool back = false;
        for (int i = 0; i < 200 && !back; ++i) {
            // In the field: a talk reads on with confirm, its choices close with cancel.
            Press(CurrentScene != FieldScene ? v.leaveKey : TalkWindowState.state == TalkChoosing ? KeyX : KeyZ);
            for (int k = 0; k < 10; ++k) Frame();
            back = FieldIdle();
        }
        ASSERT_TRUE(back) << "back to the field, in scene " << int(CurrentScene);
    }

    // Three level-70 dolls whose first skill is Tackle Blow against an
    // entrant of one doll (the demo's own entrants fight with copies of the
    // player's picks): the list of the test's own names operator 0.
    copy->Write("dat\\rv_dat5\\script\\dollOperator\\dorudaz.csv", "name,class,id,value\r\nNobody,0,0,1\r\n");
    LoadTournamentEntrants();
    PuppetRecord strong{};
    MakePuppet(0, &strong, 1, 70);
    strong.skills[0] = 1;
    for (uint32_t slot = 0; slot < 3; ++slot) SetPartyPuppet(slot, &strong);
    StartPage({Op(52), Op(56, kEventNext, kEventNext)});
    ASSERT_TRUE(FramesUntil(
        [] { return CurrentScene == TournamentPickScene && TournamentPick.state == TournamentPickInputState; }, 600));
    for (int key : {KeyZ, KeyRight, KeyZ, KeyLeft, KeyDown, KeyZ}) Press(key);  // slots 0, 1 and 2
    ASSERT_EQ(TournamentPick.grid.onOk, 1);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return CurrentScene == BattleScene; }, 300));
    EXPECT_EQ(GetBattleState().battleType, BattleOperator);
    EXPECT_EQ(DollOperator.tournament, 1);
    EXPECT_STREQ(DollOperator.name, "Nobody") << "the list's entrant";
    fightAtCommandMenu = true;
    ASSERT_TRUE(ConfirmUntil(FieldIdle, 20000)) << "back from the battle, in scene " << int(CurrentScene);
    EXPECT_EQ(GetBattleState().lastBattleResult, 1) << "the battle was won";
    TournamentTable.loaded = 0;  // the next use reads the demo's list again
}

// The favourite chooser that an event opens, with a number missing from the
// catalogue: it opens on the favourite kept from before, and confirming it
// there hands that species back to the event, which goes on. Twice in a row.
TEST_F(Composition, TheChooserAnEventOpensHandsBackTheFavouriteItOpenedOn) {
    ASSERT_TRUE(NewGameToField());
    uint16_t numberedTwo = 0, last = 0;
    for (uint16_t s = 1; s < kSpeciesCount; ++s) {
        const uint16_t n = GetDollSpecies(s).catalogueNumber;
        if (n == 2) numberedTwo = s;
        if (n > GetDollSpecies(last).catalogueNumber) last = s;
    }
    ASSERT_NE(numberedTwo, 0);
    ASSERT_GT(GetDollSpecies(last).catalogueNumber, 2);
    // Number 2 leaves the catalogue for this test.
    struct Gap {
        uint16_t species;
        explicit Gap(uint16_t s) : species(s) { EditDollSpeciesForTest(species).catalogueNumber = 0; }
        ~Gap() { EditDollSpeciesForTest(species).catalogueNumber = 2; }
    } gap(numberedTwo);
    Progress.favouriteSpecies = last;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        SetStoryFlag(60, 0);
        SetStoryFlag(61, 0);
        // Chosen: set flag 60; cancelled: on to command 3, which sets flag 61.
        StartPage({Op(38, 3), Op(6, 60, 1), Op(0), Op(6, 61, 1)});
        ASSERT_TRUE(FramesUntil(
            [] { return CurrentScene == EncyclopediaScene && Encyclopedia.state == EncyclopediaInput; }, 600));
        Press(KeyZ);
        ASSERT_TRUE(FramesUntil(FieldIdle, 600)) << "back to the field, in scene " << int(CurrentScene);
        EXPECT_EQ(Progress.favouriteSpecies, last);
        EXPECT_TRUE(GetStoryFlag(60));
        EXPECT_FALSE(GetStoryFlag(61));
    }
}

}  // namespace
