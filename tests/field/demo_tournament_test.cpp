// Dorudaz Hall played as a player finds it, from a new game: north along
// Mistral Road past Mira (beaten, as she is for whoever gets past her) into
// the hall, the receptionist's words and question, the tournament's party
// pick, its rounds against the hall's entrants, a save between two rounds,
// the prize by the rounds won, and the field again, in the hall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_runner.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_net/battle_records.h"
#include "battle_scene/command_menu.h"
#include "data/battle_command_ids.h"
#include "data/doll_operator.h"
#include "data/item_ids.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "field/field_objects.h"
#include "field/map_files.h"
#include "field/map_object_ids.h"
#include "field/party_script.h"
#include "menus/party_menu.h"
#include "menus/tournament.h"
#include "menus/tournament_pick.h"
#include "support/scripted_play.h"

namespace {

constexpr uint16_t kHallMap = 25;
constexpr uint16_t kMiraOperator = 1;

bool Visited(int map) { return (Progress.mapBits[map / 8] >> (map % 8)) & 1; }

bool TalkSays(const char* words) { return std::strstr(TalkText, words) != nullptr && TalkWindowState.state != TalkIdle; }

class DorudazHall : public NewGamePlayTest {
protected:
    void SetUp() override {
        NewGamePlayTest::SetUp();
        if (HasFatalFailure()) return;
        // Mira watches the way north: a player who gets past her has beaten
        // her (playthrough_test plays that battle).
        Progress.operatorDefeatedBits[kMiraOperator / 8] |= uint8_t(1 << (kMiraOperator % 8));
    }
    // The new game's Sprigling and two more different puppets, as caught in
    // the grass: a party the tournament takes.
    static void ThreeDifferentPuppets() {
        for (uint16_t species : {2, 3}) {
            PuppetRecord caught{};
            MakePuppet(0, &caught, species, 6);
            StampPuppetOwner(1, &caught, 23);
            SetPartyPuppet(uint32_t(CountPartyPuppets()), &caught);
        }
    }
    // From the start: up to the path, east onto Mistral Road, along it to
    // its west column and north through the gap in the trees.
    void WalkToTheHall() {
        ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
        ASSERT_TRUE(Walk(KeyRight, [] { return CurrentMap == 24; }, 1500));
        ASSERT_TRUE(FramesUntil(FieldIdle, 300));
        PlayerMoveState.repelSteps = 500;  // no wild doll on the way
        ASSERT_TRUE(Walk(KeyRight, [] { return PlayerMoveState.x == 9; }));
        ASSERT_TRUE(Walk(KeyUp, [] { return CurrentMap == kHallMap; }, 1500)) << "y " << PlayerMoveState.y;
        ASSERT_TRUE(FramesUntil(FieldIdle, 300));
    }
    // Up the path to the receptionist, east of it, and Z facing her.
    void TalkToTheReceptionist() {
        ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
        SetScriptedKey(KeyRight, true);
        ASSERT_TRUE(FramesUntil([] { return PlayerMoveState.facing == 3; }, 60));
        SetScriptedKey(KeyRight, false);
        ASSERT_TRUE(FramesUntil([] { return PlayerMoveState.stepCounter == 0; }, 60));
        ASSERT_EQ(PlayerMoveState.x, 9) << "she stands in the way";
        Press(KeyZ);
        ASSERT_TRUE(FramesUntil([] { return EventRun.running != 0; }, 60));
    }
    // To the hall and the receptionist, whose talk begins.
    void ComeToTheReceptionist() {
        WalkToTheHall();
        if (HasFatalFailure()) return;
        TalkToTheReceptionist();
    }
    // Through the talks to the party pick: the first three puppets, then OK.
    void PickThree() {
        ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == TournamentPickScene; }, 1200));
        ASSERT_TRUE(FramesUntil([] { return TournamentPick.state == TournamentPickInputState; }, 600));
        PickGridRecord& grid = TournamentPick.grid;
        for (int i = 0; i < 30 && grid.picked < 3; ++i) {
            bool picked = false;
            for (int p = 0; p < grid.picked; ++p) picked = picked || grid.positions[p] == grid.cursor;
            Press(picked ? (i % 2 ? KeyRight : KeyDown) : KeyZ);
        }
        ASSERT_EQ(grid.picked, 3);
        ASSERT_TRUE(FramesUntil([&] { return grid.onOk != 0; }, 10)) << "the third pick goes to OK";
        Press(KeyZ);
        ASSERT_TRUE(FramesUntil([] { return CurrentScene == BattleScene; }, 600));
    }
    // The battle fought with the first skill, the opponent's puppets worn
    // down to 1 HP (the scripted player would only trade blows with copies
    // of its own), a fainted puppet replaced by the next one that can fight,
    // up to the field again.
    void WinTheBattle() {
        ASSERT_TRUE(ConfirmUntil([this] {
            if (CurrentScene == BattleScene) {
                for (auto& slot : GetBattleSide(1).slots)
                    if (slot.puppet.hp > 1) slot.puppet.hp = 1;
            }
            if (CurrentScene == PartyMenuScene && PartyMenu.life.state == MenuInput && PartyMenu.subMode == PartySubList)
                for (int i = 0; i < 6 && GetBattleSide(0).slots[PartyMenu.cursor].puppet.hp <= 0; ++i) Press(KeyDown);
            return CurrentScene == FieldScene;
        }, 20000)) << "scene " << int(CurrentScene) << " phase " << int(GetBattlePhaseQueue()[0]);
        EXPECT_EQ(GetBattleState().lastBattleResult, 1);
    }
    // Run, which in a tournament battle asks whether to surrender, and Yes.
    void Surrender() {
        ASSERT_TRUE(FramesUntil([] {
            return CurrentScene == BattleScene && GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand) &&
                   CommandMenuState.step == CommandStepTop;
        }, 2000));
        while (GetCommandPacket(0).menuCommand != BattleCommandRun) Press(KeyLeft);
        Press(KeyZ);
        ASSERT_TRUE(FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 120));
        Press(KeyRight);
        Press(KeyZ);
        ASSERT_TRUE(FramesUntil([] { return CurrentScene == FieldScene; }, 2000));
        EXPECT_EQ(GetBattleState().lastBattleResult, 2);
    }
    // Through the talks to the receptionist's question after a round won,
    // answered with Z (yes) or X (no); `offer` keeps the pages of her offer.
    std::string offer;
    void AnswerTheSaveQuestion(int key) {
        offer.clear();
        ASSERT_TRUE(ConfirmUntil([this] {
            if (TalkSays("You won the round!")) offer.clear();
            if (TalkWindowState.state != TalkIdle && offer.find(TalkText) == std::string::npos) offer += TalkText;
            return TalkSays("Shall I save") && TalkWindowState.state == TalkChoosing;
        }, 1200));
        Press(key);
    }
    // The party's dolls and their HP.
    static std::string PartyBytes() {
        std::string bytes;
        for (uint32_t s = 0; s < 6; ++s) {
            PuppetRecord r{};
            DecodePartyPuppet(s, &r);
            bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
            bytes += std::to_string(GetPartySlot(s)->hp) + ";";
        }
        return bytes;
    }
};

