/*
 * Answers from the present battle state whether a skill slot may be used, how a skill's record
 * reads once the field and the abilities have acted on it, and whether a battler may leave.
 * CheckSkillUsable is the one test behind both the count and the slot lookup, so they share its
 * rules and its write to repeatSlot. GetEffectiveSkillRecord changes a static copy, which keeps
 * the skill table itself intact; a caller that needs two results at once must copy the first.
 */
#include "battle/skill_usability.h"

#include <cstring>
#include <initializer_list>

#include "battle/battler.h"
#include "data/ability_ids.h"
#include "data/effect_ids.h"
#include "data/item_ids.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "data/type_ids.h"

namespace {

// The skill table's defaults until the first call.
SkillRecord MakeDefaultRecord() {
    SkillRecord r;
    std::memset(&r, 0, sizeof r);
    r.type = TypeVoid;
    r.power = 50;
    r.accuracy = 100;
    r.sp = 15;
    r.effectChance = 10;
    return r;
}

SkillRecord g_effective = MakeDefaultRecord();
int32_t g_usableSlots[4];

bool OneOf(int value, std::initializer_list<int> list) {
    for (int v : list)
        if (v == value) return true;
    return false;
}

bool HasType(const Battler& b, uint8_t type) { return b.type1 == type || b.type2 == type; }

// Effect 144: the other non-empty slots whose skill is not itself of effect 144.
SkillRefusal OnlySkillCheck(const Battler& b, int slot) {
    // Empty slots and other skills of this effect are left out of both counts. With this skill in
    // slot 0, skills in slots 1 and 2 and slot 3 empty, others is 2: one set skillFlags entry
    // gives SkillOthersUnused, two give SkillUsable.
    int others = 0, used = 0;
    for (int j = 0; j < 4; ++j) {
        if (j == slot || b.skills[j] == 0 || GetSkillData(b.skills[j]).effectId == kEffectLastResort) continue;
        ++others;
        if (b.skillFlags[j]) ++used;
    }
    if (others == 0) return SkillOnlyOne;
    return used == others ? SkillUsable : SkillOthersUnused;
}

}  // namespace

SkillRefusal CheckSkillUsable(Battler& b, int i, uint8_t randomPick, uint16_t opponentAbility) {
    // The first refusal that applies is the answer. The range test must stay ahead of the array
    // reads, and an empty slot or one without SP never reaches the item tests.
    if (i < 0 || i > 3) return SkillSlotOutOfRange;
    const uint16_t skill = b.skills[i];
    if (skill == 0) return SkillEmptySlot;
    const SkillRecord& r = GetSkillData(skill);
    if (b.skillSP[i] < 1) return SkillNoSP;
    if (b.lockTurns > 0 && i != b.lockSlot) return SkillLocked;
    if (b.tauntTurns > 0 && r.category == kCategoryStatus) return SkillTaunted;
    if (b.curseTurns > 0 && (i == b.cursedSlotA || i == b.cursedSlotB)) return SkillCursed;
    if (b.claimFlag && i == b.claimedSlot) return SkillClaimed;
    // -1 means that no slot is forced. The reset below happens even when the caller is only
    // counting slots.
    if (b.repeatSlot != -1) {
        if (BattlerHasItem(b, kFocusLockItem) || BattlerHasItem(b, kSpreadLockItem) ||
            BattlerHasItem(b, kSpeedLockItem)) {
            if (i != b.repeatSlot) return SkillForcedByItem;
        } else {
            b.repeatSlot = -1;
        }
    }
    if (CanUseHeldItem(b)) {
        const uint16_t item = GetBattlerHeldItem(b);
        if ((item == kFoDefNoStatusItem || item == kSpDefNoStatusItem) && r.category == kCategoryStatus)
            return SkillStatusByItem;
    }
    if (randomPick && OneOf(r.effectId, {kEffectWindCharge, kEffectUnhurtOnly, kEffectConcentrate, kEffectRandomSkills,
                                         kEffectAbsorbLight, kEffectShadowHide, kEffectMistCharge, kEffectLastResort}))
        return SkillNotByRandomPick;
    if (OneOf(r.effectId, {kEffectHalfDefence, kEffectSelfFaintWeaken, kEffectSelfFaintHP, kEffectOneHitKnockOut,
                           kEffectWhiteLilyDance}) &&
        (b.ability == kAbilityNoOneHitKnockOut || opponentAbility == kAbilityNoOneHitKnockOut))
        return SkillForbiddenByAbility;
    if (r.effectId == kEffectLastResort) return OnlySkillCheck(b, i);
    if (r.effectId == kEffectPoisonWithoutItem && GetBattlerHeldItem(b) != 0) return SkillNeedsNoItem;
    return SkillUsable;
}

int CountUsableSkills(Battler& b, uint8_t randomPick, uint16_t opponentAbility) {
    int count = 0;
    for (int i = 0; i < 4; ++i)
        if (CheckSkillUsable(b, i, randomPick, opponentAbility) == SkillUsable) ++count;
    return count;
}

