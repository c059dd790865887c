// A new game on the demo data played through the real field, battle scene
// and menus with scripted keys and the fake clock: the battles an event
// starts and loses, and the pause menu's screens left with the close-all key.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle/command_packet.h"
#include "battle/skill_exec.h"
#include "skill_rules/skill_rules.h"
#include "battle_scene/command_menu.h"
#include "data/doll_operator.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/save_file.h"
#include "data/skill_doll.h"
#include "field/builtin_events.h"
#include "field/encounters.h"
#include "field/event_program.h"
#include "field/event_screens.h"
#include "field/field_module.h"
#include "field/field_objects.h"
#include "framework/load_queue.h"
#include "field/map_object_ids.h"
#include "field/map_files.h"
#include "field/pause_menu.h"
#include "field/player_move.h"
#include "field/sex_chooser.h"
#include "field/talk_script.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/game_hooks.h"
#include "framework/input_counters.h"
#include "framework/options_scene.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "framework/title_scene.h"
#include "framework/typewriter.h"
#include "menus/network_menu.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/input.h"
#include "support/demo_game.h"
#include "support/harness.h"
#include "support/scene_frames.h"
#include "support/scripted_play.h"

namespace {

// The loans a demo trainer offers in a choice list: where the offer starts
// (event object and file), and what the loan is.
struct LoanOffer {
    const char* trainer;
    uint16_t object, file;
    int dolls;
    const char* owner;
    bool opensNetworkMenu;
};
const LoanOffer kLoanOffers[] = {
    {"Trainer Ida", 3, 14, 3, "Ida", false},  // her list's row "Borrow a party" loads file 14
    {"the courier", 6, 16, 5, "Courier", true},
};
// A loan's offer, open for an answer: its three rows (keep, the loan, keep).
bool LoanOfferOpen() {
    return std::strstr(TalkText, "gone for good") != nullptr && TalkWindowState.state == TalkChoosing &&
           TalkWindowState.windowMode == TalkList && TalkWindowState.rowCount == 3;
}

class NewGame : public NewGamePlayTest {
protected:
    void SetUp() override {
        NewGamePlayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GT(CountPartyPuppets(), 0);
    }
    static std::string Where() {
        return "scene " + std::to_string(CurrentScene) + " phase " + std::to_string(GetBattlePhaseQueue()[0]) +
               " menu step " + std::to_string(CommandMenuState.step) + " hp " + std::to_string(GetBattleSide(0).slots[0].puppet.hp) +
               " action " + std::to_string(GetSkillActionState().actionStep) + "/" +
               std::to_string(GetSkillActionState().actionSubStep) + " skills " +
               std::to_string(GetBattler(0).chosenSkill) + "," + std::to_string(GetBattler(1).chosenSkill) +
               " turn " + std::to_string(GetBattleState().turnCount) + " foe hp " + std::to_string(GetBattleSide(1).slots[GetBattleSide(1).activeIndex].puppet.hp) + " rule " + std::to_string(GetSkillRuleTables().currentEffectId) + " step " +
               std::to_string(GetSkillRuleTables().ruleStep);
    }
    static PuppetRecord Lead() {
        PuppetRecord r{};
        DecodePartyPuppet(0, &r);
        return r;
    }
    // Starts an event program as an event object's page does.
    static void StartProgram(const EventProgramRecord& page) {
        EventProgram = page;
        StartEventProgram(0, 1);
    }
};

// The sex chooser's "Is this you?", the courier's yes/no question and Trainer
// Ida's choice list, as their event pages run them: the text types, waits at
// its end for one press, and that press opens the choice; the yes/no cursor
// stays left of the answers.
TEST_F(NewGame, AChoiceOpensOnThePressThatEndsItsTextAndItsCursorKeepsClearOfTheAnswers) {
    const struct {
        uint16_t object, file;  // file 0: the sex chooser's page
        uint8_t mode;
    } cases[] = {{0, 0, TalkYesNo}, {6, 16, TalkYesNo}, {3, 12, TalkList}};
    for (const auto& c : cases) {
        if (c.file == 0) {
            EventProgramRecord page{};
            page.commands[0].opcode = 17;
            StartProgram(page);
            ASSERT_TRUE(FramesUntil([] { return SexChooser.step == SexChoosing; }, 600));
            Press(KeyZ);  // the girl
        } else {
            LoadEventFile(c.object, nullptr, c.file);
        }
        ASSERT_TRUE(FramesUntil([] { return TalkWindowState.state == TalkTyping && TalkWindowState.lastResult == 3; }, 600))
            << c.file;
        for (int i = 0; i < 20; ++i) Frame();
        EXPECT_EQ(TalkWindowState.state, TalkTyping) << c.file << ": the typed text waits for a press";
        Press(KeyZ);
        ASSERT_TRUE(FramesUntil([] { return TalkWindowState.state == TalkChoosing; }, 60)) << c.file << ": one press opens it";
        EXPECT_EQ(TalkWindowState.windowMode, c.mode);
        if (c.mode == TalkYesNo) {
            // The answers are written from x 404 of the half-size layer. (A
            // frame of the scene alone: its trace stays to be read.)
            ASSERT_TRUE(RunSceneFrame());
            float right = 0, boxRight = 0, boxBottom = 0;
            int cursors = 0, boxes = 0;
            for (const DrawCommand& d : GetDrawTrace()) {
                if (d.kind != DrawKind::Quad) continue;
                if (d.image == CommonImages.cursor) {
                    ++cursors;
                    for (float x : d.x) right = std::max(right, x);
                } else if (d.image == CommonImages.yesNoBox) {
                    ++boxes;
                    for (int k = 0; k < 4; ++k) boxRight = std::max(boxRight, d.x[k]), boxBottom = std::max(boxBottom, d.y[k]);
                }
            }
            EXPECT_EQ(cursors, 1);
            EXPECT_LE(right, 404.0f) << "the cursor covers the first letter of Yes";
            // The box stays on the half-size layer and above the text box.
            EXPECT_EQ(boxes, 1);
            EXPECT_LE(boxRight, 480.0f);
            EXPECT_LE(boxBottom, 272.0f);
        }
        Press(KeyX);
        ASSERT_TRUE(ConfirmUntil(FieldIdle)) << c.file;
    }
}

// The opening event gives the first doll as a gift: its owner, ID and the
// time and place it was met are the new player's, it is named by its species,
// and the village is recorded as the place to return to after a loss.
TEST_F(NewGame, TheFirstDollIsAGiftOwnedByThePlayerAndMetInTheVillage) {
    ASSERT_EQ(CountPartyPuppets(), 1);
    const PuppetRecord first = Lead();
    EXPECT_EQ(first.species, 1);
    EXPECT_STREQ(first.nickname, GetDollSpecies(1).name);
    EXPECT_EQ(GetPartySlot(0)->level, 5);
    EXPECT_NE(Progress.playerId, 0u);
    EXPECT_EQ(first.ownerId, Progress.playerId);
    EXPECT_EQ(first.ownerSecondId, Progress.playerSecondId);
    EXPECT_STREQ(first.ownerName, Progress.playerName);
    EXPECT_EQ(first.metPlace, 23);
    EXPECT_NE(first.metYear, 0) << "met now, not in 1900";
    EXPECT_NE(first.metMonth, 0);
    EXPECT_TRUE(GetCaughtBit(1));
    EXPECT_EQ(GetItemCount(531), 10);
    EXPECT_EQ(GetRespawnMap(), 23);
}

// The party menu and the profile left with the pause key close the pause
// menu with them; opened again, the menu comes back whole, twice in a row.
TEST_F(NewGame, ThePauseMenuClosedWithAScreenOpensAgainAsUsual) {
    const auto menuShown = [] {
        return PauseMenuState.state == PauseMenu && PauseMenuState.offset == 46 && CloseAllMenusFlag == 0;
    };
    for (const uint8_t entry : {0, 2, 0}) {  // party, profile, party
        for (int i = 0; i < 3; ++i) Frame();
        Press(KeyS);
        ASSERT_TRUE(FramesUntil(menuShown, 120)) << int(entry) << ": the menu opens";
        while (PauseMenuState.cursor != entry) Press(KeyRight);
        Press(KeyZ);
        const uint8_t scene = entry == 0 ? PartyMenuScene : ProfileScene;
        ASSERT_TRUE(FramesUntil([scene] { return CurrentScene == scene; }, 300)) << int(entry);
        for (int i = 0; i < 60; ++i) Frame();  // the screen has faded in
        Press(KeyS);
        ASSERT_TRUE(FramesUntil([] { return CurrentScene == FieldScene; }, 300)) << int(entry);
        ASSERT_TRUE(FramesUntil(FieldIdle, 300)) << int(entry) << ": the pause menu closed with it";
        EXPECT_EQ(PauseMenuState.state, PauseClosed);
        EXPECT_EQ(PauseMenuState.open, 0);
        EXPECT_EQ(CloseAllMenusFlag, 1) << "the flag stays until the menu opens again";
        ASSERT_TRUE(Walk(KeyDown, [] { return PlayerMoveState.stepCounter != 0; }, 30)) << "the field takes keys";
    }
}

// Mira spots the player on Mistral Road and wins: the defeat program takes
// the player to the village's respawn point below the house, healed, out of
// her sight, and the field goes on taking keys with no new battle.
TEST_F(NewGame, LosingToTheRoadsTrainerReturnsThePlayerToTheVillageRespawnPoint) {
    WeakParty();
    WalkIntoTheRoadsTrainer();
    if (HasFatalFailure()) return;
    EXPECT_EQ(GetBattleState().battleType, BattleOperator);
    ASSERT_TRUE(ConfirmUntil(FieldIdle, 20000)) << Where();
    EXPECT_EQ(GetBattleState().lastBattleResult, 2);
    EXPECT_EQ(IsOperatorDefeated(1), 0);
    EXPECT_EQ(CurrentMap, 23);
    EXPECT_EQ(PlayerMoveState.x, 5);
    EXPECT_EQ(PlayerMoveState.y, 9);
    EXPECT_GT(GetPartySlot(0)->hp, 0) << "healed";
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_TRUE(FieldIdle()) << "no event starts on its own";
    ASSERT_TRUE(Walk(KeyRight, [] { return PlayerMoveState.x == 6; }, 120)) << "the field takes keys";
    const FieldObjectStateRecord& follower = FieldObjectState[kObjectFollower];
    EXPECT_TRUE(follower.active && follower.x == 5 && follower.y == 9) << "the healed lead doll follows from the first step";
    EXPECT_EQ(CurrentScene, FieldScene);
    EXPECT_FALSE(EventRun.running);
}

// Mira beaten: her words after a win follow the battle, she is marked
// beaten, and from then on she stops nobody; talked to, she says those words
// again without a battle, and the player walks on north to the road's end.
// (The scripted player only ever uses its first skill and never switches: its
// one doll is a trained one.)
TEST_F(NewGame, BeatingTheRoadsTrainerBringsHerWordsAfterAWinAndNoSecondBattle) {
    TrainedLead();
    WalkIntoTheRoadsTrainer();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == FieldScene; }, 20000)) << Where();
    ASSERT_EQ(GetBattleState().lastBattleResult, 1) << "the battle was won";
    EXPECT_EQ(IsOperatorDefeated(1), 1);
    const auto wonTalk = [] {
        return std::strstr(TalkText, "Well fought.") != nullptr && TalkWindowState.state != TalkIdle;
    };
    ASSERT_TRUE(ConfirmUntil(wonTalk, 600)) << "her words after a win";
    ASSERT_TRUE(ConfirmUntil(FieldIdle));
    EXPECT_EQ(CurrentMap, 24) << "no defeat program";
    // She stays beside the player and starts nothing more.
    TalkText[0] = 0;
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_TRUE(FieldIdle());
    // The player faces her still: talked to, she says her words after a win.
    Press(KeyZ);
    ASSERT_TRUE(ConfirmUntil(wonTalk, 300)) << "facing " << int(PlayerMoveState.facing);
    ASSERT_TRUE(ConfirmUntil(FieldIdle));
    EXPECT_NE(CurrentScene, BattleScene);
    EXPECT_EQ(GetBattleState().lastBattleResult, 1);
    // On through the gap she watched: the road's east column ends in the
    // trees two rows north of it, on this map (its west column goes on to
    // Dorudaz Hall).
    PlayerMoveState.repelSteps = 500;
    Walk(KeyUp, [] { return PlayerMoveState.y < 2 || CurrentMap != 24; }, 240);
    EXPECT_EQ(PlayerMoveState.y, 2) << "the road's north end";
    EXPECT_EQ(CurrentMap, 24);
    EXPECT_TRUE(FieldIdle()) << "nothing stops the player past her";
}

