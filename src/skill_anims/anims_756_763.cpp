/*
 * Runs eight skill animations, each a small state machine stepped one call at a time, with a
 * separate callback that draws it. A set-up fills numbered sprite slots in the shared SkillAnim
 * arrays and starts phase 1. The phase functions then move, light and fade those slots, strike the
 * target, and hand over by changing SkillAnimPhase and restarting SkillAnimFrame. Drawing works
 * from the same slots, so a step hides a sprite by setting its level to 0. A phase relies on the
 * values left by the one before it, so the set-up has to run first.
 */
#include "skill_anims/anims_756_763.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/auras.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/notes.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/shot_courses.h"
#include "skill_anims/own_images.h"

namespace {

// Frame f of the rising notes 0..count - 1 (start frame SkillAnimParamB): a
// note comes on at its start frame (level 255; `onStart(i)` requests its
// sound) and from then on rises by its speed; with `strikes` the first touch
// of the target's picture marks it (SkillAnimParamC), shows the target hit and
// sounds once a call. A note gone above the screen goes out.
template <typename Start>
void RiseNotes(int32_t side, int count, int32_t f, bool strikes, Start onStart) {
    Battler& target = AnimTarget(side);
    // Shared by the whole loop, so several notes touching in the same call still make one sound.
    OncePerCallSound touch;
    for (int i = 0; i < count; ++i) {
        const int32_t start = int32_t(SkillAnimParamB[i]);
        if (start > f) continue;
        // The test is for equality, so the caller must raise f by exactly 1 a call; a skipped
        // start frame would leave that note moving but unlit.
        if (start == f) {
            SkillAnimAlpha[i] = 255.0f;
            onStart(i);
        }
        // Runs on the start frame too, so a note is first seen one step above the ground line.
        SkillAnimPos[i].y += SkillAnimVel[i].y;
        if (strikes && HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0) &&
            SkillAnimParamC[i] == 0.0f) {
            // The mark stays set until the next set-up, so a note passing through a tall picture
            // strikes once and not on every frame of overlap.
            SkillAnimParamC[i] = 1.0f;
            touch.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
        if (SkillAnimPos[i].y < 0.0f) SkillAnimAlpha[i] = 0.0f;
    }
}

// A note standing on the ground line at x, rising 8 a frame from `start`,
// on a random sheet 1-3 and cell.
void SetUpRisingNote(int i, double x, int start) {
    SkillAnimPos[i] = Vec2{float(x), float(kGroundLine)};
    SkillAnimVel[i] = Vec2{0.0f, -8.0f};
    SkillAnimParamB[i] = float(start);
    SkillAnimParamC[i] = 0.0f;
    SkillAnimParamD[i] = float(GetRandom(2) + 1);
    SkillAnimParamF[i] = float(GetRandom(14) + 1);
    SkillAnimAngle[i] = 0.0f;
    SkillAnimScale[i] = 4.0f;
    SkillAnimAlpha[i] = 0.0f;
}

// --- 756 -------------------------------------------------------------------------------

// About 0.1885 radians a call (pi and 0.02 as floats), the other way round on
// side 1; a full turn starts again at 0.
void Spin756(int32_t side) {
    float& a = SkillAnimAngle[0];
    // From 0 with direction 1, 33 calls reach about 6.22 and the 34th passes 2 pi (6.283), so that
    // call sets the angle back to 0.
    a = float(double(a) + double(float(PI)) * double(0.02f) * AnimDirection(side) * 3.0);
    if (double(a) >= 2.0 * PI) a = 0.0f;
}

// Plans a straight flight once: both centres are read here and the speed is the distance divided
// by the 60 moves Fly756 makes. With dx 480 and dy -360 the distance is 600, so each move covers
// 10. A change to either number 60 needs the same change to the other, or the emblem stops short
// or overshoots.
void SetUp756(int32_t side) {
    SkillAnimPos[0] = DollCentre(AnimActor(side));
    SkillAnimGoal[0] = DollCentre(AnimTarget(side));
    const double dx = double(SkillAnimGoal[0].x) - double(SkillAnimPos[0].x);
    const double dy = double(SkillAnimGoal[0].y) - double(SkillAnimPos[0].y);
    SkillAnimParamB[0] = float(std::sqrt(double(float(dx * dx + dy * dy))));
    SkillAnimParamA[0] = float(std::atan2(dy, dx));
    PolarToVector(SkillAnimVel[0], SkillAnimParamA[0], float(double(SkillAnimParamB[0]) / 60.0));
    SkillAnimAngle[0] = 0.0f;
    SkillAnimScale[0] = 4.0f;
    SkillAnimAlpha[0] = 0.0f;
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 61 calls: the emblem fades in to 120 over 30 of them, spinning.
void FadeIn756(int32_t side) {
    ++SkillAnimFrame;
    if (SkillAnimFrame <= 30) RaiseLevel(SkillAnimAlpha[0], 4.0);
    Spin756(side);
    // Calls 31 to 60 only spin the emblem at level 120. The counter goes back to 0 because Fly756
    // counts its moves from there.
    if (SkillAnimFrame > 60) {
        PlaySoundEffect(89);
        SetDollPose(AnimActor(side), PoseActing);
        SkillAnimPhase = 2;
        SkillAnimFrame = 0;
    }
}

// 60 moves onto the target's centre, then the call that strikes it.
void Fly756(int32_t side) {
    // Tested before moving, so frames 0 to 59 give exactly 60 moves; the striking call itself
    // neither moves nor spins the emblem.
    if (SkillAnimFrame >= 60) {
        PlaySoundEffect(SoundHit);
        SetDollPose(AnimTarget(side), PoseHit);
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    MoveSprite(0);
    Spin756(side);
    ++SkillAnimFrame;
}

// 30 calls spinning at full, then 30 fading by 4 to nothing.
void FadeOut756(int32_t side) {
    ++SkillAnimFrame;
    Spin756(side);
    if (SkillAnimFrame <= 30) return;
    SkillAnimAlpha[0] -= 4.0;
    // From level 120 the 30th step of 4 lands on 0; the test also catches a level that steps below
    // it.
    if (SkillAnimAlpha[0] <= 0.0f) {
        SkillAnimAlpha[0] = 0.0f;
        SkillAnimPhase = kDonePhase;
        SetDollPose(AnimActor(side), PoseNormal);
    }
}

// --- 757 -------------------------------------------------------------------------------
constexpr int kFanNotes = 32;

// Starts all the notes at one point and gives each its own random course around the line to the
// target's centre. The spread grows with the target's size, so a larger doll is hit over more of
// its picture.
void SetUp757(int32_t side) {
    const Vec2 front = UprightAuraPlace(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    const double sizeT = DollSize(AnimTarget(side));
    const double degree = double(float(PI / 180.0));
    for (int i = 0; i < kFanNotes; ++i) {
        SkillAnimPos[i] = front;
        const double aim = std::atan2(double(t.y) - double(SkillAnimPos[i].y), double(t.x) - double(SkillAnimPos[i].x));
        // The random part is in quarter degrees times the size: a draw of 10 aims at the centre,
        // and a draw of 0 at size 1 turns the course by -2.5 degrees.
        SkillAnimParamA[i] = float(aim + sizeT * double(GetRandom(20) - 10) * 0.25 * degree);
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], 46.0f);
        // On side 1 the picture is turned back by half a turn against its course: a note flying at
        // angle pi is drawn at angle 0.
        SkillAnimAngle[i] = side == 1 ? float(double(SkillAnimParamA[i]) - PI) : SkillAnimParamA[i];
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = 0.0f;
        // The last note, 31, leaves on frame 155, which leaves it 25 frames before Shoot757 stops
        // at 180.
        SkillAnimParamB[i] = float(5 * i);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = float(GetRandom(3));
        SkillAnimParamF[i] = float(GetRandom(14) + 1);
    }
    StartChargeAura(front);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// Note i leaves on frame 5i and flies until it strikes, then fades by 16; the
// phase ends after 180 frames, or once every note is out.
void Shoot757(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 180) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    OncePerCallSound launch, strike;
    FlyAtTarget(
        side, kFanNotes, f,
        [&](int i, bool moving) {
            // A note is either moved or, on its start frame, lit and sounded; while it waits for
            // its start neither branch applies.
            if (moving) MoveSprite(i);
            else if (f == int32_t(SkillAnimParamB[i])) {
                SkillAnimAlpha[i] = 255.0f;
                // The check comes before GetRandom, so one call draws at most one random number
                // for the launch sound.
                if (!launch.requested) launch.Play(uint8_t(83 + GetRandom(4)));
            }
        },
        [&](int) { strike.Play(SoundHit); });
    ++SkillAnimFrame;
    // Waiting notes have level 0 as well, so this test depends on flights overlapping. A note
    // fading by 16 from 255 needs 16 steps, while the next one starts after 5 frames, so something
    // stays lit until the last note is out.
    bool out = true;
    for (int i = 0; i < kFanNotes; ++i) out = out && SkillAnimAlpha[i] == 0.0f;
    if (out) EndPhaseEarly(255);
}

// The aura closes by 3 x the actor's size until it falls below 0. A doll of
// size class 0 would never close it: its aura is put out at once.
void Close757(int32_t side) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    const float size = DollSize(actor);
    float& r = SkillAnimScale[kAuraSlot];
    r = float(double(r) - 3.0 * double(size));
    // At size 1 an aura of scale 32 is at 2 after ten calls and falls below 0 on the eleventh. The
    // negated comparison catches a size of 0, where the subtraction would change nothing.
    if (r < 0.0f || !(size > 0.0f)) {
        r = 0.0f;
        // Shoot757 can end on its frame limit with notes still lit, so they are put out together
        // with the aura.
        for (int i = 0; i < kFanNotes; ++i) SkillAnimAlpha[i] = 0.0f;
        SkillAnimPhase = kDonePhase;
    }
    SetDollPose(actor, PoseNormal);
}

// --- 758 -------------------------------------------------------------------------------
constexpr int kRowNotes = 8;

// Lays the notes out in a line from the actor's front towards the target, each starting 4 frames
// after its neighbour, so the row rises as a travelling wave. At size 1 they stand 32, 128 and so
// on up to 704 from the actor's centre.
void SetUp758(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double ax = DollCentre(actor).x, sizeA = DollSize(actor), sigma = AnimDirection(side);
    for (int i = 0; i < kRowNotes; ++i) SetUpRisingNote(i, ax + sigma * (32.0 * sizeA + 96.0 * i), 4 * i);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 16 calls of waiting, the actor acting from the first.
void Wait758(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    if (SkillAnimFrame >= 16) AdvanceAnimPhase();
}

void Rise758(int32_t side) {
    const int32_t f = SkillAnimFrame;
    // The last note starts on frame 28 and so gets 62 moves of 8, a rise of 496, before the phase
    // ends.
    if (f >= 90) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    OncePerCallSound start;
    RiseNotes(side, kRowNotes, f, true, [&](int i) {
        // Only every second note sounds: notes 0, 2, 4 and 6 request 83, 84, 85 and 86.
        if (i % 2 == 0) start.Play(uint8_t(83 + (i / 2) % 5));
    });
    ++SkillAnimFrame;
}

// --- 759 -------------------------------------------------------------------------------
constexpr int kDropNotes = 4;
// Well above the note slots 0 to 3, so the loops over the notes never touch the orb.
constexpr int kOrb = 100;

// Places the notes, the orb and the aura at one height above the target's centre. The orb starts
// where note 0 hangs and moves 24 a frame, so it covers the 192 between two notes in the 8 frames
// between their starts. Spacing, orb speed and start delay must change together, or the notes no
// longer drop as the orb passes.
void SetUp759(int32_t side) {
    const Battler& actor = AnimActor(side);
    const double ax = DollCentre(actor).x, sizeA = DollSize(actor), sigma = AnimDirection(side);
    const float h = float(double(DollCentre(AnimTarget(side)).y) - 32.0 * double(DollSize(AnimTarget(side))));
    for (int i = 0; i < kDropNotes; ++i) {
        SkillAnimPos[i] = Vec2{float(ax + sigma * (32.0 * sizeA + 192.0 * i)), h};
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimVel[i] = Vec2{0.0f, 4.0f};
        SkillAnimAngle[i] = 0.0f;
        SkillAnimParamB[i] = float(8 * i);
        SkillAnimParamC[i] = 0.0f;
        SkillAnimParamD[i] = float(GetRandom(2) + 1);
    }
    const Vec2 front{float(ax + 32.0 * sizeA * sigma), h};
    SkillAnimPos[kOrb] = front;
    SkillAnimVel[kOrb] = Vec2{float(24.0 * sigma), 0.0f};
    SkillAnimScale[kOrb] = 4.0f;
    SkillAnimAlpha[kOrb] = 0.0f;
    StartChargeAura(front);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
}

// The charge while the screen darkens by 4 a call; at 64 (the 16th call) the
// aura stands at its full size.
void Charge759(int32_t side) {
    SkillAnimAlpha[kScreenTintSlot] += 4.0;
    // Nothing below runs until the aura helper reports that the charge is over.
    if (!ChargeAuraFrame(side, DollSize(AnimActor(side)), 3.0, 32.0)) return;
    SkillAnimScale[kAuraSlot] = float(32.0 * double(DollSize(AnimActor(side))));
    // Fixes the level at exactly 64, from which Close759 comes down to 0 in 16 steps of 4.
    SkillAnimAlpha[kScreenTintSlot] = 64.0f;
}

void Drop759(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 180) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    if (f == 0) SkillAnimAlpha[kOrb] = 255.0f;
    // Moves before the notes are handled: on frame 8i the orb is 24 past the place of note i,
    // which lights up just behind it. Nothing stops it here; Close759 puts it out.
    SkillAnimPos[kOrb].x += SkillAnimVel[kOrb].x;
    Battler& target = AnimTarget(side);
    OncePerCallSound start, strike;
    for (int i = 0; i < kDropNotes; ++i) {
        const int32_t s = int32_t(SkillAnimParamB[i]);
        if (s > f) continue;
        if (s == f) {
            SkillAnimAlpha[i] = 255.0f;
            start.Play(71);
        }
        FallSwinging(i);
        // The strike mark works as in RiseNotes: a falling note that overlaps the target for many
        // frames hits it once.
        if (HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0) && SkillAnimParamC[i] == 0.0f) {
            SkillAnimParamC[i] = 1.0f;
            strike.Play(SoundHit);
            SetDollPose(target, PoseHit);
        }
        if (SkillAnimPos[i].y > 720.0f) SkillAnimAlpha[i] = 0.0f;
    }
    ++SkillAnimFrame;
}

