/*
 * Tests skill slots for usability, copies plain skill records and keeps a bare ailment byte, while
 * the form and ability triggers answer constants. CountUsableSkills puts CheckSkillUsable's test
 * to each of the four slots, and the two ailment functions work on the PuppetSlot behind the
 * side's battler.
 */
#include "battle/pending_b3.h"

#include <cstring>

#include "battle/battler.h"

SkillRecord& GetEffectiveSkillRecord(int side, uint16_t skillId) {
    static SkillRecord record;
    if (skillId == 0) skillId = GetBattler(side).chosenSkill;
    // Each call overwrites the one static record, so a caller that needs it longer copies it, as
    // ExecuteSkillAction does.
    std::memcpy(&record, &GetSkillData(skillId), sizeof record);
    return record;
}

int CheckSkillUsable(Battler& battler, int slot, uint8_t, uint16_t) {
    if (slot < 0 || slot > 3) return 2;
    if (battler.skills[slot] == 0) return 1;
    if (battler.skillSP[slot] < 1) return 3;
    return 0;
}

int CountUsableSkills(Battler& battler, uint8_t randomPick, uint16_t opponentAbility) {
    int count = 0;
    for (int slot = 0; slot < 4; ++slot)
        if (CheckSkillUsable(battler, slot, randomPick, opponentAbility) == 0) ++count;
    return count;
}

int RunForm311Trigger(int) { return 0; }
int RunForm382Trigger(int, uint8_t) { return 0; }
int RunForm379Trigger(int, uint8_t, uint16_t) { return 0; }
int RunIncomingSkillAbility(int) { return 0; }
int AbilityBlocksSkill(uint16_t, int, uint16_t) { return 1; }
int RunAfterHitAbility(int) { return 0; }
int RunFastBreakAbility(int) { return 0; }
int RunDefenderHitAbility(int, uint8_t, double) { return 0; }
int RunStatMirrorAbility(int) { return 0; }

int CanInflictAilment(int side, int, uint8_t, int) {
    return PuppetSlotHasAilment(0, BattlerSlot(GetBattler(side))) ? 0 : 1;
}

int InflictAilmentWithMessage(int ailment, int side, int) {
    PuppetSlot& slot = BattlerSlot(GetBattler(side));
    // A slot that already has a first ailment keeps it.
    if (slot.ailment1 == 0) slot.ailment1 = uint8_t(ailment);
    return 0;
}