// The ways through the row of trees that crosses Mistral Road north of the
// branch: the road's two columns, walked or run northwards, and walked back
// south by a player already north of the trees (one who continued from a
// save made there).
struct WayPastTheRoadsTrainer {
    const char* name;
    int column;
    bool north, run;
};
const WayPastTheRoadsTrainer kWaysPastTheRoadsTrainer[] = {
    {"WestColumnWalkingNorth", 9, true, false}, {"EastColumnWalkingNorth", 10, true, false},
    {"WestColumnRunningNorth", 9, true, true},  {"EastColumnRunningNorth", 10, true, true},
    {"WestColumnWalkingSouth", 9, false, false}, {"EastColumnWalkingSouth", 10, false, false},
};

void PrintTo(const WayPastTheRoadsTrainer& way, std::ostream* os) { *os << way.name; }

class RoadsTrainerWatch : public NewGame, public ::testing::WithParamInterface<WayPastTheRoadsTrainer> {};

// Mira watches the whole road where it passes the trees: whichever way the
// player takes through the gap, she spots the player on it, the player stops
// there, and she walks up, talks and starts her battle.
TEST_P(RoadsTrainerWatch, MiraSpotsThePlayerOnEveryWayThroughTheGapInTheTrees) {
    const WayPastTheRoadsTrainer& way = GetParam();
    const int gapRow = 4, end = way.north ? 2 : 8;  // the walk's end when nobody stops it
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
    ASSERT_TRUE(Walk(KeyRight, [] { return CurrentMap == 24; }, 1500));
    ASSERT_TRUE(FramesUntil(FieldIdle, 300));
    PlayerMoveState.repelSteps = 500;  // no wild doll on the way
    ASSERT_TRUE(Walk(KeyRight, [&] { return PlayerMoveState.x == way.column; }));
    if (!way.north) {
        // North of the trees: a save made there, continued.
        PlacePlayer(float(way.column), 2, 0);
        for (int i = 0; i < 10; ++i) Frame();
        ASSERT_TRUE(SaveEndAndChooseContinue());
        ASSERT_TRUE(FramesUntil([] { return CurrentScene == FieldScene && FieldSceneState.state == FieldRunning; }));
        ASSERT_TRUE(FramesUntil(FieldIdle, 300));
        ASSERT_EQ(CurrentMap, 24);
        ASSERT_EQ(PlayerMoveState.y, 2);
        PlayerMoveState.repelSteps = 500;
    }
    const FieldObjectStateRecord& mira = FieldObjectState[kFirstOperatorObject];
    ASSERT_EQ(MapObjects[kFirstOperatorObject].payload, 1);
    ASSERT_EQ(IsOperatorDefeated(1), 0);
    if (way.run) SetScriptedKey(KeyX, true);
    bool ran = false;
    const bool stopped = Walk(way.north ? KeyUp : KeyDown, [&] {
        ran = ran || PlayerMoveState.actionKind == ActRun;
        return EventInputLock != 0 || PlayerMoveState.y == end;
    });
    SetScriptedKey(KeyX, false);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(ran, way.run);
    ASSERT_NE(EventInputLock, 0) << "walked past her unseen to (" << PlayerMoveState.x << ", " << PlayerMoveState.y
                                 << ")";
    EXPECT_NE(mira.sightState, SightWatching) << "she saw the player";
    EXPECT_EQ(PlayerMoveState.x, way.column);
    EXPECT_EQ(PlayerMoveState.y, gapRow) << "the player stops where she saw it";
    const auto talkBefore = [] {
        return std::strstr(TalkText, "You walked right into my sight!") != nullptr && TalkWindowState.state != TalkIdle;
    };
    ASSERT_TRUE(FramesUntil(talkBefore, 600)) << "her words before the battle";
    EXPECT_EQ(mira.y, gapRow);
    EXPECT_EQ(mira.x, way.column - 1) << "she walked up beside the player";
    ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == BattleScene; }, 1200)) << "her battle";
    EXPECT_EQ(GetBattleState().battleType, BattleOperator);
    EXPECT_STREQ(DollOperator.name, "Mira");
}

