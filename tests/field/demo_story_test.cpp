// The demo's last screens and battles played as a new player finds them,
// each from a new game and back to the field where it began: Mimsy by the
// pond asks for the player's favourite (the encyclopedia opened to choose)
// and lends her doll for a friendly match against a partner of that
// species, who then joins the player; the old doll in the shrine behind the
// village house warns first and then fights to the end, Run refused; past
// Mira on Mistral Road, the bench plays the ending with the doll parade.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle/command_packet.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/command_menu.h"
#include "data/battle_command_ids.h"
#include "data/doll_operator.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/tables.h"
#include "field/field_objects.h"
#include "field/map_files.h"
#include "field/player_move.h"
#include "field/talk_script.h"
#include "framework/sound.h"
#include "menus/encyclopedia.h"
#include "menus/ending.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "support/battle_scene_fixture.h"
#include "support/scripted_play.h"

namespace {

bool Talking(const char* words) {
    return TalkWindowState.state != TalkIdle && std::strstr(TalkText, words) != nullptr;
}

class DemoStory : public NewGamePlayTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(unreadFiles.empty()) << unreadFiles.front();
        ScriptedPlayTest::TearDown();
    }
    // From the start up to the path and along it to column `x`.
    void AlongThePathTo(int x) {
        ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 10; }));
        ASSERT_TRUE(Walk(x > PlayerMoveState.x ? KeyRight : KeyLeft, [x] { return PlayerMoveState.x == x; }));
    }
    // Z at whoever the player faces, until its talk shows `words`.
    void TalkUntil(const char* words) {
        Press(KeyZ);
        ASSERT_TRUE(FramesUntil([words] { return Talking(words); }, 300)) << words;
    }
    // Z through the talk's pages until its yes/no waits for an answer.
    void ReadUntilAsked() {
        ASSERT_TRUE(ConfirmUntil([] { return TalkWindowState.state == TalkChoosing; }, 600));
        ASSERT_EQ(TalkWindowState.windowMode, TalkYesNo);
    }
    void Answer(bool yes) {
        if (!yes) Press(KeyDown);
        Press(KeyZ);
    }
    static bool AtTheCommandMenu() {
        return CurrentScene == BattleScene && GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand) &&
               CommandMenuState.step == CommandStepTop;
    }
    static const BattleSlot& Foe() { return GetBattleSide(1).slots[GetBattleSide(1).activeIndex]; }
};

// --- Mimsy and the favourite --------------------------------------------------------------------

// How the player answers Mimsy: the chooser's row (catalogue position, from
// the new game's favourite, the first doll, at the top) or X, and then the
// offer of a match.
struct FavouriteAnswer {
    const char* name;
    int rowsDown;
    bool cancel, match;
    uint16_t favourite;  // after the chooser
    const char* mimsyAfterwards;
};
const FavouriteAnswer kFavouriteAnswers[] = {
    {"ChosenAndMatched", 3, false, true, 4, "wants to"},
    {"ChosenAndDeclined", 1, false, false, 2, "change your mind"},
    {"Cancelled", 2, true, false, 0, "Can't pick just one?"},
};
void PrintTo(const FavouriteAnswer& answer, std::ostream* os) { *os << answer.name; }

class MimsysFavourite : public DemoStory, public ::testing::WithParamInterface<FavouriteAnswer> {};

