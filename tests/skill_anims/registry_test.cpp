// The registry's five tables against the ids' callback lists, and the runner.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "battle_scene/skill_anim_link.h"
#include "platform/draw.h"
#include "skill_anims/anims_001_016.h"
#include "skill_anims/anims_030_041.h"
#include "skill_anims/anims_043_050.h"
#include "skill_anims/anims_060_070.h"
#include "skill_anims/anims_101_109.h"
#include "skill_anims/anims_120_128.h"
#include "skill_anims/anims_151_159.h"
#include "skill_anims/anims_166_180.h"
#include "skill_anims/anims_201_210.h"
#include "skill_anims/anims_211_222.h"
#include "skill_anims/anims_223_234.h"
#include "skill_anims/anims_301_309.h"
#include "skill_anims/anims_310_319.h"
#include "skill_anims/anims_320_329.h"
#include "skill_anims/anims_351_362.h"
#include "skill_anims/anims_363_380.h"
#include "skill_anims/anims_416_424.h"
#include "skill_anims/anims_457_462.h"
#include "skill_anims/anims_463_476.h"
#include "skill_anims/anims_501_510.h"
#include "skill_anims/anims_511_520.h"
#include "skill_anims/anims_620_627.h"
#include "skill_anims/anims_651_656.h"
#include "skill_anims/anims_657_662.h"
#include "skill_anims/anims_663_668.h"
#include "skill_anims/anims_701_705.h"
#include "skill_anims/anims_722_730.h"
#include "skill_anims/anims_756_763.h"
#include "skill_anims/anims_764_770.h"
#include "skill_anims/anims_771_777.h"
#include "skill_anims/anims_801_806.h"
#include "skill_anims/anims_1023.h"
#include "skill_anims/anims_807_812.h"
#include "skill_anims/anims_813_820.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/plants.h"
#include "skill_anims/kit/spin_shot.h"
#include "skill_anims/kit/summons.h"
#include "skill_anims/kit/fanned_volley.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/anim_images.h"
#include "skill_anims/skill_anims.h"