INSTANTIATE_TEST_SUITE_P(EveryWay, RoadsTrainerWatch, ::testing::ValuesIn(kWaysPastTheRoadsTrainer),
                         [](const ::testing::TestParamInfo<WayPastTheRoadsTrainer>& info) {
                             return std::string(info.param.name);
                         });

// The row of trees leaves no way north but the gap Mira watches: walked up
// from row 8, every other column of the map stops below the trees (at a
// trunk, at Mira herself, or where the icy puddle's slide ends).
TEST_F(NewGame, TheTreesAcrossMistralRoadLeaveNoWayNorthButTheGapMiraWatches) {
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
    ASSERT_TRUE(Walk(KeyRight, [] { return CurrentMap == 24; }, 1500));
    ASSERT_TRUE(FramesUntil(FieldIdle, 300));
    PlayerMoveState.repelSteps = 5000;  // no wild doll on the way
    ASSERT_TRUE(Walk(KeyRight, [] { return PlayerMoveState.x == 9; }));
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 8; }));
    ASSERT_TRUE(Walk(KeyLeft, [] { return PlayerMoveState.x == 1; }));
    for (int x = 1; x <= 18; ++x) {
        ASSERT_TRUE(Walk(KeyRight, [x] { return PlayerMoveState.x == x; })) << x;
        if (x == 9 || x == 10) continue;  // the gap
        Walk(KeyUp, [] { return PlayerMoveState.y < 5; }, 120);
        EXPECT_EQ(PlayerMoveState.y, 5) << "column " << x << ": up to the trees and no further";
        ASSERT_TRUE(FieldIdle()) << x;
        ASSERT_TRUE(Walk(KeyDown, [] { return PlayerMoveState.y == 8; })) << x;
    }
}

