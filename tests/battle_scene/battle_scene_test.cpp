// The battle scene from StartBattle to the return scene: the phases it runs,
// the sides it sets up, the seed, the intro and the copy-back of the party.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_random.h"
#include "battle/battle_state.h"
#include "battle_scene/aftermath.h"
#include "battle_net/battle_records.h"
#include "battle/battler.h"
#include "battle_net/command_exchange.h"
#include "battle_net/replay_files.h"
#include "battle_scene/battle_message.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/menu_field_links.h"
#include "battle_scene/command_menu.h"
#include "support/battle_scene_fixture.h"
#include "data/doll_operator.h"
#include "support/demo_game.h"
#include "support/draw_lists.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "framework/load_queue.h"
#include "platform/input.h"
#include "data/scrambler.h"
#include "framework/scenes.h"
#include "framework/fonts.h"
#include "framework/text_draw.h"
#include "framework/typewriter.h"
#include "platform/draw.h"

namespace {

PuppetRecord Decode(const PuppetSlot& slot) {
    PuppetRecord r{};
    DecodePuppetRecord(&slot.stored, &r);
    return r;
}

// Where the escape rules end a battle that the player left: the turn's plan
// is replaced by the result phase.
void EndTurnWithResult() {
    uint8_t* q = GetBattlePhaseQueue();
    ASSERT_EQ(q[0], 7);
    q[0] = 15;
}

class WildBattle : public BattleSceneTest {
protected:
    void Start(uint32_t seed = 1234, uint8_t noEscape = 0) {
        SetWildBattleParams(7, 0, 3);
        StartBattle(FieldScene, BattleWild, 3, seed, noEscape);
        CurrentScene = BattleScene;
    }
};

TEST_F(WildBattle, RunsFromStartThroughTheCommandMenuToTheReturnScene) {
    Start();
    std::vector<int> trace = PhaseTrace(*this, 400);
    // Load, set-up, fade in, intro, send-out, turn start, command.
    ASSERT_EQ(trace, (std::vector<int>{0, 2, 1, 3, 4, 5, 6}));
    ASSERT_EQ(CommandMenuState.step, 1);
    Press(ButtonLeft);  // fight -> run
    EXPECT_EQ(GetCommandPacket(0).menuCommand, 3);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return GetBattlePhaseQueue()[0] != 6; }, 20), 0);
    EXPECT_EQ(GetCommandPacket(0).leaveFlag, 1);
    const uint8_t* q = GetBattlePhaseQueue();
    EXPECT_EQ(std::vector<int>(q, q + 11), (std::vector<int>{7, 8, 9, 10, 4, 11, 4, 12, 13, 14, 5}));
    EndTurnWithResult();
    trace = PhaseTrace(*this, 400);
    // Result, aftermath (no rewards after leaving), leave, fade out, release, return.
    EXPECT_EQ(trace, (std::vector<int>{15, 16, 17, 1, 18, 19}));
    EXPECT_EQ(CurrentScene, FieldScene);
    EXPECT_EQ(BattleImages.messageBase, 0);  // released
}

TEST_F(WildBattle, SetsUpBothSidesFromThePartyAndTheWildDoll) {
    Start();
    const BattleSide& own = GetBattleSide(0);
    const BattleSide& foe = GetBattleSide(1);
    EXPECT_EQ(Decode(own.slots[0].puppet).species, 1);
    EXPECT_EQ(Decode(own.slots[1].puppet).species, 2);
    const PuppetRecord wild = Decode(foe.slots[0].puppet);
    EXPECT_EQ(wild.species, 3);
    EXPECT_EQ(foe.slots[0].puppet.level, 7);
    EXPECT_GT(foe.slots[0].puppet.hp, 0);
    EXPECT_STREQ(foe.trainerName, "Ripplet");
    EXPECT_STREQ(own.trainerName, "Aki");
    EXPECT_EQ(Decode(foe.slots[1].puppet).species, 0);
    EXPECT_EQ(std::vector<uint16_t>(BattleSceneState.startSpecies, BattleSceneState.startSpecies + 7),
              (std::vector<uint16_t>{1, 2, 0, 0, 0, 0, 3}));
    FramesUntil([] { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseFade); });  // loaded and set up
    EXPECT_EQ(own.slots[0].partyMark, 1);
    EXPECT_EQ(own.slots[2].partyMark, 3);
    EXPECT_EQ(GetBattler(1).onField, 1);  // a wild doll is there from the start
    EXPECT_EQ(GetBattleState().fadeLevel, 255);
}