// 16 calls: the aura closes and the darkening lifts by 4 a call.
void Close759(int32_t side) {
    Battler& actor = AnimActor(side);
    TurnChargeAura();
    ShrinkChargeAura(DollSize(actor), 3.0);
    SkillAnimAlpha[kScreenTintSlot] -= 4.0;
    SetDollPose(actor, PoseNormal);
    // The tint alone decides when the phase ends, so the orb and whatever is left of the aura are
    // cleared with it.
    if (SkillAnimAlpha[kScreenTintSlot] <= 0.0f) {
        SkillAnimAlpha[kOrb] = SkillAnimAlpha[kScreenTintSlot] = SkillAnimScale[kAuraSlot] = 0.0f;
        SkillAnimPhase = kDonePhase;
    }
}

// --- 760 -------------------------------------------------------------------------------
constexpr int kRows = 3;
// Note slots are numbered row by row: slot = 4 x row + place, which Rise760 takes apart again with
// a division and a remainder.
constexpr int kPlaces = 4;

// The middle row runs the other way round.
double RowSign(int row) { return row == 1 ? -1.0 : 1.0; }

// Spreads each row evenly about the target's centre, at -24, -8, 8 and 24 times its size, with the
// middle row mirrored. Starts are 6 frames apart within a row and 24 between rows, so the twelve
// notes follow one another without a gap, the last on frame 66.
void SetUp760(int32_t side) {
    const Battler& target = AnimTarget(side);
    const double tx = DollCentre(target).x, sizeT = DollSize(target), sigma = AnimDirection(side);
    for (int c = 0; c < kRows; ++c)
        for (int j = 0; j < kPlaces; ++j)
            SetUpRisingNote(kPlaces * c + j, tx + RowSign(c) * sigma * sizeT * (16.0 * j - 24.0), 6 * j + 24 * c);
    StartChargeAura(GroundAuraPlace(DollCentre(target).x));
    SkillAnimPhase = 1;
    SkillAnimFrame = 0;
}

