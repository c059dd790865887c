#include "skill_anims/skill_anims.h"

#include "battle_scene/skill_anim_link.h"
#include "framework/game_hooks.h"
#include "skill_anims/anims_001_016.h"
#include "skill_anims/anims_017_019.h"
#include "skill_anims/anims_020_029.h"
#include "skill_anims/anims_030_041.h"
#include "skill_anims/anims_043_050.h"
#include "skill_anims/anims_051_059.h"
#include "skill_anims/anims_060_070.h"
#include "skill_anims/anims_101_109.h"
#include "skill_anims/anims_110_119.h"
#include "skill_anims/anims_120_128.h"
#include "skill_anims/anims_151_159.h"
#include "skill_anims/anims_160_165.h"
#include "skill_anims/anims_166_180.h"
#include "skill_anims/anims_201_210.h"
#include "skill_anims/anims_211_222.h"
#include "skill_anims/anims_223_234.h"
#include "skill_anims/anims_251_253.h"
#include "skill_anims/anims_254_265.h"
#include "skill_anims/anims_266_278.h"
#include "skill_anims/anims_301_309.h"
#include "skill_anims/anims_310_319.h"
#include "skill_anims/anims_320_329.h"
#include "skill_anims/anims_351_362.h"
#include "skill_anims/anims_363_380.h"
#include "skill_anims/anims_401_405.h"
#include "skill_anims/anims_406_415.h"
#include "skill_anims/anims_416_424.h"
#include "skill_anims/anims_451_456.h"
#include "skill_anims/anims_457_462.h"
#include "skill_anims/anims_463_476.h"
#include "skill_anims/anims_501_510.h"
#include "skill_anims/anims_511_520.h"
#include "skill_anims/anims_521_527.h"
#include "skill_anims/anims_551_555.h"
#include "skill_anims/anims_556_560.h"
#include "skill_anims/anims_561_565.h"
#include "skill_anims/anims_567_571.h"
#include "skill_anims/anims_601_607.h"
#include "skill_anims/anims_608_613.h"
#include "skill_anims/anims_614_619.h"
#include "skill_anims/anims_620_627.h"
#include "skill_anims/anims_651_656.h"
#include "skill_anims/anims_657_662.h"
#include "skill_anims/anims_663_668.h"
#include "skill_anims/anims_669_674.h"
#include "skill_anims/anims_675_683.h"
#include "skill_anims/anims_701_705.h"
#include "skill_anims/anims_706_710.h"
#include "skill_anims/anims_711_716.h"
#include "skill_anims/anims_717_721.h"
#include "skill_anims/anims_722_730.h"
#include "skill_anims/anims_731_737.h"
#include "skill_anims/anims_738_744.h"
#include "skill_anims/anims_751_755.h"
#include "skill_anims/anims_756_763.h"
#include "skill_anims/anims_764_770.h"
#include "skill_anims/anims_771_777.h"
#include "skill_anims/anims_778_783.h"
#include "skill_anims/anims_801_806.h"
#include "skill_anims/anims_1023.h"
#include "skill_anims/anims_807_812.h"
#include "skill_anims/anims_813_820.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/javelin.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/orb_ring.h"
#include "skill_anims/kit/orbits.h"
#include "skill_anims/kit/plants.h"
#include "skill_anims/kit/spin_shot.h"
#include "skill_anims/kit/summons.h"
#include "skill_anims/kit/fanned_volley.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/anim_images.h"

SkillAnimTablesRecord SkillAnimTables;
uint16_t CurrentSkillAnimId = 0;
int32_t CurrentSkillAnimSide = 0;

