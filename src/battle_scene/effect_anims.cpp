/*
 * Runs five short battle effects: the ailment icon, the sealing flash, the held-item ring, the
 * recovery sparkle and the ability banners. Each has a step function, called once per frame, which
 * advances a counter and returns 1 while the effect runs and 0 at its end, and a draw function
 * that turns the counter into images. The counters live partly in BattleState and partly in
 * EffectAnims. ResetEffectAnims must come first, because a zeroed ring, sparkle or banner counter
 * means "about to start".
 */
#include "battle_scene/effect_anims.h"

#include <cmath>
#include <cstring>

#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/battle_resources.h"
#include "data/item_ids.h"
#include "data/tables.h"
#include "framework/constants.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/text.h"

EffectAnimRecord EffectAnims;

namespace {

// Beyond the last frame of the ring, the sparkle and the banners, so a counter set to it reads as
// finished.
constexpr int kPastEnd = 1024;
constexpr double kPi = PI;

int Side(int side) { return side == 1 ? 1 : 0; }

float SizeClass(int side) { return GetDollSizeClass(GetBattler(side)); }

DollImagePoint Centre(int side) {
    DollImagePoint p{};
    GetDollImageCentre(GetBattler(side), &p);
    return p;
}

}  // namespace

void ResetEffectAnims() {
    EffectAnims = EffectAnimRecord{};
    EffectAnims.ringCounter = kPastEnd;
    BattleState& state = GetBattleState();
    state.recoveryFrames = kPastEnd;
    state.recoveryLevel = 0;
    state.bannerFrames[0] = state.bannerFrames[1] = kPastEnd;
    ResetAilmentAnimation();
}

// --- Ailment icon -------------------------------------------------------------------------

int PlayAilmentAnimation(uint8_t kind, int side) {
    const int s = Side(side);
    BattleState& state = GetBattleState();
    int32_t& counter = state.ailmentAnimFrames[s];
    if (counter == 0)
        if (const int sound = AilmentSound(kind)) PlaySoundEffect(uint8_t(sound));
    ++counter;
    if (counter >= 48) {
        state.ailmentAnimCells[s] = 0;
        counter = 0;  // ready for the next one
        return 0;
    }
    // Six cells per kind, eight frames each: kind 2 at counter 16 shows cell 2 * 6 + 2 = 14.
    state.ailmentAnimCells[s] = kind * 6 + (counter / 8) % 6;
    return 1;
}

void DrawAilmentAnimation() {
    const BattleState& state = GetBattleState();
    for (int s = 0; s < 2; ++s) {
        const int cell = state.ailmentAnimCells[s];
        // Cell 0 means no icon; 84 is the end of the table, 14 kinds of six cells.
        if (cell <= 0 || cell >= 84) continue;
        const Battler& b = GetBattler(s);
        const float L = SizeClass(s);
        const DollImagePoint c = Centre(s);
        const float direction = s == 1 ? -1.0f : 1.0f;
        const float x = c.x + 32.0f * L * b.spriteScaleX * direction;
        const float y = c.y - 32.0f * L * b.spriteScaleY;
        const double scale = double(L) * b.spriteScaleX;
        DrawImageRotatedF(x, y, scale, 0.0, BattleImages.diseaseBase, 1, s == 1);
        DrawImageRotatedF(x, y, scale, 0.0, BattleImages.disease[cell], 1);
    }
}

// --- Sealing flash ------------------------------------------------------------------------

void StartSealingFlash(uint16_t item, int side) {
    // An item that is not a sealing item makes the next step return 0 at once, and nothing is
    // drawn.
    EffectAnims.sealingItem = item;
    EffectAnims.sealingSide = Side(side);
    EffectAnims.sealingCounter = EffectAnims.sealingLevel = 0;
}

int StepSealingFlash() {
    EffectAnimRecord& e = EffectAnims;
    if (!IsSealingItem(e.sealingItem)) return 0;
    const int32_t old = e.sealingCounter++;
    if (old < 90) {
        // The level climbs by 24 and reaches 255 on the 11th call, then holds until the 90th. The
        // fade takes 11 more calls, the last one returning 0.
        e.sealingLevel = std::min(e.sealingLevel + 24, 255);
        return 1;
    }
    e.sealingLevel -= 24;
    if (e.sealingLevel > 0) return 1;
    e.sealingLevel = 0;
    return 0;
}