void Open760(int32_t side) {
    // The helper reports true on the call that ends the charge, so the target is struck as the
    // notes are about to rise.
    if (!GroundAuraCharge(side)) return;
    PlaySoundEffect(SoundHit);
    SetDollPose(AnimTarget(side), PoseHit);
}

void Rise760(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 150) {
        // Done here because the closing phase is the shared CloseGroundAura, used directly with no
        // step of this animation around it.
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    OncePerCallSound start;
    RiseNotes(side, kRows * kPlaces, f, true, [&](int i) {
        const int row = i / kPlaces, j = i % kPlaces;
        // The outer rows go up from 83 to 86; the middle row, which also runs the other way in
        // space, goes down from 87 to 84.
        start.Play(uint8_t(row == 1 ? 87 - j : 83 + j));
    });
    ++SkillAnimFrame;
}

// --- 761 -------------------------------------------------------------------------------
constexpr int kStars = 3;
constexpr int kJump = 10;  // SkillAnimVel.y: the target's speed; ParamB: its landings

// Prepares the target's jump as well as the stars: the upward speed is 4 times its size, and
// SwingAndJump761 adds one size to it each call, so the length of a jump doesn't depend on the
// size.
void SetUp761(int32_t side) {
    const Battler& target = AnimTarget(side);
    SetUpSwingingTrio(DollCentre(target), AnimDirection(side));
    SkillAnimVel[kJump].y = float(-4.0 * double(DollSize(target)));
    SkillAnimParamB[kJump] = 0.0f;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    PlaySoundEffect(15);
    SetDollPose(AnimActor(side), PoseActing);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 30 calls: the stars swing in by 8.5 to 255, the tint by 6.375 to 102.
void Appear761() {
    const int32_t f = SkillAnimFrame;
    if (f >= 30) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 2;
        return;
    }
    SwingTrioIn();
    // Reaches 102 after 16 of the 30 calls and is held there, which is the level Lift761 needs for
    // its 16 steps.
    SkillAnimAlpha[kScreenTintSlot] = RaisedLevel(SkillAnimAlpha[kScreenTintSlot], 6.375, 102.0);
    ++SkillAnimFrame;
}