TEST_F(WildBattle, TheSameSeedGivesTheSameBattle) {
    Start(99);
    std::vector<uint32_t> table(GetBattleRandomTable().values, GetBattleRandomTable().values + 128);
    std::vector<uint8_t> side(sizeof(BattleSide));
    std::memcpy(side.data(), &GetBattleSide(1), side.size());
    Start(99);
    EXPECT_EQ(std::vector<uint32_t>(GetBattleRandomTable().values, GetBattleRandomTable().values + 128), table);
    Start(100);
    EXPECT_NE(std::vector<uint32_t>(GetBattleRandomTable().values, GetBattleRandomTable().values + 128), table);
}

TEST_F(WildBattle, ThePartyIsCopiedBackWithItsHeldItemsReturned) {
    GivePartyDoll(0, 1, 10, 40);
    Start();
    ToCommandMenu();
    BattleSlot& slot = GetBattleSide(0).slots[0];
    slot.puppet.hp = 3;  // hurt in battle
    SetPuppetHeldItem(slot.puppet, 0);  // its item used up
    Press(ButtonLeft);
    Press(ButtonConfirm);
    FramesUntil([] { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseEscape); }, 20);
    EndTurnWithResult();
    ASSERT_GT(FramesUntil([] { return CurrentScene != BattleScene; }), 0);
    EXPECT_EQ(GetPartySlot(0)->hp, 3);
    EXPECT_EQ(Decode(*GetPartySlot(0)).heldItem, 40);
}

// The set-up stands both dolls in their idle pose, also a side whose record
// came in with another (as a replay's sides are read).
TEST_F(WildBattle, TheSetUpStandsBothDollsInTheirIdlePose) {
    Start();
    GetBattler(0).spriteMode = PoseHit;
    GetBattler(1).spriteMode = PoseFainting;
    ASSERT_GT(FramesUntil([] { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseFade); }), 0);
    EXPECT_EQ(GetBattler(0).spriteMode, PoseNormal);
    EXPECT_EQ(GetBattler(1).spriteMode, PoseNormal);
}

// The frames of the intro phase, and the text it leaves in the window.
int IntroFrames(BattleSceneTest& test, std::string& shown) {
    test.FramesUntil([] { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseIntroMessage); });
    const int frames = test.FramesUntil([] { return GetBattlePhaseQueue()[0] != 3; });
    shown = ShownMessageLines();
    return frames;
}

// 1024 / 48 = 22 slide frames (the last capped), then 91 waiting frames,
// once the text has stood whole for the 30 frames every battle text is held:
// at a letter every 4 or 5 frames the 26 letters take longer, and the intro
// ends on the 31st frame after the last one.
TEST_F(WildBattle, TheIntroLastsUntilTheSlideEnds91FramesMoreAndItsTextIsTypedAndRead) {
    for (auto [speed, frames] : {std::pair<uint8_t, int>{1, 22 + 91}, {3, 22 + 91}, {5, 26 * 4 + 31}, {6, 26 * 5 + 31}}) {
        Settings.messageSpeed = speed;
        Start();
        std::string shown;
        EXPECT_EQ(IntroFrames(*this, shown), frames) << int(speed);
        EXPECT_EQ(MessageWindow.enabled, 1);
        EXPECT_EQ(shown, "Wild Ripplet has appeared!||") << int(speed);
    }
}

TEST_F(WildBattle, ANameIsNeverReadAsATypewriterCode) {
    Start();
    FramesUntil([] { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseIntroMessage); });
    std::strcpy(GetBattler(1).shownName, "A\\cB\\e%s");
    ResetMessageWindow(1);
    FramesUntil([] { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseSendOut); });
    std::string shown;
    for (int line = 0; line < MessageWindow.lineCount; ++line)
        shown += MessageWindow.text + line * MessageWindow.lineLength;
    EXPECT_NE(shown.find("Wild A\\cB\\e%s has appeared!"), std::string::npos) << shown;
}