// The chooser opens from her talk; chosen, she names the favourite and
// offers a match: her Emberkit against a partner puppet of that species,
// which then joins the party, once. Declined or cancelled, nothing more.
TEST_P(MimsysFavourite, TheChooserOpensFromHerTalkAndAMatchWinsAPartnerOfTheFavourite) {
    const FavouriteAnswer& answer = GetParam();
    const PuppetSlot lead = *GetPartySlot(0);
    ASSERT_EQ(Progress.favouriteSpecies, 1) << "a new game's favourite";
    AlongThePathTo(20);
    ASSERT_TRUE(Walk(KeyDown, [] { return PlayerMoveState.y == 13; }));  // Mimsy stands below
    TalkUntil("who's your favorite?");  // spelt as the chooser's question spells it
    ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == EncyclopediaScene; }, 600));
    ASSERT_TRUE(FramesUntil([] { return Encyclopedia.state == EncyclopediaInput; }, 300));
    EXPECT_EQ(Encyclopedia.mode, EncyclopediaFavouriteChooser);
    EXPECT_EQ(Encyclopedia.count, 5) << "every demo species to choose from";
    EXPECT_EQ(EncyclopediaCursor.cursor, 0) << "on the favourite's own row";
    for (int i = 0; i < answer.rowsDown; ++i) Press(KeyDown);
    Press(answer.cancel ? KeyX : KeyZ);
    ASSERT_TRUE(FramesUntil([] { return CurrentScene == FieldScene; }, 300));
    EXPECT_EQ(Progress.favouriteSpecies, answer.favourite);

    if (!answer.cancel) {
        // She names the choice: the character, and the doll of that species.
        ASSERT_TRUE(FramesUntil([] { return Talking("Good pick"); }, 300));
        const DollNameTable& names = GetDollNameTable();
        EXPECT_NE(std::strstr(TalkText, TableStringAt(names.column2, answer.favourite)), nullptr) << TalkText;
        EXPECT_NE(std::strstr(TalkText, TableStringAt(names.names, answer.favourite)), nullptr) << TalkText;
        ReadUntilAsked();
        Answer(answer.match);
    }
    if (answer.match) {
        ASSERT_TRUE(FramesUntil([] { return CurrentScene == BattleScene; }, 300));
        EXPECT_EQ(GetBattleState().battleType, BattleSpecialWild);
        ASSERT_TRUE(ConfirmUntil(AtTheCommandMenu, 3000));
        EXPECT_EQ(GetBattler(0).species, 2) << "her Emberkit";
        EXPECT_EQ(GetBattler(1).species, answer.favourite);
        EXPECT_EQ(Foe().puppet.level, 5);
        // A friendly match: it ends when either doll is down to its last HP.
        ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == FieldScene; }, 20000));
        EXPECT_EQ(std::memcmp(GetPartySlot(0), &lead, sizeof lead), 0) << "the player's own party stayed out of it";
    }
    ASSERT_TRUE(ConfirmUntil([&] { return Talking(answer.mimsyAfterwards); }, 1200));
    ASSERT_TRUE(ConfirmUntil(FieldIdle)) << "scene " << int(CurrentScene) << " talk " << TalkWindowState.state << " "
                                         << TalkText << " command " << EventRun.index;
    EXPECT_EQ(CurrentMap, 23);
    EXPECT_EQ(PlayerMoveState.x, 20);
    EXPECT_EQ(PlayerMoveState.y, 13);
    ASSERT_EQ(CountPartyPuppets(), answer.match ? 2 : 1);
    if (!answer.match) return;
    PuppetRecord partner{};
    DecodePartyPuppet(1, &partner);
    EXPECT_EQ(partner.species, answer.favourite);
    EXPECT_EQ(partner.partnerMark, 1);
    EXPECT_EQ(partner.heldItem, kTrainedBoostItem);
    EXPECT_EQ(GetPartySlot(1)->level, 5);
    // Once: talked to again, she asks after the partner.
    TalkUntil("getting on?");
    ASSERT_TRUE(ConfirmUntil(FieldIdle));
    EXPECT_EQ(CountPartyPuppets(), 2);
}

INSTANTIATE_TEST_SUITE_P(Demo, MimsysFavourite, ::testing::ValuesIn(kFavouriteAnswers),
                         [](const ::testing::TestParamInfo<FavouriteAnswer>& info) {
                             return std::string(info.param.name);
                         });

// --- The old doll that can't be run from -------------------------------------------------------

struct ShrineBattle {
    const char* name;
    bool trained;  // a trained lead wins, a level-1 one loses
};
const ShrineBattle kShrineBattles[] = {{"Won", true}, {"Lost", false}};
void PrintTo(const ShrineBattle& battle, std::ostream* os) { *os << battle.name; }

