// Every skill animation's own images: the id whose load callback queues them,
// the file in the battle folder's skillGrEffect and, for a divided image, its
// grid (cells 0 for a whole image). The demo generator draws the same list.
//
// Four ids load through another id's callback and so queue its images again
// while they are missing: 104 takes 102's, 512 507's, 711 701's and 776
// 773's. Skill 164's images are freed by 160's free callback.

#include "skill_anims/anim_images.h"
#include "skill_anims/own_images.h"

#include "skill_anims/kit/bubbles_flames.h"
#include "skill_anims/kit/falls.h"
#include "skill_anims/kit/javelin.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/notes.h"
#include "skill_anims/kit/orb_ring.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/spin_shot.h"
#include "skill_anims/kit/arrows.h"

// anims_001_016
int32_t ChargeOrangeImage[16];
// The three slots match the count of 3 in this sheet's table row, 3 columns by 1 row. A change of
// grid has to be made in that row, in this array and in its extern declaration together, because a
// count larger than the array would describe slots past its end.
int32_t SyoujunImage[3];
// Handles without an initializer start at 0 just like those written with = 0 or {}, since
// variables at namespace scope are zeroed before any code runs.
int32_t SurpriseImage;
// The file behind this handle is syuutyuusen2.png, listed under skill 16, so a search by the
// handle's name alone does not lead to the picture.
int32_t SpeedLines2Image;
// anims_020_029
int32_t GatotsuImage[4];
// anims_030_041
int32_t TriEffectImage;
// anims_043_050
int32_t BansoukouImage = 0;
// anims_060_070
int32_t RecordBarImages[3] = {};
// anims_101_109
int32_t HibashiraImage[6];
// Skill 104 not only loads but also frees through 102's callbacks, so both skills depend on this
// one handle. Freeing it for either one takes it from the other as well.
int32_t EndanImage;
int32_t FireJavelinImage[4];
int32_t HienbuyuuImage[3];
int32_t ExplosionImage;
// anims_110_119
int32_t InfernoImage[9];
// anims_120_128
int32_t SuzakuImage[2];
// anims_151_159
int32_t KoutyouBigWaveImage = 0;
int32_t TakiotoshiImage = 0;
int32_t AquaJavelinImage[4] = {};
// anims_160_165
int32_t WaterCanonImage = 0;
int32_t AquaBreathImage = 0;
// Row 164 of the registry has a null free entry, which leaves SkillAnimNoImages in the table.
// These six handles therefore stay loaded when 164's own free callback runs, and go only with
// FreeImagesOf<160, 164>. Dropping 164 from that list would leave no callback that names them.
int32_t HyougokuImage[6] = {};
// anims_166_180
int32_t KanketsusenImage[9] = {};
// Skill 170 has two files and therefore two table rows with the same id, one for each rain handle.
// An id may repeat in the table as often as it has files.
int32_t RainFrontImage = 0;
int32_t RainBackImage = 0;
int32_t SyabondamaImage[3] = {};
// The grid is 5 columns by 2 rows, so the count is 5 x 2 = 10 and the cells of 32 x 48 cover 160 x
// 96 pixels. Valid indexes run from 0 to 9.
int32_t NukarumiImage[10] = {};
// The sheets of 122, 174, 227, 275 and 321 share one layout, two cells of 118 x 102. Skills 122
// and 174 also share BeastSummonStep, so a change to that step reaches both, while their front
// draw functions and image callbacks stay separate.
int32_t GenbuImage[2] = {};
// anims_201_210
int32_t TanburuPlantImage[5];
int32_t GrassJavelinImage[4];
int32_t SakurafubukiImage;
// anims_211_222
int32_t KonohanorasenmichiImage;
int32_t ShinrinyokuImage;
int32_t IbaranotsutaImage[2];
// Skill 228 runs the same SkillAnimStep222 as 222 but has no load callback of its own. The shared
// step must therefore not count on this picture being loaded.
int32_t YouseiImage;
// anims_223_234
int32_t IyashinoameImage;
int32_t ShinpinokazeImage;
// Skill 275 runs this skill's SkillAnimStep227 with its own sheet, KouryuuImages. Only the front
// draw function and the image callbacks tell the two apart, so a change of timing in the step
// alters both summons.
int32_t SeiryuuImage[2];
// anims_251_253
int32_t ShintendouchiImage;
// The two halves are separate files in separate variables, not cells of one sheet. Nothing
// guarantees that they lie next to each other in memory, so the second half must be named and
// cannot be reached by indexing from the first.
int32_t ShintendouchiImage0;
int32_t ShintendouchiImage1;
// anims_254_265
int32_t GroundliberateImage[4];
// anims_266_278
int32_t KousaImage;
// One table row fills both slots, because the sheet is divided into 2 x 1 cells. The two lights of
// 277 below are separate files and need a row each.
int32_t KouryuuImages[2];
int32_t Ougon1Image;
int32_t Ougon2Image;
// anims_301_309
int32_t ReflectionMirrorImage;
int32_t HamonImage;
int32_t AnmakuImage;
// anims_310_319
int32_t ShakegearImage[2];
// anims_320_329
int32_t ByakkoImage[2];
int32_t Bale2Image;
// anims_351_362
int32_t FuuenfoehnImage;
int32_t WindJavelinImage[4];
int32_t MacroburstImage[3];
// Skill 359 needs this whole picture besides the three cells of MacroburstImage. Its row gives the
// variable's address and zeros for the grid, where the divided sheet gives the array and 3, 3, 1,
// 180, 180.
int32_t MacroburstBandImage;
// anims_363_380
int32_t JunpuuImage;
int32_t IdatenImage;
// Despite the array, these are two whole pictures. The table points one row at slot 0 and another
// at slot 1, each with a zero grid; a single row with a count of 2 would mean one sheet cut into
// two cells.
int32_t NagiImage[2];
int32_t SayoarashiImage;
int32_t TachikazeImage;
// Filled slot by slot from two whole files, as NagiImage is. Skill 379 also borrows
// SkillAnimStep370 and differs from 370 in its back draw function and its images.
int32_t SeionImage[2];
// anims_401_405
int32_t RakuraiDaiImages[3];
int32_t ToujouKaminariImages[4];
// anims_406_415
int32_t GodCryImages[3];
int32_t ThunderForceImages[3];
int32_t KyouryokuJibaImages[3];
int32_t RakuraiSyoImages[9];
// The cells are 26 x 48 like those of RakuraiSyoImages, but there are 3 here against 9 there. An
// index from 3 to 8 that is valid for the other sheet would run past this array.
int32_t ShidenImages[3];
int32_t LightningChargeImage;
// anims_416_424
int32_t ThunderBaleImage;
// anims_451_456
int32_t LightJavelinImages[4];
// anims_457_462
int32_t MoonBooImages[2];
int32_t StarFlareImages[2];
// Skill 461 loads this whole picture and the four cells of FieldBarrierBurst. Skill 462 is built
// the same way and runs the same SkillAnimStep461, but its whole picture, FieldProtectImage, is
// not defined among these handles.
int32_t FieldBarrierImage;
int32_t FieldBarrierBurst[4];
// These cells are 90 x 78 while FieldBarrierBurst has 113 x 83, so centring offsets worked out for
// one burst do not fit the other.
int32_t FieldProtectBurst[4];
// anims_463_476
int32_t NijiImage;
int32_t TaiyouNoKagoImage;
int32_t TsukiNoKagoImage;
int32_t SenkoudanImages[3];
int32_t Kyokukou1Image;
// The table lists this file under 469 only, and 476's row adds just byakukou1.png. A change to
// 469's images therefore also touches what 476 draws.
int32_t Kyokukou2Image;
int32_t Byakukou1Image;
// anims_501_510
int32_t YoiyamiImage;
int32_t AnkokuenbuImage;
// anims_511_520
int32_t LaplacenomeImages[3];
int32_t SharktradeImages[4];
int32_t BlackholeImage;
int32_t NoumuImage;
// Skill 528 reuses SkillAnimStep519 and swaps in its own back draw function and this picture. The
// handle is grouped here with the block that draws it, while its table row comes after 527's
// because the table runs in id order.
int32_t KoumuImage;
// anims_521_527
int32_t KageImages[10];
int32_t ShadowImage;
// anims_551_555
int32_t DokudamaImage;
// anims_567_571
int32_t KansenImages[4];
int32_t DokunamiImage;
// The grid equals that of KanketsusenImage, 9 x 1 cells of 82 x 81, but the files and handles are
// separate. Skills 166 and 570 each load and free their own set, so neither depends on the other.
int32_t KanketsusenDImages[9];
// anims_601_607
int32_t BoureiMidnightImages[3];
// anims_614_619
int32_t NoroikaeshiImage = 0;
int32_t FunotyousyouImage = 0;
// anims_620_627
int32_t TsumiiwaImages[3];
// anims_651_656
int32_t FuuzenNoTomoshiImage;
// Skill 655 has a second backdrop, ShinkuuHadanken2Image, whose definition is not in this list.
// Both files still have rows under 655, so the same load callback covers them.
int32_t ShinkuuHadanken1Image;
int32_t MeteoImpactImage;
// anims_657_662
int32_t BakuretsuGenkotsuImage;
int32_t LifeBurstImage;
// anims_669_674
int32_t ShintouImages[2];
// anims_701_705
int32_t HoshiDaiImage = 0;
// anims_711_716
int32_t MizukagamiImage = 0;
// anims_722_730
int32_t MeanImages[2] = {0, 0};
int32_t CrossChangeImage = 0;
int32_t DoppelgangerImage = 0;
// anims_731_737
int32_t MindControlImage = 0;
// The sheet is one column of three rows, so its 90 x 32 cells are stacked to a height of 96.
// HametsuEyeImages of 627 has the same grid but its own handles.
int32_t GorgonEyeImages[3] = {};
int32_t SyusuitekiImages[10] = {};
// Skill 736 loads this sheet together with SyusuitekiImages, 10 + 6 = 16 handles from two table
// rows, and a single FreeImagesOf<736> stands for both.
int32_t SleepImages[6] = {};
// anims_738_744
int32_t WordBreakImage = 0;
// anims_756_763
int32_t UltraHighToneImage = 0;
// anims_764_770
int32_t AseMarkImages[3] = {};
// anims_771_777
int32_t AngerMarkImages[2] = {};
int32_t ShiromomoImage = 0;
// anims_807_812
int32_t FukagyakuImage = 0;

