// The shared harness of the effect rules: two plain puppets sent out (side 0
// "Alpha" uses the skill, side 1 "Beta" is its target, both level 50 at full
// HP, no ailments, stages or weather), the rule tables registered, and a
// typewriter that types every new text for a few frames, so that handlers
// that wait for it are seen to. An effect is used as the executor uses it:
// the check once, then the apply frame by frame from its first step until it
// answers something other than 1.
//
// Table tests describe one use per row (EffectCase) and check it with
// ExpectEffectCase: the check's answer and effectSucceeded, the first text of
// the apply normally and after a failed check, the random draws at chance 0
// and at chance 100, every battler, active-slot and field byte the use
// changed, and that the apply ends within the frame cap.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "rules_fixture.h"

// Table rows name only the fields they need; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

constexpr int kEffectFrameCap = 2000;
constexpr int kTypingFrames = 3;

// What a use can change: both battlers, their active slots and the field.
struct EffectBytes {
    Battler battler[2];
    PuppetSlot slot[2];
    FieldState field;
};
EffectBytes CaptureEffectBytes();

struct EffectUse {
    int check = 0;                      // the check's answer
    uint8_t succeeded = 0;              // effectSucceeded after it
    int draws = 0;                      // battle random draws of check and apply
    int frames = 0;                     // frames of the apply; -1 past the cap
    std::vector<std::string> messages;  // texts the apply showed, in order
    std::string FirstText() const { return messages.empty() ? std::string() : messages.front(); }
};

class EffectHarness {
public:
    explicit EffectHarness(uint32_t seed = 7, uint16_t userItem = 0, uint16_t targetItem = 0);
    ~EffectHarness();

    Battler& User() { return GetBattler(0); }
    Battler& Target() { return GetBattler(1); }
    PuppetSlot& UserSlot() { return BattlerSlot(GetBattler(0)); }
    PuppetSlot& TargetSlot() { return BattlerSlot(GetBattler(1)); }

    // The check of `effectId` for side `side` (ruleFrame set to 0 first).
    int Check(uint16_t effectId, int side = 0);
    // The apply from its first step, once per frame until it is done; the
    // frames it took, or -1 past `cap`.
    int Apply(uint16_t effectId, int chance, int side = 0, int cap = kEffectFrameCap);
    // Check, then apply. With `failCheck`, effectSucceeded is set to 0 between
    // them, as after a failed check.
    EffectUse Use(uint16_t effectId, int chance, int side = 0, bool failCheck = false);

    SentOutBattle battle;
};

// One row of an effect table.
struct EffectCase {
    uint16_t id = 0;
    const char* shows = "";                      // what the row shows
    std::function<void(EffectHarness&)> setup;   // before the check; none: the canonical pair
    int check = 1;                               // the check's answer
    int succeeded = 1;                           // effectSucceeded after the check
    std::string text;                            // first text of the apply ("" none), chance 100
    std::string failedText;                      // first text after a failed check
    int draws0 = 0;                              // draws of the whole use at chance 0
    int draws100 = 0;                            // ... and at chance 100
    std::function<void(EffectBytes&)> changes;   // what the use at chance 100 changes; none: nothing
    uint32_t seed = 7;
    uint16_t userItem = 0;                       // held items of the two puppets
    uint16_t targetItem = 0;
};
// The row's use on fresh harnesses: at chance 100, at chance 0, and with the
// check failed.
void ExpectEffectCase(const EffectCase& row);

// The value that the `ahead`-th next battle draw (1 = the next one) with
// `bound` will give; nothing is drawn.
int PeekDraw(int ahead, int bound);
// Makes the next draws give these values (each below its draw's bound + 1).
// Within the first 127 draws of a battle only: the refill at the 128th
// regenerates the block.
void SetNextDraws(const std::vector<uint32_t>& values);

// Offsets of the bytes where two captures differ, for failure messages.
std::string DescribeByteChanges(const EffectBytes& expected, const EffectBytes& actual);