TEST_F(WildBattle, AMissingPictureDoesNotHoldTheLoadPhase) {
    DemoGameCopy copy(DemoLayout::PlainFolders);
    copy.Remove("dat\\rv_dat1\\battle\\mainGr\\messageBase.png");
    Start();
    ASSERT_GT(FramesUntil([] { return GetBattlePhaseQueue()[0] >= 2; }, 100), 0);
    EXPECT_EQ(BattleImages.messageBase, -1);
    EXPECT_GT(BattleImages.shadow, 0);
    ReleaseBattleResources();
}

TEST_F(WildBattle, CancelEndsAReplayOnlyFromTheFirstTurnOn) {
    StartBattle(NetworkScene, BattleReplay, 0, 5, 0);
    CurrentScene = BattleScene;
    FramesUntil([] { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseIntroMessage); });
    Press(ButtonCancel);
    EXPECT_NE(GetBattlePhaseQueue()[0], 17);
    FramesUntil([] { return GetBattleState().firstTurnStarted == 1; });
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonCancel], true);
    Frames(1);
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonCancel], false);
    EXPECT_EQ(Effects(), std::vector<int>{4});
    EXPECT_EQ(GetBattlePhaseQueue()[0], 17);
}

// During the leave's fade a cancel is answered like any other (sound 4, the
// leave again, which goes on from the fade's level); only in the frame whose
// release has just freed the battle's pictures does it do nothing, so the
// pictures are released once and the scene returns.
TEST_F(WildBattle, CancelDuringAReplaysLeaveIsAnsweredAndTheReleaseComesOnce) {
    const uint8_t* queue = GetBattlePhaseQueue();
    auto cancelFrame = [this] {
        SetScriptedKey(LiveKeyConfig.keyCodes[ButtonCancel], true);
        Frames(1);
        SetScriptedKey(LiveKeyConfig.keyCodes[ButtonCancel], false);
    };
    StartBattle(NetworkScene, BattleReplay, 0, 5, 0);
    CurrentScene = BattleScene;
    ASSERT_GT(FramesUntil([] { return GetBattleState().firstTurnStarted == 1; }), 0);
    cancelFrame();
    ASSERT_EQ(queue[0], uint8_t(BattlePhase::PhaseWrapUp));
    Frames(1);  // the leave: its fade to black, the release queued
    ASSERT_EQ(queue[0], uint8_t(BattlePhase::PhaseFade));
    ASSERT_EQ(queue[1], uint8_t(BattlePhase::PhaseExit));
    const int32_t level = GetBattleState().fadeLevel;
    cancelFrame();  // the fade steps on, then the cancel
    EXPECT_EQ(Effects(), std::vector<int>{4});
    EXPECT_EQ(queue[0], uint8_t(BattlePhase::PhaseWrapUp));
    EXPECT_EQ(GetBattleState().fadeLevel, level + 12);
    Frames(1);  // back in the fade, from where it was
    EXPECT_EQ(queue[0], uint8_t(BattlePhase::PhaseFade));
    EXPECT_EQ(queue[1], uint8_t(BattlePhase::PhaseExit));
    EXPECT_EQ(GetBattleState().fadeLevel, level + 12);
    ASSERT_GT(FramesUntil([&] { return queue[0] == uint8_t(BattlePhase::PhaseExit); }, 100), 0);
    ASSERT_GT(BattleImages.messageBase, 0);
    MusicState.fadeLevel = 0.0f;  // the music has faded: this frame releases
    cancelFrame();
    EXPECT_EQ(Effects(), std::vector<int>{});
    EXPECT_EQ(queue[0], uint8_t(BattlePhase::PhaseReturnScene));
    EXPECT_EQ(BattleImages.messageBase, 0);
    Frames(1);
    EXPECT_EQ(CurrentScene, NetworkScene);
}

