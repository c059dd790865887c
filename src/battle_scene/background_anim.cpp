/*
 * Scrolls, cycles, turns and fades the sprites of the battle's location and draws them by ranges
 * of slots. ResetBattleBackground must run before a battle's first update, because an image of -1
 * is what makes UpdateBattleBackground hand out pictures through FirstAssignment. Each update then
 * moves the pattern's sprites on through Step. DrawBackgroundSprites reads the same array and adds
 * ScreenShake only while drawing, so the stored positions stay unshaken. It leaves the blend mode
 * of its last drawn sprite set, so the caller has to restore it.
 */
#include "battle_scene/background_anim.h"

#include <cmath>

#include "battle/battle_state.h"
#include "battle_scene/battle_resources.h"
#include "framework/constants.h"
#include "platform/draw.h"
#include "platform/image.h"

BackgroundSprite BattleBackgroundSprites[16];
ScreenShakeRecord ScreenShake;

namespace {

// The background's sprites, by their slot in the battle's sprite table.
BackgroundSprite* const Sprites = BattleBackgroundSprites;

constexpr double kDegree = PI / 180.0;

// Two copies of one picture that tile seamlessly: the counter runs over 20
// periods in tenths of a pixel; the partner sits one period away.
void ScrollPair(int32_t& counter, int step, int period, int32_t& first, int32_t& partner) {
    // The counter stays within 0..range-1: a negative step is replaced by its positive equivalent,
    // since % on a negative sum would give a negative counter. With period 1024 and step -8, a
    // counter of 0 becomes 20472, so first is 1023 and partner is -1.
    const int32_t range = 20 * period;
    counter = (counter + (step < 0 ? range + step : step)) % range;
    first = (counter - 10 * period) / 10;
    partner = first > 0 ? first - period : first + period;
}

// The offsets of a pair from a counter advanced elsewhere.
void PairFrom(int32_t counter, int period, int32_t& first, int32_t& partner) {
    first = (counter - 10 * period) / 10;
    partner = first > 0 ? first - period : first + period;
}

int Picture(int i) { return BattleImages.background[i]; }

// Cuts 270 x 220 pieces out of the second picture at the given x offsets into
// the sprites from `from` on, each starting fully transparent. A piece is cut
// once a battle: while the first picture is missing the assignment comes round
// every frame, and a new cut each time would pile up handles.
void CutHiddenPieces(int from, const int* xs, int count) {
    for (int i = 0; i < count; ++i) {
        if (Sprites[from + i].image != -1) continue;
        Sprites[from + i].image = DeriveImage(xs[i], 0, 270, 220, Picture(1));
        // Alpha 0 keeps the piece itself out of DrawBackgroundSprites. It only stores a handle,
        // which Step lends to sprite 2, the one that is seen.
        Sprites[from + i].alpha = 0.0;
    }
}

void FirstAssignment(char pattern) {
    switch (pattern) {
    case 'A':
    case 'F': Sprites[0].image = Sprites[1].image = Picture(0); Sprites[2].image = Picture(1); break;
    case 'B': {
        Sprites[0].image = Sprites[1].image = Picture(0);
        const int xs[3] = {0, 540, 270};
        CutHiddenPieces(5, xs, 3);
        break;
    }
    case 'C':
        Sprites[0].image = Sprites[1].image = Picture(0);
        Sprites[2].image = Picture(1);
        Sprites[13].image = Sprites[14].image = Picture(2);
        break;
    case 'D': {
        Sprites[0].image = Sprites[1].image = Picture(0);
        const int xs[2] = {0, 270};
        CutHiddenPieces(5, xs, 2);
        break;
    }
    case 'E':
        Sprites[0].image = Picture(0);
        Sprites[1].image = Sprites[2].image = Picture(1);
        Sprites[1].scale = Sprites[2].scale = 0.5;
        Sprites[3].image = Sprites[4].image = Picture(2);
        Sprites[3].alpha = Sprites[4].alpha = 32.0;
        Sprites[5].image = Sprites[6].image = Picture(3);
        for (int i = 1; i <= 8; ++i) Sprites[i].blendMode = kBlendAdd;
        break;
    case 'G': Sprites[0].image = Sprites[1].image = Picture(0); break;
    case 'H': Sprites[0].image = Picture(0); Sprites[10].image = Picture(1); break;
    case 'I':
        for (int i = 0; i < 8; ++i) {
            Sprites[i].image = Picture(i / 2);
            Sprites[i].scale = 1.0;
        }
        // Each picture is shared by two neighbouring sprites, which Step scrolls as a pair; one
        // half of the pairs forms the lower row, the other half the upper.
        Sprites[2].y = Sprites[3].y = Sprites[6].y = Sprites[7].y = 280;
        Sprites[0].y = Sprites[1].y = Sprites[4].y = Sprites[5].y = -160;
        for (int i = 4; i <= 7; ++i) Sprites[i].blendMode = kBlendAdd;
        break;
    case 'J': Sprites[0].image = Picture(0); Sprites[1].image = Picture(1); break;
    default: break;
    }
}

void Step(char pattern) {
    switch (pattern) {
    case 'A': ScrollPair(Sprites[0].counter, 2, 1080, Sprites[0].x, Sprites[1].x); break;
    case 'B':
        ++Sprites[2].counter;
        Sprites[2].image = Sprites[5 + Sprites[2].counter % 3].image;
        ScrollPair(Sprites[0].counter, 2, 1080, Sprites[0].x, Sprites[1].x);
        break;
    case 'C':
        ScrollPair(Sprites[0].counter, 2, 1080, Sprites[0].x, Sprites[1].x);
        ScrollPair(Sprites[13].counter, 1, 1080, Sprites[13].x, Sprites[14].x);
        break;
    case 'D':
        ++Sprites[2].counter;
        // Each piece is held for four calls: counters 4 to 7 show the piece of sprite 6, counters
        // 8 to 11 that of sprite 5.
        Sprites[2].image = Sprites[5 + (Sprites[2].counter / 4) % 2].image;
        ScrollPair(Sprites[0].counter, 2, 1080, Sprites[0].x, Sprites[1].x);
        break;
    case 'E': {
        ScrollPair(Sprites[1].counter, 4, 1080, Sprites[1].x, Sprites[2].x);
        ScrollPair(Sprites[3].counter, -80, 1760, Sprites[3].y, Sprites[4].y);
        const int32_t c = ++Sprites[5].counter;
        Sprites[5].alpha = Sprites[6].alpha = 128.0;
        // The integer division turns the pair by one whole degree every ten calls. Both sprites
        // grow from 0 to 1.39 and start again, 70 calls apart: at c = 70 sprite 5 has scale 0.7
        // while sprite 6 is at 0, which the drawing skips.
        Sprites[5].angle = Sprites[6].angle = double(c / 10) * kDegree;
        Sprites[5].scale = double(c % 140) / 100.0;
        Sprites[6].scale = double((c + 70) % 140) / 100.0;
        break;
    }
    case 'F':
    case 'G': ScrollPair(Sprites[0].counter, -8, 1024, Sprites[0].y, Sprites[1].y); break;
    case 'I': {
        // 21600 is 20 periods of 1080, the range PairFrom expects, and also 60 full turns in
        // degrees. Neither the scroll nor the sine and cosine below therefore jump when a counter
        // wraps.
        Sprites[0].counter = (Sprites[0].counter + 8) % 21600;
        Sprites[1].counter = (Sprites[1].counter + 32) % 21600;
        int32_t a, b, c, d;
        PairFrom(Sprites[0].counter, 1080, a, b);
        PairFrom(Sprites[1].counter, 1080, c, d);
        Sprites[0].x = a, Sprites[1].x = b, Sprites[2].x = -a, Sprites[3].x = -b;
        Sprites[4].x = -c, Sprites[5].x = -d, Sprites[6].x = c, Sprites[7].x = d;
        const double t = double(Sprites[0].counter) * kDegree;
        Sprites[4].alpha = Sprites[5].alpha = 192.0 + 64.0 * std::sin(t);
        Sprites[6].alpha = Sprites[7].alpha = 192.0 + 64.0 * std::cos(t);
        break;
    }
    default: break;
    }
}

}  // namespace