// The courier: a party that meets the network rules goes to the network menu
// as it is; a new player's one doll is only replaced after a second question
// that says so, and X at it keeps the doll.
TEST_F(NewGame, TheCourierKeepsAPartyThatMeetsTheRulesAndAsksBeforeReplacingAnother) {
    const PuppetRecord first = Lead();
    LoadEventFile(6, nullptr, 16);
    ASSERT_TRUE(ConfirmUntil(LoanOfferOpen, 600)) << "the warning before the party is replaced";
    Press(KeyX);
    ASSERT_TRUE(ConfirmUntil(FieldIdle));
    EXPECT_NE(CurrentScene, NetworkScene);
    ASSERT_EQ(CountPartyPuppets(), 1);
    const PuppetRecord kept = Lead();
    EXPECT_EQ(std::memcmp(&kept, &first, sizeof first), 0) << "the player's own doll is kept";

    // Three different dolls meet the rules: no second question, no loan.
    for (uint16_t species : {2, 3}) {
        PuppetRecord caught{};
        MakePuppet(0, &caught, species, 5);
        StampPuppetOwner(1, &caught, 23);
        SetPartyPuppet(uint32_t(CountPartyPuppets()), &caught);
    }
    TalkText[0] = 0;
    LoadEventFile(6, nullptr, 16);
    ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == NetworkScene; }, 600));
    EXPECT_EQ(std::strstr(TalkText, "gone for good"), nullptr);
    ASSERT_EQ(CountPartyPuppets(), 3);
    const PuppetRecord still = Lead();
    EXPECT_EQ(std::memcmp(&still, &first, sizeof first), 0);
}

