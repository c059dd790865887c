// Internal to the ability triggers: a routine decides on its first frame what
// it will do and writes it as a short list of steps (banners, texts, stat
// changes, ailments, healing, flashes, plain changes of state), which then run
// one after the other, each for as many frames as it needs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class AbilityOpKind : uint8_t {
    Banner,         // restarts a side's banner and runs it to its end
    BannerKeep,     // keeps a side's banner shown for `amount` frames
    BannerRelease,  // one frame without the keep flag: a kept banner ends
    Text,           // typed and held; `amount` holds of the hold time
    Stat,           // RunStatStageChange(stat, side, amount), self when `flag`
    Ailment,        // InflictAilmentWithMessage(amount, side, 0)
    Sparkle,        // the recovery sparkle of kind `amount`
    FlashUp,        // the side's flashLevel rises by 16 a frame to 255
    FlashDown,      // and falls back to 0
    Blink,          // the side's sprite blinks for 20 frames
    Do,             // a change of state at this point
    Call,           // a frame-stepped routine, run until it answers 0
};

struct AbilityOp {
    AbilityOpKind kind;
    int side = 0;
    int stat = 0;
    int amount = 0;
    uint8_t flag = 0;
    uint8_t glow = 1;         // Stat: show the glow (2: only if the previous stat op did not glow)
    std::string text;
    std::function<void()> action;
    std::function<int()> routine;
};

class AbilityScript {
public:
    void Clear() { ops_.clear(); }
    bool Empty() const { return ops_.empty(); }
    AbilityScript& Banner(int side);
    AbilityScript& BannerKeep(int side, int frames);
    AbilityScript& BannerRelease(int side);
    AbilityScript& Text(const char* text, int holds = 1);
    AbilityScript& Stat(int side, int stat, int amount, bool self, uint8_t glow = 1);
    AbilityScript& Ailment(int side, int ailment);
    AbilityScript& Sparkle(int side, int kind);
    AbilityScript& Flash(int side, std::function<void()> atFull);
    AbilityScript& Blink(int side);
    AbilityScript& Do(std::function<void()> action);
    AbilityScript& Call(std::function<int()> routine);
    // One frame of the list on routineStep / routineFrames; 1 running, 0 done.
    int Run();

private:
    int Step(AbilityOp& op, bool first);
    std::vector<AbilityOp> ops_;
    uint8_t lastGlowDone_ = 0;
};

// The one script of the running routine.
AbilityScript& CurrentAbilityScript();
