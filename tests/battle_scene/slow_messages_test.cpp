// Battles at the Slow message speed (6): every text is typed out before the
// message window is cleared or hidden. Wild, special wild and trainer battles
// are played through the scene with a random key at each question the battle
// asks (the command menu, the screens it opens, the aftermath's questions) and
// no key while it narrates; after each frame a watch over the message window
// reports a text cleared, or the window hidden, while the text was still
// typing, or before it had stood whole for a quarter of a second, and no key
// had been pressed since it began.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_runner.h"
#include "battle/battle_state.h"
#include "battle_scene/aftermath.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/command_menu.h"
#include "data/doll_operator.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/typewriter.h"
#include "menus/items.h"
#include "menus/party_menu.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/battle_scene_fixture.h"
#include "support/scene_frames.h"

namespace {

// A text cut while typing, or gone as soon as it was whole: what the window
// showed, and where.
struct Cut {
    std::string shown;
    int phase;
    int frame;
    bool whole;
};

// The frames a typed text stands whole before it may go (the battle holds
// its texts 30 frames, a send-out's before the throw 15).
constexpr int kReadFrames = 15;

// The message window between two frames. A text begins in the frame that
// types its first character; a key pressed from the frame before on may end
// it early.
class TypingWatch {
public:
    std::vector<Cut> cuts;

    void KeyPressed(int frame) { lastKey = frame; }
    void AfterFrame(int frame) {
        const MessageWindowRecord& w = MessageWindow;
        // Only a reset takes the read position or the pace count back.
        const bool reset = w.readPos < last.readPos || (w.readPos == last.readPos && w.paceCounter < last.paceCounter);
        const bool typing = last.state == MessageTyping && last.readPos > 0;
        const bool hidden = lastShown && !BattleSceneState.messageWindowShown;
        const bool unread = typing || (last.readPos > 0 && frame - whole <= kReadFrames);
        if (unread && (reset || hidden) && lastKey < began - 1) cuts.push_back({lastLines, lastPhase, frame, !typing});
        if (w.readPos > 0 && (reset || last.readPos == 0)) began = frame;
        if (w.state == MessageTyping || reset) whole = frame + 1;
        last = w;
        lastShown = BattleSceneState.messageWindowShown != 0;
        lastLines = ShownMessageLines();
        lastPhase = GetBattlePhaseQueue()[0];
    }

private:
    MessageWindowRecord last{};
    bool lastShown = false;
    int lastKey = -10, began = 0;
    int whole = 0;  // the first frame the text stood whole
    std::string lastLines;
    int lastPhase = 0;
};

// A small generator of the test's own, so that each battle's keys are the
// same in every run.
struct Draws {
    uint32_t state;
    uint32_t Below(uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    }
};

bool InPhase(BattlePhase phase) { return GetBattlePhaseQueue()[0] == uint8_t(phase); }

// Whether the battle waits for the player: a screen opened over it (the
// party, its status pages, the bag, a nickname's text input), the command
// menu's choices, the aftermath's questions and texts that wait for a button.
bool AsksThePlayer() {
    if (CurrentScene != BattleScene) return true;
    if (InPhase(BattlePhase::PhaseCommand)) {
        const CommandMenuStep step = CommandMenuState.step;
        return step == CommandStepTop || step == CommandStepSkillGrid || step == CommandStepSurrenderQuestion;
    }
    if (InPhase(BattlePhase::PhaseAftermath))
        return Aftermath.step == AftermathAwaitConfirm || Aftermath.step == AftermathNicknameQuestion ||
               Aftermath.lastTypewriter == TypewriterWaitingButton || Aftermath.lastTypewriter == TypewriterAtEnd;
    return false;
}

class SlowMessages : public BattleSceneTest {
protected:
    TypingWatch watch;
    int frame = 0;

    // What the battles change that other tests read: the progress record
    // (the bag, the party, the caught dolls), the bag's cursors and the
    // partner's gift, put back after each test.
    std::unique_ptr<ProgressRecord> savedProgress;
    ItemScreenMemoryRecord savedBag{};
    PuppetRecord savedGift{};