void ResetBattleBackground() {
    for (BackgroundSprite& s : BattleBackgroundSprites) s = BackgroundSprite{0, 0, kBlendAlpha, -1, 1.0, 255.0, 0.0, 0};
    ScreenShake = ScreenShakeRecord{};
}

char BackgroundPattern(int kind) {
    switch (kind) {
    case 0: case 1: case 6: case 7: case 14: case 20: case 21: case 23: case 30: case 31: case 36: case 38:
    case 39: case 41: case 55: return 'A';
    case 5: return 'B';
    case 8: case 25: return 'C';
    case 18: return 'D';
    case 42: return 'E';
    case 45: case 58: return 'F';
    case 46: return 'G';
    case 53: return 'H';
    case 60: return 'I';
    case 17: case 22: case 26: case 34: case 35: case 37: return 'K';
    default: return 'J';
    }
}

void UpdateBattleBackground() {
    const char pattern = BackgroundPattern(GetBattleState().backgroundKind);
    if (pattern == 'K') return;
    // The marker is the sprite whose picture shows that the assignment has been made. While it
    // still reads -1 the assignment is repeated on every update, so a picture that arrives late is
    // still picked up.
    const int marker = (pattern == 'C' || pattern == 'E' || pattern == 'J') ? 1 : 0;
    if (Sprites[marker].image == -1) FirstAssignment(pattern);
    Step(pattern);
}

void DrawBackgroundSprites(int first, int last) {
    // The caller may change the blend mode between passes, so -1 forces the first drawn sprite to
    // set its own; later sprites set it only when mode or whole-number alpha differs.
    int lastMode = -1, lastAlpha = -1;  // a fresh cache for each pass
    for (int i = first; i <= last; ++i) {
        const BackgroundSprite& s = Sprites[i];
        if (!(s.alpha > 0.0) || !(s.scale > 0.0) || s.image <= 0) continue;
        const int alpha = int(s.alpha);
        // Slots are drawn in rising order, so a higher slot covers a lower one.
        if (s.blendMode != lastMode || alpha != lastAlpha) {
            SetBlendMode(s.blendMode, alpha);
            lastMode = s.blendMode;
            lastAlpha = alpha;
        }
        DrawImageRotated(int(float(s.x + 480) + ScreenShake.x), int(float(s.y + 278) + ScreenShake.y), s.scale * 4.0,
                         i < 10 ? s.angle : 0.0, s.image, 1);
    }
}