namespace {

// Which callbacks each id owns, as the ids' interface tables list them:
// S step, B draw-back, F draw-front, L load, R free ('-' none). Every id not
// listed keeps the defaults in all five tables.
const std::map<int, std::string> kOwnedCallbacks = {
    {1, "SBF--"},  {11, "S-FLR"}, {12, "SBFLR"}, {13, "S-F--"}, {14, "S-FLR"}, {15, "S-F--"}, {16, "S-FLR"},
    {17, "S-FLR"}, {18, "S-F--"}, {19, "S-F--"},
    {20, "SBF--"}, {21, "S-F--"}, {22, "S-F--"}, {23, "S-F--"}, {24, "S-F--"}, {25, "S-F--"}, {26, "S-FLR"},
    {27, "S----"}, {28, "S-F--"}, {29, "S-F--"},
    {30, "S-F--"}, {31, "S-F--"}, {32, "S-F--"}, {33, "S-F--"}, {34, "S-FLR"}, {35, "S-F--"}, {36, "S-F--"},
    {37, "SBF--"}, {38, "SBF--"}, {39, "S-F--"}, {40, "S----"}, {41, "SBF--"},
    {43, "SBF--"}, {44, "S-FLR"}, {45, "S-F--"}, {46, "SBF--"}, {47, "SBF--"}, {48, "S----"}, {49, "S----"},
    {50, "S-F--"},
    {51, "S-F--"}, {52, "S-F--"}, {53, "SBF--"}, {54, "SBF--"}, {55, "SBF--"}, {56, "S-F--"}, {57, "S-F--"},
    {58, "S-F--"}, {59, "S-F--"},
    {60, "SBF--"}, {61, "SBF--"}, {62, "SBF--"}, {63, "SBF--"}, {64, "SBF--"}, {65, "S-F--"}, {66, "S-F--"},
    {67, "SBFLR"}, {68, "SBF--"}, {69, "SBF--"}, {70, "SBF--"},
    {101, "S-FLR"}, {102, "SBFLR"}, {103, "SBF--"}, {104, "S-FLR"}, {105, "S-FLR"}, {106, "S-FLR"},
    {107, "S-F--"}, {108, "S-FLR"}, {109, "SBFLR"},
    {110, "SBF--"}, {111, "SBFLR"}, {112, "S-F--"}, {113, "S-F--"}, {114, "SBF--"}, {115, "S-F--"},
    {116, "S-F--"}, {117, "S-F--"}, {118, "S-F--"}, {119, "SBF--"},
    {120, "SBF--"}, {121, "S-F--"}, {122, "SBFLR"}, {123, "S-F--"}, {124, "S-F--"}, {125, "S-F--"},
    {126, "S-F--"}, {127, "S-F--"}, {128, "SBF--"},
    {151, "SBFLR"}, {152, "SBFLR"}, {153, "SBF--"}, {154, "SBF--"}, {156, "SBF--"}, {157, "S-F--"},
    {158, "S-F--"}, {159, "S-F--"},
    {160, "SBFLR"}, {161, "SBFLR"}, {162, "S-F--"}, {163, "SBF--"}, {164, "S-FL-"}, {165, "SBF--"},
    {166, "SBFLR"}, {167, "S-F--"}, {169, "S-F--"}, {170, "SBFLR"}, {171, "SB---"}, {172, "SBF--"}, {173, "SBF--"},
    {177, "S-FLR"}, {178, "S-F--"}, {180, "S-FLR"},
    {155, "S-FLR"}, {168, "SBF--"}, {174, "SBFLR"}, {175, "S-F--"}, {176, "S-F--"}, {179, "S-F--"},
    {201, "SBFLR"}, {202, "SBF--"}, {203, "S-F--"}, {204, "SBF--"}, {205, "S-F--"}, {206, "S-FLR"},
    {207, "S-F--"}, {208, "S-F--"}, {209, "SBFLR"}, {210, "S-FLR"},
    {211, "SBF--"}, {212, "S-F--"}, {213, "SBF--"}, {214, "SBF--"}, {215, "S-FLR"}, {216, "SB-LR"},
    {217, "SBF--"}, {218, "SBFLR"}, {219, "SBF--"}, {220, "SBF--"}, {221, "SBF--"}, {222, "SBFLR"},
    {223, "SB-LR"}, {224, "SB-LR"}, {225, "S-F--"}, {226, "S-F--"}, {227, "SBFLR"}, {228, "SBF--"},
    {229, "S-F--"}, {230, "S-F--"}, {231, "S-F--"}, {232, "SBF--"}, {233, "S-F--"}, {234, "S-F--"},
    {301, "SBF--"}, {302, "S-FLR"}, {303, "S-F--"}, {304, "SBF--"}, {305, "S-FLR"}, {306, "S-FLR"},
    {307, "S-F--"}, {308, "S-F--"}, {309, "S-F--"},
    {310, "S-F--"}, {311, "S-F--"}, {312, "S-F--"}, {313, "SBF--"}, {314, "S-FLR"}, {315, "S-F--"},
    {316, "S-F--"}, {317, "S-F--"}, {318, "SBF--"}, {319, "S----"},
    {320, "S-F--"}, {321, "SBFLR"}, {322, "S-F--"}, {323, "S-F--"}, {324, "S-F--"}, {325, "S-F--"},
    {326, "S-F--"}, {327, "S-F--"}, {328, "SBFLR"}, {329, "S-F--"},
    {351, "SBF--"}, {352, "SBFLR"}, {353, "S-FLR"}, {354, "S-F--"}, {355, "S-F--"}, {356, "S-F--"},
    {357, "S-F--"}, {358, "SBF--"}, {359, "SBFLR"}, {360, "SBFLR"}, {361, "S-F--"},
    {362, "SBF--"},
    {363, "S-F--"}, {364, "S-F--"}, {365, "SB---"}, {366, "S-F--"}, {367, "SBF--"}, {368, "S-FLR"},
    {369, "S-FLR"}, {370, "SB-LR"}, {371, "S-F--"}, {372, "S-F--"}, {373, "S-FLR"}, {374, "S-F--"}, {375, "S-F--"},
    {376, "SB-LR"}, {377, "S-F--"}, {378, "SBF--"}, {379, "SB-LR"}, {380, "SBF--"},  // skills 363-380
    {401, "SBFLR"}, {402, "S-F--"}, {403, "S-FLR"}, {404, "S-F--"}, {405, "S-F--"},
    {406, "S-FLR"}, {407, "S-FLR"}, {408, "S-FLR"}, {409, "S-F--"}, {410, "S-F--"}, {411, "S-FLR"},
    {412, "S-FLR"}, {413, "S-FLR"}, {414, "S-F--"}, {415, "S-F--"},
    {416, "S-FLR"}, {417, "S-F--"}, {418, "S-F--"}, {419, "S-F--"}, {420, "S-F--"}, {421, "S-F--"},
    {422, "S-F--"}, {423, "S-F--"}, {424, "S-F--"},
    {451, "S-F--"}, {452, "S-F--"}, {453, "SBF--"}, {454, "S-FLR"}, {455, "SBF--"}, {456, "S-F--"},
    {457, "SBF--"}, {458, "SBFLR"}, {459, "S-FLR"}, {460, "S-FLR"}, {461, "S-FLR"}, {462, "S-FLR"},
    {463, "S-FLR"}, {464, "SB-LR"}, {465, "SB-LR"}, {466, "S-F--"}, {467, "SBF--"}, {468, "S-FLR"}, {469, "SB-LR"},
    {470, "S-F--"}, {471, "SBF--"}, {472, "S-F--"}, {473, "S-F--"}, {474, "S-F--"}, {475, "SBF--"}, {476, "SBFLR"},
    {501, "SBFLR"}, {502, "S-F--"}, {503, "S-F--"}, {504, "S-F--"}, {505, "S-F--"}, {506, "SBFLR"},
    {507, "S-FLR"}, {508, "S-F--"}, {509, "SBFLR"}, {510, "SBFLR"},
    {511, "S-FLR"}, {512, "S-FLR"}, {513, "S-FLR"}, {514, "SB-LR"}, {515, "S-F--"}, {516, "SBF--"},
    {517, "SB---"}, {518, "S-F--"}, {519, "SB-LR"}, {520, "S-F--"}, {528, "SB-LR"},
    {521, "S-FLR"}, {522, "S-F--"}, {523, "S-F--"}, {525, "SBF--"}, {526, "SBF--"}, {527, "SB-LR"},
    {524, "S-F--"}, {553, "S-FLR"}, {566, "S-F--"}, {601, "SBFLR"}, {602, "SBF--"}, {603, "S-FLR"},
    {604, "S-F--"}, {605, "S-F--"}, {606, "S-F--"}, {607, "SBF--"}, {623, "S-F--"}, {664, "S-FLR"},
    {680, "S-F--"}, {716, "SBF--"}, {717, "S-F--"}, {718, "SBF--"}, {719, "S-F--"},
    {720, "S-F--"}, {721, "SBF--"}, {741, "S-F--"}, {782, "S-F--"}, {809, "S-F--"}, {817, "S-F--"},
    {820, "SB-LR"},
    {813, "SBF--"}, {814, "S-F--"}, {815, "S-F--"}, {816, "SBF--"}, {818, "SBF--"}, {819, "S-F--"},  // 813-819
    {608, "S-F--"}, {609, "SBF--"}, {610, "S-F--"}, {611, "S-F--"}, {612, "S-F--"}, {613, "S-F--"},
    {614, "S-FLR"}, {615, "SBF--"}, {616, "S-F--"}, {617, "SB-LR"}, {618, "S-F--"}, {619, "S-F--"},
    {620, "S-F--"}, {621, "S-F--"}, {622, "S-F--"}, {624, "S-FLR"}, {625, "SBF--"}, {626, "S-F--"},
    {627, "SB-LR"},  // skills 620-627 (623: the volley; skill 68 draws 627's image too)
    {651, "SBF--"}, {652, "S-F--"}, {653, "SBF--"}, {654, "SBFLR"}, {655, "SBFLR"}, {656, "SBFLR"},
    {657, "SBF--"}, {658, "SBFLR"}, {659, "SBF--"}, {660, "S-F--"}, {661, "S-F--"}, {662, "S-FLR"},
    {663, "S-F--"}, {665, "SBF--"}, {666, "S-F--"}, {667, "S-F--"}, {668, "S-F--"},  // skills 663-668
    {669, "S-F--"}, {670, "SBF--"}, {671, "S-FLR"}, {672, "S-F--"}, {673, "S-F--"}, {674, "S-F--"},  // 669-674
    {751, "S-F--"}, {752, "S-F--"}, {753, "S-F--"}, {754, "S-F--"}, {755, "S-F--"},
    {756, "S-FLR"}, {757, "S-F--"}, {758, "S-F--"}, {759, "SBF--"}, {760, "SBF--"}, {761, "SBF--"},
    {762, "SBF--"}, {763, "S-F--"},
    {764, "S-FLR"}, {765, "SBF--"}, {766, "S-F--"}, {767, "S-F--"}, {768, "S-F--"}, {769, "S-F--"},
    {770, "SBF--"},
    {771, "SBF--"}, {772, "S-F--"}, {773, "SBFLR"}, {774, "SBF--"}, {775, "S-F--"}, {776, "S-FL-"},
    {777, "SBFLR"},  // skills 771-777
    {778, "S-F--"}, {779, "S-F--"}, {780, "S-F--"}, {781, "S-F--"}, {783, "S-F--"},  // skills 778-783
    {551, "SBF--"}, {552, "S-FLR"}, {554, "SBF--"}, {555, "S-F--"},  // skills 551-555 (553: javelins)
    {556, "S-F--"}, {557, "SBF--"}, {558, "SBF--"}, {559, "SBF--"}, {560, "SBF--"},  // skills 556-560
    {561, "SBF--"}, {562, "S-F--"}, {563, "S-F--"}, {564, "S-F--"}, {565, "S-F--"},  // skills 561-565
    {567, "S-FLR"}, {568, "SBFLR"}, {569, "SBF--"}, {570, "SBFLR"}, {571, "SBFLR"},  // skills 567-571
    {675, "S-F--"}, {676, "S-F--"}, {677, "S-F--"}, {678, "S-F--"}, {679, "S-F--"}, {681, "S----"},
    {682, "S-F--"}, {683, "S-F--"},  // skills 675-683 (680: the volley)
    {701, "S-FLR"}, {702, "SBFLR"}, {703, "SBF--"}, {704, "S-F--"}, {705, "S-F--"},  // skills 701-705
    {706, "S-FLR"}, {707, "S-F--"}, {708, "S-F--"}, {709, "S-F--"}, {710, "S-F--"},  // skills 706-710
    {801, "SBF--"}, {802, "S-F--"}, {803, "S-F--"}, {804, "S-F--"}, {805, "SBF--"}, {806, "SBF--"},  // skills 801-806
    {711, "S-FL-"}, {712, "SBF--"}, {713, "S-FLR"}, {714, "S-F--"}, {715, "SBF--"},  // skills 711-715
    {738, "S-F--"}, {739, "S-F--"}, {740, "S-F--"}, {742, "S----"}, {743, "SBF--"},
    {744, "S-FLR"},  // skills 738-744 (741 above: the volley)
    {722, "SB---"}, {723, "S-FLR"}, {724, "S-FLR"}, {725, "SB---"}, {726, "S-F--"}, {727, "S----"},
    {728, "SBFLR"}, {729, "S-F--"}, {730, "SBF--"},  // skills 722-730
    {731, "S-F--"}, {732, "SB-LR"}, {733, "SBF--"}, {734, "SB-LR"}, {735, "SB-LR"}, {736, "SBFLR"},
    {737, "S-F--"},  // skills 731-737
    {807, "S-F--"}, {808, "SBF--"}, {810, "SBFLR"}, {811, "S-F--"}, {812, "SBF--"},  // skills 807-812
    {251, "SBFLR"}, {252, "SBF--"}, {253, "S-F--"},
    {254, "S-FLR"}, {255, "S-F--"}, {256, "S-F--"}, {257, "SBF--"}, {258, "SBF--"}, {259, "S-F--"},
    {260, "SBF--"}, {261, "S-F--"}, {262, "S-F--"}, {263, "S-F--"}, {264, "S-F--"}, {265, "S-F--"},
    {266, "S-F--"}, {267, "SBF--"}, {268, "SB-LR"}, {269, "S-F--"}, {270, "S-F--"}, {271, "S-F--"},
    {272, "S-F--"}, {273, "S-F--"}, {274, "SBF--"}, {275, "SBFLR"}, {276, "SBF--"}, {277, "SBFLR"},
    {278, "SBF--"},
    {1023, "S-F--"},  // the drain
};

// The ids that own an animation.
bool MayOwnAnimation(int id) {
    // Both ends of a pair are inclusive, so {1, 1} is the single id 1. The widths add up to 496 (1
    // + 31 + 28 + 28 and so on), which is the step total that the totals test expects. A new
    // animation therefore needs its id inside a range here, a row in kOwnedCallbacks and new
    // totals.
    static const int kRanges[][2] = {{1, 1},     {11, 41},   {43, 70},   {101, 128}, {151, 180}, {201, 234},
                                     {251, 278}, {301, 329}, {351, 380}, {401, 424}, {451, 476}, {501, 528},
                                     {551, 571}, {601, 627}, {651, 683}, {701, 744}, {751, 783}, {801, 820},
                                     {1023, 1023}};
    // A plain scan that stops at the first range holding the id. Id 42 passes {11, 41} because it
    // is above 41, fails {43, 70} because it is below 43, and ends as false.
    for (const auto& r : kRanges)
        if (id >= r[0] && id <= r[1]) return true;
    return false;
}

// Turns one id's five table entries into the notation of kOwnedCallbacks, so that the two can be
// compared as text. A letter means only that the entry differs from the registry's default; which
// function stands there is not told.
std::string Owned(int id) {
    // Reads the tables as they stand and registers nothing, so a caller must have run
    // RegisterSkillAnims first.
    const SkillAnimTablesRecord& t = SkillAnimTables;
    // The position carries the meaning, and the order must stay that of the strings in
    // kOwnedCallbacks: step, draw-back, draw-front, load, free.
    std::string s = "-----";
    if (t.step[id] != SkillAnimNoStep) s[0] = 'S';
    // DrawEmptyLayer is another function than SkillAnimNoLayer, so an id registered with it counts
    // as owning the layer: 568 reads "SBFLR" although its draw-back is the empty one.
    if (t.drawBack[id] != SkillAnimNoLayer) s[1] = 'B';
    if (t.drawFront[id] != SkillAnimNoLayer) s[2] = 'F';
    // Load and free share the default SkillAnimNoImages; only the table looked at tells 'L' from
    // 'R'.
    if (t.load[id] != SkillAnimNoImages) s[3] = 'L';
    if (t.free[id] != SkillAnimNoImages) s[4] = 'R';
    return s;
}

}  // namespace