// 60 calls of swinging, 30 of fading, then two jumps of the target.
void SwingAndJump761(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f < 60) {
        for (int i = 0; i < kStars; ++i) SwingNote(i);
        ++SkillAnimFrame;
        return;
    }
    if (f < 90) {
        for (int i = 0; i < kStars; ++i) LowerLevel(SkillAnimAlpha[i], 8.5);
        ++SkillAnimFrame;
        return;
    }
    // Frame 90 serves as a one-time switch: the sound plays, the counter moves to 91 and stays
    // there, and the first jump step follows in the same call.
    if (f == 90) {
        PlaySoundEffect(28);
        SkillAnimFrame = 91;
    }
    Battler& target = AnimTarget(side);
    const float size = DollSize(target);
    // Position first, then speed. At size 1 the height runs -4, -7, -9, -10, -10, -9, -7, -4, 0,
    // so a jump peaks at 10 and lands on its ninth call.
    target.spriteY += SkillAnimVel[kJump].y;
    SkillAnimVel[kJump].y += size;
    // Setting the height back to 0 and restarting the speed keeps the second jump equal to the
    // first and leaves the target on its own line. At size 0 the height stays 0, which counts as a
    // landing each call, so the phase still ends.
    if (target.spriteY >= 0.0f) {
        // The first landing is also the take-off of the second jump, so it sounds; the second
        // landing is silent.
        if (SkillAnimParamB[kJump] < 1.0f) PlaySoundEffect(28);
        target.spriteY = 0.0f;
        SkillAnimVel[kJump].y = float(-4.0 * double(size));
        SkillAnimParamB[kJump] += 1.0;
    }
    if (SkillAnimParamB[kJump] > 1.0f) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
    }
}