class OldDollShrine : public DemoStory, public ::testing::WithParamInterface<ShrineBattle> {};

// The note says it first; the battle refuses Run with the game's own words
// and can't be left but by winning or losing. Won, the doll is at rest and
// asks no more; lost, the player wakes at the village's respawn point as
// after every lost battle.
TEST_P(OldDollShrine, WarnsThenFightsToTheEndWithRunRefused) {
    const ShrineBattle& battle = GetParam();
    if (battle.trained) TrainedLead();
    else WeakParty();
    AlongThePathTo(2);
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 3; }));  // the shrine stands above
    TalkUntil("In a little shrine");
    EXPECT_NE(std::strstr(TalkText, "no running from it"), nullptr) << TalkText;
    ReadUntilAsked();
    Answer(true);
    ASSERT_TRUE(FramesUntil([] { return CurrentScene == BattleScene; }, 300));
    EXPECT_EQ(GetBattleState().battleType, BattleWild);
    EXPECT_EQ(GetBattleState().noEscapeBattle, 1);
    ASSERT_TRUE(ConfirmUntil(AtTheCommandMenu, 3000));
    EXPECT_EQ(GetBattler(1).species, 5);
    EXPECT_EQ(Foe().puppet.level, 7);
    while (GetCommandPacket(0).menuCommand != BattleCommandRun) Press(KeyLeft);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return ShownMessageLines().find("Can't escape!") != std::string::npos; }, 120))
        << ShownMessageLines();
    ASSERT_TRUE(FramesUntil(AtTheCommandMenu, 300)) << "back to the commands, the turn not taken";
    EXPECT_EQ(GetCommandPacket(0).leaveFlag, 0);

    ASSERT_TRUE(ConfirmUntil([] { return CurrentScene == FieldScene; }, 20000));
    EXPECT_EQ(GetBattleState().lastBattleResult, battle.trained ? 1 : 2);
    if (battle.trained) {
        ASSERT_TRUE(ConfirmUntil([] { return Talking("peace at last"); }, 600)) << TalkText;
        ASSERT_TRUE(ConfirmUntil(FieldIdle));
        EXPECT_EQ(CurrentMap, 23);
        EXPECT_EQ(PlayerMoveState.x, 2);
        EXPECT_EQ(PlayerMoveState.y, 3);
        // At rest: talked to again, it stays still.
        TalkUntil("sits quietly");
        ASSERT_TRUE(ConfirmUntil(FieldIdle));
        EXPECT_EQ(CurrentScene, FieldScene);
    } else {
        ASSERT_TRUE(ConfirmUntil(FieldIdle, 6000));
        EXPECT_EQ(CurrentMap, 23);
        EXPECT_EQ(PlayerMoveState.x, 5) << "the respawn point below the house";
        EXPECT_EQ(PlayerMoveState.y, 9);
        EXPECT_GT(GetPartySlot(0)->hp, 0) << "healed";
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, OldDollShrine, ::testing::ValuesIn(kShrineBattles),
                         [](const ::testing::TestParamInfo<ShrineBattle>& info) {
                             return std::string(info.param.name);
                         });

// --- The ending ---------------------------------------------------------------------------------

// The ending's music as the scene reads it, fast: the real piece's length,
// played at eight times its speed by frames the test counts.
int64_t FastEndingPosition = 0, FastEndingLength = 0;

class EndingOnTheBench : public DemoStory {
protected:
    void SetUp() override {
        DemoStory::SetUp();
        kept = EndingMusic;
    }
    void TearDown() override {
        EndingMusic = kept;
        DemoStory::TearDown();
    }
    EndingMusicSource kept{};
};