// Compares the registered tables with kOwnedCallbacks in both directions: a callback that is
// listed but not registered fails, and so does one that is registered but not listed. The single
// checks after the loop then pin which function stands in chosen entries.
TEST(SkillAnimRegistry, EveryIdHoldsTheCallbacksOfItsInterfaceTable) {
    RegisterSkillAnims();
    // Walks the whole id space and not just the map's keys, since a stray registration under an
    // unlisted id would otherwise go unseen.
    for (int id = 0; id < kSkillAnimIdCount; ++id) {
        const auto it = kOwnedCallbacks.find(id);
        // An id without a row is expected to read "-----", so id 42 must still hold the defaults
        // in all five tables.
        EXPECT_EQ(Owned(id), it == kOwnedCallbacks.end() ? "-----" : it->second) << "id " << id;
        // Ties the tables to MayOwnAnimation: an id given callbacks and a row in the map, but no
        // range, fails here. The opposite case, an id in a range without a step, is left to the
        // totals test.
        if (Owned(id) != "-----") {
            EXPECT_TRUE(MayOwnAnimation(id)) << "id " << id << " owns no animation";
        }
    }
    // Owned(12) would read the same with another tint in this slot, so the function itself is
    // compared. The checks below do this mainly for borrowed or shared callbacks, where a wrong
    // neighbour is easily registered.
    EXPECT_EQ(SkillAnimTables.drawBack[12], DrawScreenTintWhite);
    EXPECT_EQ(SkillAnimTables.drawBack[318], DrawScreenTintOrange);
    // 318 borrows its front layer from 317, so a change to SkillAnimDrawFront317 changes the look
    // of both ids.
    EXPECT_EQ(SkillAnimTables.drawFront[318], SkillAnimDrawFront317);
    // Shared callbacks stand in every entry they serve.
    EXPECT_EQ(SkillAnimTables.step[31], SkillAnimStep030);
    // 38 takes both of its layers from 37. What its step leaves in the work area must therefore
    // suit the draw functions of 37.
    EXPECT_EQ(SkillAnimTables.drawBack[38], SkillAnimDrawBack037);
    EXPECT_EQ(SkillAnimTables.drawFront[38], SkillAnimDrawFront037);
    EXPECT_EQ(SkillAnimTables.drawBack[102], DrawScreenTintRed);
    EXPECT_EQ(SkillAnimTables.drawBack[103], DrawScreenTintRed);
    EXPECT_EQ(SkillAnimTables.drawBack[122], DrawScreenDarken);
    // LoadImagesOf<102> is a separate function for its template argument, so comparing addresses
    // proves that 104 loads the images of 102 and not a set under its own number. The free must
    // name the same id, or the pair would not match.
    EXPECT_EQ(SkillAnimTables.load[104], LoadImagesOf<102>);
    EXPECT_EQ(SkillAnimTables.free[104], FreeImagesOf<102>);
    EXPECT_EQ(SkillAnimTables.drawFront[110], SkillAnimDrawFront001);
    EXPECT_EQ(SkillAnimTables.drawBack[154], DrawScreenTintWhite);
    EXPECT_EQ(SkillAnimTables.drawBack[163], DrawScreenTintWhite);
    // The empty layer is registered on purpose as 173's draw-front, which is why its row reads
    // "SBF--" and why it counts in the draw-front total.
    EXPECT_EQ(SkillAnimTables.drawFront[173], DrawEmptyLayer);
    EXPECT_EQ(SkillAnimTables.drawBack[204], DrawScreenTintGreen);
    EXPECT_EQ(SkillAnimTables.drawBack[211], DrawScreenTintGreen);
    EXPECT_EQ(SkillAnimTables.drawBack[213], DrawScreenTintWhite);
    EXPECT_EQ(SkillAnimTables.drawFront[220], SkillAnimDrawFront043);
    // One step serves 225, 226 and 234. An edit to it has to be checked against the golden frames
    // of all three ids.
    EXPECT_EQ(SkillAnimTables.step[226], SkillAnimStep225);
    EXPECT_EQ(SkillAnimTables.step[234], SkillAnimStep225);
    EXPECT_EQ(SkillAnimTables.drawBack[227], DrawScreenDarken);
    // 228 shares only the step with 222: its row is "SBF--" while 222 has "SBFLR", so 228 has no
    // load or free of its own.
    EXPECT_EQ(SkillAnimTables.step[228], SkillAnimStep222);
    EXPECT_EQ(SkillAnimTables.drawBack[362], DrawScreenTintGreen);
    EXPECT_EQ(SkillAnimTables.step[379], SkillAnimStep370);  // the calm of skill 370, other pictures
    EXPECT_EQ(SkillAnimTables.drawBack[380], DrawScreenDarkenAndSprite);
    // A step can be borrowed across distant groups: 375 moves as 327 does, so the declaration to
    // look for is in the header of ids 320-329.
    EXPECT_EQ(SkillAnimTables.step[375], SkillAnimStep327);
    EXPECT_EQ(SkillAnimTables.drawBack[378], SkillAnimDrawBack360);
    // Skills 273 and 275 run the steps of 233 and 227; 275 darkens the screen.
    EXPECT_EQ(SkillAnimTables.step[273], SkillAnimStep233);
    EXPECT_EQ(SkillAnimTables.step[275], SkillAnimStep227);
    EXPECT_EQ(SkillAnimTables.drawBack[275], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.drawBack[321], DrawScreenDarken);
    // 329 draws its front with the layer of 304, although the two ids lie in different headers.
    EXPECT_EQ(SkillAnimTables.drawFront[329], SkillAnimDrawFront304);
    // The volley's members share four steps; 809 draws the burst that 664 loads.
    EXPECT_EQ(SkillAnimTables.step[566], VolleyStep);
    EXPECT_EQ(SkillAnimTables.step[680], VolleyStep);
    EXPECT_EQ(SkillAnimTables.step[782], VolleyStep);
    // 809 must keep the default here. Its row "S-F--" says the same, and a load of its own would
    // also raise the load total above 134.
    EXPECT_EQ(SkillAnimTables.load[809], SkillAnimNoImages);
    EXPECT_EQ(SkillAnimTables.drawBack[168], SkillAnimDrawBack156);
    // The step is a shared one without an id in its name, yet 174 still owns a load and a free
    // ("SBFLR"), so sharing the movement does not mean sharing the images.
    EXPECT_EQ(SkillAnimTables.step[174], BeastSummonStep);
    EXPECT_EQ(SkillAnimTables.drawBack[174], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.step[179], SkillAnimStep127);
    EXPECT_EQ(SkillAnimTables.drawBack[601], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.drawBack[602], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.drawFront[602], SkillAnimDrawFront169);
    EXPECT_EQ(SkillAnimTables.drawBack[607], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.drawBack[609], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.drawBack[718], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.drawBack[651], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.drawBack[653], DrawScreenDarken);
    // Unlike 651 and 653 just above, 659 has a draw-back of its own and not the plain shared
    // darkening.
    EXPECT_EQ(SkillAnimTables.drawBack[659], SkillAnimDrawBack659);
    EXPECT_EQ(SkillAnimTables.drawBack[401], DrawScreenDarken);
    // 452 runs 203's step; 455 draws 380's darkening with its column.
    EXPECT_EQ(SkillAnimTables.step[452], SkillAnimStep203);
    EXPECT_EQ(SkillAnimTables.drawBack[455], DrawScreenDarkenAndSprite);
    EXPECT_EQ(SkillAnimTables.drawBack[458], DrawScreenDarken);
    // 461 and 462 have the same row, "S-FLR", so the map alone could not show that they share one
    // step.
    EXPECT_EQ(SkillAnimTables.step[462], SkillAnimStep461);
    EXPECT_EQ(SkillAnimTables.drawBack[467], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.drawBack[471], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.drawBack[475], DrawScreenDarken);
    // 474 runs 421's step and 476 runs 469's. The rows of 469 ("SB-LR") and 476 ("SBFLR") differ,
    // so one step can feed different sets of layers.
    EXPECT_EQ(SkillAnimTables.step[474], SkillAnimStep421);
    EXPECT_EQ(SkillAnimTables.step[476], SkillAnimStep469);
    // 512 loads with 507's callbacks, 528 runs 519's step, 516 and 517 draw
    // the ground aura members.
    EXPECT_EQ(SkillAnimTables.load[512], LoadImagesOf<507>);
    EXPECT_EQ(SkillAnimTables.free[512], FreeImagesOf<507>);
    EXPECT_EQ(SkillAnimTables.step[528], SkillAnimStep519);
    EXPECT_EQ(SkillAnimTables.drawBack[516], SkillAnimDrawBack516);
    EXPECT_EQ(SkillAnimTables.drawBack[517], SkillAnimDrawBack517);
    EXPECT_EQ(SkillAnimTables.drawBack[526], DrawScreenDarken);
    // 557 reuses the draw-back of 516, so that function serves at least these two ids and must not
    // assume that 516 is the current one.
    EXPECT_EQ(SkillAnimTables.drawBack[557], SkillAnimDrawBack516);
    // As with 173, the empty layer is registered explicitly, and 560 counts as owning a
    // draw-front.
    EXPECT_EQ(SkillAnimTables.drawFront[560], DrawEmptyLayer);
    // 567 runs the step of 518; 568 has the empty draw-back.
    EXPECT_EQ(SkillAnimTables.step[567], SkillAnimStep518);
    EXPECT_EQ(SkillAnimTables.drawBack[568], DrawEmptyLayer);
    // Skills 722-730: two shared steps, the darkening, the ground aura and the
    // burst of skill 168.
    EXPECT_EQ(SkillAnimTables.step[725], SkillAnimStep722);
    EXPECT_EQ(SkillAnimTables.step[726], SkillAnimStep723);
    EXPECT_EQ(SkillAnimTables.drawBack[728], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.drawBack[730], SkillAnimDrawBack730);
    EXPECT_EQ(SkillAnimTables.drawFront[730], SkillAnimDrawFront168);
    // Skills 711-715: 711 loads with 701's callback; 712 darkens; 715 takes 703's pink tint.
    EXPECT_EQ(SkillAnimTables.load[711], LoadImagesOf<701>);
    EXPECT_EQ(SkillAnimTables.drawBack[712], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.drawBack[715], SkillAnimDrawBack703);
    // 1023 is the highest id the runner accepts, so the tables need at least 1024 entries for this
    // index to be valid.
    EXPECT_EQ(SkillAnimTables.step[1023], SkillAnimStep1023);
    EXPECT_EQ(SkillAnimTables.drawFront[1023], SkillAnimDrawFront1023);
    // Skills 731-737: 733 darkens the screen with the shared layer.
    EXPECT_EQ(SkillAnimTables.drawBack[733], DrawScreenDarken);
    // Skill 812 runs 41's step over the ground aura member of its own cell.
    EXPECT_EQ(SkillAnimTables.step[812], SkillAnimStep041);
    EXPECT_EQ(SkillAnimTables.drawBack[812], SkillAnimDrawBack812);
    // Skills 756-763: the shared darkening, orange tint and ground aura.
    EXPECT_EQ(SkillAnimTables.drawBack[759], DrawScreenDarken);
    // 760's draw-back also stands under 762 and 770. Changing it for one skill changes the ground
    // under all three.
    EXPECT_EQ(SkillAnimTables.drawBack[760], SkillAnimDrawBack760);
    EXPECT_EQ(SkillAnimTables.drawBack[761], DrawScreenTintOrange);
    EXPECT_EQ(SkillAnimTables.drawBack[762], SkillAnimDrawBack760);
    EXPECT_EQ(SkillAnimTables.drawFront[761], SkillAnimDrawFront761);
    EXPECT_EQ(SkillAnimTables.drawFront[762], SkillAnimDrawFront762);
    // Skills 764-770: 769 runs 767's step; 770 borrows 762's notes and 760's ground aura.
    EXPECT_EQ(SkillAnimTables.drawBack[765], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.step[769], SkillAnimStep767);
    EXPECT_EQ(SkillAnimTables.drawFront[769], SkillAnimDrawFront769);
    EXPECT_EQ(SkillAnimTables.drawBack[770], SkillAnimDrawBack760);
    EXPECT_EQ(SkillAnimTables.drawFront[770], SkillAnimDrawFront762);
    // Skills 813-819: every callback they own, borrowed ones included.
    struct Row {
        // A row holds only the three callbacks that vary. Load and free need no fields, because
        // the loop below expects the default for all six ids.
        int id;
        SkillAnimStepFunction step;
        SkillAnimDrawFunction back, front;
    };
    // SkillAnimNoLayer and DrawEmptyLayer are not interchangeable in these rows: 814 with the
    // former reads "S-F--", 816 with the latter reads "SBF--". 817 has no row, so its letters are
    // checked through kOwnedCallbacks alone.
    const Row rows813[] = {
        {813, SkillAnimStep813, DrawScreenDarken, SkillAnimDrawFront813},
        {814, SkillAnimStep814, SkillAnimNoLayer, SkillAnimDrawFront814},
        {815, SkillAnimStep815, SkillAnimNoLayer, SkillAnimDrawFront316},
        {816, SkillAnimStep816, DrawEmptyLayer, SkillAnimDrawFront816},
        {818, SkillAnimStep816, SkillAnimDrawBack818, SkillAnimDrawFront818},
        {819, SkillAnimStep819, SkillAnimNoLayer, SkillAnimDrawFront819},
    };
    // The id is streamed into the messages because the failing expression shows only r.id, which
    // would not tell the six rows apart.
    for (const Row& r : rows813) {
        EXPECT_EQ(SkillAnimTables.step[r.id], r.step) << r.id;
        EXPECT_EQ(SkillAnimTables.drawBack[r.id], r.back) << r.id;
        EXPECT_EQ(SkillAnimTables.drawFront[r.id], r.front) << r.id;
        EXPECT_EQ(SkillAnimTables.load[r.id], SkillAnimNoImages) << r.id;
        EXPECT_EQ(SkillAnimTables.free[r.id], SkillAnimNoImages) << r.id;
    }
    // Skills 771-777: the shared darkening and red tint; 776 loads with 773's
    // load and leaves the free to it.
    EXPECT_EQ(SkillAnimTables.drawBack[771], DrawScreenDarken);
    EXPECT_EQ(SkillAnimTables.drawBack[773], DrawScreenTintRed);
    // 776 has a load but the default free, so it reads "S-FL-" and is one of the three ids that
    // the totals test lists as loading without freeing.
    EXPECT_EQ(SkillAnimTables.load[776], LoadImagesOf<773>);
    // Skills 778-783: 783 borrows 762's notes.
    EXPECT_EQ(SkillAnimTables.drawFront[783], SkillAnimDrawFront762);
    // Skills 620-627: 622 draws with 620's layer; 627 loads the eye that 68 draws.
    EXPECT_EQ(SkillAnimTables.drawFront[622], SkillAnimDrawFront620);
    EXPECT_EQ(SkillAnimTables.load[627], LoadImagesOf<627>);
    EXPECT_EQ(SkillAnimTables.free[627], FreeImagesOf<627>);
    // Skills 663-668: 665 darkens the screen; 666 and 667 share one step.
    EXPECT_EQ(SkillAnimTables.drawBack[665], DrawScreenDarken);
    // Only the step is shared. 667 keeps its own draw-front, so the two skills move alike and can
    // still look different.
    EXPECT_EQ(SkillAnimTables.step[667], SkillAnimStep666);
    EXPECT_EQ(SkillAnimTables.drawFront[667], SkillAnimDrawFront667);
    // Skills 669-674: 670 tints red; 673 is drawn by 654's draw-front.
    EXPECT_EQ(SkillAnimTables.drawBack[670], DrawScreenTintRed);
    // The step of 673 has to leave the work area in the form that 654's draw-front reads, although
    // 673 owns neither a draw-back nor a load.
    EXPECT_EQ(SkillAnimTables.drawFront[673], SkillAnimDrawFront654);
    // Skills 801-806: the darkening that keeps the sampling, 805's orange
    // tint under 761's stars.
    EXPECT_EQ(SkillAnimTables.drawBack[801], DrawScreenDarkenKeepMode);
    EXPECT_EQ(SkillAnimTables.drawBack[806], DrawScreenDarkenKeepMode);
    EXPECT_EQ(SkillAnimTables.drawBack[805], SkillAnimDrawBack805);
    EXPECT_EQ(SkillAnimTables.drawFront[805], SkillAnimDrawFront761);
}