int GetUsableSkillSlot(Battler& b, int index, uint16_t opponentAbility) {
    // Cleared so that an index past the last usable slot reads 0, not a slot from an earlier call.
    // With slots 1 and 3 usable, indexes 0 and 1 give 1 and 3, and index 2 gives 0, which is also
    // a real slot number: check the index against the count first.
    std::memset(g_usableSlots, 0, sizeof g_usableSlots);
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (CheckSkillUsable(b, i, 0, opponentAbility) == SkillUsable) g_usableSlots[n++] = i;
    return index >= 0 && index < 4 ? g_usableSlots[index] : 0;
}

const SkillRecord& GetEffectiveSkillRecord(int side, uint16_t skillId) {
    const int s = side == 1 ? 1 : 0;
    BattleSide& own = GetBattleSide(s);
    Battler& b = own.battler;
    const Battler& o = GetBattler(1 - s);
    const FieldState& field = GetFieldState();
    SkillRecord& r = g_effective;
    r = GetSkillData(skillId != 0 ? skillId : b.chosenSkill);

    if (r.effectId == kEffectPartyType) {
        // The search runs from slot 5 down and stops at the first match; slot 0 is not looked at.
        // Without a match the type stays as it was.
        for (int i = 5; i >= 1; --i) {
            PuppetRecord record;
            DecodePuppetRecord(&own.slots[i].puppet.stored, &record);
            if (record.species == 0) continue;
            const DollStyle& style = GetPuppetStyle(record);
            if (style.kind != 0 && style.type1 != TypeNone) {
                r.type = style.type1;
                break;
            }
        }
    }
    if (r.effectId == kEffectWeatherType) {
        static constexpr uint8_t kWeatherTypes[6] = {0, 7, 9, 10, 5, 17};
        // Suppressed weather reads as 0 and leaves the skill alone. Weather 3 gives type 10 and
        // turns a power of 50 into 100.
        const uint8_t weather = field.weatherSuppressed ? 0 : field.weather;
        if (weather >= 1 && weather <= 5) {
            r.type = kWeatherTypes[weather];
            r.power = uint8_t(r.power * 2);
        }
    }
    if (r.effectId == kEffectTerrainType) {
        static constexpr uint8_t kTerrainTypes[6] = {0, 4, 2, 6, 3, 5};
        if (field.terrain >= 1 && field.terrain <= 5) {
            r.type = kTerrainTypes[field.terrain];
            r.power = uint8_t(r.power * 2);
        }
    }
    // Cleared on every call, so the flag speaks of this skill only. The abilities test the type
    // left by the steps above, so they skip a skill that weather or terrain has already turned
    // away from TypeVoid.
    b.typeChangedByAbility = 0;
    if (r.type == TypeVoid) {
        if (b.ability >= kFirstVoidTypeAbility && b.ability <= kLastVoidTypeAbility) {
            r.type = uint8_t(b.ability - kVoidTypeAbilityOffset);
            b.typeChangedByAbility = 1;
        } else if (b.ability == kAbilityVoidToWarped) {
            r.type = TypeWarped;
            b.typeChangedByAbility = 1;
        }
    }
    if (b.ability == kAbilityStatusPriority && r.category == kCategoryStatus) r.priority = int8_t(r.priority + 1);
    if ((field.weather == WeatherCalm && !field.weatherSuppressed) || b.ability == kAbilityTradesEffectsForPower)
        r.effectChance = 0;
    if (b.magneticField && r.category != kCategoryStatus) r.type = TypeElectric;
    // Must follow the Status bonus, which it also cancels: priority 0 becomes 1, then 0 again.
    // Negative priorities stay.
    if ((b.ability == kAbilityNoSideEffects || o.ability == kAbilityNoSideEffects) && r.priority > 0) r.priority = 0;
    return r;
}

int CanBattlerLeave(int side) {
    const int s = side == 1 ? 1 : 0;
    const Battler& b = GetBattler(s);
    const Battler& o = GetBattler(1 - s);
    // The three releases are tested before the holds, so a bound battler of TypeNether can still
    // leave.
    if (HasType(b, TypeNether)) return 1;
    if (b.ability == kAbilitySureEscape) return 1;
    if (BattlerHasItem(b, kSureSwitchItem)) return 1;
    if (b.bindSkill != 0 && b.bindTurns > 0) return 0;
    if (o.noLeave || b.fountainOfLife || b.restrictTurns > 0) return 0;
    if (o.ability == kAbilityTrapsFoe && b.ability != kAbilityTrapsFoe) return 0;
    if (o.ability == kAbilityTrapsFighting && HasType(b, TypeFighting)) return 0;
    if (o.ability == kAbilityTrapsGrounded && !HasType(b, TypeWind) && b.ability != kAbilityCatchesEarth) return 0;
    if (o.ability == kAbilityTrapsNonPoison && !HasType(b, TypePoison) && b.ability != kAbilityCatchesPoison &&
        b.ability != kAbilityPoisonHeals && b.ability != kAbilityAbsorbsPoison)
        return 0;
    return 1;
}