// A replay with whole party records ("Aki" against "Mira"), both sides as a
// network battle's start builds them, then a whole turn's words and packets;
// `damage` spoils the sides before they are written (false: the file ends
// inside side 1).
std::string WriteReplayWithSpoiledSides(const std::string& folder, bool (*damage)(BattleSide& side1)) {
    SetReplayHostFolder(folder);
    const char* names[2] = {"Aki", "Mira"};
    BattlePartyRecord* records[2] = {&BattlePartyRecords.ownPicked, &BattlePartyRecords.peerPicked};
    for (int i = 0; i < 2; ++i) {
        BattlePartyRecord& r = *records[i];
        InitBattlePartyRecord(r);
        std::strcpy(r.gameId, kBattleGameId);
        r.dataVersion = kBattleDataVersion;
        r.recordKind = 2;
        r.title = 5;
        r.sharedSeed = 42;
        r.showName = 1;
        std::strcpy(r.name, names[i]);
        PuppetRecord doll{};
        MakePuppet(0, &doll, uint16_t(i + 1), 10);
        EncodePuppetRecord(&r.puppets[0], &doll);
    }
    for (int side = 0; side < 2; ++side) {
        GetBattleSide(side).sideIndex = side;
        GetBattleSide(side).activeIndex = kNoActiveSlot;
    }
    ResetBattlersForNewBattle();
    FillNetworkBattleSides();  // before the file is open: the sides are written below
    EXPECT_EQ(OpenReplayFile(nullptr, ReplayRecording), 1);
    const std::string name = OpenReplayName();
    WriteReplay(records[0], sizeof(BattlePartyRecord));
    WriteReplay(records[1], sizeof(BattlePartyRecord));
    uint8_t bytes[kBattleSideBytes];
    WriteBattleSide(GetBattleSide(0), bytes);
    WriteReplay(bytes, sizeof bytes);
    BattleSide side1 = GetBattleSide(1);
    const bool whole = damage(side1);
    WriteBattleSide(side1, bytes);
    WriteReplay(bytes, whole ? sizeof bytes : sizeof bytes / 2);
    if (whole) {
        const int32_t word = int32_t(kBattleDataVersion);
        WriteReplay(&word, 4);
        WriteReplay(&word, 4);
        CommandPacket packet{};
        packet.dataVersion = kBattleDataVersion;
        packet.switchSlot = 255;
        WriteReplay(&packet, sizeof packet);
        WriteReplay(&packet, sizeof packet);
    }
    CloseReplayFile();
    return name;
}