// Checks the registry as a whole, without the map: steps against the ranges, the number of
// callbacks in the five tables, and the ids with an unusual combination. An edit that changes the
// tables and kOwnedCallbacks alike still shows up in these figures.
TEST(SkillAnimRegistry, ExactlyTheAnimatedIdsOwnAStepAndTheTablesHoldTheirTotals) {
    RegisterSkillAnims();
    // One counter for each letter position of Owned, in the same order, so index 3 counts loads
    // and index 4 frees.
    int owned[5] = {};
    // The ids are collected as text, with a space after each number. The expected strings below
    // therefore end in a space too.
    std::string noDrawLayer, loadWithoutFree;
    for (int id = 0; id < kSkillAnimIdCount; ++id) {
        const std::string o = Owned(id);
        // Equality works both ways: a step outside the ranges fails, and so does an id inside a
        // range that has no step, for example one whose registration was forgotten.
        EXPECT_EQ(o[0] == 'S', MayOwnAnimation(id)) << "id " << id;
        // The comparison yields 0 or 1, so "S-FLR" adds one to counters 0, 2, 3 and 4 and leaves
        // counter 1 alone.
        for (int t = 0; t < 5; ++t) owned[t] += o[size_t(t)] != '-';
        // An animation may own a step and no layer at all, but such ids are rare enough to be
        // listed by number below.
        if (o[0] == 'S' && o[1] == '-' && o[2] == '-') noDrawLayer += std::to_string(id) + " ";
        if (o[3] == 'L' && o[4] == '-') loadWithoutFree += std::to_string(id) + " ";
        // A free without a load is an error for any id. The opposite is allowed and only recorded,
        // because the images may be released through another id's free.
        EXPECT_FALSE(o[4] == 'R' && o[3] == '-') << "id " << id << " frees without loading";
    }
    // step, draw-back, draw-front, load, free
    EXPECT_EQ(owned[0], 496);
    // The totals count table entries and not distinct functions: DrawScreenDarken adds one for
    // each id it stands under.
    EXPECT_EQ(owned[1], 187);
    EXPECT_EQ(owned[2], 463);
    EXPECT_EQ(owned[3], 134);
    // 134 loads less 131 frees leaves 3, the three ids named in loadWithoutFree. If one of these
    // figures changes, the others should still agree.
    EXPECT_EQ(owned[4], 131);
    // These are the ids whose row is "S----". Giving one of them a layer means changing its row, a
    // total and this string.
    EXPECT_EQ(noDrawLayer, "27 40 48 49 319 681 727 742 ");
    EXPECT_EQ(loadWithoutFree, "164 711 776 ");
}