    void SetUp() override {
        BattleSceneTest::SetUp();
        savedProgress = std::make_unique<ProgressRecord>(Progress);
        savedBag = ItemScreenMemory;
        savedGift = PartnerGiftRecord;
        // The same start whatever ran before: an empty bag, the screens'
        // cursors at their start.
        std::memset(&Progress, 0, sizeof Progress);
        InitProgressRecord(Progress);
        std::strcpy(Progress.playerName, "Aki");
        ItemScreenMemory = {};
        PartyMenu = {};
        Settings.messageSpeed = 6;  // Slow
    }
    void TearDown() override {
        Progress = *savedProgress;
        ItemScreenMemory = savedBag;
        PartnerGiftRecord = savedGift;
        BattleSceneTest::TearDown();
    }
    // Each battle starts with a fresh party of three and three sealing items
    // whose catch may fail.
    static void FreshParty() {
        GivePartyDoll(0, 1, 12);
        GivePartyDoll(1, 2, 9);
        GivePartyDoll(2, 3, 14);
        for (uint32_t i = 3; i < 6; ++i) SetPartyPuppet(i, nullptr);
        RemoveItem(GetItemCount(kFirstSealingItem), kFirstSealingItem);
        AddItem(3, kFirstSealingItem);
    }
    // The first decision: the sealing item that always holds, alone in the
    // bag while it is chosen. The watch does not see these frames, all of
    // them with keys.
    void SealAtOnce() {
        const int others = GetItemCount(kFirstSealingItem);
        RemoveItem(others, kFirstSealingItem);
        AddItem(1, kSureSealingItem);
        ItemScreenMemory = {};
        UseItemFromCommandMenu(kSureSealingItem);
        AddItem(others, kFirstSealingItem);
        watch.KeyPressed(frame);
    }
    // The battle's turns as they begin: the turn, the draws so far and the
    // hash of both sides.
    std::vector<std::string> turns;

