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

BackgroundSprite* S = BattleBackgroundSprites;

constexpr double kDegree = PI / 180.0;

// Two copies of one picture that tile seamlessly: the counter runs over 20
// periods in tenths of a pixel; the partner sits one period away.
void ScrollPair(int32_t& counter, int step, int period, int32_t& first, int32_t& partner) {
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

void Parts(int from, const int* xs, int count) {
    for (int i = 0; i < count; ++i) {
        S[from + i].image = DeriveImage(xs[i], 0, 270, 220, Picture(1));
        S[from + i].alpha = 0.0;
    }
}

void FirstAssignment(char pattern) {
    switch (pattern) {
    case 'A':
    case 'F': S[0].image = S[1].image = Picture(0); S[2].image = Picture(1); break;
    case 'B': {
        S[0].image = S[1].image = Picture(0);
        const int xs[3] = {0, 540, 270};
        Parts(5, xs, 3);
        break;
    }
    case 'C':
        S[0].image = S[1].image = Picture(0);
        S[2].image = Picture(1);
        S[13].image = S[14].image = Picture(2);
        break;
    case 'D': {
        S[0].image = S[1].image = Picture(0);
        const int xs[2] = {0, 270};
        Parts(5, xs, 2);
        break;
    }
    case 'E':
        S[0].image = Picture(0);
        S[1].image = S[2].image = Picture(1);
        S[1].scale = S[2].scale = 0.5;
        S[3].image = S[4].image = Picture(2);
        S[3].alpha = S[4].alpha = 32.0;
        S[5].image = S[6].image = Picture(3);
        for (int i = 1; i <= 8; ++i) S[i].blendMode = kBlendAdd;
        break;
    case 'G': S[0].image = S[1].image = Picture(0); break;
    case 'H': S[0].image = Picture(0); S[10].image = Picture(1); break;
    case 'I':
        for (int i = 0; i < 8; ++i) {
            S[i].image = Picture(i / 2);
            S[i].scale = 1.0;
        }
        S[2].y = S[3].y = S[6].y = S[7].y = 280;
        S[0].y = S[1].y = S[4].y = S[5].y = -160;
        for (int i = 4; i <= 7; ++i) S[i].blendMode = kBlendAdd;
        break;
    case 'J': S[0].image = Picture(0); S[1].image = Picture(1); break;
    default: break;
    }
}

void Step(char pattern) {
    switch (pattern) {
    case 'A': ScrollPair(S[0].counter, 2, 1080, S[0].x, S[1].x); break;
    case 'B':
        ++S[2].counter;
        S[2].image = S[5 + S[2].counter % 3].image;
        ScrollPair(S[0].counter, 2, 1080, S[0].x, S[1].x);
        break;
    case 'C':
        ScrollPair(S[0].counter, 2, 1080, S[0].x, S[1].x);
        ScrollPair(S[13].counter, 1, 1080, S[13].x, S[14].x);
        break;
    case 'D':
        ++S[2].counter;
        S[2].image = S[5 + (S[2].counter / 4) % 2].image;
        ScrollPair(S[0].counter, 2, 1080, S[0].x, S[1].x);
        break;
    case 'E': {
        ScrollPair(S[1].counter, 4, 1080, S[1].x, S[2].x);
        ScrollPair(S[3].counter, -80, 1760, S[3].y, S[4].y);
        const int32_t c = ++S[5].counter;
        S[5].alpha = S[6].alpha = 128.0;
        S[5].angle = S[6].angle = double(c / 10) * kDegree;
        S[5].scale = double(c % 140) / 100.0;
        S[6].scale = double((c + 70) % 140) / 100.0;
        break;
    }
    case 'F':
    case 'G': ScrollPair(S[0].counter, -8, 1024, S[0].y, S[1].y); break;
    case 'I': {
        S[0].counter = (S[0].counter + 8) % 21600;
        S[1].counter = (S[1].counter + 32) % 21600;
        int32_t a, b, c, d;
        PairFrom(S[0].counter, 1080, a, b);
        PairFrom(S[1].counter, 1080, c, d);
        S[0].x = a, S[1].x = b, S[2].x = -a, S[3].x = -b;
        S[4].x = -c, S[5].x = -d, S[6].x = c, S[7].x = d;
        const double t = double(S[0].counter) * kDegree;
        S[4].alpha = S[5].alpha = 192.0 + 64.0 * std::sin(t);
        S[6].alpha = S[7].alpha = 192.0 + 64.0 * std::cos(t);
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
    const int marker = (pattern == 'C' || pattern == 'E' || pattern == 'J') ? 1 : 0;
    if (S[marker].image == -1) FirstAssignment(pattern);
    Step(pattern);
}

void DrawBackgroundSprites(int first, int last) {
    int lastMode = -1, lastAlpha = -1;  // a fresh cache for each pass
    for (int i = first; i <= last; ++i) {
        const BackgroundSprite& s = S[i];
        if (!(s.alpha > 0.0) || !(s.scale > 0.0) || s.image <= 0) continue;
        const int alpha = int(s.alpha);
        if (s.blendMode != lastMode || alpha != lastAlpha) {
            SetBlendMode(s.blendMode, alpha);
            lastMode = s.blendMode;
            lastAlpha = alpha;
        }
        DrawImageRotated(int(float(s.x + 480) + ScreenShake.x), int(float(s.y + 278) + ScreenShake.y), s.scale * 4.0,
                         i < 10 ? s.angle : 0.0, s.image, 1);
    }
}