// Every id that owns an animation, in id order: its step and whichever
// companions it has (null: the default). A callback that serves several ids
// stands in the row of each. The image callbacks name the id whose own images
// they load (LoadImagesOf<id>: the row's own, or the images of another id it
// draws) and the ids whose images they free (164's pillars go with 160's).
const SkillAnimRow kSkillAnimRows[] = {
    // id    step               draw-back  draw-front               load     free
    {1, SkillAnimStep001, DrawEruptionBack, SkillAnimDrawFront001, nullptr, nullptr},  // eruption
    {11, SkillAnimStep011, nullptr, SkillAnimDrawFront011, LoadImagesOf<11>, FreeImagesOf<11>},  // wave bullet
    {12, SkillAnimStep012, DrawScreenTintWhite, SkillAnimDrawFront012, LoadImagesOf<12>, FreeImagesOf<12>},  // sniper
    {13, SkillAnimStep013, nullptr, SkillAnimDrawFront013, nullptr, nullptr},  // talismans
    {14, SkillAnimStep014, nullptr, SkillAnimDrawFront014, LoadImagesOf<14>, FreeImagesOf<14>},  // falling objects
    {15, SkillAnimStep015, nullptr, SkillAnimDrawFront015, nullptr, nullptr},  // circling orbs
    {16, SkillAnimStep016, nullptr, SkillAnimDrawFront016, LoadImagesOf<16>, FreeImagesOf<16>},  // falling star
    {17, SkillAnimStep017, nullptr, SkillAnimDrawFront017, LoadImagesOf<17>, FreeImagesOf<17>},  // anger beam
    {18, SkillAnimStep018, nullptr, SkillAnimDrawFront018, nullptr, nullptr},  // bomb
    {19, SkillAnimStep019, nullptr, SkillAnimDrawFront019, nullptr, nullptr},  // beam
    {20, SkillAnimStep020, SkillAnimDrawBack020, SkillAnimDrawFront020, nullptr, nullptr},  // drifting balls
    {21, SkillAnimStep021, nullptr, SkillAnimDrawFront021, nullptr, nullptr},  // beam and escort shots
    {22, SkillAnimStep022, nullptr, SkillAnimDrawFront022, nullptr, nullptr},  // four orbs
    {23, SkillAnimStep023, nullptr, SkillAnimDrawFront023, nullptr, nullptr},  // ground shock wave
    {24, SkillAnimStep024, nullptr, SkillAnimDrawFront024, nullptr, nullptr},  // beam from light streaks
    {25, SkillAnimStep025, nullptr, SkillAnimDrawFront025, nullptr, nullptr},  // marks and dashed streaks
    {26, SkillAnimStep026, nullptr, SkillAnimDrawFront026, LoadImagesOf<26>, FreeImagesOf<26>},  // lance volley
    {27, SkillAnimStep027, nullptr, nullptr, nullptr, nullptr},  // red lunge
    {28, SkillAnimStep028, nullptr, SkillAnimDrawFront028, nullptr, nullptr},  // twin blades
    {29, SkillAnimStep029, nullptr, SkillAnimDrawFront029, nullptr, nullptr},  // scales from above the head
    {30, SkillAnimStep030, nullptr, SkillAnimDrawFront030, nullptr, nullptr},  // small shock wave
    {31, SkillAnimStep030, nullptr, SkillAnimDrawFront031, nullptr, nullptr},  // small shock wave
    {32, SkillAnimStep032, nullptr, SkillAnimDrawFront032, nullptr, nullptr},  // stream of orbs
    {33, SkillAnimStep033, nullptr, SkillAnimDrawFront033, nullptr, nullptr},  // fans of orbs
    {34, SkillAnimStep034, nullptr, SkillAnimDrawFront034, LoadImagesOf<34>, FreeImagesOf<34>},  // triangle
    {35, SkillAnimStep035, nullptr, SkillAnimDrawFront035, nullptr, nullptr},  // orbs turned shots
    {36, SkillAnimStep036, nullptr, SkillAnimDrawFront036, nullptr, nullptr},  // fans of scales
    {37, SkillAnimStep037, SkillAnimDrawBack037, SkillAnimDrawFront037, nullptr, nullptr},  // pillars
    {38, SkillAnimStep038, SkillAnimDrawBack037, SkillAnimDrawFront037, nullptr, nullptr},  // slanted pillars
    {39, SkillAnimStep039, nullptr, SkillAnimDrawFront039, nullptr, nullptr},  // aimed scales
    {40, SkillAnimStep040, nullptr, nullptr, nullptr, nullptr},  // shake and red flash
    {41, SkillAnimStep041, SkillAnimDrawBack041, SkillAnimDrawFront041, nullptr, nullptr},  // burst at the feet
    // Skills 43-50 (skill 42 has none).
    {43, SkillAnimStep043, SkillAnimDrawBack043, SkillAnimDrawFront043, nullptr, nullptr},  // spotlight
    {44, SkillAnimStep044, nullptr, SkillAnimDrawFront044, LoadImagesOf<44>, FreeImagesOf<44>},  // plasters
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
    {67, SkillAnimStep067, SkillAnimDrawBack041, SkillAnimDrawFront067, LoadImagesOf<67>, FreeImagesOf<67>},  // bar
    {68, SkillAnimStep068, DrawScreenDarken, SkillAnimDrawFront068, nullptr, nullptr},  // the eye
    {69, SkillAnimStep037, SkillAnimDrawBack069, SkillAnimDrawFront037, nullptr, nullptr},  // pillars
    {70, SkillAnimStep038, SkillAnimDrawBack069, SkillAnimDrawFront037, nullptr, nullptr},  // slanted pillars
    {101, SkillAnimStep101, nullptr, SkillAnimDrawFront101, LoadImagesOf<101>, FreeImagesOf<101>},  // fire pillars
    {102, SkillAnimStep102, DrawScreenTintRed, SkillAnimDrawFront102, LoadImagesOf<102>, FreeImagesOf<102>},  // fire ball
    {103, SkillAnimStep103, DrawScreenTintRed, SkillAnimDrawFront103, nullptr, nullptr},  // gathering flames
    {104, SkillAnimStep104, nullptr, SkillAnimDrawFront104, LoadImagesOf<102>, FreeImagesOf<102>},  // doll fire ball
    {105, SkillAnimStep105, nullptr, SkillAnimDrawFront105, LoadImagesOf<105>, FreeImagesOf<105>},  // burning grass
    {106, SkillAnimStep106, nullptr, SkillAnimDrawFront106, LoadImagesOf<106>, FreeImagesOf<106>},  // fire javelins
    {107, SkillAnimStep107, nullptr, SkillAnimDrawFront107, nullptr, nullptr},  // hail of fire
    {108, SkillAnimStep108, nullptr, SkillAnimDrawFront108, LoadImagesOf<108>, FreeImagesOf<108>},  // dancing flames
    {109, SkillAnimStep109, SkillAnimDrawBack109, SkillAnimDrawFront109, LoadImagesOf<109>, FreeImagesOf<109>},  // explosion
    {110, SkillAnimStep110, SkillAnimDrawBack110, SkillAnimDrawFront001, nullptr, nullptr},  // eruption
    {111, SkillAnimStep111, SkillAnimDrawBack111, SkillAnimDrawFront111, LoadImagesOf<111>, FreeImagesOf<111>},  // walls of fire
    {112, SkillAnimStep112, nullptr, SkillAnimDrawFront112, nullptr, nullptr},  // javelins and lava
    {113, SkillAnimStep113, nullptr, SkillAnimDrawFront113, nullptr, nullptr},  // meteors and lava
    {114, SkillAnimStep114, SkillAnimDrawBack114, SkillAnimDrawFront114, nullptr, nullptr},  // wave and orbit
    {115, SkillAnimStep115, nullptr, SkillAnimDrawFront115, nullptr, nullptr},  // ring of flames
    {116, SkillAnimStep116, nullptr, SkillAnimDrawFront116, nullptr, nullptr},  // five fire shots
    {117, SkillAnimStep117, nullptr, SkillAnimDrawFront117, nullptr, nullptr},  // balls with trails
    {118, SkillAnimStep118, nullptr, SkillAnimDrawFront118, nullptr, nullptr},  // sweeping column
    {119, SkillAnimStep119, SkillAnimDrawBack119, SkillAnimDrawFront119, nullptr, nullptr},  // circling flames
    {120, SkillAnimStep120, SkillAnimDrawBack120, SkillAnimDrawFront120, nullptr, nullptr},  // burning orbit
    {121, SkillAnimStep121, nullptr, SkillAnimDrawFront121, nullptr, nullptr},  // grass and rising balls
    {122, BeastSummonStep, DrawScreenDarken, SkillAnimDrawFront122, LoadImagesOf<122>, FreeImagesOf<122>},  // beast summon
    {123, SkillAnimStep123, nullptr, SkillAnimDrawFront123, nullptr, nullptr},  // three-shot volley
    {124, SkillAnimStep124, nullptr, SkillAnimDrawFront124, nullptr, nullptr},  // two eruptions
    {125, SkillAnimStep125, nullptr, SkillAnimDrawFront125, nullptr, nullptr},  // balls at the feet
    {126, SkillAnimStep126, nullptr, SkillAnimDrawFront126, nullptr, nullptr},  // fire bubbles
    {127, SkillAnimStep127, nullptr, SkillAnimDrawFront127, nullptr, nullptr},  // lines of talismans
    {128, SkillAnimStep128, SkillAnimDrawBack128, SkillAnimDrawFront128, nullptr, nullptr},  // plain orbit
    {151, SkillAnimStep151, SkillAnimDrawBack151, SkillAnimDrawFront151, LoadImagesOf<151>, FreeImagesOf<151>},  // tidal waves
    {152, SkillAnimStep152, SkillAnimDrawBack152, SkillAnimDrawFront152, LoadImagesOf<152>, FreeImagesOf<152>},  // waterfall and drops
    {153, SkillAnimStep153, SkillAnimDrawBack153, SkillAnimDrawFront153, nullptr, nullptr},  // bubbles over a puddle
    {154, SkillAnimStep154, DrawScreenTintWhite, SkillAnimDrawFront154, nullptr, nullptr},  // freezing block
    {155, SkillAnimStep155, nullptr, SkillAnimDrawFront155, LoadImagesOf<155>, FreeImagesOf<155>},  // water javelins
    {156, SkillAnimStep156, SkillAnimDrawBack156, SkillAnimDrawFront156, nullptr, nullptr},  // three geysers
    {157, SkillAnimStep157, nullptr, SkillAnimDrawFront157, nullptr, nullptr},  // water cutter
    {158, SkillAnimStep158, nullptr, SkillAnimDrawFront158, nullptr, nullptr},  // orbiting cutters
    {159, SkillAnimStep159, nullptr, SkillAnimDrawFront159, nullptr, nullptr},  // volley from the front
    {160, SkillAnimStep160, SkillAnimDrawBack160, SkillAnimDrawFront160, LoadImagesOf<160>, FreeImagesOf<160, 164>},  // water cannon
    {161, SkillAnimStep161, SkillAnimDrawBack161, SkillAnimDrawFront161, LoadImagesOf<161>, FreeImagesOf<161>},  // water breath
    {162, SkillAnimStep162, nullptr, SkillAnimDrawFront162, nullptr, nullptr},  // needle rain and ice block
    {163, SkillAnimStep163, DrawScreenTintWhite, SkillAnimDrawFront163, nullptr, nullptr},  // needle rain in white
    {164, SkillAnimStep164, nullptr, SkillAnimDrawFront164, LoadImagesOf<164>, nullptr},  // ice pillars (freed with 160)
    {165, SkillAnimStep165, SkillAnimDrawBack165, SkillAnimDrawFront165, nullptr, nullptr},  // mist spiral
    {166, SkillAnimStep166, SkillAnimDrawBack166, SkillAnimDrawFront166, LoadImagesOf<166>, FreeImagesOf<166>},  // geyser
    {167, SkillAnimStep167, nullptr, SkillAnimDrawFront167, nullptr, nullptr},  // lobbed drops
    {168, SkillAnimStep168, SkillAnimDrawBack156, SkillAnimDrawFront168, nullptr, nullptr},  // burst at the feet
    {169, SkillAnimStep169, nullptr, SkillAnimDrawFront169, nullptr, nullptr},  // rain of beams
    {170, SkillAnimStep170, SkillAnimDrawBack170, SkillAnimDrawFront170, LoadImagesOf<170>, FreeImagesOf<170>},  // rain curtains
    {171, SkillAnimStep171, SkillAnimDrawBack171, nullptr, nullptr, nullptr},  // waves rolling away
    {172, SkillAnimStep172, SkillAnimDrawBack172, SkillAnimDrawFront172, nullptr, nullptr},  // double spiral
    {173, SkillAnimStep173, SkillAnimDrawBack173, DrawEmptyLayer, nullptr, nullptr},  // pool and cracks
    {174, BeastSummonStep, DrawScreenDarken, SkillAnimDrawFront174, LoadImagesOf<174>, FreeImagesOf<174>},  // beast
    {175, SkillAnimStep175, nullptr, SkillAnimDrawFront175, nullptr, nullptr},  // shots from above the head
    {176, SkillAnimStep176, nullptr, SkillAnimDrawFront176, nullptr, nullptr},  // three blades
    {177, SkillAnimStep177, nullptr, SkillAnimDrawFront177, LoadImagesOf<177>, FreeImagesOf<177>},  // bubbles
    {178, LobbedMudBallsStep, nullptr, SkillAnimDrawFront178, nullptr, nullptr},  // bouncing mud balls
    {179, SkillAnimStep127, nullptr, SkillAnimDrawFront179, nullptr, nullptr},  // lines of talismans
    {180, SkillAnimStep180, nullptr, SkillAnimDrawFront180, LoadImagesOf<180>, FreeImagesOf<180>},  // mud field
    {201, SkillAnimStep201, SkillAnimDrawBack201, SkillAnimDrawFront201, LoadImagesOf<201>, FreeImagesOf<201>},  // plants toss the target
    {202, SkillAnimStep202, SkillAnimDrawBack202, SkillAnimDrawFront202, nullptr, nullptr},  // vines spiral up
    {203, SkillAnimStep203, nullptr, SkillAnimDrawFront203, nullptr, nullptr},  // charged shot
    {204, SkillAnimStep204, DrawScreenTintGreen, SkillAnimDrawFront204, nullptr, nullptr},  // orbs under a green tint
    {205, SkillAnimStep205, nullptr, SkillAnimDrawFront205, nullptr, nullptr},  // ball of light bursts into petals
    {206, SkillAnimStep206, nullptr, SkillAnimDrawFront206, LoadImagesOf<206>, FreeImagesOf<206>},  // grass lance volley
    {207, SeedBurstStep, nullptr, SkillAnimDrawFront207, nullptr, nullptr},  // seeds burst and fly back
    {208, SkillAnimStep208, nullptr, SkillAnimDrawFront208, nullptr, nullptr},  // kunai from the front
    {209, SkillAnimStep209, SkillAnimDrawBack209, SkillAnimDrawFront209, LoadImagesOf<209>, FreeImagesOf<209>},  // petal storm
    {210, SkillAnimStep210, nullptr, SkillAnimDrawFront210, LoadImagesOf<210>, FreeImagesOf<210>},  // ring of flowers
    {211, SkillAnimStep211, DrawScreenTintGreen, SkillAnimDrawFront211, nullptr, nullptr},  // storm of leaves
    {212, SkillAnimStep212, nullptr, SkillAnimDrawFront212, nullptr, nullptr},  // rainbow beams
    {213, SkillAnimStep213, DrawScreenTintWhite, SkillAnimDrawFront213, nullptr, nullptr},  // darts under a white tint
    {214, RipeningPodsStep, SkillAnimDrawBack214, SkillAnimDrawFront214, nullptr, nullptr},  // sparks ripen into pods
    {215, SkillAnimStep215, nullptr, SkillAnimDrawFront215, LoadImagesOf<215>, FreeImagesOf<215>},  // spinning leaf disc
    {216, SkillAnimStep216, SkillAnimDrawBack216, nullptr, LoadImagesOf<216>, FreeImagesOf<216>},  // forest
    {217, SkillAnimStep217, SkillAnimDrawBack217, SkillAnimDrawFront217, nullptr, nullptr},  // seed sprouts
    {218, SkillAnimStep218, SkillAnimDrawBack218, SkillAnimDrawFront218, LoadImagesOf<218>, FreeImagesOf<218>},  // thorny rings
    {219, SkillAnimStep219, SkillAnimDrawBack219, SkillAnimDrawFront219, nullptr, nullptr},  // falling seeds
    {220, SkillAnimStep220, SkillAnimDrawBack220, SkillAnimDrawFront043, nullptr, nullptr},  // spotlight
    {221, SkillAnimStep221, SkillAnimDrawBack221, SkillAnimDrawFront221, nullptr, nullptr},  // petals under a pink tint
    {222, SkillAnimStep222, SkillAnimDrawBack222, SkillAnimDrawFront222, LoadImagesOf<222>, FreeImagesOf<222>},  // fairies
    {223, SkillAnimStep223, SkillAnimDrawBack223, nullptr, LoadImagesOf<223>, FreeImagesOf<223>},  // healing rain
    {224, SkillAnimStep224, SkillAnimDrawBack224, nullptr, LoadImagesOf<224>, FreeImagesOf<224>},  // rising wind
    {225, SkillAnimStep225, nullptr, SkillAnimDrawFront225, nullptr, nullptr},  // drops
    {226, SkillAnimStep225, nullptr, SkillAnimDrawFront226, nullptr, nullptr},  // drops
    {227, SkillAnimStep227, DrawScreenDarken, SkillAnimDrawFront227, LoadImagesOf<227>, FreeImagesOf<227>},  // blue dragon
    {228, SkillAnimStep222, SkillAnimDrawBack228, SkillAnimDrawFront228, nullptr, nullptr},  // sprites circle the actor
    {229, SkillAnimStep229, nullptr, SkillAnimDrawFront229, nullptr, nullptr},  // pods burst into seeds
    {230, SkillAnimStep230, nullptr, SkillAnimDrawFront230, nullptr, nullptr},  // bouncing seeds
    {231, SkillAnimStep231, nullptr, SkillAnimDrawFront231, nullptr, nullptr},  // two fans of orbs
    {232, SkillAnimStep232, SkillAnimDrawBack232, SkillAnimDrawFront232, nullptr, nullptr},  // cloud of petals
    {233, SkillAnimStep233, nullptr, SkillAnimDrawFront233, nullptr, nullptr},  // lines of talismans
    {234, SkillAnimStep225, nullptr, SkillAnimDrawFront234, nullptr, nullptr},  // drops
    {251, SkillAnimStep251, SkillAnimDrawBack251, SkillAnimDrawFront251, LoadImagesOf<251>, FreeImagesOf<251>},  // giant figure
    {252, SkillAnimStep252, SkillAnimDrawBack252, SkillAnimDrawFront252, nullptr, nullptr},  // stone pillars toss
    {253, SkillAnimStep253, nullptr, SkillAnimDrawFront253, nullptr, nullptr},  // boulder and eruption
    // Skills 254-265.
    {254, SkillAnimStep254, nullptr, SkillAnimDrawFront254, LoadImagesOf<254>, FreeImagesOf<254>},  // rock lance volley
    {255, SkillAnimStep255, nullptr, SkillAnimDrawFront255, nullptr, nullptr},  // seven beams
    {256, SkillAnimStep256, nullptr, SkillAnimDrawFront256, nullptr, nullptr},  // circling rocks crash
    {257, SkillAnimStep257, SkillAnimDrawBack257, SkillAnimDrawFront257, nullptr, nullptr},  // rock spikes
    {258, SkillAnimStep258, SkillAnimDrawBack258, SkillAnimDrawFront258, nullptr, nullptr},  // grains, brown tint
    {259, SkillAnimStep259, nullptr, SkillAnimDrawFront259, nullptr, nullptr},  // three stones
    {260, SkillAnimStep260, SkillAnimDrawBack260, SkillAnimDrawFront260, nullptr, nullptr},  // spiralling orbs
    {261, SkillAnimStep261, nullptr, SkillAnimDrawFront261, nullptr, nullptr},  // one stone
    {262, SkillAnimStep262, nullptr, SkillAnimDrawFront262, nullptr, nullptr},  // falling orbs erupt
    {263, SkillAnimStep263, nullptr, SkillAnimDrawFront263, nullptr, nullptr},  // wave of light bars
    {264, SkillAnimStep264, nullptr, SkillAnimDrawFront264, nullptr, nullptr},  // fan of grains
    {265, SkillAnimStep265, nullptr, SkillAnimDrawFront265, nullptr, nullptr},  // bouncing stones
    // Skills 266-278.
    {266, SkillAnimStep266, nullptr, SkillAnimDrawFront266, nullptr, nullptr},  // circling earth orbs
    {267, SkillAnimStep267, SkillAnimDrawBack267, SkillAnimDrawFront267, nullptr, nullptr},  // falling traps
    {268, SkillAnimStep268, SkillAnimDrawBack268, nullptr, LoadImagesOf<268>, FreeImagesOf<268>},  // sand band
    {269, SkillAnimStep269, nullptr, SkillAnimDrawFront269, nullptr, nullptr},  // lobbed mud balls
    {270, SkillAnimStep270, nullptr, SkillAnimDrawFront270, nullptr, nullptr},  // stone rain
    {271, SkillAnimStep271, nullptr, SkillAnimDrawFront271, nullptr, nullptr},  // fans of earth orbs
    {272, SkillAnimStep272, nullptr, SkillAnimDrawFront272, nullptr, nullptr},  // rain of earth orbs
    {273, SkillAnimStep233, nullptr, SkillAnimDrawFront273, nullptr, nullptr},  // talisman diamond volley
    {274, SkillAnimStep274, SkillAnimDrawBack274, SkillAnimDrawFront274, nullptr, nullptr},  // spiral round the actor
    {275, SkillAnimStep227, DrawScreenDarken, SkillAnimDrawFront275, LoadImagesOf<275>, FreeImagesOf<275>},  // earth beast
    {276, SkillAnimStep276, SkillAnimDrawBack276, SkillAnimDrawFront276, nullptr, nullptr},  // eruptions, quake
    {277, HangingLightsStep, SkillAnimDrawBack277, SkillAnimDrawFront277, LoadImagesOf<277>, FreeImagesOf<277>},  // golden lights
    {278, SkillAnimStep278, SkillAnimDrawBack278, SkillAnimDrawFront278, nullptr, nullptr},  // thrown earth ball
    // Skills 301-309.
    {301, SkillAnimStep301, SkillAnimDrawBack301, SkillAnimDrawFront301, nullptr, nullptr},  // floor wave, flash
    {302, SkillAnimStep302, nullptr, SkillAnimDrawFront302, LoadImagesOf<302>, FreeImagesOf<302>},  // mirrors
    {303, SkillAnimStep303, nullptr, SkillAnimDrawFront303, nullptr, nullptr},  // circling iron balls
    {304, SkillAnimStep304, SkillAnimDrawBack304, SkillAnimDrawFront304, nullptr, nullptr},  // dropped ball
    {305, SkillAnimStep305, nullptr, SkillAnimDrawFront305, LoadImagesOf<305>, FreeImagesOf<305>},  // crossing beams
    {306, SkillAnimStep306, nullptr, SkillAnimDrawFront306, LoadImagesOf<306>, FreeImagesOf<306>},  // curtain, bolt
    {307, SkillAnimStep307, nullptr, SkillAnimDrawFront307, nullptr, nullptr},  // swords
    {308, SkillAnimStep308, nullptr, SkillAnimDrawFront308, nullptr, nullptr},  // light bars
    {309, SkillAnimStep309, nullptr, SkillAnimDrawFront309, nullptr, nullptr},  // knives
    // Skills 310-319.
    {310, SkillAnimStep310, nullptr, SkillAnimDrawFront310, nullptr, nullptr},  // two blades of light
    {311, SkillAnimStep311, nullptr, SkillAnimDrawFront311, nullptr, nullptr},  // crossing bolts
    {312, SkillAnimStep312, nullptr, SkillAnimDrawFront312, nullptr, nullptr},  // beams sink into the ground
    {313, SkillAnimStep313, SkillAnimDrawBack313, SkillAnimDrawFront313, nullptr, nullptr},  // shots from behind
    {314, SkillAnimStep314, nullptr, SkillAnimDrawFront314, LoadImagesOf<314>, FreeImagesOf<314>},  // gear wheels
    {315, SkillAnimStep315, nullptr, SkillAnimDrawFront315, nullptr, nullptr},  // three knives
    {316, SkillAnimStep316, nullptr, SkillAnimDrawFront316, nullptr, nullptr},  // rings close on the actor
    {317, SkillAnimStep317, nullptr, SkillAnimDrawFront317, nullptr, nullptr},  // focus lines
    {318, SkillAnimStep318, DrawScreenTintOrange, SkillAnimDrawFront317, nullptr, nullptr},  // lunge, orange tint
    {319, SkillAnimStep319, nullptr, nullptr, nullptr, nullptr},  // silver glow
    // Skills 320-329.
    {320, SkillAnimStep320, nullptr, SkillAnimDrawFront320, nullptr, nullptr},  // flash at the actor
    {321, SkillAnimStep321, DrawScreenDarken, SkillAnimDrawFront321, LoadImagesOf<321>, FreeImagesOf<321>},  // white tiger
    {322, SkillAnimStep322, nullptr, SkillAnimDrawFront322, nullptr, nullptr},  // traps thrown
    {323, SkillAnimStep323, nullptr, SkillAnimDrawFront323, nullptr, nullptr},  // bouncing knives
    {324, SkillAnimStep324, nullptr, SkillAnimDrawFront324, nullptr, nullptr},  // iron balls bounce off
    {325, SkillAnimStep325, nullptr, SkillAnimDrawFront325, nullptr, nullptr},  // three knives
    {326, SkillAnimStep326, nullptr, SkillAnimDrawFront326, nullptr, nullptr},  // three beams
    {327, SkillAnimStep327, nullptr, SkillAnimDrawFront327, nullptr, nullptr},  // talismans
    {328, SkillAnimStep328, SkillAnimDrawBack328, SkillAnimDrawFront328, LoadImagesOf<328>, FreeImagesOf<328>},  // spikes
    {329, SkillAnimStep329, nullptr, SkillAnimDrawFront304, nullptr, nullptr},  // iron ball dropped
    {351, SkillAnimStep351, SkillAnimDrawBack351, SkillAnimDrawFront351, nullptr, nullptr},  // whirlwind lift
    {352, SkillAnimStep352, SkillAnimDrawBack352, SkillAnimDrawFront352, LoadImagesOf<352>, FreeImagesOf<352>},  // wind backdrop, streaks
    {353, SkillAnimStep353, nullptr, SkillAnimDrawFront353, LoadImagesOf<353>, FreeImagesOf<353>},  // wind javelins
    {354, SkillAnimStep354, nullptr, SkillAnimDrawFront354, nullptr, nullptr},  // one wind ball
    {355, SkillAnimStep355, nullptr, SkillAnimDrawFront355, nullptr, nullptr},  // four orbs close in
    {356, SkillAnimStep356, nullptr, SkillAnimDrawFront356, nullptr, nullptr},  // turning blades
    {357, SkillAnimStep357, nullptr, SkillAnimDrawFront357, nullptr, nullptr},  // blades flying on
    {358, SkillAnimStep358, SkillAnimDrawBack358, SkillAnimDrawFront358, nullptr, nullptr},  // swaying whirlwinds
    {359, SkillAnimStep359, SkillAnimDrawBack359, SkillAnimDrawFront359, LoadImagesOf<359>, FreeImagesOf<359>},  // band, whirl, balls
    {360, SkillAnimStep360, SkillAnimDrawBack360, SkillAnimDrawFront360, LoadImagesOf<360>, FreeImagesOf<360>},  // blades from above
    {361, SkillAnimStep361, nullptr, SkillAnimDrawFront361, nullptr, nullptr},  // three cutters
    {362, SkillAnimStep362, DrawScreenTintGreen, SkillAnimDrawFront362, nullptr, nullptr},  // leaf storm, mixed petals
    // Skills 363-380.
    {363, SkillAnimStep363, nullptr, SkillAnimDrawFront363, nullptr, nullptr},  // ring of wind orbs
    {364, SkillAnimStep364, nullptr, SkillAnimDrawFront364, nullptr, nullptr},  // two wind shots
    {365, SkillAnimStep365, SkillAnimDrawBack365, nullptr, nullptr, nullptr},  // wind band sweeps
    {366, SkillAnimStep366, nullptr, SkillAnimDrawFront366, nullptr, nullptr},  // whirlwind carries the doll away
    {367, SkillAnimStep367, SkillAnimDrawBack367, SkillAnimDrawFront367, nullptr, nullptr},  // orbs spiral down
    {368, SkillAnimStep368, nullptr, SkillAnimDrawFront368, LoadImagesOf<368>, FreeImagesOf<368>},  // wind ring turns
    {369, SkillAnimStep369, nullptr, SkillAnimDrawFront369, LoadImagesOf<369>, FreeImagesOf<369>},  // faster wind ring
    {370, SkillAnimStep370, SkillAnimDrawBack370, nullptr, LoadImagesOf<370>, FreeImagesOf<370>},  // calm pictures
    {371, SkillAnimStep371, nullptr, SkillAnimDrawFront371, nullptr, nullptr},  // three slower wind shots
    {372, SkillAnimStep372, nullptr, SkillAnimDrawFront372, nullptr, nullptr},  // three waves of scales
    {373, SkillAnimStep373, nullptr, SkillAnimDrawFront373, LoadImagesOf<373>, FreeImagesOf<373>},  // spinning wind figure
    {374, SkillAnimStep374, nullptr, SkillAnimDrawFront374, nullptr, nullptr},  // wind balls in a fan
    {375, SkillAnimStep327, nullptr, SkillAnimDrawFront375, nullptr, nullptr},  // nine talismans
    {376, SkillAnimStep376, SkillAnimDrawBack376, nullptr, LoadImagesOf<376>, FreeImagesOf<376>},  // wind band at the actor
    {377, SkillAnimStep377, nullptr, SkillAnimDrawFront377, nullptr, nullptr},  // balls one after another
    {378, SkillAnimStep378, SkillAnimDrawBack360, SkillAnimDrawFront378, nullptr, nullptr},  // blades over a band
    {379, SkillAnimStep370, SkillAnimDrawBack379, nullptr, LoadImagesOf<379>, FreeImagesOf<379>},  // calm pictures
    {380, LightColumnStep, DrawScreenDarkenAndSprite, SkillAnimDrawFront380, nullptr, nullptr},  // column of light, flash
    // Skills 401-405.
    {401, SkillAnimStep401, DrawScreenDarken, SkillAnimDrawFront401, LoadImagesOf<401>, FreeImagesOf<401>},  // falling bolt
    {402, SkillAnimStep402, nullptr, SkillAnimDrawFront402, nullptr, nullptr},  // bolt thrown sideways
    {403, SkillAnimStep403, nullptr, SkillAnimDrawFront403, LoadImagesOf<403>, FreeImagesOf<403>},  // lightning lances
    {404, SkillAnimStep404, nullptr, SkillAnimDrawFront404, nullptr, nullptr},  // four homing sparks
    {405, SkillAnimStep405, nullptr, SkillAnimDrawFront405, nullptr, nullptr},  // five strikes
    // Skills 406-415.
    {406, SkillAnimStep406, nullptr, SkillAnimDrawFront406, LoadImagesOf<406>, FreeImagesOf<406>},  // disc, darkness
    {407, SkillAnimStep407, nullptr, SkillAnimDrawFront407, LoadImagesOf<407>, FreeImagesOf<407>},  // thunder strike
    {408, SkillAnimStep408, nullptr, SkillAnimDrawFront408, LoadImagesOf<408>, FreeImagesOf<408>},  // magnetic ball
    {409, SkillAnimStep409, nullptr, SkillAnimDrawFront409, nullptr, nullptr},  // bursting pod
    {410, SkillAnimStep410, nullptr, SkillAnimDrawFront410, nullptr, nullptr},  // charged mirrors
    {411, SkillAnimStep411, nullptr, SkillAnimDrawFront411, LoadImagesOf<411>, FreeImagesOf<411>},  // crossing bolts
    {412, SkillAnimStep412, nullptr, SkillAnimDrawFront412, LoadImagesOf<412>, FreeImagesOf<412>},  // spark volley
    {413, SkillAnimStep413, nullptr, SkillAnimDrawFront413, LoadImagesOf<413>, FreeImagesOf<413>},  // charging sphere
    {414, SkillAnimStep414, nullptr, SkillAnimDrawFront414, nullptr, nullptr},  // magnetic field
    {415, SkillAnimStep415, nullptr, SkillAnimDrawFront415, nullptr, nullptr},  // shrinking rings
    // Skills 416-424.
    {416, SkillAnimStep416, nullptr, SkillAnimDrawFront416, LoadImagesOf<416>, FreeImagesOf<416>},  // thunder cage
    {417, SkillAnimStep417, nullptr, SkillAnimDrawFront417, nullptr, nullptr},  // three javelins
    {418, SkillAnimStep418, nullptr, SkillAnimDrawFront418, nullptr, nullptr},  // sparks from above
    {419, SkillAnimStep419, nullptr, SkillAnimDrawFront419, nullptr, nullptr},  // lightning chains
    {420, SkillAnimStep420, nullptr, SkillAnimDrawFront420, nullptr, nullptr},  // four falling bolts
    {421, SkillAnimStep421, nullptr, SkillAnimDrawFront421, nullptr, nullptr},  // fan of talismans
    {422, SkillAnimStep422, nullptr, SkillAnimDrawFront422, nullptr, nullptr},  // two falling bolts
    {423, SkillAnimStep423, nullptr, SkillAnimDrawFront423, nullptr, nullptr},  // bolt and vortices
    {424, SkillAnimStep424, nullptr, SkillAnimDrawFront424, nullptr, nullptr},  // spinning spark ball
    // Skills 451-456.
    {451, SkillAnimStep451, nullptr, SkillAnimDrawFront451, nullptr, nullptr},  // light beam
    {452, SkillAnimStep203, nullptr, SkillAnimDrawFront452, nullptr, nullptr},  // charged light shot
    {453, SkillAnimStep453, SkillAnimDrawBack453, SkillAnimDrawFront453, nullptr, nullptr},  // light pods
    {454, SkillAnimStep454, nullptr, SkillAnimDrawFront454, LoadImagesOf<454>, FreeImagesOf<454>},  // light lances
    {455, SkillAnimStep455, DrawScreenDarkenAndSprite, SkillAnimDrawFront455, nullptr, nullptr},  // light column
    {456, SkillAnimStep456, nullptr, SkillAnimDrawFront456, nullptr, nullptr},  // light darts
    // Skills 457-462.
    {457, SkillAnimStep457, SkillAnimDrawBack457, SkillAnimDrawFront457, nullptr, nullptr},  // light cannons
    {458, SkillAnimStep458, DrawScreenDarken, SkillAnimDrawFront458, LoadImagesOf<458>, FreeImagesOf<458>},  // arc, pillars
    {459, SkillAnimStep459, nullptr, SkillAnimDrawFront459, LoadImagesOf<459>, FreeImagesOf<459>},  // moon, arrows
    {460, SkillAnimStep460, nullptr, SkillAnimDrawFront460, LoadImagesOf<460>, FreeImagesOf<460>},  // star flares
    {461, SkillAnimStep461, nullptr, SkillAnimDrawFront461, LoadImagesOf<461>, FreeImagesOf<461>},  // barrier field
    {462, SkillAnimStep461, nullptr, SkillAnimDrawFront462, LoadImagesOf<462>, FreeImagesOf<462>},  // protect field
    // Skills 463-476.
    {463, SkillAnimStep463, nullptr, SkillAnimDrawFront463, LoadImagesOf<463>, FreeImagesOf<463>},  // rainbow
    {464, SkillAnimStep464, SkillAnimDrawBack464, nullptr, LoadImagesOf<464>, FreeImagesOf<464>},  // sun cage
    {465, SkillAnimStep465, SkillAnimDrawBack465, nullptr, LoadImagesOf<465>, FreeImagesOf<465>},  // moon cage
    {466, SkillAnimStep466, nullptr, SkillAnimDrawFront466, nullptr, nullptr},  // four stars
    {467, SkillAnimStep467, DrawScreenDarken, SkillAnimDrawFront467, nullptr, nullptr},  // dark orb
    {468, SkillAnimStep468, nullptr, SkillAnimDrawFront468, LoadImagesOf<468>, FreeImagesOf<468>},  // flash bomb
    {469, SkillAnimStep469, SkillAnimDrawBack469, nullptr, LoadImagesOf<469>, FreeImagesOf<469>},  // hanging lights
    {470, SkillAnimStep470, nullptr, SkillAnimDrawFront470, nullptr, nullptr},  // overhead light orbs
    {471, SkillAnimStep471, DrawScreenDarken, SkillAnimDrawFront471, nullptr, nullptr},  // beam cannon
    {472, SkillAnimStep472, nullptr, SkillAnimDrawFront472, nullptr, nullptr},  // star fans
    {473, SkillAnimStep473, nullptr, SkillAnimDrawFront473, nullptr, nullptr},  // sweeping beams
    {474, SkillAnimStep421, nullptr, SkillAnimDrawFront474, nullptr, nullptr},  // light talismans
    {475, SkillAnimStep475, DrawScreenDarken, SkillAnimDrawFront475, nullptr, nullptr},  // gathering light
    {476, SkillAnimStep469, SkillAnimDrawBack476, SkillAnimDrawFront476, LoadImagesOf<476>, FreeImagesOf<476>},  // white lights
    {501, SkillAnimStep501, SkillAnimDrawBack501, SkillAnimDrawFront501, LoadImagesOf<501>, FreeImagesOf<501>},
    {502, SkillAnimStep502, nullptr, SkillAnimDrawFront502, nullptr, nullptr},
    {503, SkillAnimStep503, nullptr, SkillAnimDrawFront503, nullptr, nullptr},
    {504, SkillAnimStep504, nullptr, SkillAnimDrawFront504, nullptr, nullptr},
    {505, SkillAnimStep505, nullptr, SkillAnimDrawFront505, nullptr, nullptr},
    {506, SkillAnimStep506, SkillAnimDrawBack506, SkillAnimDrawFront506, LoadImagesOf<506>, FreeImagesOf<506>},
    {507, SkillAnimStep507, nullptr, SkillAnimDrawFront507, LoadImagesOf<507>, FreeImagesOf<507>},
    {508, SkillAnimStep508, nullptr, SkillAnimDrawFront508, nullptr, nullptr},
    {509, SkillAnimStep509, SkillAnimDrawBack509, SkillAnimDrawFront509, LoadImagesOf<509>, FreeImagesOf<509>},
    {510, SkillAnimStep510, SkillAnimDrawBack510, SkillAnimDrawFront510, LoadImagesOf<510>, FreeImagesOf<510>},
    {511, SkillAnimStep511, nullptr, SkillAnimDrawFront511, LoadImagesOf<511>, FreeImagesOf<511>},  // pictures
    {512, SkillAnimStep512, nullptr, SkillAnimDrawFront512, LoadImagesOf<507>, FreeImagesOf<507>},  // three arrows
    {513, SkillAnimStep513, nullptr, SkillAnimDrawFront513, LoadImagesOf<513>, FreeImagesOf<513>},  // hopping creatures
    {514, SkillAnimStep514, SkillAnimDrawBack514, nullptr, LoadImagesOf<514>, FreeImagesOf<514>},  // picture
    {515, SkillAnimStep515, nullptr, SkillAnimDrawFront515, nullptr, nullptr},  // flames
    {516, SkillAnimStep516, SkillAnimDrawBack516, SkillAnimDrawFront516, nullptr, nullptr},  // burst at the feet
    {517, SkillAnimStep517, SkillAnimDrawBack517, nullptr, nullptr, nullptr},  // ring under the target
    {518, SkillAnimStep518, nullptr, SkillAnimDrawFront518, nullptr, nullptr},  // black mist
    {519, SkillAnimStep519, SkillAnimDrawBack519, nullptr, LoadImagesOf<519>, FreeImagesOf<519>},  // band of mist
    {520, SkillAnimStep520, nullptr, SkillAnimDrawFront520, nullptr, nullptr},  // bouncing balls
    {521, SkillAnimStep521, nullptr, SkillAnimDrawFront521, LoadImagesOf<521>, FreeImagesOf<521>},  // rising shadows
    {522, SkillAnimStep522, nullptr, SkillAnimDrawFront522, nullptr, nullptr},  // spinning crescents
    {523, SkillAnimStep523, nullptr, SkillAnimDrawFront523, nullptr, nullptr},  // fanned balls
    {524, VolleyStep, nullptr, SkillAnimDrawFront524, nullptr, nullptr},  // the fanned triple volley
    {525, SkillAnimStep525, SkillAnimDrawBack525, SkillAnimDrawFront525, nullptr, nullptr},  // split screen
    {526, SkillAnimStep526, DrawScreenDarken, SkillAnimDrawFront526, nullptr, nullptr},  // converging orbs
    {527, SkillAnimStep527, SkillAnimDrawBack527, nullptr, LoadImagesOf<527>, FreeImagesOf<527>},  // shadow
    {528, SkillAnimStep519, SkillAnimDrawBack528, nullptr, LoadImagesOf<528>, FreeImagesOf<528>},  // band of mist
    {551, SkillAnimStep551, SkillAnimDrawBack551, SkillAnimDrawFront551, nullptr, nullptr},  // drop and columns
    {552, SkillAnimStep552, nullptr, SkillAnimDrawFront552, LoadImagesOf<552>, FreeImagesOf<552>},  // lobbed ball, bubbles
    {553, SkillAnimStep553, nullptr, SkillAnimDrawFront553, LoadImagesOf<553>, FreeImagesOf<553>},  // javelins
    {554, SkillAnimStep554, SkillAnimDrawBack554, SkillAnimDrawFront554, nullptr, nullptr},  // magenta, pellets
    {555, SkillAnimStep555, nullptr, SkillAnimDrawFront555, nullptr, nullptr},  // orb bursts into drops
    {556, SkillAnimStep556, nullptr, SkillAnimDrawFront556, nullptr, nullptr},  // piercing spikes, slash
    {557, SkillAnimStep557, SkillAnimDrawBack516, SkillAnimDrawFront557, nullptr, nullptr},  // bubbles on a ground aura
    {558, SkillAnimStep558, SkillAnimDrawBack558, SkillAnimDrawFront558, nullptr, nullptr},  // circling smoke, dark
    {559, SkillAnimStep559, SkillAnimDrawBack559, SkillAnimDrawFront559, nullptr, nullptr},  // paired circling puffs
    {560, SkillAnimStep560, SkillAnimDrawBack560, DrawEmptyLayer, nullptr, nullptr},  // widening ground ring
    {561, SkillAnimStep561, SkillAnimDrawBack561, SkillAnimDrawFront561, nullptr, nullptr},  // drop, puddle, bubbles
    {562, SkillAnimStep562, nullptr, SkillAnimDrawFront562, nullptr, nullptr},  // swaying smoke shots
    {563, SkillAnimStep563, nullptr, SkillAnimDrawFront563, nullptr, nullptr},  // lobbed liquid, splashes
    {564, SkillAnimStep564, nullptr, SkillAnimDrawFront564, nullptr, nullptr},  // fanned pellet volleys
    {565, SkillAnimStep565, nullptr, SkillAnimDrawFront565, nullptr, nullptr},  // fanned smoke volleys
    {566, VolleyStep, nullptr, SkillAnimDrawFront566, nullptr, nullptr},  // the volley
    {567, SkillAnimStep518, nullptr, SkillAnimDrawFront567, LoadImagesOf<567>, FreeImagesOf<567>},  // bright mist
    {568, SkillAnimStep568, DrawEmptyLayer, SkillAnimDrawFront568, LoadImagesOf<568>, FreeImagesOf<568>},  // rising waves
    {569, SkillAnimStep569, SkillAnimDrawBack569, SkillAnimDrawFront569, nullptr, nullptr},  // falling beams
    {570, SkillAnimStep570, SkillAnimDrawBack570, SkillAnimDrawFront570, LoadImagesOf<570>, FreeImagesOf<570>},  // dark waves, slash
    {571, SkillAnimStep571, SkillAnimDrawBack571, SkillAnimDrawFront571, LoadImagesOf<571>, FreeImagesOf<571>},  // falling column
    {601, SkillAnimStep601, DrawScreenDarken, SkillAnimDrawFront601, LoadImagesOf<601>, FreeImagesOf<601>},  // rising beams and balls
    {602, SkillAnimStep602, DrawScreenDarken, SkillAnimDrawFront169, nullptr, nullptr},  // beams strike, the actor vanishes
    {603, SkillAnimStep603, nullptr, SkillAnimDrawFront603, LoadImagesOf<603>, FreeImagesOf<603>},  // javelins
    {604, SkillAnimStep604, nullptr, SkillAnimDrawFront604, nullptr, nullptr},  // beams across the target
    {605, SkillAnimStep605, nullptr, SkillAnimDrawFront605, nullptr, nullptr},  // falling flames
    {606, SkillAnimStep606, nullptr, SkillAnimDrawFront606, nullptr, nullptr},  // lobbed orb, dark cloud
    {607, SkillAnimStep607, DrawScreenDarken, SkillAnimDrawFront607, nullptr, nullptr},  // three orbs around the target
    {608, SkillAnimStep608, nullptr, SkillAnimDrawFront608, nullptr, nullptr},  // flames on a pentagon burst into sparks
    {609, SkillAnimStep609, DrawScreenDarken, SkillAnimDrawFront609, nullptr, nullptr},  // flames shoot across
    {610, SkillAnimStep610, nullptr, SkillAnimDrawFront610, nullptr, nullptr},  // flames on wavy paths
    {611, SkillAnimStep611, nullptr, SkillAnimDrawFront611, nullptr, nullptr},  // three beams, claw mark
    {612, SkillAnimStep612, nullptr, SkillAnimDrawFront612, nullptr, nullptr},  // flames spread and return
    {613, SkillAnimStep613, nullptr, SkillAnimDrawFront613, nullptr, nullptr},  // flames circle the actor
    {614, SkillAnimStep614, nullptr, SkillAnimDrawFront614, LoadImagesOf<614>, FreeImagesOf<614>},  // turning picture, darkening
    {615, SkillAnimStep615, SkillAnimDrawBack615, SkillAnimDrawFront615, nullptr, nullptr},  // flames circle the actor, disc
    {616, SkillAnimStep616, nullptr, SkillAnimDrawFront616, nullptr, nullptr},  // notes turn into flames
    {617, SkillAnimStep617, SkillAnimDrawBack617, nullptr, LoadImagesOf<617>, FreeImagesOf<617>},  // field picture
    {618, SkillAnimStep618, nullptr, SkillAnimDrawFront618, nullptr, nullptr},  // flame drifts into the target
    {619, SkillAnimStep619, nullptr, SkillAnimDrawFront619, nullptr, nullptr},  // three squashed orbs
    {620, SkillAnimStep620, nullptr, SkillAnimDrawFront620, nullptr, nullptr},  // three flames abreast
    {621, SkillAnimStep621, nullptr, SkillAnimDrawFront621, nullptr, nullptr},  // bouncing flames
    {622, SkillAnimStep622, nullptr, SkillAnimDrawFront620, nullptr, nullptr},  // flames in a narrow fan
    {623, VolleyStep, nullptr, SkillAnimDrawFront623, nullptr, nullptr},  // the volley
    {624, SkillAnimStep624, nullptr, SkillAnimDrawFront624, LoadImagesOf<624>, FreeImagesOf<624>},  // falling blocks
    {625, SkillAnimStep625, SkillAnimDrawBack625, SkillAnimDrawFront625, nullptr, nullptr},  // circling flames, beams
    {626, SkillAnimStep626, nullptr, SkillAnimDrawFront626, nullptr, nullptr},  // flames, the actor fades
    // 627's image is also drawn by skill 68.
    {627, SkillAnimStep627, SkillAnimDrawBack627, nullptr, LoadImagesOf<627>, FreeImagesOf<627>},  // opening eye
    {651, SkillAnimStep651, DrawScreenDarken, SkillAnimDrawFront651, nullptr, nullptr},  // star flash, projectile
    {652, SkillAnimStep652, nullptr, SkillAnimDrawFront652, nullptr, nullptr},  // glow and flying fist
    {653, SkillAnimStep653, DrawScreenDarken, SkillAnimDrawFront653, nullptr, nullptr},  // rings, lunge, projectile
    {654, SkillAnimStep654, SkillAnimDrawBack654, SkillAnimDrawFront654, LoadImagesOf<654>, FreeImagesOf<654>},  // two shots
    {655, SkillAnimStep655, SkillAnimDrawBack655, SkillAnimDrawFront655, LoadImagesOf<655>, FreeImagesOf<655>},  // beam, rocks
    {656, SkillAnimStep656, SkillAnimDrawBack656, SkillAnimDrawFront656, LoadImagesOf<656>, FreeImagesOf<656>},  // meteor
    {657, SkillAnimStep657, SkillAnimDrawBack657, SkillAnimDrawFront657, nullptr, nullptr},  // sphere, crossing shot
    {658, SkillAnimStep658, SkillAnimDrawBack658, SkillAnimDrawFront658, LoadImagesOf<658>, FreeImagesOf<658>},  // fist, blasts
    {659, SkillAnimStep659, SkillAnimDrawBack659, SkillAnimDrawFront659, nullptr, nullptr},  // fist from the ground
    {660, SkillAnimStep660, nullptr, SkillAnimDrawFront660, nullptr, nullptr},  // spiralling orbs, projectile
    {661, SkillAnimStep661, nullptr, SkillAnimDrawFront661, nullptr, nullptr},  // three blades
    {662, SkillAnimStep662, nullptr, SkillAnimDrawFront662, LoadImagesOf<662>, FreeImagesOf<662>},  // three waves
    {663, SkillAnimStep663, nullptr, SkillAnimDrawFront663, nullptr, nullptr},  // orb, five fragments
    {664, SpinShotStep, nullptr, SkillAnimDrawFront664, LoadImagesOf<664>, FreeImagesOf<664>},  // spinning shots
    {665, SkillAnimStep665, DrawScreenDarken, SkillAnimDrawFront665, nullptr, nullptr},  // star, two beams
    {666, SkillAnimStep666, nullptr, SkillAnimDrawFront666, nullptr, nullptr},  // flash, bolt
    {667, SkillAnimStep666, nullptr, SkillAnimDrawFront667, nullptr, nullptr},  // flash, fist
    {668, SkillAnimStep668, nullptr, SkillAnimDrawFront668, nullptr, nullptr},  // squeezed bolt
    {669, SkillAnimStep669, nullptr, SkillAnimDrawFront669, nullptr, nullptr},  // two beams from above
    {670, SkillAnimStep670, DrawScreenTintRed, SkillAnimDrawFront670, nullptr, nullptr},  // nine rising beams
    {671, SkillAnimStep671, nullptr, SkillAnimDrawFront671, LoadImagesOf<671>, FreeImagesOf<671>},  // light spikes
    {672, SkillAnimStep672, nullptr, SkillAnimDrawFront672, nullptr, nullptr},  // fan of five shots
    {673, SkillAnimStep673, nullptr, SkillAnimDrawFront654, nullptr, nullptr},  // two shots
    {674, SkillAnimStep674, nullptr, SkillAnimDrawFront674, nullptr, nullptr},  // four fists with trails
    {675, SkillAnimStep675, nullptr, SkillAnimDrawFront675, nullptr, nullptr},  // cards gather
    {676, SkillAnimStep676, nullptr, SkillAnimDrawFront676, nullptr, nullptr},  // fist
    {677, SkillAnimStep677, nullptr, SkillAnimDrawFront677, nullptr, nullptr},  // two fists
    {678, SkillAnimStep678, nullptr, SkillAnimDrawFront678, nullptr, nullptr},  // lobbed balls
    {679, SkillAnimStep679, nullptr, SkillAnimDrawFront679, nullptr, nullptr},  // wind orbs
    {680, VolleyStep, nullptr, SkillAnimDrawFront680, nullptr, nullptr},  // the volley
    {681, SkillAnimStep681, nullptr, nullptr, nullptr, nullptr},  // leap
    {682, SkillAnimStep682, nullptr, SkillAnimDrawFront682, nullptr, nullptr},  // needle volley
    {683, SkillAnimStep683, nullptr, SkillAnimDrawFront683, nullptr, nullptr},  // two waves
    {701, SkillAnimStep701, nullptr, SkillAnimDrawFront701, LoadImagesOf<701>, FreeImagesOf<701>},  // star volley
    {702, SkillAnimStep702, SkillAnimDrawBack702, SkillAnimDrawFront702, LoadImagesOf<702>, FreeImagesOf<702>},  // helix
    {703, SkillAnimStep703, SkillAnimDrawBack703, SkillAnimDrawFront703, nullptr, nullptr},  // wave of pillars
    {704, SkillAnimStep704, nullptr, SkillAnimDrawFront704, nullptr, nullptr},  // beams from above
    {705, SkillAnimStep705, nullptr, SkillAnimDrawFront705, nullptr, nullptr},  // three blades
    // Skills 706-710.
    {706, SkillAnimStep706, nullptr, SkillAnimDrawFront706, LoadImagesOf<706>, FreeImagesOf<706>},  // flower, beams
    {707, SkillAnimStep707, nullptr, SkillAnimDrawFront707, nullptr, nullptr},  // wavy fireballs
    {708, SkillAnimStep708, nullptr, SkillAnimDrawFront708, nullptr, nullptr},  // lobbed and big ball
    {709, SkillAnimStep709, nullptr, SkillAnimDrawFront709, nullptr, nullptr},  // ring of hearts
    {710, SkillAnimStep710, nullptr, SkillAnimDrawFront710, nullptr, nullptr},  // four kunai
    {711, SkillAnimStep711, nullptr, SkillAnimDrawFront711, LoadImagesOf<701>, nullptr},  // ball volley
    {712, SkillAnimStep712, DrawScreenDarken, SkillAnimDrawFront712, nullptr, nullptr},  // rays, swelling balls
    {713, SkillAnimStep713, nullptr, SkillAnimDrawFront713, LoadImagesOf<713>, FreeImagesOf<713>},  // mirror, sweeping beams
    {714, SkillAnimStep714, nullptr, SkillAnimDrawFront714, nullptr, nullptr},  // ring of orbs, light pillars
    {715, SkillAnimStep715, SkillAnimDrawBack703, SkillAnimDrawFront715, nullptr, nullptr},  // stream of lights
    {716, SkillAnimStep716, SkillAnimDrawBack716, SkillAnimDrawFront716, nullptr, nullptr},  // the orb ring burst
    {717, SkillAnimStep717, nullptr, SkillAnimDrawFront717, nullptr, nullptr},  // five beams
    {718, SkillAnimStep718, DrawScreenDarken, SkillAnimDrawFront718, nullptr, nullptr},  // rising sparkles
    {719, SkillAnimStep719, nullptr, SkillAnimDrawFront719, nullptr, nullptr},  // vanishing in smoke
    {720, SkillAnimStep720, nullptr, SkillAnimDrawFront720, nullptr, nullptr},  // white glow with sparks
    {721, SkillAnimStep721, SkillAnimDrawBack721, SkillAnimDrawFront721, nullptr, nullptr},  // disc under the target
    {722, SkillAnimStep722, SkillAnimDrawBack722, nullptr, nullptr, nullptr},  // crossing rings
    {723, SkillAnimStep723, nullptr, SkillAnimDrawFront723, LoadImagesOf<723>, FreeImagesOf<723>},  // emblem
    {724, SkillAnimStep724, nullptr, SkillAnimDrawFront724, LoadImagesOf<724>, FreeImagesOf<724>},  // emblem
    {725, SkillAnimStep722, SkillAnimDrawBack725, nullptr, nullptr, nullptr},  // crossing rings
    {726, SkillAnimStep723, nullptr, SkillAnimDrawFront726, nullptr, nullptr},  // emblem
    {727, SkillAnimStep727, nullptr, nullptr, nullptr, nullptr},  // swelling ghost
    {728, SkillAnimStep728, DrawScreenDarken, SkillAnimDrawFront728, LoadImagesOf<728>, FreeImagesOf<728>},  // silhouettes
    {729, SkillAnimStep729, nullptr, SkillAnimDrawFront729, nullptr, nullptr},  // emblem over the actor
    {730, SkillAnimStep730, SkillAnimDrawBack730, SkillAnimDrawFront168, nullptr, nullptr},  // travelling aura
    // Skills 731-737.
    {731, SkillAnimStep731, nullptr, SkillAnimDrawFront731, nullptr, nullptr},  // sparks drawn out
    {732, SkillAnimStep732, SkillAnimDrawBack732, nullptr, LoadImagesOf<732>, FreeImagesOf<732>},  // reflections
    {733, SkillAnimStep733, DrawScreenDarken, SkillAnimDrawFront733, nullptr, nullptr},  // swelling ball
    {734, SkillAnimStep734, SkillAnimDrawBack734, nullptr, LoadImagesOf<734>, FreeImagesOf<734>},  // emblem, dark
    {735, SkillAnimStep735, SkillAnimDrawBack735, nullptr, LoadImagesOf<735>, FreeImagesOf<735>},  // eye, dark
    {736, SkillAnimStep736, SkillAnimDrawBack736, SkillAnimDrawFront736, LoadImagesOf<736>, FreeImagesOf<736>},  // drop
    {737, SkillAnimStep737, nullptr, SkillAnimDrawFront737, nullptr, nullptr},  // diamonds into balls
    {738, SkillAnimStep738, nullptr, SkillAnimDrawFront738, nullptr, nullptr},  // bouncing stars
    {739, SkillAnimStep739, nullptr, SkillAnimDrawFront739, nullptr, nullptr},  // fanned coloured balls
    {740, SkillAnimStep740, nullptr, SkillAnimDrawFront740, nullptr, nullptr},  // ball bursting through
    {741, VolleyStep, nullptr, SkillAnimDrawFront741, nullptr, nullptr},  // the volley
    {742, SkillAnimStep742, nullptr, nullptr, nullptr, nullptr},  // flickering doll
    {743, SkillAnimStep743, SkillAnimDrawBack743, SkillAnimDrawFront743, nullptr, nullptr},  // rays, dive, pillar
    {744, SkillAnimStep744, nullptr, SkillAnimDrawFront744, LoadImagesOf<744>, FreeImagesOf<744>},  // falling pictures
    {751, SkillAnimStep751, nullptr, SkillAnimDrawFront751, nullptr, nullptr},  // beams and flying notes
    {752, SkillAnimStep752, nullptr, SkillAnimDrawFront752, nullptr, nullptr},  // raining notes, giant note
    {753, SkillAnimStep753, nullptr, SkillAnimDrawFront753, nullptr, nullptr},  // beams and three notes
    {754, SkillAnimStep754, nullptr, SkillAnimDrawFront754, nullptr, nullptr},  // two flames firing notes
    {755, SkillAnimStep755, nullptr, SkillAnimDrawFront755, nullptr, nullptr},  // orb, ring and burst
    // Skills 756-763.
    {756, SkillAnimStep756, nullptr, SkillAnimDrawFront756, LoadImagesOf<756>, FreeImagesOf<756>},  // flying emblem
    {757, SkillAnimStep757, nullptr, SkillAnimDrawFront757, nullptr, nullptr},  // fan of notes
    {758, SkillAnimStep758, nullptr, SkillAnimDrawFront758, nullptr, nullptr},  // notes rising in a row
    {759, SkillAnimStep759, DrawScreenDarken, SkillAnimDrawFront759, nullptr, nullptr},  // falling notes, orb
    {760, SkillAnimStep760, SkillAnimDrawBack760, SkillAnimDrawFront760, nullptr, nullptr},  // three rows of notes
    {761, SkillAnimStep761, DrawScreenTintOrange, SkillAnimDrawFront761, nullptr, nullptr},  // stars, jumps
    {762, SkillAnimStep762, SkillAnimDrawBack760, SkillAnimDrawFront762, nullptr, nullptr},  // notes, throb
    {763, SkillAnimStep763, nullptr, SkillAnimDrawFront763, nullptr, nullptr},  // notes at fixed columns
    // Skills 764-770.
    {764, SkillAnimStep764, nullptr, SkillAnimDrawFront764, LoadImagesOf<764>, FreeImagesOf<764>},  // waves and mark
    {765, SkillAnimStep765, DrawScreenDarken, SkillAnimDrawFront765, nullptr, nullptr},  // notes in the dark
    {766, SkillAnimStep766, nullptr, SkillAnimDrawFront766, nullptr, nullptr},  // ring of notes
    {767, SkillAnimStep767, nullptr, SkillAnimDrawFront767, nullptr, nullptr},  // ring and rings of light
    {768, SkillAnimStep768, nullptr, SkillAnimDrawFront768, nullptr, nullptr},  // notes, hopping actor
    {769, SkillAnimStep767, nullptr, SkillAnimDrawFront769, nullptr, nullptr},  // 767 in another colour
    {770, SkillAnimStep770, SkillAnimDrawBack760, SkillAnimDrawFront762, nullptr, nullptr},  // notes onto the target
    // Skills 771-777.
    {771, SkillAnimStep771, DrawScreenDarken, SkillAnimDrawFront771, nullptr, nullptr},  // waves, squashing actor
    {772, SkillAnimStep772, nullptr, SkillAnimDrawFront772, nullptr, nullptr},  // three waves, rings of light
    {773, SkillAnimStep773, DrawScreenTintRed, SkillAnimDrawFront773, LoadImagesOf<773>, FreeImagesOf<773>},  // marks, waves
    {774, SkillAnimStep774, SkillAnimDrawBack774, SkillAnimDrawFront774, nullptr, nullptr},  // notes circling the target
    {775, SkillAnimStep775, nullptr, SkillAnimDrawFront775, nullptr, nullptr},  // rings, speed lines
    {776, SkillAnimStep776, nullptr, SkillAnimDrawFront776, LoadImagesOf<773>, nullptr},  // a mark and waves
    {777, SkillAnimStep777, SkillAnimDrawBack777, SkillAnimDrawFront777, LoadImagesOf<777>, FreeImagesOf<777>},  // notes over a picture
    // Skills 778-783.
    {778, SkillAnimStep778, nullptr, SkillAnimDrawFront778, nullptr, nullptr},  // bouncing notes
    {779, SkillAnimStep779, nullptr, SkillAnimDrawFront779, nullptr, nullptr},  // wave notes
    {780, SkillAnimStep780, nullptr, SkillAnimDrawFront780, nullptr, nullptr},  // stacked wave notes
    {781, SkillAnimStep781, nullptr, SkillAnimDrawFront781, nullptr, nullptr},  // fanned volleys
    {782, VolleyStep, nullptr, SkillAnimDrawFront782, nullptr, nullptr},  // the volley
    {783, SkillAnimStep783, nullptr, SkillAnimDrawFront762, nullptr, nullptr},  // rising notes
    // Skills 801-806.
    {801, SkillAnimStep801, DrawScreenDarkenKeepMode, SkillAnimDrawFront801, nullptr, nullptr},  // beams, flash, probe
    {802, SkillAnimStep802, nullptr, SkillAnimDrawFront802, nullptr, nullptr},  // beams and bubbles
    {803, SkillAnimStep803, nullptr, SkillAnimDrawFront803, nullptr, nullptr},  // orbs into a column
    {804, SkillAnimStep804, nullptr, SkillAnimDrawFront804, nullptr, nullptr},  // vanishing dash
    {805, SkillAnimStep805, SkillAnimDrawBack805, SkillAnimDrawFront761, nullptr, nullptr},  // diving stars
    {806, SkillAnimStep806, DrawScreenDarkenKeepMode, SkillAnimDrawFront806, nullptr, nullptr},  // circling flowers
    {807, SkillAnimStep807, nullptr, SkillAnimDrawFront807, nullptr, nullptr},  // orbs with trails
    {808, SkillAnimStep808, SkillAnimDrawBack808, SkillAnimDrawFront808, nullptr, nullptr},  // circling notes
    {809, SpinShotStep, nullptr, SkillAnimDrawFront809, nullptr, nullptr},  // spinning shots
    {810, SkillAnimStep810, SkillAnimDrawBack810, SkillAnimDrawFront810, LoadImagesOf<810>, FreeImagesOf<810>},  // column
    {811, SkillAnimStep811, nullptr, SkillAnimDrawFront811, nullptr, nullptr},  // after-image, streaks
    {812, SkillAnimStep041, SkillAnimDrawBack812, SkillAnimDrawFront812, nullptr, nullptr},  // dark burst
    // Skills 813-819 (817: the volley).
    {813, SkillAnimStep813, DrawScreenDarken, SkillAnimDrawFront813, nullptr, nullptr},  // ring of orbs
    {814, SkillAnimStep814, nullptr, SkillAnimDrawFront814, nullptr, nullptr},  // parting and closing shields
    {815, SkillAnimStep815, nullptr, SkillAnimDrawFront316, nullptr, nullptr},  // shrinking rings
    {816, SkillAnimStep816, DrawEmptyLayer, SkillAnimDrawFront816, nullptr, nullptr},  // glowing column
    {817, VolleyStep, nullptr, SkillAnimDrawFront817, nullptr, nullptr},  // the volley
    {818, SkillAnimStep816, SkillAnimDrawBack818, SkillAnimDrawFront818, nullptr, nullptr},  // dark column
    {819, SkillAnimStep819, nullptr, SkillAnimDrawFront819, nullptr, nullptr},  // dark whirls
    {820, SkillAnimStep820, SkillAnimDrawBack820, nullptr, LoadImagesOf<820>, FreeImagesOf<820>},  // the orb ring
    {1023, SkillAnimStep1023, nullptr, SkillAnimDrawFront1023, nullptr, nullptr},  // the drain
};
const int kSkillAnimRowCount = int(sizeof kSkillAnimRows / sizeof kSkillAnimRows[0]);

int SkillAnimNoStep(int32_t) { return 0; }
void SkillAnimNoLayer(int32_t) {}
void SkillAnimNoImages() {}

void RegisterSkillAnims() {
    CurrentSkillAnimId = 0;
    CurrentSkillAnimSide = 0;
    SkillAnimTablesRecord& t = SkillAnimTables;
    for (int id = 0; id < kSkillAnimIdCount; ++id) {
        t.load[id] = SkillAnimNoImages;
        t.step[id] = SkillAnimNoStep;
        t.drawBack[id] = SkillAnimNoLayer;
        t.drawFront[id] = SkillAnimNoLayer;
        t.free[id] = SkillAnimNoImages;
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