TEST_F(WildBattle, AReplayWhoseSidesAreRefusedShowsItsNamesAndTheErrorAndPlaysNothing) {
    struct Case {
        const char* what;
        bool (*damage)(BattleSide& side1);
    };
    const Case cases[] = {
        {"a doll's level 0", [](BattleSide& s) { s.slots[0].puppet.level = 0; return true; }},
        {"a side index out of range", [](BattleSide& s) { s.sideIndex = 7; return true; }},
        {"cut short in side 1", [](BattleSide&) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = WriteReplayWithSpoiledSides(folder.path, c.damage);
        ASSERT_EQ(OpenReplayFile(name.c_str(), ReplayPlayback), 1);
        ASSERT_TRUE(ReadReplayRecords(BattlePartyRecords.ownPicked, BattlePartyRecords.peerPicked));
        StartBattle(NetworkScene, BattleReplay, 0, BattlePartyRecords.ownPicked.sharedSeed, 0);
        CurrentScene = BattleScene;
        std::vector<std::string> shown;
        ASSERT_GT(FramesUntil([&] {
                      std::string lines = ShownMessageLines();
                      while (!lines.empty() && lines.back() == '|') lines.pop_back();
                      if (!lines.empty() && (shown.empty() || shown.back() != lines)) shown.push_back(lines);
                      return CurrentScene != BattleScene;
                  }, 3000), 0);
        EXPECT_EQ(CurrentScene, NetworkScene);
        // Each line as it stands once typed out (the typewriter shows it
        // growing): the intro, the error, the end.
        std::vector<std::string> whole;
        for (const std::string& line : shown) {
            if (!whole.empty() && line.rfind(whole.back(), 0) == 0) whole.back() = line;
            else whole.push_back(line);
        }
        EXPECT_EQ(whole, (std::vector<std::string>{std::string(kPlayerTitles[5]) + " Mira|would like to battle!",
                                                   "An error has occurred.", "Mira has surrendered."}));
        EXPECT_STREQ(GetBattleSide(0).trainerName, "Aki");
        EXPECT_EQ(GetBattleState().turnCount, 1);
        CloseReplayFile();
    }
    SetReplayHostFolder("");
}

// A replay whose sides are refused sends nobody out, but its send-out frame
// is a battle frame like the intro's before it: drawn, not a black one.
TEST_F(WildBattle, AReplayWhoseSidesAreRefusedDrawsItsSendOutFrame) {
    const std::string name =
        WriteReplayWithSpoiledSides(folder.path, [](BattleSide& s) { s.slots[0].puppet.level = 0; return true; });
    ASSERT_EQ(OpenReplayFile(name.c_str(), ReplayPlayback), 1);
    ASSERT_TRUE(ReadReplayRecords(BattlePartyRecords.ownPicked, BattlePartyRecords.peerPicked));
    StartBattle(NetworkScene, BattleReplay, 0, BattlePartyRecords.ownPicked.sharedSeed, 0);
    CurrentScene = BattleScene;
    ASSERT_GT(FramesUntil([] { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseSendOut); }, 3000), 0);
    const size_t introCommands = GetDrawTrace().size();
    ASSERT_GT(introCommands, 0u);
    Frames(1);
    EXPECT_EQ(GetBattleState().displayedPhase, BattlePhase::PhaseSendOut);
    EXPECT_EQ(GetDrawTrace().size(), introCommands);
    EXPECT_EQ(GetBattlePhaseQueue()[0], uint8_t(BattlePhase::PhaseTurnStart));
    EXPECT_EQ(GetBattler(0).onField, 0);
    EXPECT_EQ(GetBattler(1).onField, 0);
    CloseReplayFile();
    SetReplayHostFolder("");
}

// The frame's commands from the network result's background on.
std::vector<DrawCommand> ResultPanelCommands() {
    const std::vector<DrawCommand>& trace = GetDrawTrace();
    auto from = std::find_if(trace.begin(), trace.end(),
                             [](const DrawCommand& c) { return c.image == BattleImages.netResultBack; });
    return std::vector<DrawCommand>(from, trace.end());
}

// The result screen of a network battle or replay names both players by
// their picked records, the peer "the same way" as the player: a name hidden
// during the pick and the battle is shown here, so the show-name switches
// change nothing in the whole result panel.
TEST_F(WildBattle, TheResultScreenNamesBothPlayersWhateverTheirShowName) {
    const std::string name = WriteReplayWithSpoiledSides(folder.path, [](BattleSide&) { return false; });
    ASSERT_EQ(OpenReplayFile(name.c_str(), ReplayPlayback), 1);
    ASSERT_TRUE(ReadReplayRecords(BattlePartyRecords.ownPicked, BattlePartyRecords.peerPicked));
    BattlePartyRecords.ownPicked.showName = 0;
    BattlePartyRecords.peerPicked.showName = 0;
    StartBattle(NetworkScene, BattleReplay, 0, BattlePartyRecords.ownPicked.sharedSeed, 0);
    CurrentScene = BattleScene;
    // The pause before the win and loss marks: the panel stands still.
    ASSERT_GT(FramesUntil([] { return Aftermath.step == AftermathNetworkPause && Aftermath.flash == 0; }, 3000), 0);
    const auto drawsName = [this](int x, const char* text) {
        return NextFrameDrawsText([=] { DrawTextCenteredScaled(x, 184, MakeColor(0, 0, 0), 2.0, 2.0, text, GetMediumFont(0)); });
    };
    EXPECT_TRUE(drawsName(234, "Aki"));
    EXPECT_TRUE(drawsName(726, "Mira"));
    EXPECT_FALSE(drawsName(234, "Nameless"));
    EXPECT_FALSE(drawsName(726, "Nameless"));
    Frames(1);
    const std::vector<DrawCommand> hidden = ResultPanelCommands();
    BattlePartyRecords.ownPicked.showName = 1;
    BattlePartyRecords.peerPicked.showName = 1;
    Frames(1);
    ASSERT_EQ(Aftermath.step, AftermathNetworkPause);
    const std::vector<DrawCommand> shown = ResultPanelCommands();
    ASSERT_FALSE(hidden.empty());
    EXPECT_TRUE(SameDrawList(shown, hidden));
    CloseReplayFile();
    SetReplayHostFolder("");
}

