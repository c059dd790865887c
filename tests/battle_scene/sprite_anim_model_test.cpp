// The doll sprite routines (send-out swing, withdrawal, fainting, the Magic
// Barrier breaking) against a small model of them written from their rules
// alone: both run from the same battle, frame by frame, and after every frame
// the whole of both battle sides (their battlers and slots), the battle
// state, the message window with its text, the frame's sound requests, the
// answer and the routines' counters must be the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/battle_message.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/sprite_anims.h"
#include "data/skill_doll.h"
#include "framework/constants.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/typewriter.h"
#include "platform/draw.h"
#include "support/battle_scene_fixture.h"

namespace {

// Everything the routines may touch.
struct World {
    BattleSide sides[2]{};
    BattleState state{};
    MessageWindowRecord window{};
    char text[160];
    std::vector<int> sounds;
    int answer = 0;
    // The routines' own counters: the swinging flags, the entry hold and
    // entry-effect counters, the withdraw and routine counters.
    uint8_t swinging[2];
    int32_t hold[2], entry[2], withdraw[2], routine[2];
};

World Capture(int answer, const uint8_t swinging[2], const int32_t hold[2], const int32_t entry[2],
              const int32_t withdraw[2], const int32_t routine[2]) {
    World w;
    std::memcpy(&w.sides[0], &GetBattleSide(0), sizeof(BattleSide));
    std::memcpy(&w.sides[1], &GetBattleSide(1), sizeof(BattleSide));
    std::memcpy(&w.state, &GetBattleState(), sizeof(BattleState));
    w.window = MessageWindow;
    std::memcpy(w.text, MessageWindowText, sizeof w.text);
    w.sounds.assign(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
    w.answer = answer;
    for (int s = 0; s < 2; ++s) {
        w.swinging[s] = swinging[s];
        w.hold[s] = hold[s];
        w.entry[s] = entry[s];
        w.withdraw[s] = withdraw[s];
        w.routine[s] = routine[s];
    }
    return w;
}

void Restore(const World& w) {
    std::memcpy(&GetBattleSide(0), &w.sides[0], sizeof(BattleSide));
    std::memcpy(&GetBattleSide(1), &w.sides[1], sizeof(BattleSide));
    std::memcpy(&GetBattleState(), &w.state, sizeof(BattleState));
    char* text = MessageWindow.text;
    MessageWindow = w.window;
    MessageWindow.text = text;
    std::memcpy(MessageWindowText, w.text, sizeof w.text);
}

void NewFrame() {
    SoundRequestQueue.length = 0;
    std::memset(SoundRequestQueue.perIdCount, 0, sizeof SoundRequestQueue.perIdCount);
}

// The first place two worlds differ, or "".
std::string Difference(const World& a, const World& b) {
    for (int s = 0; s < 2; ++s) {
        const auto* x = reinterpret_cast<const uint8_t*>(&a.sides[s]);
        const auto* y = reinterpret_cast<const uint8_t*>(&b.sides[s]);
        for (size_t i = 0; i < sizeof(BattleSide); ++i)
            if (x[i] != y[i]) {
                const size_t battler = offsetof(BattleSide, battler);
                char where[96];
                std::snprintf(where, sizeof where, "side %d byte %zu (battler byte %ld)", s, i,
                              long(i) - long(battler));
                return where;
            }
    }
    if (std::memcmp(&a.state, &b.state, sizeof a.state) != 0) return "battle state";
    if (std::memcmp(a.text, b.text, sizeof a.text) != 0) return "window text";
    if (a.window.speed != b.window.speed || a.window.state != b.window.state || a.window.readPos != b.window.readPos ||
        a.window.line != b.window.line || a.window.column != b.window.column ||
        a.window.paceCounter != b.window.paceCounter || a.window.wrapDeferred != b.window.wrapDeferred)
        return "window state";
    if (a.sounds != b.sounds) return "sounds";
    if (a.answer != b.answer) return "answer";
    for (int s = 0; s < 2; ++s)
        if (a.swinging[s] != b.swinging[s] || a.hold[s] != b.hold[s] || a.entry[s] != b.entry[s] ||
            a.withdraw[s] != b.withdraw[s] || a.routine[s] != b.routine[s])
            return "counters of side " + std::to_string(s);
    return "";
}

// --- The model ----------------------------------------------------------------------------

struct Model {
    uint8_t swinging[2] = {};
    int32_t hold[2] = {}, entry[2] = {}, withdraw[2] = {}, routine[2] = {}, message[2] = {};
    // A planted mistake: the swing moves by this much per frame.
    float swingStep = 0.08f;

    World Snap(int answer) const { return Capture(answer, swinging, hold, entry, withdraw, routine); }

    static void Arc(Battler& b) {
        const double a = b.spriteAngle;
        b.spriteX = float(250.0 * std::sin(PI / 2.0 - a) - 250.0);
        b.spriteY = float(250.0 * std::cos(PI / 2.0 - a));
    }
    // Towards `target` by `step`; answers whether it moved (false once it
    // was set onto the target because it was less than a step away).
    // (The battler's fields are packed: the value comes in and goes back out.)
    static bool TowardValue(float& v, float target, float step) {
        if (std::fabs(target - v) < step) {
            v = target;
            return false;
        }
        v += v < target ? step : -step;
        return true;
    }
#define Toward(field, target, step)                              \
    [&] {                                                        \
        float v = field;                                         \
        const bool moved = TowardValue(v, target, step);         \
        field = v;                                               \
        return moved;                                            \
    }()

    void StartSendOut(int s) {
        Battler& b = GetBattler(s);
        hold[s] = entry[s] = 0;
        swinging[s] = 1;
        b.spriteAngle = float(-PI / 2.0);
        b.spriteScaleX = b.spriteScaleY = 0.0f;
        b.spriteMode = PoseActing;
        b.tintLevel = 255.0f;
        b.spriteAlpha = 255.0f;
        b.tintColour = int32_t(MakeColor(255, 255, 255));
    }
    int StepSendOut(int s) {
        Battler& b = GetBattler(s);
        if (Toward(b.spriteAngle, 0.0f, swingStep)) {
            Arc(b);
            return 1;
        }
        swinging[s] = 0;
        b.spriteX = b.spriteY = 0.0f;
        if (b.spriteScaleX == 0.0f) {
            const uint8_t type = GetDollSpecies(b.shownSpecies).styles[b.shownStyle].type1;
            PlaySoundEffect(uint8_t(b.style != 0 ? 117 + type : 56));
        }
        ++entry[s];
        Toward(b.spriteScaleX, 1.0f, 0.1f);
        Toward(b.spriteScaleY, 1.0f, 0.1f);
        if (b.spriteScaleY != 1.0f) return 1;
        if (b.tintLevel > 16.0f) {
            b.tintLevel -= 16.0f;
            return 1;
        }
        b.tintLevel = 0.0f;
        ++hold[s];
        if (hold[s] > 30) b.spriteMode = PoseNormal;
        return hold[s] > 60 ? 0 : 1;
    }
    void StartWithdraw(int s) {
        withdraw[s] = 0;
        GetBattler(s).tintColour = int32_t(MakeColor(255, 255, 255));
    }
    int StepWithdraw(int s) {
        Battler& b = GetBattler(s);
        if (++withdraw[s] == 1) PlaySoundEffect(57);
        if (Toward(b.tintLevel, 255.0f, 16.0f)) return 1;
        Toward(b.spriteScaleX, 0.0f, 0.1f);
        if (Toward(b.spriteScaleY, 0.0f, 0.1f)) return 1;
        swinging[s] = 1;
        const bool moving = Toward(b.spriteAngle, float(-PI / 2.0), 0.08f);
        Arc(b);
        return moving ? 1 : 0;
    }
    // The held text of a battle message: 1 while typing or held.
    static int Hold(const char* text, int32_t& frames) {
        if (RunMessageTypewriter(text, 0, 0) == TypewriterTyping) return 1;
        if (++frames <= MessageHoldFrames()) return 1;
        ClearMessageWindow();
        return 0;
    }
    int Faint(int s) {
        Battler& b = GetBattler(s);
        Battler& o = GetBattler(1 - s);
        if (routine[s] == 0) {
            PlaySoundEffect(63);
            b.spriteMode = PoseFainting;
            b.bindTurns = b.restrictTurns = 0;
            o.restrictTurns = 0;
            o.noLeave = 0;
            b.spriteLevelB = 255.0f;
            b.spriteColour = int32_t(MakeColor(0, 0, 0));
            b.spriteFade = 0.0f;
            message[s] = 0;
        }
        ++routine[s];
        if (b.spriteAlpha > 16.0f) {
            b.spriteAlpha -= 16.0f;
            return 1;
        }
        b.spriteAlpha = 0.0f;
        char text[80];
        std::snprintf(text, sizeof text, s == 0 ? "%s has fainted!" : "Enemy %s has fainted!", b.shownName);
        if (Hold(text, message[s])) return 1;
        PuppetSlot& slot = BattlerSlot(b);
        slot.ailment1 = slot.ailment2 = 0;
        slot.slotExtra = 0;
        b.onField = 0;
        b.spriteMode = PoseNormal;
        b.hiddenB = 0;
        b.fainted = 1;
        b.faintStamp = GetBattleState().faintCounter++;
        routine[s] = 0;  // what the calling phase does before the next first call
        return 0;
    }
    int BreakBarrier(int s) {
        Battler& b = GetBattler(s);
        if (routine[s] == 0) message[s] = 0;
        ++routine[s];
        if (b.barrierGlowB > 0.0f) {
            b.barrierGlowB -= 16.0f;
            if (b.barrierGlowB > 0.0f) return 1;
        }
        b.barrierGlowA = b.barrierGlowB = 0.0f;
        if (Hold(s == 0 ? "The Magic Barrier broke!" : "The opponent's Magic Barrier broke!", message[s])) return 1;
        b.magicBarrier = 0;
        b.barrierStrength = 0;
        routine[s] = 0;
        return 0;
    }
};

#undef Toward

// One step of a run: a start (answers nothing) or a frame step.
struct Step {
    std::function<int()> code;
    std::function<int(Model&)> model;
    bool repeat;  // a frame step, called until it answers 0
};

World CodeSnap(int answer) {
    const DollSpriteAnimRecord& r = DollSpriteAnims;
    return Capture(answer, r.swinging, r.entryHold, r.entryEffect, r.withdrawCounter, r.routineCounter);
}

// Runs `steps` with the code and then, from the same start, with the model;
// answers the first frame at which they differ ("" when none does).
std::string Compare(const std::vector<Step>& steps, Model model = Model{}) {
    const World start = CodeSnap(0);
    const DollSpriteAnimRecord anims = DollSpriteAnims;
    std::vector<World> code, mine;
    for (const Step& step : steps) {
        for (int n = 0; n < 400; ++n) {
            NewFrame();
            const int answer = step.code();
            code.push_back(CodeSnap(answer));
            if (!step.repeat || answer == 0) break;
        }
    }
    Restore(start);
    DollSpriteAnims = anims;
    for (int s = 0; s < 2; ++s) {
        model.swinging[s] = anims.swinging[s];
        model.hold[s] = anims.entryHold[s];
        model.entry[s] = anims.entryEffect[s];
        model.withdraw[s] = anims.withdrawCounter[s];
        model.routine[s] = anims.routineCounter[s];
    }
    for (const Step& step : steps) {
        for (int n = 0; n < 400; ++n) {
            NewFrame();
            const int answer = step.model(model);
            mine.push_back(model.Snap(answer));
            if (!step.repeat || answer == 0) break;
        }
    }
    for (size_t i = 0; i < code.size() && i < mine.size(); ++i)
        if (const std::string d = Difference(mine[i], code[i]); !d.empty())
            return "frame " + std::to_string(i) + ": " + d;
    if (code.size() != mine.size())
        return std::to_string(code.size()) + " frames run, the model ran " + std::to_string(mine.size());
    return "";
}

Step SendOutStart(int s) {
    return {[s] { StartSendOutAnimation(s); return 0; }, [s](Model& m) { m.StartSendOut(s); return 0; }, false};
}
Step SendOut(int s) {
    return {[s] { return StepSendOutAnimation(s); }, [s](Model& m) { return m.StepSendOut(s); }, true};
}
Step WithdrawStart(int s) {
    return {[s] { StartWithdrawAnimation(s); return 0; }, [s](Model& m) { m.StartWithdraw(s); return 0; }, false};
}
Step Withdraw(int s) {
    return {[s] { return StepWithdrawAnimation(s); }, [s](Model& m) { return m.StepWithdraw(s); }, true};
}
Step Faint(int s) { return {[s] { return RunFaintAnimation(s); }, [s](Model& m) { return m.Faint(s); }, true}; }
Step Barrier(int s) {
    return {[s] { return BreakMagicBarrier(s); }, [s](Model& m) { return m.BreakBarrier(s); }, true};
}

class SpriteAnimModel : public BattleSceneTest {
protected:
    // A wild battle at its first command menu: both dolls stand at rest.
    void SetUp() override {
        BattleSceneTest::SetUp();
        GivePartyDoll(1, 4, 12);
        StartWildBattleAtCommandMenu(8);
        ASSERT_EQ(MessageWindow.enabled, 1);
    }
};

// Every routine, each side, twice in a row (the second visit starts from
// what the first left), at both message holds.
TEST_F(SpriteAnimModel, EveryRoutineMatchesTheModelFrameByFrame) {
    for (uint8_t speed : {uint8_t(1), uint8_t(3)}) {
        Settings.messageSpeed = speed;
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE("side " + std::to_string(s) + ", message speed " + std::to_string(speed));
            // A send-out of a doll at rest (its offsets 0), then out and back
            // in twice: the withdrawal ends on the arc's far end, where the
            // next swing starts.
            EXPECT_EQ(Compare({SendOutStart(s), SendOut(s)}), "");
            EXPECT_EQ(Compare({WithdrawStart(s), Withdraw(s), SendOutStart(s), SendOut(s), WithdrawStart(s),
                               Withdraw(s), SendOutStart(s), SendOut(s)}),
                          "");
            // A barrier broken twice, a second one raised in between.
            Battler& b = GetBattler(s);
            b.magicBarrier = 1;
            b.barrierStrength = 40;
            b.barrierGlowA = 1.0f;
            b.barrierGlowB = 200.0f;
            EXPECT_EQ(Compare({Barrier(s)}), "");
            b.magicBarrier = 1;
            b.barrierStrength = 12;
            b.barrierGlowA = 0.5f;
            b.barrierGlowB = 15.0f;  // gone within the first frame
            EXPECT_EQ(Compare({Barrier(s)}), "");
        }
        // Both faint, one after the other; the opponent's counters and the
        // slots' ailments are part of the comparison.
        for (int s = 0; s < 2; ++s) {
            BattlerSlot(GetBattler(s)).ailment1 = 3;
            BattlerSlot(GetBattler(s)).ailment2 = 5;
            GetBattler(s).bindTurns = 2;
            GetBattler(s).restrictTurns = 3;
            GetBattler(s).noLeave = 1;
            GetBattler(s).spriteAlpha = 250.0f;
        }
        const World before = CodeSnap(0);
        EXPECT_EQ(Compare({Faint(1), Faint(0)}), "") << "message speed " << int(speed);
        Restore(before);
    }
}

// The model with a planted mistake (a swing of 0.07 per frame) is caught:
// the comparison is able to see a wrong step.
TEST_F(SpriteAnimModel, APlantedMistakeInTheModelIsCaught) {
    Model planted;
    planted.swingStep = 0.07f;
    EXPECT_NE(Compare({WithdrawStart(0), Withdraw(0), SendOutStart(0), SendOut(0)}, planted), "");
}

}  // namespace