    void Step() {
        const int turn = GetBattleState().turnCount;
        Frames(1);
        watch.AfterFrame(++frame);
        const BattleState& state = GetBattleState();
        if (state.turnCount != turn)
            turns.push_back(std::to_string(state.turnCount) + " " + std::to_string(state.randomDraws) + " " +
                            std::to_string(HashBattleSidesAsHostSees()));
    }
    // Plays the started battle to its end with keys drawn from `seed`;
    // false when it did not end within the frames.
    bool Play(uint32_t seed, bool catchFirst = false, int limit = 60000) {
        static const Button kKeys[] = {ButtonConfirm, ButtonConfirm, ButtonConfirm, ButtonCancel,
                                       ButtonLeft,    ButtonRight,   ButtonUp,      ButtonDown};
        Draws draws{seed};
        CurrentScene = BattleScene;
        for (int i = 0; i < limit; ++i) {
            if (CurrentScene == FieldScene) return true;  // every battle here returns to the field
            if (catchFirst && InPhase(BattlePhase::PhaseCommand) && CommandMenuState.step == CommandStepTop) {
                catchFirst = false;
                SealAtOnce();
            }
            if (!AsksThePlayer()) {
                Step();
                continue;
            }
            // A nickname's text input takes the name offered: Enter.
            int key = LiveKeyConfig.keyCodes[kKeys[draws.Below(sizeof kKeys / sizeof kKeys[0])]];
            if (CurrentScene == TextInputScene) {
                SendReturnToTextField();
                key = KeyReturn;
            }
            SetScriptedKey(key, true);
            watch.KeyPressed(frame + 1);
            Step();
            SetScriptedKey(key, false);
            watch.KeyPressed(frame + 1);
            Step();
        }
        return false;
    }
    void ExpectNoCut(const std::string& battle) {
        for (const Cut& c : watch.cuts)
            ADD_FAILURE() << battle << ": \"" << c.shown << "\" cleared " << (c.whole ? "as soon as it was whole" : "while typing")
                          << ", phase " << c.phase << ", frame " << c.frame;
        watch.cuts.clear();
    }
};

// The battles of the sweep, each started from a fresh party; the seed draws
// the battle and the keys.
struct Battle {
    const char* name;
    void (*start)(uint32_t seed);
    uint32_t seed;
    bool catchFirst;  // the first decision seals the wild doll (SealAtOnce)
};

void Wild(uint16_t species, uint8_t level, uint32_t seed) {
    SetWildBattleParams(level, 0, species);
    StartBattle(FieldScene, BattleWild, species, seed, 0);
}

void Trainer(const char* title, const char* name, uint8_t level, uint32_t seed) {
    DollOperator = {};
    std::strcpy(DollOperator.name, name);
    std::strcpy(DollOperator.titleText, title);
    DollOperator.aiLevel = 2;
    for (int i = 0; i < 6; ++i) DollOperator.puppets[i] = EmptyStoredPuppet();
    for (int i = 0; i < 3; ++i) {
        PuppetRecord r{};
        MakePuppet(0, &r, uint16_t(4 + i), uint8_t(level + i));
        EncodePuppetRecord(&DollOperator.puppets[i], &r);
    }
    StartBattle(FieldScene, BattleOperator, 12, seed, 0);
}

// Between them: running away, a poisoned doll, fainted dolls replaced, a
// failed and a sure catch with its nickname, a lost battle, switches, and
// trainers' intros of every length with their later dolls and results.
const Battle kBattles[] = {
    {"wild Ripplet", [](uint32_t seed) { Wild(3, 5, seed); }, 1, false},
    {"wild Ripplet again", [](uint32_t seed) { Wild(3, 5, seed); }, 2, false},
    {"wild Galewing", [](uint32_t seed) { Wild(4, 8, seed); }, 1, false},
    {"wild Mistshade", [](uint32_t seed) { Wild(5, 12, seed); }, 1, false},
    {"a strong wild doll", [](uint32_t seed) { Wild(7, 45, seed); }, 1, false},
    {"a wild doll sealed", [](uint32_t seed) { Wild(8, 6, seed); }, 3, true},
    {"special wild",
     [](uint32_t seed) {
         PartnerGiftRecord = {};
         MakePuppet(0, &PartnerGiftRecord, 5, 5);
         StartBattle(FieldScene, BattleSpecialWild, 0, seed, 0);
     },
     3, false},
    {"trainer without a title", [](uint32_t seed) { Trainer("", "Ida", 6, seed); }, 1, false},
    // Typed out a frame before the intro's count runs out.
    {"trainer whose intro ends with its count", [](uint32_t seed) { Trainer("Ranger", "Mira", 5, seed); }, 2, false},
    {"trainer with a long title", [](uint32_t seed) { Trainer("Puppet Liberation Front", "Kotohime", 5, seed); }, 4,
     false},
};

TEST_F(SlowMessages, EveryTextIsTypedOutAndStandsWholeBeforeItIsCleared) {
    for (const Battle& b : kBattles) {
        FreshParty();
        b.start(b.seed);
        EXPECT_TRUE(Play(b.seed, b.catchFirst)) << b.name;
        ExpectNoCut(b.name);
    }
}

// The message speed changes no battle: the same keys at Fast, Normal and
// Slow play the same turns, with the same draws and sides, to the same result.
TEST_F(SlowMessages, TheMessageSpeedChangesNoBattle) {
    FreshParty();
    const auto party = std::make_unique<ProgressRecord>(Progress);
    const RandomState random = SharedRandom();  // the wild doll is drawn from it
    for (const Battle* b : {&kBattles[5], &kBattles[9]}) {
        std::vector<std::string> played[3];
        for (int k = 0; k < 3; ++k) {
            Settings.messageSpeed = uint8_t(k == 0 ? 1 : k == 1 ? 3 : 6);
            Progress = *party;
            SharedRandom() = random;
            ItemScreenMemory = {};  // the bag's cursors, which the keys move
            turns.clear();
            b->start(b->seed);
            EXPECT_TRUE(Play(b->seed, b->catchFirst)) << b->name;
            played[k] = turns;
            played[k].push_back("result " + std::to_string(GetBattleState().lastBattleResult));
        }
        EXPECT_GT(played[0].size(), 2u) << b->name;
        EXPECT_EQ(played[0], played[2]) << b->name;
        EXPECT_EQ(played[1], played[2]) << b->name;
    }
}

}  // namespace

