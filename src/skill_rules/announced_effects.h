// The shape most mark, restriction, type and countdown effects share: on the
// first frame the failure ending when the check failed (or a refusal of its
// own holds), a silent end when the doll that matters has left the field,
// else one change to the battlers, then one announcement held on screen.
// Each such handler is one call of ApplyAnnouncedEffect with a row of these.
#pragma once

#include <cstdint>

// Who must still be on the field when the apply begins; otherwise it ends
// silently.
enum class MustBeOnField : uint8_t { Nobody, User, Target };

// Whose names the announcement's format takes, in order.
enum class NamesIn : uint8_t { None, User, Target, UserTarget, TargetUser };

struct AnnouncedEffect {
    uint8_t normaliseTarget;     // the target's ailments normalised on every call
    MustBeOnField needs;
    void (*act)(int32_t side);   // the change, made once on the first frame
    const char* format;          // the announcement; null: the apply ends with the change
    NamesIn names;
    // Replaces format and names when set: writes the announcement (160 bytes).
    void (*text)(char* out, int32_t side) = nullptr;
    // When set and answering true on the first frame: the failure ending.
    bool (*refuses)(int32_t side) = nullptr;
};

// One frame of such a handler on ruleStep; 1 running, 0 done.
int ApplyAnnouncedEffect(int32_t side, const AnnouncedEffect& effect);

// The name of the skill in a battler's slot (0-3; another slot number reads
// skill 0).
struct Battler;
const char* SlotSkillName(const Battler& battler, int slot);
