// The skill animations' own images: the handles that own_images.cpp lists
// for loading (and that the animations draw), by the block that draws them.
// Handles that the kit draws as well stay with the kit.
#pragma once

#include <cstdint>

// anims_001_016
extern int32_t ChargeOrangeImage[16];  // charge_orange.png, 8 x 2 cells of 96 x 96
extern int32_t SyoujunImage[3];        // syoujun.png, 3 x 1 cells of 37 x 37
extern int32_t SurpriseImage;          // surprise.png
extern int32_t SpeedLines2Image;       // syuutyuusen2.png

// anims_020_029
extern int32_t GatotsuImage[4];  // gatotsu.png, 4 x 1 cells of 37 x 36

// anims_030_041
extern int32_t TriEffectImage;  // trieffect.png

// anims_043_050
extern int32_t BansoukouImage;  // bansoukou.png

// anims_060_070
extern int32_t RecordBarImages[3];  // yuukyuunokiroku.png

// anims_101_109
extern int32_t HibashiraImage[6];   // hibashira.png, 6 x 1 cells of 48 x 128
extern int32_t EndanImage;          // endan.png
extern int32_t FireJavelinImage[4]; // firejavelin.png, 4 x 1 cells of 33 x 44
extern int32_t HienbuyuuImage[3];   // hienbuyuu.png, 3 x 1 cells of 80 x 64
extern int32_t ExplosionImage;      // explosion.png

// anims_110_119
extern int32_t InfernoImage[9];  // inferno.png, 1 x 9 cells of 48 x 48

// anims_120_128
extern int32_t SuzakuImage[2];  // suzaku.png, 2 x 1 cells of 118 x 102: the beast, its ground glow

// anims_151_159
extern int32_t KoutyouBigWaveImage;  // koutyoubugwave.png
extern int32_t TakiotoshiImage;      // takiotoshi.png
extern int32_t AquaJavelinImage[4];  // aquajavelin.png, 4 x 1 cells of 24 x 29

// anims_160_165
extern int32_t WaterCanonImage;    // waterCanon.png
extern int32_t AquaBreathImage;    // aquaBreath.png
extern int32_t HyougokuImage[6];   // hyougoku.png, 3 x 2 cells of 38 x 63

// anims_166_180
extern int32_t KanketsusenImage[9];  // kanketsusen.png, 9 x 1 cells of 82 x 81
extern int32_t RainFrontImage;       // rain_mae.png
extern int32_t RainBackImage;        // rain_oku.png
extern int32_t SyabondamaImage[3];   // syabondama.png, 3 x 1 cells of 20 x 20
extern int32_t NukarumiImage[10];    // nukarumi.png, 5 x 2 cells of 32 x 48
extern int32_t GenbuImage[2];        // genbu.png, 2 x 1 cells of 118 x 102: the beast, its ground glow

// anims_201_210
extern int32_t TanburuPlantImage[5];  // tanburuPlant.png, 5 x 1 cells of 84 x 66
extern int32_t GrassJavelinImage[4];  // grassjavelin.png, 4 x 1 cells of 66 x 49
extern int32_t SakurafubukiImage;     // sakurafubuki.png

// anims_211_222
extern int32_t KonohanorasenmichiImage;  // konohanorasenmichi.png
extern int32_t ShinrinyokuImage;         // shinrinyoku.png
extern int32_t IbaranotsutaImage[2];     // ibaranotsuta.png, 2 x 1 cells of 55 x 14
extern int32_t YouseiImage;              // yousei.png

// anims_223_234
extern int32_t IyashinoameImage;   // iyashinoame.png
extern int32_t ShinpinokazeImage;  // shinpinokaze.png
extern int32_t SeiryuuImage[2];    // seiryuu.png, 2 x 1 cells of 118 x 102: the dragon, its ground glow

// anims_251_253
// Skill 251's own images.
extern int32_t ShintendouchiImage;   // shintendouchi.png: the scrolling background
extern int32_t ShintendouchiImage0;  // shintendouchi_0.png: the figure, first half
extern int32_t ShintendouchiImage1;  // shintendouchi_1.png: the figure, second half