// 16 calls: the tint lifts by 6.375.
void Lift761(int32_t side) { LiftLevelToEnd(side, SkillAnimAlpha[kScreenTintSlot], 6.375); }

// --- 762 -------------------------------------------------------------------------------
constexpr int kThrobNotes = 3;
constexpr int kThrob = 200;  // Scale: step; ParamB: steps a swing; ParamC, D: the scales; ParamF: calls

void SetUp762(int32_t side) {
    Battler& target = AnimTarget(side);
    const double tx = DollCentre(target).x, sizeT = DollSize(target), sigma = AnimDirection(side);
    for (int i = 0; i < kThrobNotes; ++i) SetUpRisingNote(i, tx + sigma * sizeT * (24.0 * i - 24.0), 6 * i);
    SkillAnimScale[kThrob] = 0.2f;
    SkillAnimParamB[kThrob] = 12.0f;
    // The target's own scales are saved before the throb changes them; they set its turning point
    // and are what it is put back to.
    SkillAnimParamC[kThrob] = target.spriteScaleX;
    SkillAnimParamD[kThrob] = target.spriteScaleY;
    SkillAnimParamF[kThrob] = 0.0f;
    StartChargeAura(GroundAuraPlace(DollCentre(target).x));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// 120 calls of rising notes, then the throb: 48 calls swelling by 0.2 and
// back twice, and the call that puts the scales back.
void RiseAndThrob762(int32_t side) {
    const int32_t f = SkillAnimFrame;
    TurnChargeAura();
    if (f < 120) {
        OncePerCallSound start;
        RiseNotes(side, kThrobNotes, f, false, [&](int i) { start.Play(uint8_t(83 + i)); });
        SkillAnimFrame = f + 1;
        return;
    }
    // The same one-time switch as in SwingAndJump761: the counter then rests at 121 while ParamF
    // counts the throb.
    if (f == 120) {
        PlaySoundEffect(29);
        SkillAnimFrame = 121;
    }
    Battler& target = AnimTarget(side);
    SetDollPose(target, PoseActing);
    // 4 swings of 12 steps make the 48 calls: out, back, out, back.
    if (4.0 * double(SkillAnimParamB[kThrob]) > double(SkillAnimParamF[kThrob])) {
        // One step is 0.2 / 12, about 0.0167. The sign of the stored 0.2 holds the direction, so
        // the flip below turns the swing round.
        const double d = double(SkillAnimScale[kThrob]) / double(SkillAnimParamB[kThrob]);
        target.spriteScaleX += d;
        target.spriteScaleY += d;
        // The horizontal scale alone decides the turn, and both scales follow it, so they change
        // by equal amounts even if they began unequal.
        if (double(target.spriteScaleX) >= double(SkillAnimParamC[kThrob]) + 0.2 ||
            target.spriteScaleX <= SkillAnimParamC[kThrob])
            SkillAnimScale[kThrob] = -SkillAnimScale[kThrob];
        SkillAnimParamF[kThrob] += 1.0;
        return;
    }
    SkillAnimFrame = 0;
    SkillAnimPhase = 3;
    // Copying the saved values back removes any rounding left by the 48 additions.
    target.spriteScaleX = SkillAnimParamC[kThrob];
    target.spriteScaleY = SkillAnimParamD[kThrob];
}

// Runs on each call of the closing phase. The target is reset along with the actor because the
// throb put it into the acting pose.
void Close762(int32_t side) {
    SetDollPose(AnimActor(side), PoseNormal);
    SetDollPose(AnimTarget(side), PoseNormal);
    CloseGroundAura(side);
}

// --- 763 -------------------------------------------------------------------------------
constexpr int kRainNotes = 8;

// Hangs the notes along the top edge, from x 0 to 1344 in steps of 192, without regard to where
// the dolls stand; that is why it takes no side.
void SetUp763() {
    for (int i = 0; i < kRainNotes; ++i) {
        SkillAnimPos[i] = Vec2{float(192 * i), 0.0f};
        SkillAnimAlpha[i] = 0.0f;
        SkillAnimVel[i] = Vec2{0.0f, 4.0f};
        SkillAnimAngle[i] = 0.0f;
        SkillAnimParamB[i] = 0.0f;
        SkillAnimScale[i] = 4.0f;
        SkillAnimParamD[i] = float(GetRandom(2) + 1);
    }
    SkillAnimFrame = 0;
    SkillAnimAlpha[kScreenTintSlot] = 0.0f;
    SkillAnimPhase = 1;
}

// 16 calls, the actor acting from the first; the tint level counts up to 64
// (nothing draws it).
void Wait763(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    SkillAnimAlpha[kScreenTintSlot] += 4.0;
    if (SkillAnimAlpha[kScreenTintSlot] >= 64.0f) AdvanceAnimPhase();
}

void Fall763() {
    const int32_t f = SkillAnimFrame;
    if (f >= 180) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    // Five sounds, 83 to 87, on frames 0, 30, 60, 90 and 120; they follow the clock and not single
    // notes, which all fall together.
    if (f % 30 == 0 && f <= 120) PlaySoundEffect(uint8_t(83 + f / 30));
    for (int i = 0; i < kRainNotes; ++i) {
        SkillAnimAlpha[i] = 255.0f;
        FallSwinging(i);
    }
    ++SkillAnimFrame;
}

// The tint level falls by 4 a call to 0, the actor at rest.
void Close763(int32_t side) { LiftLevelToEnd(side, SkillAnimAlpha[kScreenTintSlot], 4.0, true); }

}  // namespace