// Runs a table of calls against the runner and checks the answer and both current-animation
// globals after each one. State carries over from case to case, so the order of the rows is part
// of the test.
TEST_F(SkillAnimTest, TheRunnerClearsTheCurrentAnimationForIdsOutside1To1023) {
    struct Case {
        // The id has 16 bits, so 65535 is the largest that can be passed.
        uint16_t id;
        int32_t side;
        // 1 means the animation still runs after the call, 0 that it is over or that there was
        // none to run.
        int answer;
        uint16_t currentId;
        int32_t currentSide;
    };
    // The drain stands before the ids 0 and 1024 so that the globals hold 1023 and side 1 when the
    // bad id comes; without it, values that were already zero would prove nothing. In the same
    // way, id 5 with side 1 precedes 65535.
    const Case cases[] = {
        {1023, 1, 1, 1023, 1},  // runs the drain's step from side 1
        {0, 1, 0, 0, 0},
        {1023, 1, 1, 1023, 1},
        {1024, 0, 0, 0, 0},
        {5, 1, 0, 5, 1},  // no animation: over at once, still current with empty layers
        {65535, 1, 0, 0, 0},
    };
    // Gives the drain an empty work area. The reset does not touch the frame counter, so the
    // drain's own set-up has to cope with whatever count is there.
    ResetSkillAnimWork();
    for (const Case& c : cases) {
        // The drain answers 1 for 72 calls and is called just twice here, so neither call can
        // reach its end.
        EXPECT_EQ(RunSkillAnim(c.id, c.side), c.answer) << "id " << c.id;
        // A refused id is not stored: after 1024 the current id must be 0, while id 5 is in range
        // and is kept even though it has no step.
        EXPECT_EQ(CurrentSkillAnimId, c.currentId) << "id " << c.id;
        // The side is cleared along with the id. After {0, 1} it must be 0 although side 1 was
        // passed.
        EXPECT_EQ(CurrentSkillAnimSide, c.currentSide) << "id " << c.id;
    }
    // The drain's set-up ran with side 1: its aura stands to the left of side
    // 1's doll, size 4 x 32 pixels from its centre.
    EXPECT_EQ(SkillAnimPos[kAuraSlot].x, DollCentre(GetBattler(1)).x - 128.0f);
}