void DrawSealingFlash() {
    const EffectAnimRecord& e = EffectAnims;
    if (!IsSealingItem(e.sealingItem) || e.sealingLevel <= 0) return;
    // The flash appears on the opponent of the side that used the item.
    const int target = 1 - e.sealingSide;
    const Battler& b = GetBattler(target);
    const DollImagePoint c = Centre(target);
    // A new cell every six frames; the last, 14, is held from frame 84 through the fade.
    const int cell = e.sealingCounter / 6 >= 15 ? 14 : e.sealingCounter / 6;
    SetSampleFilter(1);
    SetBlendMode(kBlendAdd, e.sealingLevel);
    DrawImageRotatedF(c.x, c.y, double(SizeClass(target)) * b.spriteScaleX, 0.0,
                      BattleImages.seal[e.sealingItem - kFirstSealingItem][cell], 1);
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
}

// --- Held-item ring -----------------------------------------------------------------------

void StartItemActivationEffect(int side) {
    EffectAnimRecord& e = EffectAnims;
    e.ringSide = Side(side);
    e.ringLevel = 0;
    e.ringCounter = 0;
    std::memset(e.ringX, 0, sizeof e.ringX);
    std::memset(e.ringY, 0, sizeof e.ringY);
}

// Two phases share one counter: below 360 the sparks rise together from the doll's centre, from
// 360 they open into a ring and sink back.
int StepItemActivationEffect() {
    EffectAnimRecord& e = EffectAnims;
    const float L = SizeClass(e.ringSide);
    if (++e.ringCounter == 1) PlaySoundEffect(SoundHeal);
    if (e.ringCounter < 360) {
        e.ringLevel = 128;
        e.ringSize = 1.0;
        const float top = -32.0f * L;
        for (int i = 0; i < 16; ++i) {
            // Each call closes a fifth of the remaining gap. At size 1 the gap of 32 falls below
            // one pixel on the 16th call.
            e.ringY[i] += (top - e.ringY[i]) / 5.0f;
            if (std::fabs(top - e.ringY[i]) < 1.0f) {
                e.ringY[i] = top;
                // Jumps to the end of the first phase, so the next call increments to 360 and
                // starts the second.
                e.ringCounter = 359;
            }
        }
        return 1;
    }
    e.ringSize = 0.5;
    e.ringLevel = 255;
    const int k = 360 - e.ringCounter;
    // The angle runs from -180 degrees at k = 0 to nearly -360 at k = -22. The height therefore
    // starts at -32 L, where the rise ended, and returns to about 0, while the ring is widest
    // halfway.
    const double a = (16.0 * k - 360.0) * kPi / 360.0;
    for (int i = 0; i < 16; ++i) {
        e.ringX[i] = float(32.0 * L * std::sin(a) * std::sin(11.25 * kPi * i - kPi / 2.0));
        e.ringY[i] = float(16.0 * L * (std::cos(a) - 1.0));
    }
    if (k < -22) {
        // Level 0 is what stops DrawItemActivationEffect once the ring has ended.
        e.ringLevel = 0;
        return 0;
    }
    return 1;
}

void DrawItemActivationEffect() {
    const EffectAnimRecord& e = EffectAnims;
    if (e.ringLevel < 1) return;
    const DollImagePoint c = Centre(e.ringSide);
    const double scale = double(SizeClass(e.ringSide)) * 0.25 * e.ringSize;
    SetSampleFilter(1);
    SetBlendMode(kBlendAdd, e.ringLevel);
    for (int i = 0; i < 16; ++i) DrawImageRotatedF(c.x + e.ringX[i], c.y + e.ringY[i], scale, 0.0, BattleImages.itemRing, 1);
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
}

// --- Recovery sparkle ---------------------------------------------------------------------

int StepRecoveryEffect() {
    BattleState& state = GetBattleState();
    const int n = state.recoveryFrames;
    // The sparkle starts when recoveryFrames is 0. Counts 0 to 11 show the small cells at full
    // level.
    if (n <= 11) {
        state.recoveryLevel = 255;
        if (n == 0) PlaySoundEffect(SoundRecovery);
        ++state.recoveryFrames;
        return 1;
    }
    if (state.recoveryLevel >= 0) {
        // The counter waits at 12 while the level drops by 24 per call; on the 11th call it goes
        // below 0 and counting resumes, up to 36.
        state.recoveryLevel -= 24;
        if (state.recoveryLevel >= 0) return 1;
    }
    state.recoveryLevel = 0;
    ++state.recoveryFrames;
    return state.recoveryFrames <= 36 ? 1 : 0;
}