TEST(WildBattleParams, TheLevelIsKeptBetween1And100) {
    for (auto [given, kept] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {55, 55}, {100, 100}, {101, 100}, {255, 100}}) {
        SetWildBattleParams(uint8_t(given), 2, 4);
        EXPECT_EQ(WildEncounter.level, kept) << given;
    }
    EXPECT_EQ(WildEncounter.style, 2);
    EXPECT_EQ(WildEncounter.species, 4);
}

class OperatorBattle : public BattleSceneTest {
protected:
    void Start(uint16_t op = 12, uint8_t level = 9) {
        std::strcpy(DollOperator.name, "Mira");
        std::strcpy(DollOperator.titleText, "Ranger");
        for (int i = 0; i < 6; ++i) DollOperator.puppets[i] = EmptyStoredPuppet();
        PuppetRecord r{};
        MakePuppet(0, &r, 4, level);
        EncodePuppetRecord(&DollOperator.puppets[0], &r);
        StartBattle(FieldScene, BattleOperator, op, 77, 0);
        CurrentScene = BattleScene;
    }
};

TEST_F(OperatorBattle, RunsToTheReturnSceneAndMarksTheOperatorDefeated) {
    Start(12, 2);
    EXPECT_STREQ(GetBattleSide(1).trainerName, "Mira");
    EXPECT_EQ(GetBattleSide(1).slots[0].puppet.level, 2);
    std::vector<int> trace = PhaseTrace(*this, 600);
    ASSERT_EQ(trace, (std::vector<int>{0, 2, 1, 3, 4, 5, 6}));
    EXPECT_EQ(GetBattler(1).onField, 1);  // the operator's doll is sent out in phase 4 by the rules
    std::string shown;
    for (int line = 0; line < MessageWindow.lineCount; ++line)
        shown += std::string(MessageWindow.text + line * MessageWindow.lineLength) + "|";
    // Fight with the first skill.
    Press(ButtonConfirm);
    EXPECT_EQ(CommandMenuState.step, 2);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseEscape); }, 20), 0);
    EXPECT_EQ(GetBattler(0).chosenSkill, GetBattler(0).skills[0]);
    EXPECT_EQ(GetCommandPacket(0).argument, 0);
    EXPECT_EQ(GetCommandPacket(0).leaveFlag, 0);
    // The turn and the next ones until the operator's doll faints; the
    // aftermath counts the experience in and waits for a button.
    ASSERT_TRUE(FightUntil([] { return Aftermath.step == AftermathAwaitConfirm; }));
    EXPECT_EQ(GetBattleState().lastBattleResult, 1);
    EXPECT_GT(Aftermath.expGain[0], 0u);
    Press(ButtonConfirm);
    trace = PhaseTrace(*this, 2000);
    EXPECT_EQ(trace, (std::vector<int>{17, 1, 18, 19}));
    EXPECT_EQ(CurrentScene, FieldScene);
    EXPECT_EQ(IsOperatorDefeated(12), 1);
}

// Once the white has covered the trainer's page, the wipe goes on sliding
// while the white fades away.
TEST_F(OperatorBattle, TheWipeSlidesOnWhileTheTrainerIntroFadesOut) {
    Start();
    constexpr int kWidth = 960 + 64;
    ASSERT_GT(FramesUntil([] { return BattleSceneState.slidePosition == 3 * kWidth; }, 600), 0);
    EXPECT_EQ(BattleSceneState.trainerOverlay, 255);
    int frames = 0;
    while (GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseIntroMessage) && frames < 64) {
        Frames(1);
        ++frames;
        ASSERT_EQ(BattleSceneState.slidePosition, 3 * kWidth + 48 * frames) << frames;
    }
    EXPECT_EQ(frames, 32);  // 255 down by 8 a frame
    EXPECT_EQ(BattleSceneState.introOverlayShown, 0);
}

