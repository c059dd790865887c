/*
 * Moves a battler's sprite fields one step per call for sending out, withdrawing, fainting and
 * losing a barrier. Sending out and withdrawing need their Start function first, then the Step
 * function until it answers 0. The faint and barrier routines set themselves up when
 * routineCounter is 0 and return it to 0 at their end. They share that counter and messageFrames,
 * so the two must not overlap on one side.
 */
#include "battle_scene/sprite_anims.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle_scene/battle_message.h"
#include "data/skill_doll.h"
#include "framework/constants.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"

DollSpriteAnimRecord DollSpriteAnims;

namespace {

constexpr float kHalfPi = float(PI / 2.0);
constexpr float kSwingSpeed = 0.08f;

// Any value other than 1 becomes side 0, which keeps the indexes into the two-element arrays in
// range.
int S(int side) { return side == 1 ? 1 : 0; }

// The entry arc: angle 0 is the doll's place, -pi/2 lies 250 pixels back and up.
void FollowArc(Battler& b) {
    // Halfway, at -pi/4, the offsets are about -73 and -177: the doll first travels mostly
    // sideways and then mostly down.
    const double a = double(b.spriteAngle);
    b.spriteX = float(250.0 * std::sin(PI / 2.0 - a) - 250.0);
    b.spriteY = float(250.0 * std::cos(PI / 2.0 - a));
}

// ApproachValue (mode 0) on a copy of a packed battler field; the caller
// stores the value back.
int Approach(float& value, float target, float speed) { return ApproachValue(0, value, target, speed); }

uint8_t ShownFirstType(const Battler& b) {
    return GetDollSpecies(b.shownSpecies).styles[b.shownStyle < 4 ? b.shownStyle : 0].type1;
}

}  // namespace

void ResetDollSpriteAnims() { DollSpriteAnims = DollSpriteAnimRecord{}; }

// Puts the sprite back to its resting look but leaves spriteMode alone, so the pose has to be set
// separately.
void ResetBattlerSprite(Battler& b) {
    b.spriteX = b.spriteY = 0.0f;
    b.spriteAlpha = 255.0f;
    b.spriteScaleX = b.spriteScaleY = 1.0f;
    b.spriteAngle = 0.0f;
    b.tintColour = int32_t(MakeColor(255, 255, 255));
    b.tintLevel = 0.0f;
    b.flashLevel = 0;
    b.spriteLevelB = 255.0f;
    b.spriteColour = int32_t(MakeColor(0, 0, 0));
    b.spriteFade = 0.0f;
    b.statGlowKind = 0;
    b.statGlowLevel = 0.0f;
    b.spriteByte = 0;
}

void StartSendOutAnimation(int side) {
    const int s = S(side);
    Battler& b = GetBattler(s);
    DollSpriteAnims.entryHold[s] = DollSpriteAnims.entryEffect[s] = 0;
    DollSpriteAnims.swinging[s] = 1;
    b.spriteAngle = -kHalfPi;  // the offsets follow the arc from the first step on
    // A scale of exactly 0 also tells StepSendOutAnimation that the entry sound has not played
    // yet.
    b.spriteScaleX = b.spriteScaleY = 0.0f;
    b.spriteMode = PoseActing;
    b.tintLevel = 255.0f;
    b.spriteAlpha = 255.0f;
    b.tintColour = int32_t(MakeColor(255, 255, 255));
}

int StepSendOutAnimation(int side) {
    const int s = S(side);
    Battler& b = GetBattler(s);
    DollSpriteAnimRecord& r = DollSpriteAnims;
    float angle = b.spriteAngle;
    const int swinging = Approach(angle, 0.0f, kSwingSpeed);
    b.spriteAngle = angle;
    if (swinging) {
        FollowArc(b);
        return 1;
    }
    r.swinging[s] = 0;
    b.spriteX = b.spriteY = 0.0f;
    // The scale is still 0 only on the first frame after the swing, and the growth below ends
    // that, so the sound plays once. Style 0 plays 56; other styles play 117 plus the first type,
    // so type 3 plays 120.
    if (b.spriteScaleX == 0.0f) PlaySoundEffect(uint8_t(b.style != 0 ? 117 + ShownFirstType(b) : 56));
    ++r.entryEffect[s];
    // Both scales grow; the y scale alone decides when the growth is over.
    float sx = b.spriteScaleX, sy = b.spriteScaleY;
    Approach(sx, 1.0f, 0.1f);
    const int growing = Approach(sy, 1.0f, 0.1f);
    b.spriteScaleX = sx;
    b.spriteScaleY = sy;
    if (growing) return 1;
    // From 255 the tint takes 15 steps down to 15; the next call clears it and already counts as
    // the first hold frame.
    if (b.tintLevel - 16.0f > 0.0f) {
        b.tintLevel -= 16.0f;
        return 1;
    }
    b.tintLevel = 0.0f;
    ++r.entryHold[s];
    // The pose returns to normal on hold frame 31, while the routine keeps answering 1 until frame
    // 61.
    if (r.entryHold[s] > 30) b.spriteMode = PoseNormal;
    return r.entryHold[s] > 60 ? 0 : 1;
}

