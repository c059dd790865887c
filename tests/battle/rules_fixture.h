// Helpers for tests of the battle rules on one sent-out pair: skills written
// into the skill table for one test, and battlers set up by hand.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "data/skill_doll.h"
#include "support/table_edits.h"

// A skill record put into the skill table for the life of the object.
class ScopedSkill {
public:
    explicit ScopedSkill(uint16_t id, uint8_t type = 1, uint8_t category = 0, uint16_t effectId = 0, uint8_t power = 40,
                         int8_t priority = 0)
        : id_(id), saved_(GetSkillData(id)) {
        SkillRecord& r = EditSkillDataForTest(id);
        std::memset(&r, 0, sizeof r);
        std::snprintf(r.name, sizeof r.name, "Skill%u", unsigned(id));
        r.type = type;
        r.category = category;
        r.effectId = effectId;
        r.power = power;
        r.priority = priority;
        r.accuracy = 100;
        r.sp = 10;
        r.targetKind = 1;
    }
    ~ScopedSkill() { EditSkillDataForTest(id_) = saved_; }
    SkillRecord& record() { return EditSkillDataForTest(id_); }
    uint16_t id() const { return id_; }

private:
    uint16_t id_;
    SkillRecord saved_{};
};

// A battle of one plain puppet a side (side 0 holding `item0`, side 1
// `item1`), both sent out, no weather.
struct SentOutBattle : HeadlessBattle {
    explicit SentOutBattle(uint16_t item0 = 0, uint16_t item1 = 0, uint32_t seed = 7)
        : HeadlessBattle({{kPlainSpecies, 50, item0, "Alpha"}}, {{kPlainSpecies, 50, item1, "Beta"}}, seed) {
        SendOutFirst();
        GetFieldState() = FieldState{};
    }
    Battler& B(int side) { return GetBattler(side); }
    PuppetSlot& Slot(int side) { return BattlerSlot(GetBattler(side)); }
    int Draws() const { return GetBattleState().randomDraws; }
    std::string LastMessage() const { return Messages().empty() ? std::string() : Messages().back(); }
};