// anims_254_265
// Skill 254's own image: groundliberate.png, 4 x 1 cells of 70 x 47 (the
// impact flash).
extern int32_t GroundliberateImage[4];

// anims_266_278
// Own images: kousa.png (268, the sand band), kouryuu.png (275: 2 x 1 cells
// of 118 x 102, the beast and its ground glow), ougon1.png and ougon2.png
// (277, the back and the front light).
extern int32_t KousaImage;
extern int32_t KouryuuImages[2];
extern int32_t Ougon1Image;
extern int32_t Ougon2Image;

// anims_301_309
extern int32_t ReflectionMirrorImage;  // reflectionmirror.png
extern int32_t HamonImage;             // hamon.png
extern int32_t AnmakuImage;            // anmaku.png

// anims_310_319
// Skill 314's own image: shakegear.png, 2 x 1 cells of 44 x 44 (two gear
// wheels drawn one over the other).
extern int32_t ShakegearImage[2];

// anims_320_329
extern int32_t ByakkoImage[2];  // byakko.png, 2 x 1 cells of 118 x 102: the beast, its ground glow
extern int32_t Bale2Image;      // bale_2.png: a spike standing on its point (4, 42)

// anims_351_362
extern int32_t FuuenfoehnImage;       // fuuenfoehn.png
extern int32_t WindJavelinImage[4];   // windjavelin.png, 4 x 1 cells of 61 x 41
extern int32_t MacroburstImage[3];    // macroburst.png, 3 x 1 cells of 180 x 180
extern int32_t MacroburstBandImage;   // macroburst_h.png

// anims_363_380
extern int32_t JunpuuImage;      // junpuu.png
extern int32_t IdatenImage;      // idaten.png
extern int32_t NagiImage[2];     // nagi1.png, nagi2.png
extern int32_t SayoarashiImage;  // sayoarashi.png
extern int32_t TachikazeImage;   // tachikaze.png
extern int32_t SeionImage[2];    // seion1.png, seion2.png

// anims_401_405
extern int32_t RakuraiDaiImages[3];       // rakurai_dai.png: 3 x 1 cells of 80 x 80
extern int32_t ToujouKaminariImages[4];   // toujoukaminari.png: 4 x 1 cells of 100 x 100

// anims_406_415
extern int32_t GodCryImages[3];          // godcry.png: 3 x 1 cells of 320 x 320
extern int32_t ThunderForceImages[3];    // thunderforce.png: 3 x 1 cells of 101 x 112
extern int32_t KyouryokuJibaImages[3];   // kyouryokujiba.png: 3 x 1 cells of 98 x 98
extern int32_t RakuraiSyoImages[9];      // rakurai_syo.png: 3 x 3 cells of 26 x 48
extern int32_t ShidenImages[3];          // shiden.png: 3 x 1 cells of 26 x 48
extern int32_t LightningChargeImage;     // lightningcharge.png

// anims_416_424
extern int32_t ThunderBaleImage;  // thunderbale.png

// anims_451_456
extern int32_t LightJavelinImages[4];  // lightjavelin.png: 4 x 1 cells of 43 x 35

// anims_457_462
extern int32_t MoonBooImages[2];        // moonboo.png: 2 x 1 cells of 26 x 90
extern int32_t StarFlareImages[2];      // starflare.png: 2 x 1 cells of 18 x 86
extern int32_t FieldBarrierImage;       // fieldbarrier_1.png
extern int32_t FieldBarrierBurst[4];    // fieldbarrier_2.png: 4 x 1 cells of 113 x 83
extern int32_t FieldProtectBurst[4];    // fieldprotect_2.png: 4 x 1 cells of 90 x 78

