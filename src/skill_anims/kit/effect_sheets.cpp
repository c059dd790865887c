/*
 * Ties each shared effect image to the place in one global record where its handles are kept. A
 * table row gives the file, the address of its first handle and the grid to cut it into, and the
 * queueing and freeing functions work from such rows alone. Animations read the handles straight
 * from the record, so they must draw between the loading and the freeing. A handle of 0 means not
 * loaded, and freeing restores that state so that the next queueing starts afresh.
 */
#include "skill_anims/kit/effect_sheets.h"

#include <cstdio>

#include "data/data_paths.h"
#include "framework/load_queue.h"
#include "platform/image.h"

// As a global without an initialiser it starts zeroed, so every handle reads as not loaded before
// the first queueing.
SkillEffectSheetsRecord SkillEffectSheets;

namespace {
// Short name for the table below, whose rows store addresses inside the record rather than copies
// of handles.
SkillEffectSheetsRecord& S = SkillEffectSheets;
}  // namespace

// In a divided row the cells equal columns times rows, and must fit the array behind the pointer,
// whose length nobody checks: oodama.png is 5 x 3 cells of 34 x 34, filling 15 handles. Zeros mark
// a whole image with a single handle. The note rows start at position 1 of their 18. A surplus row
// fails to compile, but a missing one leaves a final row of null pointers that FreeEffectImage
// would read through, so kSkillEffectSheetCount has to follow the table.
const SkillEffectSheetInfo kSkillEffectSheets[kSkillEffectSheetCount] = {
    {"hisigata.png", S.hisigata, 15, 5, 3, 18, 18},
    {"hosi.png", S.hosi, 15, 5, 3, 18, 18},
    {"kometubu.png", S.kometubu, 15, 5, 3, 18, 18},
    {"kunai.png", S.kunai, 15, 5, 3, 18, 18},
    {"nijuu.png", S.nijuu, 15, 5, 3, 18, 18},
    {"tyuudama.png", S.tyuudama, 15, 5, 3, 18, 18},
    {"uroko.png", S.uroko, 15, 5, 3, 18, 18},
    {"oodama.png", S.oodama, 15, 5, 3, 34, 34},
    {"oodama2.png", S.oodama2, 15, 5, 3, 34, 34},
    {"fuda.png", S.fuda, 15, 5, 3, 18, 18},
    {"heart.png", S.heart, 15, 5, 3, 26, 24},
    {"knife.png", S.knife, 15, 5, 3, 16, 32},
    {"shot.png", S.shot, 15, 5, 3, 18, 36},
    {"cutter.png", S.cutter, 15, 5, 3, 50, 50},
    {"yadan.png", S.yadan, 15, 5, 3, 16, 48},
    {"uzudan.png", S.uzudan, 15, 5, 3, 61, 61},
    {"kazeuzudan.png", S.kazeuzudan, 15, 5, 3, 22, 66},
    {"hikariken.png", S.hikariken, 15, 5, 3, 32, 50},
    {"maru.png", S.maru, 12, 4, 3, 66, 66},
    {"en.png", S.en, 12, 4, 3, 66, 66},
    {"fazer.png", S.fazer, 15, 5, 3, 16, 32},
    {"petal.png", S.petal, 15, 5, 3, 18, 18},
    {"spotlight.png", S.spotlight, 4, 2, 2, 56, 24},
    {"moon.png", S.moon, 15, 5, 3, 34, 34},
    {"beam.png", S.beam, 15, 5, 3, 64, 16},
    {"beamEnd.png", S.beamEnd, 15, 5, 3, 64, 64},
    {"yari.png", S.yari, 15, 5, 3, 32, 96},
    {"tyoudan.png", S.tyoudan, 15, 5, 3, 32, 32},
    {"note0.png", &S.note[0][1], 15, 5, 3, 18, 18},
    {"note1.png", &S.note[1][1], 15, 5, 3, 18, 18},
    {"note2.png", &S.note[2][1], 15, 5, 3, 18, 18},
    {"note3.png", &S.note[3][1], 15, 5, 3, 26, 24},
    {"mgc5.png", S.mgc5, 15, 5, 3, 64, 64},
    {"mgc6.png", S.mgc6, 15, 5, 3, 64, 64},
    {"mgc8.png", S.mgc8, 15, 5, 3, 64, 64},
    {"laser.png", S.laser, 15, 1, 15, 122, 10},
    {"kabe.png", S.kabe, 4, 2, 2, 56, 14},
    {"shockWave.png", S.shockWave, 6, 2, 3, 144, 80},
    {"shockWave_2.png", S.shockWave_2, 6, 2, 3, 144, 80},
    {"ironBall.png", &S.ironBall, 0, 0, 0, 0, 0},
    {"bale.png", S.bale, 18, 3, 6, 64, 48},
    {"teppeki.png", &S.teppeki, 0, 0, 0, 0, 0},
    {"kemuridan.png", S.kemuridan, 4, 4, 1, 36, 36},
    {"kaminari.png", S.kaminari, 3, 3, 1, 26, 48},
    {"kaminari_2.png", S.kaminari_2, 3, 3, 1, 23, 82},
    {"kurokiri.png", S.kurokiri, 4, 4, 1, 80, 80},
    {"denki.png", S.denki, 9, 3, 3, 32, 32},
    {"denki_dai.png", S.denki_dai, 9, 3, 3, 50, 50},
    {"suiteki.png", S.suiteki, 10, 5, 2, 64, 50},
    {"doku.png", S.doku, 10, 5, 2, 64, 50},
    {"hadoudan_1.png", S.hadoudan_1, 24, 6, 4, 48, 80},
    {"hadoudan_2.png", S.hadoudan_2, 24, 6, 4, 48, 96},
    {"hadoudan_3.png", S.hadoudan_3, 24, 6, 4, 64, 112},
    {"hinotama.png", S.hinotama, 15, 3, 5, 32, 48},
    {"tatumaki.png", S.tatumaki, 3, 3, 1, 126, 142},
    {"kobusi.png", S.kobusi, 2, 2, 1, 32, 64},
    {"kobusi_dai.png", &S.kobusi_dai, 0, 0, 0, 0, 0},
    {"doroyukidama.png", S.doroyukidama, 8, 4, 2, 32, 32},
    {"hekomi.png", S.hekomi, 2, 1, 2, 96, 64},
    {"ironBall_dai.png", &S.ironBall_dai, 0, 0, 0, 0, 0},
    {"touketu.png", S.touketu, 4, 4, 1, 130, 130},
    {"isibasira.png", S.isibasira, 3, 3, 1, 32, 64},
    {"isibasira_dai.png", S.isibasira_dai, 3, 3, 1, 80, 96},
    {"tutikemuri.png", &S.tutikemuri, 0, 0, 0, 0, 0},
    {"funka.png", S.funka, 7, 7, 1, 30, 90},
    {"funka_2.png", S.funka_2, 7, 7, 1, 30, 90},
    {"funka_3.png", S.funka_3, 7, 7, 1, 30, 90},
    {"jiware.png", S.jiware, 3, 1, 3, 94, 30},
    {"kizuato.png", S.kizuato, 3, 3, 1, 43, 43},
    {"hanabira.png", S.hanabira, 9, 3, 3, 22, 16},
    {"iwa_temae.png", &S.iwa_temae, 0, 0, 0, 0, 0},
    {"bakuhatsu_s.png", S.bakuhatsu_s, 6, 6, 1, 40, 42},
    {"kiran.png", S.kiran, 3, 3, 1, 19, 23},
    {"kyupin.png", S.kyupin, 4, 1, 4, 58, 18},
    {"ekitaiShot.png", S.ekitaiShot, 8, 4, 2, 32, 32},
    {"eigan.png", &S.eigan, 0, 0, 0, 0, 0},
    {"totsueigan.png", S.totsueigan, 3, 3, 1, 48, 64},
    {"ishi.png", S.ishi, 6, 3, 2, 32, 34},
    {"syuutyuusen.png", S.syuutyuusen, 6, 6, 1, 80, 80},
    {"syuutyuusen1.png", &S.syuutyuusen1, 0, 0, 0, 0, 0},
    {"maintrap.png", &S.maintrap, 0, 0, 0, 0, 0},
    {"toukokyokushi_1.png", S.toukokyokushi_1, 6, 3, 2, 52, 52},
    {"toukokyokushi_2.png", S.toukokyokushi_2, 2, 1, 2, 169, 38},
    {"aura.png", S.aura, 7, 7, 1, 51, 74},
    {"kedama.png", S.kedama, 8, 4, 2, 37, 32},
    {"overTsuchi.png", S.overTsuchi, 6, 6, 1, 40, 42},
};