// The two loans that take the party's place for good (the courier's, after
// his first question, and Trainer Ida's "Borrow a party") are offered where
// pressing on loses nothing: Z alone, from the first words to the end of
// the talk, answers every question with the row under the cursor, and the
// player's own doll is still the party afterwards.
TEST_F(NewGame, PressingZThroughEitherLoanOfferKeepsThePlayersOwnDolls) {
    const PuppetRecord first = Lead();
    for (const LoanOffer& offer : kLoanOffers) {
        TalkText[0] = 0;
        bool offered = false;
        LoadEventFile(offer.object, nullptr, offer.file);
        ASSERT_TRUE(ConfirmUntil([&] {
            offered = offered || LoanOfferOpen();
            return offered && FieldIdle();
        }, 1200)) << offer.trainer;
        EXPECT_TRUE(offered) << offer.trainer << ": the offer was put";
        EXPECT_NE(CurrentScene, NetworkScene) << offer.trainer;
        ASSERT_EQ(CountPartyPuppets(), 1) << offer.trainer;
        const PuppetRecord kept = Lead();
        EXPECT_EQ(std::memcmp(&kept, &first, sizeof first), 0) << offer.trainer << ": the player's own doll is kept";
    }
}

// Moving the cursor down to the loan takes it: the courier's five dolls (then
// his network menu) or Ida's three, each with its trainer's name, ID No.,
// and the date and place it was met on the status page, not a blank record.
TEST_F(NewGame, ChoosingALoanDeliberatelyLendsTheTrainersOwnDolls) {
    for (const LoanOffer& offer : kLoanOffers) {
        WeakParty();
        LoadEventFile(offer.object, nullptr, offer.file);
        ASSERT_TRUE(ConfirmUntil(LoanOfferOpen, 600)) << offer.trainer;
        EXPECT_EQ(TalkWindowState.cursor, 0) << offer.trainer << ": the list opens on the row that keeps the party";
        Press(KeyDown);
        Press(KeyZ);
        ASSERT_TRUE(ConfirmUntil([&] { return offer.opensNetworkMenu ? CurrentScene == NetworkScene : FieldIdle(); }, 600))
            << offer.trainer;
        ASSERT_EQ(CountPartyPuppets(), offer.dolls) << offer.trainer;
        for (int s = 0; s < offer.dolls; ++s) {
            PuppetRecord lent{};
            DecodePartyPuppet(uint32_t(s), &lent);
            EXPECT_STREQ(lent.ownerName, offer.owner) << offer.trainer << " slot " << s;
            EXPECT_GE(lent.ownerId, 100000u) << offer.trainer << " slot " << s << ": a six-digit ID No.";
            EXPECT_GE(lent.metYear, 100) << offer.trainer << " slot " << s << ": met this century, not in 1900";
            EXPECT_TRUE(lent.metMonth >= 1 && lent.metMonth <= 12 && lent.metDay >= 1 && lent.metDay <= 31)
                << offer.trainer << " slot " << s;
            EXPECT_TRUE(lent.metPlace == 23 || lent.metPlace == 24) << offer.trainer << " slot " << s << ": a demo map";
        }
        if (CurrentScene == NetworkScene) break;  // the courier's comes last
    }
}