// The road's west column leads on north past Mira into Dorudaz Hall, named
// on its banner and marked visited by the first step; the receptionist
// explains the tournament, and a party of one, which the party pick could
// never confirm, is turned away at the question. The way back south leads
// onto Mistral Road again.
TEST_F(DorudazHall, ItLiesNorthPastMiraAndItsReceptionistTurnsAwayAPartyOfOne) {
    WalkToTheHall();
    if (HasFatalFailure()) return;
    EXPECT_STREQ(MapAttributes.name, "Dorudaz Hall");
    // At the arrival, or a step on with the key held into the warp.
    EXPECT_EQ(PlayerMoveState.x, 9);
    EXPECT_GE(PlayerMoveState.y, 13);
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 13; }));
    EXPECT_TRUE(FramesUntil([] { return Visited(kHallMap); }, 10)) << "the town map names it";
    TalkToTheReceptionist();
    if (HasFatalFailure()) return;
    bool explained = false;
    ASSERT_TRUE(ConfirmUntil([&] {
        explained = explained || TalkSays("copies");
        return TalkSays("can't enter");
    }, 1200));
    EXPECT_TRUE(explained) << "the tournament explained first";
    ASSERT_TRUE(ConfirmUntil(FieldIdle));
    EXPECT_NE(CurrentScene, TournamentPickScene);
    EXPECT_EQ(CurrentMap, kHallMap);

    ASSERT_TRUE(Walk(KeyDown, [] { return CurrentMap == 24; }, 600));
    ASSERT_TRUE(FramesUntil(FieldIdle, 300));
    EXPECT_EQ(PlayerMoveState.x, 9);
    EXPECT_LE(PlayerMoveState.y, 2);
    EXPECT_TRUE(unreadFiles.empty()) << unreadFiles.front();
}