void DrawRecoveryEffect() {
    const BattleState& state = GetBattleState();
    const int side = Side(state.recoverySide);
    const int kind = state.recoveryKind == 1 ? 1 : 0;
    const int n = state.recoveryFrames;
    const float L = SizeClass(side);
    const float x = Centre(side).x;
    const float y = 480.0f - (L - 1.0f) * 12.0f;
    int image = 0, level = 255;
    float lift = 0.0f;
    if (n >= 0 && n <= 11) image = BattleImages.recoverySmall[kind * 3 + n / 4];
    else if (n == 12 && state.recoveryLevel > 0) {
        // Holds the last small cell during the fade; the large cells, four frames each and set
        // higher, follow once the counter moves on.
        image = BattleImages.recoverySmall[kind * 3 + 2];
        level = state.recoveryLevel;
    } else if (n >= 12 && n <= 35) {
        image = BattleImages.recoveryLarge[kind * 6 + (n - 12) / 4];
        lift = 24.0f * L;
    }
    // Outside the effect's frames no image was chosen, so the blend mode is left alone.
    if (image == 0) return;
    SetBlendMode(kBlendAdd, level);
    DrawImageRotatedF(x, y - lift, double(L), 0.0, image, 1);
    SetBlendMode(kBlendAlpha, 255);
}

// --- Ability banners ----------------------------------------------------------------------

int StepAbilityBanner(uint8_t keep, int side) {
    const int s = Side(side);
    int32_t& counter = GetBattleState().bannerFrames[s];
    // When both banners start in the same frame the sound plays once; DrawAbilityBanners clears
    // the flag for the next frame.
    if (counter == 0 && !EffectAnims.bannerSoundThisFrame) {
        PlaySoundEffect(SoundAbilityBanner);
        EffectAnims.bannerSoundThisFrame = 1;
    }
    ++counter;
    if (counter < 40) return 1;
    // Held at 39 the banner stays on screen, since drawing stops at 40, even though the step
    // already reports 0. Without keep, the 40th call hides it.
    if (keep) counter = 39;
    return 0;
}

void DrawAbilityBanners() {
    EffectAnims.bannerSoundThisFrame = 0;
    const BattleState& state = GetBattleState();
    for (int s = 0; s < 2; ++s) {
        const int counter = state.bannerFrames[s];
        if (counter >= 40 || counter < 0) continue;
        const int target = BattleImages.bannerTarget[s];
        const int previous = GetDrawTarget();
        SetDrawTarget(target);
        ClearDrawTarget();
        char name[32] = "";
        // An ability without a name leaves the text empty. The zeroed buffer keeps its terminator,
        // as at most 31 bytes are copied.
        if (const char* text = TableStringAt(GetAbilityTable().names, GetBattler(s).ability))
            std::strncpy(name, text, sizeof name - 1);
        const int w = GetTextWidth(name, int(std::strlen(name)), BattleImages.font16);
        // The distance slid per frame, so that eight frames uncover the doubled text width plus a
        // margin: w = 100 gives 270 / 8 = 33, and short names use the minimum of 32.
        const int d = std::max((2 * w + 70) / 8, 32);
        const uint32_t white = MakeColor(255, 255, 255);
        if (s == 0) {
            DrawImage(0, 0, BattleImages.abilityBase, 1);
            // Side 0's name is aligned to end at x = 192, the edge that leads as its banner slides
            // in from the left; side 1 is the mirror image.
            DrawText(192 - w, 1, name, white, BattleImages.font16);
        } else {
            DrawImageFlipped(0, 0, BattleImages.abilityBase, 1);
            DrawText(21, 1, name, white, BattleImages.font16);
        }
        SetDrawTarget(previous);
        int x;
        // From frame 8 the banner rests where the slide ended: with d = 32, side 0 moves from -412
        // to -156.
        if (counter > 7) x = s == 0 ? 8 * d - 412 : 960 - 8 * d;
        else x = s == 0 ? d * counter - 412 : 960 - d * counter;
        DrawImageRotated3(x, 460, 0, 0, 2.0, 2.0, 0.0, target, 1);
    }
}