// --- The ground aura under the target --------------------------------------------------

// --- Steps -----------------------------------------------------------------------------

int SkillAnimStep756(int32_t side) { return ThreePhaseStep(side, SetUp756, FadeIn756, Fly756, FadeOut756); }

// The charge between set-up and shots comes from the shared step helper, so only three functions
// are given here.
int SkillAnimStep757(int32_t side) {
    return ChargedShotStep(side, SetUp757, Shoot757, Close757);
}

int SkillAnimStep758(int32_t side) {
    return ThreePhaseStep(
        side,
        SetUp758,
        Wait758,
        Rise758,
        [](int32_t s) {
            // Rise758 stops on a frame count, so notes may still be lit; this closing phase clears
            // them in a single call.
            for (int i = 0; i < kRowNotes; ++i) SkillAnimAlpha[i] = 0.0f;
            SetDollPose(AnimActor(s), PoseNormal);
            SkillAnimPhase = kDonePhase;
        });
}

int SkillAnimStep759(int32_t side) { return ThreePhaseStep(side, SetUp759, Charge759, Drop759, Close759); }

int SkillAnimStep760(int32_t side) {
    return ThreePhaseStep(side, SetUp760, Open760, Rise760, CloseGroundAura, true);
}

int SkillAnimStep761(int32_t side) {
    // The lambda only drops the side, which Appear761 has no use for; the stars were already
    // placed by side in the set-up.
    return ThreePhaseStep(side, SetUp761, [](int32_t) { Appear761(); }, SwingAndJump761, Lift761);
}