// Three rounds, each against an entrant of its own class, the last the
// champion; a save after the first, offered with the words that a game
// continued from it starts the tournament over, holds a tournament that
// starts afresh (Mira still beaten) while the running one goes on; three
// wins bring the top prize of the demo's tournament and leave the party as
// it was.
TEST_F(DorudazHall, ThreeRoundsWonWithASaveBetweenThemBringTheChampionsPrize) {
    ThreeDifferentPuppets();
    const std::string party = PartyBytes();
    ComeToTheReceptionist();
    if (HasFatalFailure()) return;
    // The entrants of each round's class; the champion is fixed to the last.
    const std::vector<std::string> rounds[3] = {{"Wren", "Tamsin", "Olly"}, {"Hester", "Bram"}, {"Sable"}};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        PickThree();
        if (HasFatalFailure()) return;
        const std::string name = DollOperator.name;
        EXPECT_NE(std::find(rounds[round].begin(), rounds[round].end(), name), rounds[round].end()) << name;
        const uint16_t entrant = CurrentOperatorId;
        EXPECT_EQ(TournamentLink.pickedEntrantImage(), TournamentTable.values[PickedEntrant.row][PickedEntrant.index])
            << "the arena shows the entrant";
        WinTheBattle();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(IsOperatorDefeated(entrant));
        // The entrant's own AI level played it, as the odds test below fights the rounds.
        EXPECT_EQ(GetBattleState().aiLevel, round < 2 ? 0 : 1) << name;
        if (round == 0) {
            AnswerTheSaveQuestion(KeyZ);
            if (HasFatalFailure()) return;
            // Before the question she says what the file will hold.
            for (const char* words : {"a game continued from that", "the tournament starts over from", "round one"})
                EXPECT_NE(offer.find(words), std::string::npos) << words << " in: " << offer;
            ASSERT_TRUE(FramesUntil([] { return EventRun.saveStep == SaveStepDone; }, 1200));
            EXPECT_EQ(StagedSaveImage.progress.eventCounter, 0u) << "the file's tournament starts afresh";
            EXPECT_EQ(StagedSaveImage.progress.operatorDefeatedBits[entrant / 8] >> (entrant % 8) & 1, 0);
            EXPECT_EQ(StagedSaveImage.progress.operatorDefeatedBits[0] >> kMiraOperator & 1, 1) << "Mira stays beaten";
            EXPECT_EQ(GetTournamentRound(), 10) << "the running one goes on";
            EXPECT_TRUE(IsOperatorDefeated(entrant));
        } else if (round == 1) {
            AnswerTheSaveQuestion(KeyX);
        }
    }
    bool crowned = false;
    ASSERT_TRUE(ConfirmUntil([&] {
        crowned = crowned || TalkSays("champion!");
        return FieldIdle();
    }, 2000));
    EXPECT_TRUE(crowned);
    EXPECT_EQ(GetItemCount(kDoubleGrowthItem), 1) << "the prize of three rounds";
    EXPECT_EQ(GetTournamentRound(), 0);
    EXPECT_EQ(CurrentMap, kHallMap);
    EXPECT_EQ(PartyBytes(), party) << "a tournament gives no experience and hurts nobody";
    EXPECT_TRUE(IsOperatorDefeated(kMiraOperator));
    EXPECT_TRUE(unreadFiles.empty()) << unreadFiles.front();
}