// The same kind of identity checks as above, for the ids 43 to 70.
TEST(SkillAnimRegistry, SharedCallbacksOf43To70StandUnderEveryIdThatUsesThem) {
    RegisterSkillAnims();
    const SkillAnimTablesRecord& t = SkillAnimTables;
    EXPECT_EQ(t.step[46], SkillAnimStep041);
    // Two entries are compared with each other, which would also hold if both were defaults. The
    // rows of 61 and 62 in kOwnedCallbacks, both "SBF--", rule that out.
    EXPECT_EQ(t.step[62], t.step[61]);
    EXPECT_EQ(t.step[69], SkillAnimStep037);
    // 69 and 70 differ in their step, 037 against 038, but share both layers, so the draw
    // functions of 37 must suit what either step leaves.
    EXPECT_EQ(t.step[70], SkillAnimStep038);
    EXPECT_EQ(t.drawFront[58], t.drawFront[56]);
    EXPECT_EQ(t.drawFront[69], SkillAnimDrawFront037);
    EXPECT_EQ(t.drawFront[70], SkillAnimDrawFront037);
    EXPECT_EQ(t.drawBack[69], t.drawBack[70]);
    EXPECT_EQ(t.drawBack[67], SkillAnimDrawBack041);
    for (int id : {47, 60, 68}) EXPECT_EQ(t.drawBack[id], DrawScreenDarken) << id;
    // 63 and 64 use the variant that keeps the sampling mode. It is a different function from
    // DrawScreenDarken, so swapping the two fails here although the letters stay the same.
    for (int id : {63, 64}) EXPECT_EQ(t.drawBack[id], DrawScreenDarkenKeepMode) << id;
}