void StartWithdrawAnimation(int side) {
    const int s = S(side);
    DollSpriteAnims.withdrawCounter[s] = 0;
    GetBattler(s).tintColour = int32_t(MakeColor(255, 255, 255));
}

int StepWithdrawAnimation(int side) {
    const int s = S(side);
    Battler& b = GetBattler(s);
    if (++DollSpriteAnims.withdrawCounter[s] == 1) PlaySoundEffect(SoundWithdraw);
    float tint = b.tintLevel;
    // The phases are tint, shrink and swing. A finished phase has reached its target and lets
    // later calls fall through to the next one, so no phase number is stored.
    const int fading = Approach(tint, 255.0f, 16.0f);
    b.tintLevel = tint;
    if (fading) return 1;
    // Both scales shrink; the y scale alone decides when the swing begins.
    float sx = b.spriteScaleX, sy = b.spriteScaleY;
    Approach(sx, 0.0f, 0.1f);
    const int shrinking = Approach(sy, 0.0f, 0.1f);
    b.spriteScaleX = sx;
    b.spriteScaleY = sy;
    if (shrinking) return 1;
    DollSpriteAnims.swinging[s] = 1;
    float angle = b.spriteAngle;
    const int moving = Approach(angle, -kHalfPi, kSwingSpeed);
    b.spriteAngle = angle;
    FollowArc(b);
    return moving;
}

int RunFaintAnimation(int side) {
    const int s = S(side);
    Battler& b = GetBattler(s);
    DollSpriteAnimRecord& r = DollSpriteAnims;
    // Set-up runs only on the first call. It also lifts the holds tied to this battler: its own
    // bind and restrict turns, and the opponent's restrictTurns and noLeave.
    if (r.routineCounter[s] == 0) {
        PlaySoundEffect(SoundFaint);
        b.spriteMode = PoseFainting;
        b.bindTurns = b.restrictTurns = 0;
        Battler& o = GetOpposingBattler(b);
        o.restrictTurns = 0;
        o.noLeave = 0;
        b.spriteLevelB = 255.0f;
        b.spriteColour = int32_t(MakeColor(0, 0, 0));
        b.spriteFade = 0.0f;
        r.messageFrames[s] = 0;
    }
    ++r.routineCounter[s];
    // From 255 the alpha reaches 0 on the 16th call, which goes straight on to the message; later
    // calls skip the fade.
    if (b.spriteAlpha > 0.0f) {
        b.spriteAlpha = b.spriteAlpha - 16.0f < 0.0f ? 0.0f : b.spriteAlpha - 16.0f;
        if (b.spriteAlpha > 0.0f) return 1;
    }
    char text[128];
    std::snprintf(text, sizeof text, s == 1 ? "Enemy %s has fainted!" : "%s has fainted!",
                  TypewriterSafeName(b.shownName).c_str());
    if (StepBattleMessage(text, r.messageFrames[s])) return 1;
    // Runs once per faint, after the message is over, because the earlier returns leave the
    // routine before this point.
    FinishBattlerFaint(s);
    r.routineCounter[s] = 0;  // ready for the next faint
    return 0;
}

int BreakMagicBarrier(int side) {
    const int s = S(side);
    Battler& b = GetBattler(s);
    DollSpriteAnimRecord& r = DollSpriteAnims;
    if (r.routineCounter[s] == 0) r.messageFrames[s] = 0;
    ++r.routineCounter[s];
    if (b.barrierGlowB > 0.0f) {
        b.barrierGlowB -= 16.0f;
        if (b.barrierGlowB > 0.0f) return 1;
    }
    // The last subtraction can pass below 0, for example from 10 to -6, so both glows are set to 0
    // here.
    b.barrierGlowA = b.barrierGlowB = 0.0f;
    if (StepBattleMessage(s == 1 ? "The opponent's Magic Barrier broke!" : "The Magic Barrier broke!",
                          r.messageFrames[s]))
        return 1;
    // Cleared only after the message, so until then other code still sees the barrier as present.
    b.magicBarrier = 0;
    b.barrierStrength = 0;
    r.routineCounter[s] = 0;
    return 0;
}