// A round lost (the second, by surrendering) ends in the hall: the entrant's
// words, the prize of the one round won, a tournament reset and the party
// as it went in, with the field taking keys again. The receptionist then
// greets the player back without the explanation, and No ends her talk.
TEST_F(DorudazHall, ALostRoundEndsInTheHallWithThePrizeOfTheRoundsWonBeforeIt) {
    ThreeDifferentPuppets();
    const std::string party = PartyBytes();
    ComeToTheReceptionist();
    if (HasFatalFailure()) return;
    PickThree();
    if (HasFatalFailure()) return;
    WinTheBattle();
    if (HasFatalFailure()) return;
    AnswerTheSaveQuestion(KeyX);
    PickThree();
    if (HasFatalFailure()) return;
    Surrender();
    if (HasFatalFailure()) return;
    const int beads = GetItemCount(kReincarnationItem);
    bool prized = false;
    ASSERT_TRUE(ConfirmUntil([&] {
        prized = prized || TalkSays("rounds you won");
        return FieldIdle();
    }, 2000));
    EXPECT_TRUE(prized);
    EXPECT_EQ(GetItemCount(kReincarnationItem), beads + 20) << "the prize of one round";
    EXPECT_EQ(GetTournamentRound(), 0);
    EXPECT_EQ(CurrentMap, kHallMap) << "no defeat program";
    EXPECT_EQ(PlayerMoveState.x, 9);
    EXPECT_EQ(PlayerMoveState.y, 10);
    EXPECT_EQ(PartyBytes(), party);
    // Talked to again she only greets before her question; No ends it.
    ASSERT_EQ(PlayerMoveState.facing, 3);
    TalkText[0] = 0;
    Press(KeyZ);
    bool explained = false;
    ASSERT_TRUE(ConfirmUntil([&] {
        explained = explained || TalkSays("copies");
        return TalkSays("Will you enter") && TalkWindowState.state == TalkChoosing;
    }, 600));
    EXPECT_FALSE(explained);
    Press(KeyX);
    ASSERT_TRUE(ConfirmUntil(FieldIdle, 600));
    EXPECT_NE(std::strstr(TalkText, "whenever you're ready"), nullptr) << "her farewell";
    EXPECT_NE(CurrentScene, TournamentPickScene);
    ASSERT_TRUE(Walk(KeyDown, [] { return PlayerMoveState.y == 11; }, 120)) << "the field takes keys";
}

// --- The rounds' odds ----------------------------------------------------------------------------

// A party a player may bring to the hall: dolls of these species and levels
// as the grass and the pond give them (their individual values drawn anew
// for each try), or a party another trainer lends (a party script).
struct HallParty {
    const char* name;
    std::vector<std::pair<uint16_t, uint8_t>> dolls;
    uint16_t script = 0;
};
const HallParty kHallParties[] = {
    {"the first doll and two caught on the green", {{1, 7}, {2, 5}, {3, 5}}},
    {"a pond's Ripplet in second place", {{1, 8}, {3, 6}, {2, 4}}},
    {"with a Galewing", {{2, 5}, {1, 7}, {4, 5}}},
    {"with a Mistshade", {{3, 6}, {1, 6}, {5, 5}}},
    {"Ida's lent party", {}, 1},
    {"the courier's five", {}, 198},
};