// One step north of the start, the party's lead doll follows onto the start
// cell: it is drawn there (its walking picture is in the demo), and Z facing
// it brings its own reaction, which ends by itself with no talk. Z facing
// the start cell when nobody stands on it (the doll behind the player),
// or an empty cell at the start, opens nothing.
TEST_F(NewGame, TheDollFollowingThePlayerIsSeenWhereItStandsAndZAtAnEmptyCellOpensNothing) {
    const auto zOpens = [this] {
        SetScriptedKey(KeyZ, true);
        Frame();
        SetScriptedKey(KeyZ, false);
        bool ran = false, talked = false;
        for (int i = 0; i < 60; ++i) {
            Frame();
            ran = ran || EventRun.running;
            talked = talked || TalkWindowState.state != TalkIdle;
        }
        EXPECT_TRUE(FramesUntil(FieldIdle, 300));
        EXPECT_FALSE(talked) << "no talk window";
        return ran;
    };
    const auto turn = [this](int key) {
        SetScriptedKey(key, true);
        Frame();
        SetScriptedKey(key, false);
        for (int i = 0; i < 10; ++i) Frame();
    };
    ASSERT_EQ(PlayerMoveState.facing, 1);
    EXPECT_FALSE(zOpens()) << "the cell below the start is empty";

    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 11; }));
    for (int i = 0; i < 30; ++i) Frame();
    const FieldObjectStateRecord& doll = FieldObjectState[kObjectFollower];
    ASSERT_TRUE(doll.active);
    ASSERT_EQ(doll.x, 12);
    ASSERT_EQ(doll.y, 12);
    turn(KeyDown);
    ASSERT_EQ(PlayerMoveState.y, 11);
    const PuppetRecord lead = Lead();
    // The object pictures as this game's boot loads them (an earlier test of
    // the program may have left its own handles in the table).
    LoadObjectImageFlags();
    for (auto& image : ObjectImages) std::fill(std::begin(image), std::end(image), 0);
    QueueObjectImages();
    ASSERT_TRUE(FramesUntil([] { return CountPendingLoads() == 0; }, 600));
    ASSERT_TRUE(RunSceneFrame());
    int drawn = 0;
    for (const DrawCommand& d : GetDrawTrace())
        for (uint32_t frame = 0; frame < 36; ++frame)
            if (d.image > 0 && d.image == ObjectFrameHandle(400u + lead.species, lead.costume, frame)) ++drawn;
    EXPECT_GE(drawn, 1) << "the lead doll on the start cell is drawn";
    EXPECT_TRUE(zOpens()) << "the doll's reaction";

    // The doll behind the player: the start cell ahead holds nobody.
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
    ASSERT_TRUE(Walk(KeyDown, [] { return PlayerMoveState.y == 11; }));
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_EQ(PlayerMoveState.facing, 1);
    ASSERT_NE(doll.y, 12);
    EXPECT_FALSE(zOpens()) << "the start cell, empty";
}