// Each row holds the id, the file name, where the handles go, then the count, columns, rows, cell
// width and cell height. For a divided image the count equals columns times rows and the length of
// the array: charge_orange.png has 8 x 2 = 16. Rows stand in id order. A new id here also needs
// LoadImagesOf and FreeImagesOf entries in kSkillAnimRows, since an id without them keeps the
// empty SkillAnimNoImages. The rows store only addresses, so handles defined elsewhere, such as
// PunpunImage, can be listed too.
const SkillAnimOwnImage kSkillAnimOwnImages[] = {
    // Skills 11-16 (anims_001_016).
    {11, {"charge_orange.png", ChargeOrangeImage, 16, 8, 2, 96, 96}},
    {12, {"syoujun.png", SyoujunImage, 3, 3, 1, 37, 37}},
    {14, {"surprise.png", &SurpriseImage, 0, 0, 0, 0, 0}},
    {16, {"syuutyuusen2.png", &SpeedLines2Image, 0, 0, 0, 0, 0}},
    // Skill 17 (anims_017_019).
    {17, {"punpun.png", &PunpunImage, 0, 0, 0, 0, 0}},
    // Skill 26 (anims_020_029).
    {26, {"gatotsu.png", GatotsuImage, 4, 4, 1, 37, 36}},
    // Skill 34 (anims_030_041).
    {34, {"trieffect.png", &TriEffectImage, 0, 0, 0, 0, 0}},
    // Skill 44 (anims_043_050).
    {44, {"bansoukou.png", &BansoukouImage, 0, 0, 0, 0, 0}},
    // Skill 67 (anims_060_070).
    {67, {"yuukyuunokiroku.png", RecordBarImages, 3, 3, 1, 4, 19}},
    // Skills 101-109 (anims_101_109).
    {101, {"hibashira.png", HibashiraImage, 6, 6, 1, 48, 128}},
    {102, {"endan.png", &EndanImage, 0, 0, 0, 0, 0}},
    {105, {"enkusa.png", EnkusaImage, 9, 1, 9, 16, 32}},
    {106, {"firejavelin.png", FireJavelinImage, 4, 4, 1, 33, 44}},
    {108, {"hienbuyuu.png", HienbuyuuImage, 3, 3, 1, 80, 64}},
    {109, {"explosion.png", &ExplosionImage, 0, 0, 0, 0, 0}},
    // Skill 111 (anims_110_119).
    {111, {"inferno.png", InfernoImage, 9, 1, 9, 48, 48}},
    // Skill 122 (anims_120_128).
    {122, {"suzaku.png", SuzakuImage, 2, 2, 1, 118, 102}},
    // Skills 151-155 (anims_151_159).
    {151, {"nami.png", &NamiImage, 0, 0, 0, 0, 0}},
    {151, {"koutyoubugwave.png", &KoutyouBigWaveImage, 0, 0, 0, 0, 0}},
    {152, {"takiotoshi.png", &TakiotoshiImage, 0, 0, 0, 0, 0}},
    {155, {"aquajavelin.png", AquaJavelinImage, 4, 4, 1, 24, 29}},
    // Skills 160-164 (anims_160_165).
    {160, {"waterCanon.png", &WaterCanonImage, 0, 0, 0, 0, 0}},
    {161, {"aquaBreath.png", &AquaBreathImage, 0, 0, 0, 0, 0}},
    {164, {"hyougoku.png", HyougokuImage, 6, 3, 2, 38, 63}},
    // Skills 166-180 (anims_166_180).
    {166, {"kanketsusen.png", KanketsusenImage, 9, 9, 1, 82, 81}},
    {170, {"rain_mae.png", &RainFrontImage, 0, 0, 0, 0, 0}},
    {170, {"rain_oku.png", &RainBackImage, 0, 0, 0, 0, 0}},
    {174, {"genbu.png", GenbuImage, 2, 2, 1, 118, 102}},
    {177, {"syabondama.png", SyabondamaImage, 3, 3, 1, 20, 20}},
    {180, {"nukarumi.png", NukarumiImage, 10, 5, 2, 32, 48}},
    // Skills 201-210 (anims_201_210).
    {201, {"tanburuPlant.png", TanburuPlantImage, 5, 5, 1, 84, 66}},
    {206, {"grassjavelin.png", GrassJavelinImage, 4, 4, 1, 66, 49}},
    {209, {"sakurafubuki.png", &SakurafubukiImage, 0, 0, 0, 0, 0}},
    {210, {"hanadan.png", HanadanImage, 4, 2, 2, 58, 58}},
    // Skills 215-222 (anims_211_222).
    {215, {"konohanorasenmichi.png", &KonohanorasenmichiImage, 0, 0, 0, 0, 0}},
    {216, {"shinrinyoku.png", &ShinrinyokuImage, 0, 0, 0, 0, 0}},
    {218, {"ibaranotsuta.png", IbaranotsutaImage, 2, 2, 1, 55, 14}},
    {222, {"yousei.png", &YouseiImage, 0, 0, 0, 0, 0}},
    // Skills 223-227 (anims_223_234).
    {223, {"iyashinoame.png", &IyashinoameImage, 0, 0, 0, 0, 0}},
    {224, {"shinpinokaze.png", &ShinpinokazeImage, 0, 0, 0, 0, 0}},
    {227, {"seiryuu.png", SeiryuuImage, 2, 2, 1, 118, 102}},
    // Skill 251 (anims_251_253).
    {251, {"shintendouchi.png", &ShintendouchiImage, 0, 0, 0, 0, 0}},
    {251, {"shintendouchi_0.png", &ShintendouchiImage0, 0, 0, 0, 0, 0}},
    {251, {"shintendouchi_1.png", &ShintendouchiImage1, 0, 0, 0, 0, 0}},
    // Skill 254 (anims_254_265).
    {254, {"groundliberate.png", GroundliberateImage, 4, 4, 1, 70, 47}},
    // Skills 268-277 (anims_266_278).
    {268, {"kousa.png", &KousaImage, 0, 0, 0, 0, 0}},
    {275, {"kouryuu.png", KouryuuImages, 2, 2, 1, 118, 102}},
    {277, {"ougon1.png", &Ougon1Image, 0, 0, 0, 0, 0}},
    {277, {"ougon2.png", &Ougon2Image, 0, 0, 0, 0, 0}},
    // Skills 302-306 (anims_301_309).
    {302, {"reflectionmirror.png", &ReflectionMirrorImage, 0, 0, 0, 0, 0}},
    {305, {"hamon.png", &HamonImage, 0, 0, 0, 0, 0}},
    {306, {"anmaku.png", &AnmakuImage, 0, 0, 0, 0, 0}},
    // Skill 314 (anims_310_319).
    {314, {"shakegear.png", ShakegearImage, 2, 2, 1, 44, 44}},
    // Skills 321, 328 (anims_320_329).
    {321, {"byakko.png", ByakkoImage, 2, 2, 1, 118, 102}},
    {328, {"bale_2.png", &Bale2Image, 0, 0, 0, 0, 0}},
    // Skills 352-360 (anims_351_362).
    {352, {"fuuenfoehn.png", &FuuenfoehnImage, 0, 0, 0, 0, 0}},
    {353, {"windjavelin.png", WindJavelinImage, 4, 4, 1, 61, 41}},
    {359, {"macroburst.png", MacroburstImage, 3, 3, 1, 180, 180}},
    {359, {"macroburst_h.png", &MacroburstBandImage, 0, 0, 0, 0, 0}},
    {360, {"shinsokuairraid.png", &ShinsokuairraidImage, 0, 0, 0, 0, 0}},
    // Skills 368-379 (anims_363_380).
    {368, {"junpuu.png", &JunpuuImage, 0, 0, 0, 0, 0}},
    {369, {"idaten.png", &IdatenImage, 0, 0, 0, 0, 0}},
    {370, {"nagi1.png", &NagiImage[0], 0, 0, 0, 0, 0}},
    {370, {"nagi2.png", &NagiImage[1], 0, 0, 0, 0, 0}},
    {373, {"sayoarashi.png", &SayoarashiImage, 0, 0, 0, 0, 0}},
    {376, {"tachikaze.png", &TachikazeImage, 0, 0, 0, 0, 0}},
    {379, {"seion1.png", &SeionImage[0], 0, 0, 0, 0, 0}},
    {379, {"seion2.png", &SeionImage[1], 0, 0, 0, 0, 0}},
    // Skills 401, 403 (anims_401_405).
    {401, {"rakurai_dai.png", RakuraiDaiImages, 3, 3, 1, 80, 80}},
    {401, {"toujoukaminari.png", ToujouKaminariImages, 4, 4, 1, 100, 100}},
    {403, {"sparkjavelin.png", SparkJavelinImages, 4, 4, 1, 50, 52}},
    // Skills 406-413 (anims_406_415).
    {406, {"godcry.png", GodCryImages, 3, 3, 1, 320, 320}},
    {407, {"thunderforce.png", ThunderForceImages, 3, 3, 1, 101, 112}},
    {408, {"kyouryokujiba.png", KyouryokuJibaImages, 3, 3, 1, 98, 98}},
    {411, {"rakurai_syo.png", RakuraiSyoImages, 9, 3, 3, 26, 48}},
    {412, {"shiden.png", ShidenImages, 3, 3, 1, 26, 48}},
    {413, {"lightningcharge.png", &LightningChargeImage, 0, 0, 0, 0, 0}},
    // Skill 416 (anims_416_424).
    {416, {"thunderbale.png", &ThunderBaleImage, 0, 0, 0, 0, 0}},
    // Skill 454 (anims_451_456).
    {454, {"lightjavelin.png", LightJavelinImages, 4, 4, 1, 43, 35}},
    // Skills 458-462 (anims_457_462).
    {458, {"arclight.png", &ArcLightImage, 0, 0, 0, 0, 0}},
    {459, {"moonboo.png", MoonBooImages, 2, 2, 1, 26, 90}},
    {460, {"starflare.png", StarFlareImages, 2, 2, 1, 18, 86}},
    {461, {"fieldbarrier_1.png", &FieldBarrierImage, 0, 0, 0, 0, 0}},
    {461, {"fieldbarrier_2.png", FieldBarrierBurst, 4, 4, 1, 113, 83}},
    {462, {"fieldprotect_1.png", &FieldProtectImage, 0, 0, 0, 0, 0}},
    {462, {"fieldprotect_2.png", FieldProtectBurst, 4, 4, 1, 90, 78}},
    // Skills 463-476 (anims_463_476).
    {463, {"niji.png", &NijiImage, 0, 0, 0, 0, 0}},
    {464, {"taiyounokago.png", &TaiyouNoKagoImage, 0, 0, 0, 0, 0}},
    {465, {"tsukinokago.png", &TsukiNoKagoImage, 0, 0, 0, 0, 0}},
    {468, {"senkoudan.png", SenkoudanImages, 3, 3, 1, 20, 20}},
    {469, {"kyokukou1.png", &Kyokukou1Image, 0, 0, 0, 0, 0}},
    {469, {"kyokukou2.png", &Kyokukou2Image, 0, 0, 0, 0, 0}},
    {476, {"byakukou1.png", &Byakukou1Image, 0, 0, 0, 0, 0}},
    // Skills 501-510 (anims_501_510).
    {501, {"yoiyami.png", &YoiyamiImage, 0, 0, 0, 0, 0}},
    {506, {"lostcrysis_2.png", &LostCrysisImage, 0, 0, 0, 0, 0}},
    {507, {"darkarrow.png", DarkArrowImages, 2, 2, 1, 26, 90}},
    {509, {"ankokuenbu.png", &AnkokuenbuImage, 0, 0, 0, 0, 0}},
    {510, {"spotlight_2.png", Spotlight2Images, 4, 2, 2, 56, 24}},
    // Skills 511-519 (anims_511_520).
    {511, {"laplacenome.png", LaplacenomeImages, 3, 1, 3, 40, 18}},
    {513, {"sharktrade.png", SharktradeImages, 4, 4, 1, 15, 20}},
    {514, {"blackhole.png", &BlackholeImage, 0, 0, 0, 0, 0}},
    {519, {"noumu.png", &NoumuImage, 0, 0, 0, 0, 0}},
    // Skills 521, 527 (anims_521_527).
    {521, {"kage.png", KageImages, 10, 5, 2, 32, 48}},
    {527, {"shadow.png", &ShadowImage, 0, 0, 0, 0, 0}},
    // Skill 528 (anims_511_520).
    {528, {"koumu.png", &KoumuImage, 0, 0, 0, 0, 0}},
    // Skill 552 (anims_551_555).
    {552, {"dokudama.png", &DokudamaImage, 0, 0, 0, 0, 0}},
    // Skill 553 (kit/javelin).
    {553, {"dokuya.png", DokuyaImages, 4, 4, 1, 24, 29}},
    // Skills 567-571 (anims_567_571).
    {567, {"kansen.png", KansenImages, 4, 4, 1, 80, 80}},
    {568, {"dokunami.png", &DokunamiImage, 0, 0, 0, 0, 0}},
    {570, {"kanketsusenD.png", KanketsusenDImages, 9, 9, 1, 82, 81}},
    {571, {"sannrui.png", &SannruiImage, 0, 0, 0, 0, 0}},
    // Skill 601 (anims_601_607).
    {601, {"boureimidnight.png", BoureiMidnightImages, 3, 1, 3, 76, 25}},
    // Skill 603 (kit/javelin).
    {603, {"shadowjavelin.png", ShadowJavelinImages, 4, 4, 1, 44, 40}},
    // Skills 614, 617 (anims_614_619).
    {614, {"noroikaeshi.png", &NoroikaeshiImage, 0, 0, 0, 0, 0}},
    {617, {"funotyousyou.png", &FunotyousyouImage, 0, 0, 0, 0, 0}},
    // Skill 624 (anims_620_627).
    {624, {"tsumiiwa.png", TsumiiwaImages, 3, 1, 3, 34, 16}},
    // Skill 627, whose images earlier ids draw too.
    {627, {"hametsuEye.png", HametsuEyeImages, 3, 1, 3, 90, 32}},
    // Skills 654-656 (anims_651_656).
    {654, {"fuuzennotomoshi.png", &FuuzenNoTomoshiImage, 0, 0, 0, 0, 0}},
    {655, {"shinkuuhadanken_1.png", &ShinkuuHadanken1Image, 0, 0, 0, 0, 0}},
    {655, {"shinkuuhadanken_2.png", &ShinkuuHadanken2Image, 0, 0, 0, 0, 0}},
    {656, {"meteoimpact.png", &MeteoImpactImage, 0, 0, 0, 0, 0}},
    // Skills 658, 662 (anims_657_662).
    {658, {"bakuretsugenkotsu.png", &BakuretsuGenkotsuImage, 0, 0, 0, 0, 0}},
    {662, {"lifeburst.png", &LifeBurstImage, 0, 0, 0, 0, 0}},
    // Skill 664 (kit/spin_shot).
    {664, {"breakshot.png", BreakShotImages, 6, 6, 1, 64, 64}},
    // Skill 671 (anims_669_674).
    {671, {"shintou.png", ShintouImages, 2, 2, 1, 74, 23}},
    // Skills 701, 702 (anims_701_705).
    {701, {"hoshi_dai.png", &HoshiDaiImage, 0, 0, 0, 0, 0}},
    {702, {"mawarugensou.png", &MawaruGensouImage, 0, 0, 0, 0, 0}},
    // Skill 706 (anims_706_710).
    {706, {"narakunohana.png", &NarakuNoHanaImage, 0, 0, 0, 0, 0}},
    // Skill 713 (anims_711_716).
    {713, {"mizukagami.png", &MizukagamiImage, 0, 0, 0, 0, 0}},
    // Skills 723-728 (anims_722_730).
    {723, {"mean.png", MeanImages, 2, 2, 1, 98, 98}},
    {724, {"crosschange.png", &CrossChangeImage, 0, 0, 0, 0, 0}},
    {728, {"doppelganger.png", &DoppelgangerImage, 0, 0, 0, 0, 0}},
    // Skills 732-736 (anims_731_737).
    {732, {"utsushimi.png", UtsushimiImages, 5, 5, 1, 50, 64}},
    {734, {"mindcontrol.png", &MindControlImage, 0, 0, 0, 0, 0}},
    {735, {"gorgoneye.png", GorgonEyeImages, 3, 1, 3, 90, 32}},
    {736, {"syusuiteki.png", SyusuitekiImages, 10, 5, 2, 64, 50}},
    {736, {"sleep.png", SleepImages, 6, 6, 1, 26, 29}},
    // Skill 744 (anims_738_744).
    {744, {"wordbreak.png", &WordBreakImage, 0, 0, 0, 0, 0}},
    // Skill 756 (anims_756_763).
    {756, {"ultrahightone.png", &UltraHighToneImage, 0, 0, 0, 0, 0}},
    // Skill 764 (anims_764_770).
    {764, {"noise.png", &NoiseImage, 0, 0, 0, 0, 0}},
    {764, {"ase.png", AseMarkImages, 3, 3, 1, 27, 27}},
    // Skills 773, 777 (anims_771_777).
    {773, {"ikari.png", AngerMarkImages, 2, 2, 1, 21, 21}},
    {777, {"shiromomo.png", &ShiromomoImage, 0, 0, 0, 0, 0}},
    // Skill 810 (anims_807_812).
    {810, {"fukagyaku.png", &FukagyakuImage, 0, 0, 0, 0, 0}},
    // Skill 820 (kit/orb_ring).
    {820, {"tennchimukyoku.png", &TennchimukyokuImage, 0, 0, 0, 0, 0}},
};
