#include "skill_anims/skill_anims.h"

#include "battle_scene/skill_anim_link.h"
#include "framework/game_hooks.h"
#include "skill_anims/anim_work.h"
#include "skill_anims/anims_501_510.h"
#include "skill_anims/anims_801_820.h"
#include "skill_anims/effect_sheets.h"
#include "skill_anims/template_javelin.h"
#include "skill_anims/template_orb_ring.h"
#include "skill_anims/template_spin_shot.h"
#include "skill_anims/template_volley.h"
#include "skill_rules/skill_rules.h"

SkillAnimTablesRecord SkillAnimTables;
uint16_t CurrentSkillAnimId = 0;
int32_t CurrentSkillAnimSide = 0;

// Every id that owns an animation, in id order: its step and whichever
// companions it has (null: the default). A callback that serves several ids
// stands in the row of each.
const SkillAnimRow kSkillAnimRows[] = {
    // id    step               draw-back  draw-front               load     free
    {501, SkillAnimStep501, SkillAnimDrawBack501, SkillAnimDrawFront501, SkillAnimLoad501, SkillAnimFree501},
    {502, SkillAnimStep502, nullptr, SkillAnimDrawFront502, nullptr, nullptr},
    {503, SkillAnimStep503, nullptr, SkillAnimDrawFront503, nullptr, nullptr},
    {504, SkillAnimStep504, nullptr, SkillAnimDrawFront504, nullptr, nullptr},
    {505, SkillAnimStep505, nullptr, SkillAnimDrawFront505, nullptr, nullptr},
    {506, SkillAnimStep506, SkillAnimDrawBack506, SkillAnimDrawFront506, SkillAnimLoad506, SkillAnimFree506},
    {507, SkillAnimStep507, nullptr, SkillAnimDrawFront507, SkillAnimLoad507, SkillAnimFree507},
    {508, SkillAnimStep508, nullptr, SkillAnimDrawFront508, nullptr, nullptr},
    {509, SkillAnimStep509, SkillAnimDrawBack509, SkillAnimDrawFront509, SkillAnimLoad509, SkillAnimFree509},
    {510, SkillAnimStep510, SkillAnimDrawBack510, SkillAnimDrawFront510, SkillAnimLoad510, SkillAnimFree510},
    {524, SkillAnimStep524, nullptr, SkillAnimDrawFront524, nullptr, nullptr},  // the fanned triple volley
    {553, SkillAnimStep553, nullptr, SkillAnimDrawFront553, SkillAnimLoad553, SkillAnimFree553},  // javelins
    {566, SkillAnimStep524, nullptr, SkillAnimDrawFront566, nullptr, nullptr},  // the volley
    {603, SkillAnimStep603, nullptr, SkillAnimDrawFront603, SkillAnimLoad603, SkillAnimFree603},  // javelins
    {623, SkillAnimStep623, nullptr, SkillAnimDrawFront623, nullptr, nullptr},  // the volley
    {664, SkillAnimStep664, nullptr, SkillAnimDrawFront664, SkillAnimLoad664, SkillAnimFree664},  // spinning shots
    {680, SkillAnimStep623, nullptr, SkillAnimDrawFront680, nullptr, nullptr},  // the volley
    {716, SkillAnimStep716, SkillAnimDrawBack716, SkillAnimDrawFront716, nullptr, nullptr},  // the orb ring burst
    {741, SkillAnimStep741, nullptr, SkillAnimDrawFront741, nullptr, nullptr},  // the volley
    {782, SkillAnimStep741, nullptr, SkillAnimDrawFront782, nullptr, nullptr},  // the volley
    {809, SkillAnimStep809, nullptr, SkillAnimDrawFront809, nullptr, nullptr},  // spinning shots
    {817, SkillAnimStep817, nullptr, SkillAnimDrawFront817, nullptr, nullptr},  // the volley
    {820, SkillAnimStep820, SkillAnimDrawBack820, nullptr, SkillAnimLoad820, SkillAnimFree820},  // the orb ring
    {1023, SkillAnimStep1023, nullptr, SkillAnimDrawFront1023, nullptr, nullptr},  // the drain
};
const int kSkillAnimRowCount = int(sizeof kSkillAnimRows / sizeof kSkillAnimRows[0]);

void RegisterSkillAnims() {
    CurrentSkillAnimId = 0;
    CurrentSkillAnimSide = 0;
    SkillAnimTablesRecord& t = SkillAnimTables;
    for (int id = 0; id < kSkillAnimIdCount; ++id) {
        t.load[id] = EffectNoop;
        t.step[id] = ReturnZero;
        t.drawBack[id] = EffectNoopDraw;
        t.drawFront[id] = EffectNoopDraw;
        t.free[id] = EffectNoop;
    }
    for (int k = 0; k < kSkillAnimRowCount; ++k) {
        const SkillAnimRow& row = kSkillAnimRows[k];
        if (row.id == 0 || row.id >= kSkillAnimIdCount || !row.step) continue;
        t.step[row.id] = row.step;
        if (row.drawBack) t.drawBack[row.id] = row.drawBack;
        if (row.drawFront) t.drawFront[row.id] = row.drawFront;
        if (row.load) t.load[row.id] = row.load;
        if (row.free) t.free[row.id] = row.free;
    }
}

int RunSkillAnim(uint16_t skillId, int32_t side) {
    if (uint16_t(skillId - 1) > 1022) {
        CurrentSkillAnimId = 0;
        CurrentSkillAnimSide = 0;
        return 0;
    }
    CurrentSkillAnimId = skillId;
    CurrentSkillAnimSide = side;
    return SkillAnimTables.step[skillId](side);
}

void DrawSkillAnimBack() { SkillAnimTables.drawBack[CurrentSkillAnimId](CurrentSkillAnimSide); }
void DrawSkillAnimFront() { SkillAnimTables.drawFront[CurrentSkillAnimId](CurrentSkillAnimSide); }

void RegisterSkillAnimsModule() {
    // The tables hold their defaults from the moment the module is known, and
    // are filled again at start-up, after the work screens exist.
    RegisterSkillAnims();
    AddGameHook(HookStartupRegistries, [] {
        RegisterSkillAnims();
        return 0;
    });
    SkillAnimLink = SkillAnimLinkRecord{LoadSkillAnimImages, FreeSkillAnimImages, ResetSkillAnimWork,
                                        RunSkillAnim,        DrawSkillAnimBack,   DrawSkillAnimFront};
}