// anims_463_476
extern int32_t NijiImage;            // niji.png
extern int32_t TaiyouNoKagoImage;    // taiyounokago.png
extern int32_t TsukiNoKagoImage;     // tsukinokago.png
extern int32_t SenkoudanImages[3];   // senkoudan.png: 3 x 1 cells of 20 x 20
extern int32_t Kyokukou1Image;       // kyokukou1.png
extern int32_t Kyokukou2Image;       // kyokukou2.png (skill 476 draws it too)
extern int32_t Byakukou1Image;       // byakukou1.png

// anims_501_510
// Own images: yoiyami.png (501), lostcrysis_2.png (506, also drawn by skill
// 278), darkarrow.png (507 and 512: 2 cells of 26 x 90 in one row),
// ankokuenbu.png (509), spotlight_2.png (510, also drawn by skill 380: 4
// cells of 56 x 24, 2 x 2).
extern int32_t YoiyamiImage;
extern int32_t AnkokuenbuImage;

// anims_511_520
// Own images: laplacenome.png (511: 3 cells of 40 x 18 in one column),
// sharktrade.png (513: 4 cells of 15 x 20 in one row), blackhole.png (514),
// noumu.png (519), koumu.png (528). Skill 512 draws 507's darkarrow.png.
extern int32_t LaplacenomeImages[3];
extern int32_t SharktradeImages[4];
extern int32_t BlackholeImage;
extern int32_t NoumuImage;
extern int32_t KoumuImage;

// anims_521_527
// Own images: kage.png (521: 10 cells of 32 x 48, 5 x 2), shadow.png (527).
extern int32_t KageImages[10];
extern int32_t ShadowImage;

// anims_551_555
// dokudama.png: one picture, loaded by 552 and drawn by 552 and 554.
extern int32_t DokudamaImage;

// anims_567_571
extern int32_t KansenImages[4];        // kansen.png
extern int32_t DokunamiImage;          // dokunami.png
extern int32_t KanketsusenDImages[9];  // kanketsusenD.png

// anims_601_607
// Own image of skill 601: boureimidnight.png, 3 cells of 76 x 25 in one
// column.
extern int32_t BoureiMidnightImages[3];

// anims_614_619
// Own images (whole pictures): the turning picture of 614 and the field
// picture of 617.
extern int32_t NoroikaeshiImage;
extern int32_t FunotyousyouImage;

// anims_620_627
extern int32_t TsumiiwaImages[3];  // tsumiiwa.png

// anims_651_656
// Own images, whole pictures: fuuzennotomoshi.png (654's sliding backdrop),
// shinkuuhadanken_1.png and shinkuuhadanken_2.png (655's two backdrops),
// meteoimpact.png (656's scrolling backdrop).
extern int32_t FuuzenNoTomoshiImage;
extern int32_t ShinkuuHadanken1Image;
extern int32_t MeteoImpactImage;

// anims_657_662
// Own images, whole pictures: bakuretsugenkotsu.png (658's opaque backdrop),
// lifeburst.png (662's wave).
extern int32_t BakuretsuGenkotsuImage;
extern int32_t LifeBurstImage;

// anims_669_674
// Own images: shintou.png (671's mark at the target's feet), 2 cells of
// 74 x 23 in one row.
extern int32_t ShintouImages[2];

// anims_701_705
extern int32_t HoshiDaiImage;

// anims_711_716
// The mirror of 713 (a whole picture).
extern int32_t MizukagamiImage;

// anims_722_730
extern int32_t MeanImages[2];
extern int32_t CrossChangeImage;
extern int32_t DoppelgangerImage;

// anims_731_737
extern int32_t MindControlImage;
extern int32_t GorgonEyeImages[3];
extern int32_t SyusuitekiImages[10];
extern int32_t SleepImages[6];

// anims_738_744
extern int32_t WordBreakImage;  // wordbreak.png

// anims_756_763
extern int32_t UltraHighToneImage;  // ultrahightone.png

// anims_764_770
extern int32_t AseMarkImages[3];  // ase.png

// anims_771_777
extern int32_t AngerMarkImages[2];  // ikari.png
extern int32_t ShiromomoImage;      // shiromomo.png

// anims_807_812
extern int32_t FukagyakuImage;