TEST_F(NewGame, ALostPracticeBattleGivesNoRewardAndTheTrainerHealsTheParty) {
    WeakParty();
    const PuppetRecord before = Lead();
    const uint32_t money = Progress.money;
    uint8_t items[sizeof Progress.itemCounts];
    std::memcpy(items, Progress.itemCounts, sizeof items);
    // The villager's list row "Practice battle" loads event file 13.
    LoadEventFile(0, nullptr, 13);
    ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == BattleScene; }));
    ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == FieldScene; })) << Where();
    EXPECT_EQ(GetBattleState().lastBattleResult, 2);
    EXPECT_EQ(GetPartySlot(0)->hp, 0) << "fainted, back on the field";
    ASSERT_TRUE(ConfirmUntil(FieldIdle));
    const PuppetRecord after = Lead();
    EXPECT_EQ(after.exp, before.exp) << "no experience after a loss";
    EXPECT_EQ(after.pp, before.pp);
    EXPECT_EQ(Progress.money, money);
    EXPECT_EQ(std::memcmp(items, Progress.itemCounts, sizeof items), 0) << "no item drop";
    EXPECT_GT(GetPartySlot(0)->hp, 0) << "healed by the trainer";
    EXPECT_EQ(CurrentMap, 23) << "the practice battle's own loss branch, not the respawn";
}

TEST_F(NewGame, ALostOperatorBattleLeavesTheOperatorUndefeatedAndRunsTheDefeatProgram) {
    WeakParty();
    ASSERT_EQ(IsOperatorDefeated(1), 0);
    EventProgramRecord page{};
    page.commands[0].opcode = 13;  // operator battle: Mira; won and lost go to the defaults
    page.commands[0].a1 = 1;
    page.commands[0].a2 = 33;
    page.commands[0].a3 = 33;
    page.commands[1].opcode = 6;  // a flag that only a win reaches
    page.commands[1].a1 = 700;
    page.commands[1].a2 = 1;
    StartProgram(page);
    ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == BattleScene; }));
    EXPECT_EQ(GetBattleState().aiLevel, 2) << "the operator's AI";
    ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == FieldScene; })) << Where();
    EXPECT_EQ(GetBattleState().lastBattleResult, 2);
    // The operator's words after the battle come first.
    ASSERT_TRUE(ConfirmUntil([] { return EventRun.running && EventProgram.commands[0].opcode == 51; }, 600))
        << "the defeat program replaces the page";
    ASSERT_TRUE(ConfirmUntil(FieldIdle));
    EXPECT_EQ(IsOperatorDefeated(1), 0);
    EXPECT_EQ(GetStoryFlag(700), 0);
    EXPECT_GT(GetPartySlot(0)->hp, 0) << "the defeat program heals the party";
}

TEST_F(NewGame, LeavingOptionsWithSClosesThePauseMenuToo) {
    Press(KeyS);
    ASSERT_TRUE(FramesUntil([] { return PauseMenuState.state == PauseMenu; }, 60));
    while (PauseMenuState.cursor != 5) {
        const int was = PauseMenuState.cursor;
        Press(KeyRight);
        ASSERT_NE(PauseMenuState.cursor, was);
    }
    Press(KeyZ);  // Options
    ASSERT_TRUE(FramesUntil([] { return CurrentScene == OptionsScene && OptionsState.phase == OptionsMainPage; }, 300));
    Press(KeyS);
    ASSERT_TRUE(FramesUntil([] { return CurrentScene == FieldScene; }, 300));
    ASSERT_TRUE(FramesUntil(FieldIdle, 300)) << "pause menu state " << int(PauseMenuState.state);
    EXPECT_EQ(PauseMenuState.state, PauseClosed);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(PauseMenuState.state, PauseClosed) << "the menu does not come back";
}

}  // namespace