// A battle that ends in the middle of an animation (a replay left mid-skill)
// takes the animation with it: the next battle draws none of its layers
// before a skill of its own runs.
TEST_F(SkillAnimTest, AnAnimationCutOffByTheBattlesEndIsNotDrawnInTheNext) {
    // The chosen ids cover different rows: 17 loads and frees images of its own, 63 draws behind
    // and in front, 65 and 705 only in front.
    for (uint16_t id : {17, 63, 65, 705}) {
        // The calls go through SkillAnimLink and not straight to the functions, so the test also
        // depends on the link being wired to the right ones.
        SkillAnimLink.ResetSkillAnimWork();
        // Twenty calls must all answer 1, which proves that the animation is cut off while it
        // still runs. An id that ended sooner would make the rest of the test meaningless, hence
        // the ASSERT.
        for (int frame = 0; frame < 20; ++frame) ASSERT_EQ(SkillAnimLink.RunSkillAnim(id, 1), 1) << "id " << id;
        // The battle ends here: its images go.
        SkillAnimLink.FreeSkillAnimImages();
        // Freeing the images must also clear the current id. No RunSkillAnim follows before the
        // draws, so nothing else here would replace the old animation.
        EXPECT_EQ(CurrentSkillAnimId, 0) << "id " << id;
        // The next battle: loading, then its set-up.
        ASSERT_TRUE(LoadAllAnimImages());
        // The images are loaded again before this, so an empty trace below cannot be put down to
        // absent pictures. It also gives the next id of the loop its images back.
        SkillAnimLink.ResetSkillAnimWork();
        // Empties the trace after the loading and the reset, so that only what the two layer calls
        // draw is counted.
        ResetDrawTrace();
        // Puts the blend state at a known value before the layers are called. It comes after the
        // trace reset, so the check below also relies on it adding no command.
        SetBlendMode(kBlendAlpha, 255);
        SkillAnimLink.DrawSkillAnimBack();
        SkillAnimLink.DrawSkillAnimFront();
        // Even one command fails the test: without a current animation, both layer calls must draw
        // nothing at all, not merely something transparent.
        EXPECT_TRUE(GetDrawTrace().empty()) << "id " << id << " drew " << GetDrawTrace().size() << " commands";
    }
}