// A trainer's intro: 22 frames of the slide, 90 of the trainer, 22 of the
// wipe and 32 of the white fading away; a text that takes longer to type
// (53 letters at a letter every 5 frames) keeps the intro until it is typed
// and has stood whole for 30 frames.
TEST_F(OperatorBattle, ATrainerIntroLastsItsFramesAndUntilItsTextIsTypedAndRead) {
    for (auto [speed, frames] : {std::pair<uint8_t, int>{1, 22 + 90 + 22 + 32}, {3, 22 + 90 + 22 + 32}, {6, 53 * 5 + 31}}) {
        Settings.messageSpeed = speed;
        Start();
        std::strcpy(DollOperator.name, "Kotohime");
        std::strcpy(DollOperator.titleText, "Puppet Liberation Front");
        std::string shown;
        EXPECT_EQ(IntroFrames(*this, shown), frames) << int(speed);
        EXPECT_EQ(shown, "Puppet Liberation Front Kotohime|would like to battle!|") << int(speed);
        EXPECT_EQ(BattleSceneState.introOverlayShown, 0);
    }
}

TEST_F(OperatorBattle, RunningIsRefusedWithItsMessage) {
    Start();
    ToCommandMenu();
    Press(ButtonLeft);
    Press(ButtonConfirm);
    EXPECT_EQ(CommandMenuState.step, 4);
    ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepTop; }, 300), 0);
    EXPECT_EQ(GetCommandPacket(0).leaveFlag, 0);
}

TEST_F(OperatorBattle, ATournamentBattleNeitherCopiesThePartyInNorOut) {
    DollOperator.tournament = 1;
    BuildTournamentRecord(3);
    GivePartyDoll(0, 5, 30);  // changed after the record was built
    Start(20);
    EXPECT_EQ(Decode(GetBattleSide(0).slots[0].puppet).species, 1);
    ToCommandMenu();
    GetBattleSide(0).slots[0].puppet.hp = 1;
    Press(ButtonLeft);
    Press(ButtonConfirm);  // run: a surrender prompt in a tournament
    EXPECT_EQ(CommandMenuState.step, 15);
    ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 100),
              0);  // the question
    Press(ButtonRight);
    Press(ButtonConfirm);  // yes: the turn's escape phase ends the battle, lost
    ASSERT_GT(FramesUntil([] { return CurrentScene != BattleScene; }), 0);
    EXPECT_EQ(GetBattleState().lastBattleResult, 2);
    EXPECT_EQ(Decode(*GetPartySlot(0)).species, 5);
    EXPECT_EQ(IsOperatorDefeated(20), 0);
}

// The refusal to run from a trainer stays its full time even when an earlier
// battle's surrender prompt was the last text the menu counted.
TEST_F(OperatorBattle, TheRunRefusalStaysItsFullTimeAfterASurrenderPromptInAnEarlierBattle) {
    auto refusalFrames = [this] {
        Press(ButtonLeft);  // Run
        Press(ButtonConfirm);
        EXPECT_EQ(CommandMenuState.step, CommandStepRun);
        const int frames = FramesUntil([] { return CommandMenuState.step == CommandStepTop; }, 300);
        Press(ButtonRight);  // the cursor back on Fight
        return frames;
    };
    DollOperator.tournament = 1;
    BuildTournamentRecord(3);
    Start(20);
    ToCommandMenu();
    Press(ButtonLeft);
    Press(ButtonConfirm);  // a surrender prompt in a tournament
    ASSERT_GT(FramesUntil([] { return CommandMenuState.step == CommandStepSurrenderQuestion; }, 100), 0);
    Press(ButtonRight);
    Press(ButtonConfirm);  // surrender
    ASSERT_GT(FramesUntil([] { return CurrentScene != BattleScene; }), 0);

    DollOperator.tournament = 0;
    Start();
    ToCommandMenu();
    const int first = refusalFrames();
    const int second = refusalFrames();
    EXPECT_GT(first, MessageHoldFrames());
    EXPECT_EQ(first, second);
}

}  // namespace