// One round as the hall fights it, headless: the round's entrant picked and
// loaded as the round's event does, the first three dolls picked (the pick
// hands them over in pick order, and an entrant that copies the party
// fights with the same three), both sides filled as the battle scene fills
// them, the entrant playing at its own AI level and the player's side at
// strategy B, the computer's best. True when the player wins.
bool WinsRound(int round, uint32_t seed) {
    SetTournamentRound(round * 10);
    PickTournamentOpponentForRound(round * 10);
    const uint16_t id = TournamentLink.pickedOperatorId();
    LoadDollOperator(id, 1);
    BuildTournamentRecord(id);
    PuppetSlot sides[2][6];
    for (int i = 0; i < 6; ++i) {
        StoredPuppet& picked = BattlePartyRecords.tournament.puppets[i];
        if (i >= 3) picked = EmptyStoredPuppet();
        if (DollOperator.copyParty) DollOperator.puppets[i] = picked;
        CopySlotRecord(&picked, sides[0][i], 1);
        CopySlotRecord(&DollOperator.puppets[i], sides[1][i], 1);
    }
    FillBattleSide(0, "Player", sides[0]);
    FillBattleSide(1, DollOperator.name, sides[1]);
    StartBattleRules(BattleOperator, FieldScene, 0, seed);
    GetBattleState().aiLevel = DollOperator.aiLevel;
    GetBattleState().ruleBattle = DollOperator.tournament;
    SetHeadlessPlayer(0, 2);
    const BattleRunResult run = RunBattleToEnd(100000);
    EXPECT_TRUE(run.finished) << "round " << round + 1 << ", seed " << seed;
    return run.result == 1;
}

// The entrants fight with copies of the player's picks: played as well as
// the player plays them, every round is a coin flip. A player who plays
// sensibly (here the computer's best strategy on the player's side, with
// the first three dolls of parties a player may bring) wins round one most
// times and all three rounds in a fair share of tries, over many seeds.
TEST_F(DorudazHall, ASensiblePlayerWinsRoundOneMostTimesAndAllThreeInAFairShareOfTries) {
    ResetBattleSceneServices();
    UseFastHeadlessMessages(true);
    constexpr int kTries = 60;
    int roundOne = 0, allThree = 0, tries = 0;
    std::string rates;
    for (size_t p = 0; p < std::size(kHallParties); ++p) {
        const HallParty& party = kHallParties[p];
        int one = 0, three = 0;
        for (int k = 0; k < kTries; ++k) {
            SeedRandom(uint32_t(7001 + 131 * p + k));
            if (party.script) {
                LoadPartyScript(party.script);
            } else {
                StoredPuppet records[6]{};
                FillEmptyPartyScript(records);
                for (size_t i = 0; i < party.dolls.size(); ++i) {
                    PuppetRecord doll{};
                    MakePuppet(0, &doll, party.dolls[i].first, party.dolls[i].second);
                    StampPuppetOwner(1, &doll, 23);
                    EncodePuppetRecord(&records[i], &doll);
                }
                ApplyPartyScript(records);
            }
            int round = 0;
            while (round < 3 && WinsRound(round, uint32_t(50000 + 1000 * p + 3 * k + round))) ++round;
            one += round >= 1, three += round == 3;
        }
        rates += std::string("\n  ") + party.name + ": round one " + std::to_string(one) + ", all three " +
                 std::to_string(three) + " of " + std::to_string(kTries);
        roundOne += one, allThree += three, tries += kTries;
    }
    UseFastHeadlessMessages(false);
    SetHeadlessPlayer(0, kScriptedPlayer);
    ResetTournament();
    EXPECT_GE(roundOne * 100, 60 * tries) << rates;
    EXPECT_GE(allThree * 100, 30 * tries) << rates;
}

}  // namespace