// Past Mira (beaten), along the footpath to the bench at the road's end:
// asked, the ending plays with the doll parade (the demo's dolls and people,
// each drawn with its picture), every scene of it, to "The End", and a
// button after the music hands back to the road and its music. From then on
// the story counts as cleared, and the bench's ending can be skipped.
TEST_F(EndingOnTheBench, PastMiraTheBenchPlaysTheEndingWithTheParadeAndHandsBackToTheRoad) {
    TrainedLead();
    WalkIntoTheRoadsTrainer();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ConfirmUntil(FieldIdle, 20000));
    ASSERT_EQ(IsOperatorDefeated(1), 1) << "Mira beaten";
    PlayerMoveState.repelSteps = 500;
    ASSERT_TRUE(Walk(KeyUp, [] { return PlayerMoveState.y == 2; }));
    ASSERT_TRUE(Walk(KeyRight, [] { return PlayerMoveState.x == 17; }));  // the bench stands to the right
    TalkUntil("A bench where Mistral Road ends");
    ReadUntilAsked();
    Answer(true);
    ASSERT_TRUE(FramesUntil([] { return CurrentScene == EndingScene; }, 300));

    const int music = BgmHandles[kEndingMusic];
    ASSERT_GT(music, 0);
    FastEndingLength = GetSoundLength(music);
    FastEndingPosition = 0;
    EndingMusic = {[] { return FastEndingPosition; }, [] { return FastEndingPosition < FastEndingLength ? 1 : 0; }};
    const int64_t step = GetSoundFrequency(music) * 8 / 60;
    std::set<int> backgrounds;
    int walkersDrawn = 0;
    for (int frame = 0; frame < 6000 && CurrentScene == EndingScene; ++frame) {
        if (Ending.state == EndingRunning) {
            FastEndingPosition += step;
            backgrounds.insert(Ending.background);
            EXPECT_EQ(Ending.parade, 1);
            for (int row = 0; row < kEndingDollRows; ++row) {
                ParadePlacement p;
                if (!PlaceParadeWalker(row, 1, 0, p) && !PlaceParadeWalker(row, 1, 1, p)) continue;
                ++walkersDrawn;
                EXPECT_GT(GetCharaFrameHandle(EndingDollTable[row].chara, 0, uint32_t(p.frame)), 0)
                    << "walker " << row << ", character " << EndingDollTable[row].chara;
            }
        }
        // The player presses on, as one does: nothing before the music ends.
        if (frame % 30 == 0) Press(KeyZ);
        else Frame();
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(backgrounds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12})) << "every scene of the journey";
    EXPECT_GT(walkersDrawn, 0);
    EXPECT_GT(GetCharaFrameHandle(Progress.favouriteSpecies, 0, 3), 0) << "the favourite walks beside the player";
    EXPECT_GE(FastEndingPosition, FastEndingLength) << "left before the music ended";
    EXPECT_EQ(GetStoryFlag(kEndingFinishedFlag), 1);
    ASSERT_TRUE(ConfirmUntil([] { return Talking("What a journey"); }, 600));
    ASSERT_TRUE(ConfirmUntil(FieldIdle));
    EXPECT_EQ(CurrentMap, 24);
    EXPECT_EQ(PlayerMoveState.x, 17);
    EXPECT_EQ(PlayerMoveState.y, 2);
    EXPECT_EQ(MusicState.requestedBgm, MapAttributes.music) << "the road's music again";
    EXPECT_EQ(GetStoryFlag(kStoryClearedFlag), 1);

    // Again: now Z skips it.
    SetStoryFlag(kEndingFinishedFlag, 0);
    FastEndingPosition = 0;
    TalkUntil("A bench where Mistral Road ends");
    ReadUntilAsked();
    Answer(true);
    ASSERT_TRUE(FramesUntil([] { return CurrentScene == EndingScene; }, 300));
    ASSERT_TRUE(FramesUntil([] { return Ending.state == EndingRunning; }, 600));
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return CurrentScene == FieldScene; }, 300)) << "skipped";
    EXPECT_EQ(GetStoryFlag(kEndingFinishedFlag), 0);
    ASSERT_TRUE(ConfirmUntil(FieldIdle));
    EXPECT_EQ(CurrentMap, 24);
}

}  // namespace
