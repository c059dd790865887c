/*
 * Turns an ability's outcome into a list of small steps and plays that list back over several
 * frames. The builder methods append ops and return the script so that calls chain; Run keeps its
 * place in BattleState, with routineStep as a 1-based position and routineFrames as the calls
 * already spent on the current op. Step does one frame of an op and answers nonzero while it needs
 * another. A finished op hands over to the next within the same call, so plain changes of state
 * cost no frame.
 */
#include "battle/ability_ops.h"

#include "battle/ailments.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"

namespace {

AbilityOp Make(AbilityOpKind kind, int side) {
    AbilityOp op;
    op.kind = kind;
    op.side = side == 1 ? 1 : 0;
    return op;
}

int32_t g_textFrames = 0;

// Typed, then held for `holds` times the hold time, then cleared.
int HoldText(const char* text, int holds) {
    const BattleSceneServices& scene = GetBattleSceneServices();
    if (scene.RunMessageTypewriter(text, 0, 0) == kMessageStillTyping) return 1;
    // The count rises before the test: with 2 holds of 30 frames, 60 calls answer 1 once typing is
    // over and the 61st clears the window.
    if (++g_textFrames <= holds * scene.MessageHoldFrames()) return 1;
    scene.ClearMessageWindow();
    g_textFrames = 0;
    return 0;
}

}  // namespace

AbilityScript& CurrentAbilityScript() {
    static AbilityScript script;
    return script;
}

AbilityScript& AbilityScript::Banner(int side) {
    ops_.push_back(Make(AbilityOpKind::Banner, side));
    return *this;
}

AbilityScript& AbilityScript::BannerKeep(int side, int frames) {
    AbilityOp op = Make(AbilityOpKind::BannerKeep, side);
    op.amount = frames;
    ops_.push_back(op);
    return *this;
}

AbilityScript& AbilityScript::BannerRelease(int side) {
    ops_.push_back(Make(AbilityOpKind::BannerRelease, side));
    return *this;
}

AbilityScript& AbilityScript::Text(const char* text, int holds) {
    AbilityOp op = Make(AbilityOpKind::Text, 0);
    // Copies the characters, so a caller may pass the c_str() of a temporary string.
    op.text = text;
    op.amount = holds;
    ops_.push_back(op);
    return *this;
}

AbilityScript& AbilityScript::Stat(int side, int stat, int amount, bool self, uint8_t glow) {
    AbilityOp op = Make(AbilityOpKind::Stat, side);
    op.stat = stat;
    op.amount = amount;
    op.flag = self ? 1 : 0;
    op.glow = glow;
    ops_.push_back(op);
    return *this;
}

AbilityScript& AbilityScript::Ailment(int side, int ailment) {
    AbilityOp op = Make(AbilityOpKind::Ailment, side);
    op.amount = ailment;
    ops_.push_back(op);
    return *this;
}

AbilityScript& AbilityScript::Sparkle(int side, int kind) {
    AbilityOp op = Make(AbilityOpKind::Sparkle, side);
    op.amount = kind;
    ops_.push_back(op);
    return *this;
}

// The action is an op of its own between the two ramps, so it runs when the level stands at 255.
AbilityScript& AbilityScript::Flash(int side, std::function<void()> atFull) {
    ops_.push_back(Make(AbilityOpKind::FlashUp, side));
    Do(std::move(atFull));
    ops_.push_back(Make(AbilityOpKind::FlashDown, side));
    return *this;
}

AbilityScript& AbilityScript::Blink(int side) {
    ops_.push_back(Make(AbilityOpKind::Blink, side));
    return *this;
}

AbilityScript& AbilityScript::Do(std::function<void()> action) {
    AbilityOp op = Make(AbilityOpKind::Do, 0);
    op.action = std::move(action);
    ops_.push_back(op);
    return *this;
}

AbilityScript& AbilityScript::Call(std::function<int()> routine) {
    AbilityOp op = Make(AbilityOpKind::Call, 0);
    op.routine = std::move(routine);
    ops_.push_back(op);
    return *this;
}

int AbilityScript::Step(AbilityOp& op, bool first) {
    BattleState& state = GetBattleState();
    const BattleSceneServices& scene = GetBattleSceneServices();
    Battler& b = GetBattler(op.side);
    switch (op.kind) {
    case AbilityOpKind::Banner:
        if (first) state.bannerFrames[op.side] = 0;
        return scene.StepAbilityBanner(0, op.side);
    case AbilityOpKind::BannerKeep:
        scene.StepAbilityBanner(1, op.side);
        return state.routineFrames + 1 < op.amount ? 1 : 0;
    case AbilityOpKind::BannerRelease:
        scene.StepAbilityBanner(0, op.side);
        return 0;
    case AbilityOpKind::Text:
        if (first) g_textFrames = 0;
        return HoldText(op.text.c_str(), op.amount);
    case AbilityOpKind::Stat: {
        if (first) {
            state.statChangeStep = 0;
            // Glow 2 is settled once and written back into the op, so later frames pass the same
            // value. lastGlowDone_ must be read here before the next line resets it.
            if (op.glow == 2) op.glow = lastGlowDone_ ? 0 : 1;
            lastGlowDone_ = 0;
        }
        return RunStatStageChange(op.stat, op.side, op.amount, 1, op.glow, op.flag, &lastGlowDone_);
    }
    case AbilityOpKind::Ailment:
        if (first) state.ailmentStep = 0;
        return InflictAilmentWithMessage(op.amount, op.side, 0) == 1 ? 1 : 0;
    case AbilityOpKind::Sparkle:
        if (first) StartRecoveryEffect(op.side, op.amount);
        return scene.StepRecoveryEffect();
    case AbilityOpKind::FlashUp:
        // From 0 the 16th call reaches 256 and is cut to 255. That call answers 0, so the action
        // and the first step down, to 239, follow in the same frame.
        b.flashLevel += 16;
        if (b.flashLevel < 255) return 1;
        b.flashLevel = 255;
        return 0;
    case AbilityOpKind::FlashDown:
        b.flashLevel -= 16;
        if (b.flashLevel > 0) return 1;
        b.flashLevel = 0;
        return 0;
    case AbilityOpKind::Blink:
        return StepSpriteBlink(b, state.routineFrames);
    case AbilityOpKind::Do:
        if (op.action) op.action();
        return 0;
    case AbilityOpKind::Call:
        // Only an answer of 1 keeps the op running; an empty function counts as finished, since
        // calling one would throw.
        return op.routine && op.routine() == 1 ? 1 : 0;
    }
    return 0;
}

int AbilityScript::Run() {
    BattleState& state = GetBattleState();
    for (;;) {
        const size_t index = size_t(state.routineStep - 1);
        if (state.routineStep < 1 || index >= ops_.size()) return 0;
        const bool first = state.routineFrames == 0;
        // Step holds a reference into ops_, so an action or routine must not add to or clear this
        // script while it runs.
        if (Step(ops_[index], first)) {
            ++state.routineFrames;
            return 1;
        }
        ++state.routineStep;
        state.routineFrames = 0;
    }
}