int SkillAnimStep762(int32_t side) {
    // GroundAuraCharge serves as a whole phase here, since nothing is struck when it ends, unlike
    // in Open760.
    return ThreePhaseStep(side, SetUp762, GroundAuraCharge, RiseAndThrob762, Close762);
}

int SkillAnimStep763(int32_t side) {
    return ThreePhaseStep(side, [](int32_t) { SetUp763(); }, Wait763, [](int32_t) { Fall763(); }, Close763);
}

// --- Draw callbacks --------------------------------------------------------------------

void SkillAnimDrawFront756(int32_t side) {
    BeginAnimDraw();
    DrawSlotSprite(0, kBlendAdd, UltraHighToneImage, double(SkillAnimScale[0]), double(SkillAnimAngle[0]),
                   side == 1 ? 1 : 0);
    EndAnimDraw();
}

void SkillAnimDrawFront757(int32_t) {
    BeginAnimDraw();
    // Drawn before the notes so that they appear on top of the aura they leave from.
    DrawUprightAura(SkillEffectSheets.mgc6[14]);
    DrawNoteLayer(kFanNotes, kNoteCellOfSlot, true);
    EndAnimDraw();
}

void SkillAnimDrawFront758(int32_t) {
    BeginAnimDraw();
    DrawNoteLayer(kRowNotes, kNoteCellOfSlot, false);
    EndAnimDraw();
}

