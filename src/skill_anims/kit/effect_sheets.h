// The 86 shared effect sheets that many skill animations draw (projectiles,
// bullets, beams, the charge aura's circles, sparks, explosions), loaded at the
// start of every battle with every animation's own images and deleted at its
// end; and the image helpers that load and free those images.
//
// A divided sheet is one handle per cell, numbered from 0 left to right and
// top to bottom; a whole sheet one handle. Handles are 0 when not loaded and
// -1 after a failed load; drawing either shows nothing.
#pragma once

#include <cstdint>

struct SkillEffectSheetsRecord {
    int32_t hisigata[15];
    int32_t hosi[15];
    int32_t kometubu[15];
    int32_t kunai[15];
    int32_t nijuu[15];
    int32_t tyuudama[15];
    int32_t uroko[15];
    int32_t oodama[15];
    int32_t oodama2[15];
    int32_t fuda[15];
    int32_t heart[15];
    int32_t knife[15];
    int32_t shot[15];
    int32_t cutter[15];
    int32_t yadan[15];
    int32_t uzudan[15];
    int32_t kazeuzudan[15];
    int32_t hikariken[15];
    int32_t maru[12];
    int32_t en[12];
    int32_t fazer[15];
    int32_t petal[15];
    int32_t spotlight[4];
    int32_t moon[15];
    int32_t beam[15];
    int32_t beamEnd[15];
    int32_t yari[15];
    int32_t tyoudan[15];
    int32_t mgc5[15];
    int32_t mgc6[15];
    int32_t mgc8[15];
    int32_t laser[15];
    int32_t kabe[4];
    int32_t shockWave[6];
    int32_t shockWave_2[6];
    int32_t ironBall;
    int32_t bale[18];
    int32_t teppeki;
    int32_t kemuridan[4];
    int32_t kaminari[3];
    int32_t kaminari_2[3];
    int32_t kurokiri[4];
    int32_t denki[9];
    int32_t denki_dai[9];
    int32_t suiteki[10];
    int32_t doku[10];
    int32_t hadoudan_1[24];
    int32_t hadoudan_2[24];
    int32_t hadoudan_3[24];
    int32_t hinotama[15];
    int32_t tatumaki[3];
    int32_t kobusi[2];
    int32_t kobusi_dai;
    int32_t doroyukidama[8];
    int32_t hekomi[2];
    int32_t ironBall_dai;
    int32_t touketu[4];
    int32_t isibasira[3];
    int32_t isibasira_dai[3];
    int32_t tutikemuri;
    int32_t funka[7];
    int32_t funka_2[7];
    int32_t funka_3[7];
    int32_t jiware[3];
    int32_t kizuato[3];
    int32_t hanabira[9];
    int32_t iwa_temae;
    int32_t bakuhatsu_s[6];
    int32_t kiran[3];
    int32_t kyupin[4];
    int32_t ekitaiShot[8];
    int32_t eigan;
    int32_t totsueigan[3];
    int32_t ishi[6];
    int32_t syuutyuusen[6];
    int32_t syuutyuusen1;
    int32_t maintrap;
    int32_t toukokyokushi_1[6];
    int32_t toukokyokushi_2[2];
    int32_t aura[7];
    int32_t kedama[8];
    int32_t overTsuchi[6];
    // The four note sheets: row K is noteK.png, its cells 0-14 at positions
    // 1-15; positions 0, 16 and 17 are never loaded and stay 0.
    int32_t note[4][18];
};
extern SkillEffectSheetsRecord SkillEffectSheets;

// One sheet as it is queued: the file in the effect folder, and for a divided
// sheet its grid (cells 0 for a whole sheet).
struct SkillEffectSheetInfo {
    const char* file;
    int32_t* handles;  // the first handle its load fills
    int32_t cells, columns, rows, cellWidth, cellHeight;
};
constexpr int kSkillEffectSheetCount = 86;
// In the order in which they are queued.
extern const SkillEffectSheetInfo kSkillEffectSheets[kSkillEffectSheetCount];

// Queues one image unless its (first) handle is already nonzero: a whole
// image, or a divided one cell by cell.
void QueueEffectImage(const SkillEffectSheetInfo& image);
// Deletes the image behind the first handle (unless 0 or -1), which frees
// every cell of a divided image, and sets all its handles to 0, so a failed
// load next battle leaves no stale cell behind.
void FreeEffectImage(const SkillEffectSheetInfo& image);

// Queues the shared sheets (only what is still missing).
void QueueSharedEffectSheets();
// Deletes the shared sheets.
void FreeSharedEffectSheets();