namespace {

// The path buffer that every effect path is formatted into.
char g_path[128];

// The result points into the one shared buffer and holds only until the next call overwrites it. A
// path longer than 127 characters is cut off there.
const char* EffectPath(const char* file) {
    std::snprintf(g_path, sizeof g_path, "%s\\skillGrEffect\\%s", kBattleDataFolder, file);
    return g_path;
}

}  // namespace

void QueueEffectImage(const SkillEffectSheetInfo& sheet) {
    if (sheet.cells == 0) QueueImageLoad(EffectPath(sheet.file), sheet.handles);
    else
        QueueDividedImageLoad(EffectPath(sheet.file), sheet.handles, sheet.cells, sheet.columns, sheet.rows,
                              sheet.cellWidth, sheet.cellHeight);
}

void FreeEffectImage(const SkillEffectSheetInfo& sheet) {
    // A whole image has a cell count of 0 but still owns one handle, which the loop below has to
    // clear.
    const int32_t cells = sheet.cells == 0 ? 1 : sheet.cells;
    // A sheet of 15 cells gets one delete and 15 zeros. A first handle of 0 or -1 gets no delete
    // but is still cleared, so a failed load can be queued again and a second free does nothing
    // more.
    if (sheet.handles[0] != 0 && sheet.handles[0] != -1) DeleteImage(sheet.handles[0]);
    // The row is const, but that covers only the pointer; the handles it leads to in the record
    // are written here.
    for (int32_t i = 0; i < cells; ++i) sheet.handles[i] = 0;
}

void QueueSharedEffectSheets() {
    for (const SkillEffectSheetInfo& sheet : kSkillEffectSheets) QueueEffectImage(sheet);
}

// Leaves each handle named by the table at 0, so the next QueueSharedEffectSheets requests the
// whole set again.
void FreeSharedEffectSheets() {
    for (const SkillEffectSheetInfo& sheet : kSkillEffectSheets) FreeEffectImage(sheet);
}