void SkillAnimDrawFront759(int32_t) {
    BeginAnimDraw();
    DrawUprightAura(SkillEffectSheets.mgc6[14]);
    DrawSlotSprite(kOrb, kBlendAdd, SkillEffectSheets.oodama[2], double(SkillAnimScale[kOrb]), 0.0);
    // A fixed cell, because SetUp759 writes no ParamF, where the rising notes keep their random
    // cell.
    DrawNoteLayer(kDropNotes, 2, true);
    EndAnimDraw();
}

void SkillAnimDrawFront760(int32_t) {
    BeginAnimDraw();
    // Only the notes are drawn in front; the ground aura of this animation belongs to
    // SkillAnimDrawBack760.
    DrawNoteLayer(kRows * kPlaces, kNoteCellOfSlot, true);
    EndAnimDraw();
}

void SkillAnimDrawFront761(int32_t) {
    BeginAnimDraw();
    // The second argument is the last slot, not a count, hence the - 1.
    DrawSpriteLayer(0, kStars - 1, kBlendAdd, SkillEffectSheets.hosi[14]);
    EndAnimDraw();
}

void SkillAnimDrawFront762(int32_t) {
    BeginAnimDraw();
    DrawNoteLayer(kThrobNotes, kNoteCellOfSlot, true);
    EndAnimDraw();
}

void SkillAnimDrawFront763(int32_t) {
    BeginAnimDraw();
    // Uses a fixed cell as 759 does, since SetUp763 chooses no cell either.
    DrawNoteLayer(kRainNotes, 2, true);
    EndAnimDraw();
}

// --- Images ----------------------------------------------------------------------------


void SkillAnimDrawBack760(int32_t) { DrawGroundAuraBack(SkillEffectSheets.mgc6[14]); }
