#include "skill_anims/skill_anims.h"

#include "battle_scene/skill_anim_link.h"
#include "framework/game_hooks.h"
#include "skill_anims/anim_layers.h"
#include "skill_anims/anim_work.h"
#include "skill_anims/anims_001_016.h"
#include "skill_anims/anims_017_019.h"
#include "skill_anims/anims_020_029.h"
#include "skill_anims/anims_030_041.h"
#include "skill_anims/anim_layers.h"
#include "skill_anims/anims_043_050.h"
#include "skill_anims/anims_051_059.h"
#include "skill_anims/anims_060_070.h"
#include "skill_anims/anims_301_309.h"
#include "skill_anims/anims_801_820.h"
#include "skill_anims/anims_borrowed.h"
#include "skill_anims/effect_sheets.h"
#include "skill_rules/skill_rules.h"

SkillAnimTablesRecord SkillAnimTables;
uint16_t CurrentSkillAnimId = 0;
int32_t CurrentSkillAnimSide = 0;

// Every id that owns an animation, in id order: its step and whichever
// companions it has (null: the default). A callback that serves several ids
// stands in the row of each. A row without a step only loads images that
// other ids' animations draw, until its own animation is built.
const SkillAnimRow kSkillAnimRows[] = {
    // id    step               draw-back  draw-front               load     free
    {1, SkillAnimStep001, SkillAnimDrawBack001, SkillAnimDrawFront001, nullptr, nullptr},  // eruption
    {11, SkillAnimStep011, nullptr, SkillAnimDrawFront011, SkillAnimLoad011, SkillAnimFree011},  // wave bullet
    {12, SkillAnimStep012, DrawScreenTintWhite, SkillAnimDrawFront012, SkillAnimLoad012, SkillAnimFree012},  // sniper
    {13, SkillAnimStep013, nullptr, SkillAnimDrawFront013, nullptr, nullptr},  // talismans
    {14, SkillAnimStep014, nullptr, SkillAnimDrawFront014, SkillAnimLoad014, SkillAnimFree014},  // falling objects
    {15, SkillAnimStep015, nullptr, SkillAnimDrawFront015, nullptr, nullptr},  // circling orbs
    {16, SkillAnimStep016, nullptr, SkillAnimDrawFront016, SkillAnimLoad016, SkillAnimFree016},  // falling star
    {17, SkillAnimStep017, nullptr, SkillAnimDrawFront017, SkillAnimLoad017, SkillAnimFree017},  // anger beam
    {18, SkillAnimStep018, nullptr, SkillAnimDrawFront018, nullptr, nullptr},  // bomb
    {19, SkillAnimStep019, nullptr, SkillAnimDrawFront019, nullptr, nullptr},  // beam
    {20, SkillAnimStep020, SkillAnimDrawBack020, SkillAnimDrawFront020, nullptr, nullptr},  // drifting balls
    {21, SkillAnimStep021, nullptr, SkillAnimDrawFront021, nullptr, nullptr},  // beam and escort shots
    {22, SkillAnimStep022, nullptr, SkillAnimDrawFront022, nullptr, nullptr},  // four orbs
    {23, SkillAnimStep023, nullptr, SkillAnimDrawFront023, nullptr, nullptr},  // ground shock wave
    {24, SkillAnimStep024, nullptr, SkillAnimDrawFront024, nullptr, nullptr},  // beam from light streaks
    {25, SkillAnimStep025, nullptr, SkillAnimDrawFront025, nullptr, nullptr},  // marks and dashed streaks
    {26, SkillAnimStep026, nullptr, SkillAnimDrawFront026, SkillAnimLoad026, SkillAnimFree026},  // lance volley
    {27, SkillAnimStep027, nullptr, nullptr, nullptr, nullptr},  // red lunge
    {28, SkillAnimStep028, nullptr, SkillAnimDrawFront028, nullptr, nullptr},  // twin blades
    {29, SkillAnimStep029, nullptr, SkillAnimDrawFront029, nullptr, nullptr},  // scales from above the head
    {30, SkillAnimStep030, nullptr, SkillAnimDrawFront030, nullptr, nullptr},  // small shock wave
    {31, SkillAnimStep030, nullptr, SkillAnimDrawFront031, nullptr, nullptr},  // small shock wave
    {32, SkillAnimStep032, nullptr, SkillAnimDrawFront032, nullptr, nullptr},  // stream of orbs
    {33, SkillAnimStep033, nullptr, SkillAnimDrawFront033, nullptr, nullptr},  // fans of orbs
    {34, SkillAnimStep034, nullptr, SkillAnimDrawFront034, SkillAnimLoad034, SkillAnimFree034},  // triangle
    {35, SkillAnimStep035, nullptr, SkillAnimDrawFront035, nullptr, nullptr},  // orbs turned shots
    {36, SkillAnimStep036, nullptr, SkillAnimDrawFront036, nullptr, nullptr},  // fans of scales
    {37, SkillAnimStep037, SkillAnimDrawBack037, SkillAnimDrawFront037, nullptr, nullptr},  // pillars
    {38, SkillAnimStep038, SkillAnimDrawBack037, SkillAnimDrawFront037, nullptr, nullptr},  // slanted pillars
    {39, SkillAnimStep039, nullptr, SkillAnimDrawFront039, nullptr, nullptr},  // aimed scales
    {40, SkillAnimStep040, nullptr, nullptr, nullptr, nullptr},  // shake and red flash
    {41, SkillAnimStep041, SkillAnimDrawBack041, SkillAnimDrawFront041, nullptr, nullptr},  // burst at the feet
    // Skills 43-50 (skill 42 has none).
    {43, SkillAnimStep043, SkillAnimDrawBack043, SkillAnimDrawFront043, nullptr, nullptr},  // spotlight
    {44, SkillAnimStep044, nullptr, SkillAnimDrawFront044, SkillAnimLoad044, SkillAnimFree044},  // plasters
    {45, SkillAnimStep045, nullptr, SkillAnimDrawFront045, nullptr, nullptr},  // hops and rings
    {46, SkillAnimStep041, SkillAnimDrawBack046, SkillAnimDrawFront046, nullptr, nullptr},  // burst at the feet
    {47, SkillAnimStep047, DrawScreenDarken, SkillAnimDrawFront047, nullptr, nullptr},  // glow and sparkle
    {48, SkillAnimStep048, nullptr, nullptr, nullptr, nullptr},  // shaking red
    {49, SkillAnimStep049, nullptr, nullptr, nullptr, nullptr},  // vanishing
    {50, SkillAnimStep050, nullptr, SkillAnimDrawFront050, nullptr, nullptr},  // swelling burst
    // Skills 51-59.
    {51, SkillAnimStep051, nullptr, SkillAnimDrawFront051, nullptr, nullptr},  // ring of lights
    {52, SkillAnimStep052, nullptr, SkillAnimDrawFront052, nullptr, nullptr},  // flickering aura
    {53, SkillAnimStep053, SkillAnimDrawBack053, SkillAnimDrawFront053, nullptr, nullptr},  // band and sparkle
    {54, SkillAnimStep054, SkillAnimDrawBack054, SkillAnimDrawFront054, nullptr, nullptr},  // climbing rings
    {55, SkillAnimStep055, SkillAnimDrawBack055, SkillAnimDrawFront055, nullptr, nullptr},  // parting rings
    {56, SkillAnimStep056, nullptr, SkillAnimDrawFront056, nullptr, nullptr},  // rows of diamonds
    {57, SkillAnimStep057, nullptr, SkillAnimDrawFront057, nullptr, nullptr},  // homing fan
    {58, SkillAnimStep058, nullptr, SkillAnimDrawFront056, nullptr, nullptr},  // lines of diamonds
    {59, SkillAnimStep059, nullptr, SkillAnimDrawFront059, nullptr, nullptr},  // sweeping beams
    // Skills 60-70.
    {60, SkillAnimStep060, DrawScreenDarken, SkillAnimDrawFront060, nullptr, nullptr},  // talismans
    {61, SkillAnimStep061, SkillAnimDrawBack061, SkillAnimDrawFront061, nullptr, nullptr},  // rising ring
    {62, SkillAnimStep061, SkillAnimDrawBack062, SkillAnimDrawFront062, nullptr, nullptr},  // rising ring
    {63, SkillAnimStep063, DrawScreenDarkenKeepMode, SkillAnimDrawFront063, nullptr, nullptr},  // burst, hail
    {64, SkillAnimStep064, DrawScreenDarkenKeepMode, SkillAnimDrawFront064, nullptr, nullptr},  // sweep, hail
    {65, SkillAnimStep065, nullptr, SkillAnimDrawFront065, nullptr, nullptr},  // stampede
    {66, SkillAnimStep066, nullptr, SkillAnimDrawFront066, nullptr, nullptr},  // sway under a glow
    {67, SkillAnimStep067, SkillAnimDrawBack041, SkillAnimDrawFront067, SkillAnimLoad067, SkillAnimFree067},  // bar
    {68, SkillAnimStep068, DrawScreenDarken, SkillAnimDrawFront068, nullptr, nullptr},  // the eye
    {69, SkillAnimStep037, SkillAnimDrawBack069, SkillAnimDrawFront037, nullptr, nullptr},  // pillars
    {70, SkillAnimStep038, SkillAnimDrawBack069, SkillAnimDrawFront037, nullptr, nullptr},  // slanted pillars
    // Skills 301-309.
    {301, SkillAnimStep301, SkillAnimDrawBack301, SkillAnimDrawFront301, nullptr, nullptr},  // floor wave, flash
    {302, SkillAnimStep302, nullptr, SkillAnimDrawFront302, SkillAnimLoad302, SkillAnimFree302},  // mirrors
    {303, SkillAnimStep303, nullptr, SkillAnimDrawFront303, nullptr, nullptr},  // circling iron balls
    {304, SkillAnimStep304, SkillAnimDrawBack304, SkillAnimDrawFront304, nullptr, nullptr},  // dropped ball
    {305, SkillAnimStep305, nullptr, SkillAnimDrawFront305, SkillAnimLoad305, SkillAnimFree305},  // crossing beams
    {306, SkillAnimStep306, nullptr, SkillAnimDrawFront306, SkillAnimLoad306, SkillAnimFree306},  // curtain, bolt
    {307, SkillAnimStep307, nullptr, SkillAnimDrawFront307, nullptr, nullptr},  // swords
    {308, SkillAnimStep308, nullptr, SkillAnimDrawFront308, nullptr, nullptr},  // light bars
    {309, SkillAnimStep309, nullptr, SkillAnimDrawFront309, nullptr, nullptr},  // knives
    // Id 627's own animation comes with its block; its image is drawn by
    // skill 68 and so is loaded already.
    {627, nullptr, nullptr, nullptr, SkillAnimLoad627, SkillAnimFree627},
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
        if (row.id == 0 || row.id >= kSkillAnimIdCount) continue;
        if (row.step) t.step[row.id] = row.step;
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
