/*
 * Plays skill animations built from musical notes, beams, flames and a charge aura, one call at a
 * time. Each step function gives its phase callbacks to a kit helper; set-up fills a block of
 * slots, the later phases move them, and the draw callbacks read the same slots back. The slot
 * ranges and the meaning of the Param fields differ from skill to skill, so a change in one
 * callback has to be matched in the others. Phases count with SkillAnimFrame, which must be 0 on
 * entry because sounds and poses are tied to the first counts; setting it far beyond the limit is
 * how a phase ends itself early.
 */
#include "skill_anims/anims_751_755.h"

#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/beams.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/shot_courses.h"

namespace {

// Cell c (0-14) of note sheet d (1-3).
int Note(float sheet, int cell) { return Sheets().note[int(sheet)][cell + 1]; }

// --- 751 and 753: broad beams and notes through the target ------------------------------
// Beams 0-4 run from their slot to their far end in slots 5-9; the notes are
// slots 100 on (ParamB launch frame, ParamC touched, ParamD note sheet).
constexpr int kBroadBeams = 5;
// Lies above the beam slots 0-9 and the converging beams 50-65, so 751 can use all three groups at
// once.
constexpr int kNotes = 100;

void SetUpBroadBeams(int32_t side) {
    const Vec2 front = ActorFrontAtTarget(side);
    const double sigma = AnimDirection(side);
    for (int i = 0; i < kBroadBeams; ++i) {
        // Five parallel starts at -64, -32, 0, 32 and 64 from the front point's height.
        SkillAnimPos[i] = Vec2{front.x, float(double(front.y) - 64.0 + 32.0 * i)};
        // The far end lies 960 ahead at the same height, so the beams run level. The 5 is the
        // number of beams, and DrawBroadBeam finds the far end by the same offset.
        SkillAnimPos[i + 5] = Vec2{float(double(SkillAnimPos[i].x) + 960.0 * sigma), SkillAnimPos[i].y};
        SkillAnimAngle[i] = float(AngleTo(SkillAnimPos[i], SkillAnimPos[i + 5]));
        SkillAnimScale[i] = 0.0f;
    }
}

// Note k leaves the front point at a random height near the target's, 16 a
// frame toward it, on frame 8k + 1.
void SetUpFlyingNotes(int32_t side, int count) {
    const Vec2 front = ActorFrontAtTarget(side);
    const double sigma = AnimDirection(side);
    for (int k = 0; k < count; ++k) {
        const int s = kNotes + k;
        // A draw of 0 puts the note 40 below the front point and each further unit raises it by
        // 16, so a draw of 3 gives 8 above it.
        SkillAnimPos[s] = Vec2{front.x, float(double(front.y) + 40.0 - 16.0 * GetRandom(8))};
        SkillAnimVel[s] = Vec2{float(16.0 * sigma), 0.0f};
        // Counted from 1, since BeamsAndNotesPhase raises its counter before use. Note 0 leaves on
        // frame 1 and note 9 on frame 73.
        SkillAnimParamB[s] = float(8 * k + 1);
        SkillAnimScale[s] = 4.0f;
        SkillAnimAlpha[s] = 0.0f;
        SkillAnimParamC[s] = 0.0f;
        SkillAnimParamD[s] = float(GetRandom(2) + 1);
    }
}

// The beams open on frames 1-5 and close from `closeFrame` on; the notes fly
// on past the target (each touches it once) until the phase ends at
// `lastFrame`. `poseOnTouch`: a touching note shows the target hit.
void BeamsAndNotesPhase(int32_t side, int notes, int32_t lastFrame, int32_t closeFrame, bool poseOnTouch) {
    const int32_t f = ++SkillAnimFrame;
    // Checked before anything moves, so `lastFrame` itself shows no new movement; it only hands
    // over to the closing phase with the counter back at 0.
    if (f >= lastFrame) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    Battler& target = AnimTarget(side);
    TurnChargeAura();
    if (f == 1) PlaySoundEffect(82);
    // The hit pose comes on a fixed frame, whether or not a note has arrived by then.
    if (f == 10) SetDollPose(target, PoseHit);
    for (int i = 0; i < kBroadBeams; ++i) {
        float& w = SkillAnimScale[i];
        // Growth stops at frame 60. `closeFrame` has to lie beyond that, or the beams would widen
        // and narrow in the same call.
        if (f < 60) {
            w += 2.0;
            if (w > 10.0f) w = 10.0f;
        }
        // Losing 1 a frame from 10 takes ten calls. 751 closes on frames 110 to 119 and 753 on 80
        // to 89, so the beams are gone just before the phase ends; moving one of the two limits
        // means moving the other.
        if (f >= closeFrame) LowerLevel(w, 1.0);
    }
    OncePerCallSound launch, touch;
    for (int k = 0; k < notes; ++k) {
        const int s = kNotes + k;
        const int32_t l = int32_t(SkillAnimParamB[s]);
        if (f >= l) {
            MoveSprite(s);
            // A note is shown and makes its first move in the same call.
            if (f == l) {
                SkillAnimAlpha[s] = 255.0f;
                // The sounds climb from 83 to 87 and start over: note 7 plays 83 + 2 = 85.
                launch.Play(uint8_t(83 + k % 5));
            }
        }
        // The note is not stopped here, so it can lie over the doll for several calls; ParamC
        // keeps it to one touch.
        if (HitTestDollImage(target, SkillAnimPos[s].x, SkillAnimPos[s].y, 0.0) && SkillAnimParamC[s] == 0.0f) {
            SkillAnimParamC[s] = 1.0f;
            touch.Play(SoundHit);
            if (poseOnTouch) SetDollPose(target, PoseHit);
        }
    }
}

// The aura closes by 3 x the actor's size a call. A doll of size class 0
// would never close 751's aura (its size is fixed): it is put out at once.
void CloseBeamsAndNotes(int32_t side) {
    Battler& actor = AnimActor(side);
    // The counter arrives as 0 from the phase before, so the pose is put back just once.
    if (SkillAnimFrame++ == 0) SetDollPose(actor, PoseNormal);
    TurnChargeAura();
    const float size = DollSize(actor);
    // 751's aura starts from 256, so with size 1 it takes 86 calls to close.
    if (ShrinkChargeAura(size, 3.0) || !(size > 0.0f)) {
        SkillAnimScale[kAuraSlot] = 0.0f;
        SkillAnimPhase = kDonePhase;
    }
}

// Each beam a quad 2 x its scale thick from its slot to its far end.
void DrawBroadBeam(int i, int image) {
    const double w = SkillAnimScale[i], a = SkillAnimAngle[i];
    // Two offsets at right angles to the beam, one to each side. For an angle of 0 and a scale of
    // 10 they are 10 up and 10 down, which makes the beam 20 thick.
    const double mx = w * std::cos(a - PI / 2.0), my = w * std::sin(a - PI / 2.0);
    const double px = w * std::cos(a + PI / 2.0), py = w * std::sin(a + PI / 2.0);
    const Vec2 p = SkillAnimPos[i], q = SkillAnimPos[i + 5];
    // The corners go round the outline: near and far end on one side, then far and near end on the
    // other. Another order would cross the quad over itself.
    DrawImageQuadF(float(p.x + mx), float(p.y + my), float(q.x + mx), float(q.y + my), float(q.x + px),
                   float(q.y + py), float(p.x + px), float(p.y + py), image, 1);
}

void DrawFlyingNotes(int notes, int cell) {
    for (int s = kNotes; s < kNotes + notes; ++s)
        DrawSlotSprite(s, kBlendAdd, Note(SkillAnimParamD[s], cell), double(SkillAnimScale[s]),
                       double(SkillAnimAngle[s]));
}

// --- 751 -------------------------------------------------------------------------------
constexpr int kConverging = 50;  // 50-65
constexpr int kConvergingCount = 16;
constexpr int kNotes751 = 10;
// The wide aura of 751, whatever the size class.
constexpr double kWideAura = 256.0;

void SetUp751(int32_t side) {
    SetUpBroadBeams(side);
    // One colour per beam, kept in ParamB; the draw callback subtracts the 1 before using it as an
    // index.
    const float cells[kBroadBeams] = {2.0f, 13.0f, 4.0f, 12.0f, 14.0f};  // laser cell + 1
    for (int i = 0; i < kBroadBeams; ++i) SkillAnimParamB[i] = cells[i];
    SetUpConvergingBeams(kConverging, kConvergingCount, ActorFrontAtTarget(side));
    SetUpFlyingNotes(side, kNotes751);
    StartChargeAura(ActorFrontAtTarget(side));
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// The beams converge (beam j grows on frames 2j + 2 to 2j + 11 and retracts
// on 2j + 12 to 2j + 21); from frame 60 the aura grows by 24 to 256.
void Converge751(int32_t side) {
    if (SkillAnimFrame++ == 0) {
        PlaySoundEffect(41);
        SetDollPose(AnimActor(side), PoseActing);
    }
    // Read after the increment, so the beams see 1 on the first call, as their frame counts
    // expect.
    const int32_t f = SkillAnimFrame;
    ConvergingBeamsFrame(kConverging, kConvergingCount, f, double(0.2f));
    if (f < 60) return;
    SkillAnimScale[kAuraSlot] += 24.0;
    TurnChargeAura();
    // A step of 24 can overshoot, so the size is set back to exactly 256. The counter must return
    // to 0 too, since the next phase starts its sound and first note on frame 1.
    if (double(SkillAnimScale[kAuraSlot]) > kWideAura) {
        SkillAnimScale[kAuraSlot] = float(kWideAura);
        SkillAnimPhase = 2;
        SkillAnimFrame = 0;
    }
}

// --- 752 -------------------------------------------------------------------------------
constexpr int kRain = 12;
constexpr int kGiant = 100;
constexpr uint8_t kBounceSound = 159;

void SetUpNote752(int s, float x, float scale, float start) {
    // Notes begin above the screen and at rest; gravity in FallAndBounce does the rest.
    SkillAnimPos[s] = Vec2{x, -128.0f};
    SkillAnimVel[s] = Vec2{};
    SkillAnimAlpha[s] = 0.0f;
    SkillAnimScale[s] = scale;
    SkillAnimParamB[s] = start;
    SkillAnimParamC[s] = SkillAnimParamD[s] = 0.0f;  // bounced off the target, off the ground
    // The sheet sits in ParamF here, not in ParamD as for the flying notes, because ParamD is
    // taken by the ground flag.
    SkillAnimParamF[s] = float(GetRandom(2) + 1);    // note sheet
    SkillAnimParamE[s] = float(GetRandom(14) + 1);   // cell + 1
}

void SetUp752(int32_t side) {
    const Battler& target = AnimTarget(side);
    const Vec2 t = DollCentre(target);
    const double size = DollSize(target);
    for (int i = 0; i < kRain; ++i) {
        const float x = float(double(t.x) + size * double(GetRandom(30) - 15));
        // The twelve notes start four frames apart, from frame 0 to frame 44.
        SetUpNote752(i, x, 4.0f, float(4 * i));
    }
    // The giant falls 12 to the actor's side of the target's centre. Its start value of 0 is not a
    // frame but a mark for "not yet started", which Rain752 changes to 1.
    SetUpNote752(kGiant, float(double(t.x) - 12.0 * AnimDirection(side)), 16.0f, 0.0f);
    SkillAnimFrame = 0;
    SkillAnimPhase = 1;
}

// One frame of a falling note: gravity 1, a bounce up at 12 pushed away from
// the target's middle off its picture (once), and one off the ground (once).
void FallAndBounce(int32_t side, int s, OncePerCallSound* bounceSound) {
    Battler& target = AnimTarget(side);
    SkillAnimVel[s].y += 1.0;
    MoveSprite(s);
    if (HitTestDollImage(target, SkillAnimPos[s].x, SkillAnimPos[s].y, 0.0) && SkillAnimParamC[s] == 0.0f) {
        // The fall speed is replaced, not reversed, so each bounce is equally high: the next moves
        // are 11, 10, 9 and so on, 66 in all.
        SkillAnimVel[s].y = -12.0f;
        // The push points away from the target's middle and grows with the distance: 20 to the
        // right of it adds 2 to the right.
        SkillAnimVel[s].x -= double(0.1f) * (double(DollCentre(target).x) - double(SkillAnimPos[s].x));
        SkillAnimParamC[s] = 1.0f;
        // The giant passes no sound object and bounces silently.
        if (bounceSound) bounceSound->Play(kBounceSound);
        SetDollPose(target, PoseHit);
    }
    // The flag is needed because a note can still be below the line on the call after its bounce;
    // without it the note would be thrown up again and again. After both bounces it drops out of
    // the picture.
    if (double(SkillAnimPos[s].y) > kGroundLine && SkillAnimParamD[s] == 0.0f) {
        SkillAnimVel[s].y = -12.0f;
        SkillAnimParamD[s] = 1.0f;
    }
}

void Rain752(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 300) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return;
    }
    OncePerCallSound start, bounce;
    for (int i = 0; i < kRain; ++i) {
        if (!(SkillAnimParamB[i] <= float(f))) continue;
        if (SkillAnimParamB[i] == float(f)) {
            SkillAnimAlpha[i] = 255.0f;
            // Only even notes sound: notes 0, 2, 4, 6 and 8 play 83 to 87, and note 10 starts
            // again at 83.
            if (i % 2 == 0) start.Play(uint8_t(83 + (i / 2) % 5));
        }
        FallAndBounce(side, i, &bounce);
    }
    if (f > 120) {
        // Entered once, on frame 121; from then on the giant falls like the other notes.
        if (SkillAnimParamB[kGiant] == 0.0f) {
            SkillAnimAlpha[kGiant] = 255.0f;
            PlaySoundEffect(160);
            SkillAnimParamB[kGiant] = 1.0f;
        }
        FallAndBounce(side, kGiant, nullptr);
        // Below the screen by its own height: the next call ends the phase.
        if (double(SkillAnimPos[kGiant].y) > 720.0 + 18.0 * double(SkillAnimScale[kGiant])) SkillAnimFrame = 1024;
    }
    // Also runs after the jump to 1024, which leaves 1025, well beyond the limit of 300.
    ++SkillAnimFrame;
}

// --- 754 -------------------------------------------------------------------------------
constexpr int kFlames = 2;
constexpr int kFlameNotes = 50;  // flame i fires 50 + 5i .. 54 + 5i
constexpr int kNotesPerFlame = 5;

void FlameFrame(int i) {
    // The distance reaches 128 after 32 calls and is held there.
    SkillAnimParamB[i] += 4.0;
    if (SkillAnimParamB[i] > 128.0f) SkillAnimParamB[i] = 128.0f;
    // ParamD ends up as the cell, 0 to 3, which SkillAnimDrawFront754 adds to 12.
    CycleCells(SkillAnimParamC[i], SkillAnimParamD[i], 0, 3);
}

void SetUp754(int32_t side) {
    const double sigma = AnimDirection(side);
    const Vec2 a = DollCentre(AnimActor(side));
    for (int i = 0; i < kFlames; ++i) {
        SkillAnimParamB[i] = 0.0f;  // distance
        // With sigma = 1 flame 0 goes to -45 degrees and flame 1 to +45, that is ahead and up,
        // ahead and down, as y grows downward. With sigma = -1 both are mirrored.
        SkillAnimParamA[i] = float(-PI / 2.0 + sigma * PI * (0.25 + i / 2.0));
        SkillAnimPos[i] = a;
        SkillAnimScale[i] = 4.0f;
        SkillAnimAlpha[i] = SkillAnimParamC[i] = SkillAnimParamD[i] = 0.0f;
        for (int j = 0; j < kNotesPerFlame; ++j) {
            const int s = kFlameNotes + kNotesPerFlame * i + j;
            // The notes have no place yet; FlyOut754 puts them at their flame once it has stopped.
            SkillAnimPos[s] = SkillAnimVel[s] = Vec2{};
            SkillAnimAngle[s] = 0.0f;
            SkillAnimScale[s] = 4.0f;
            SkillAnimAlpha[s] = 0.0f;
            SkillAnimParamB[s] = float(8 * j);
            SkillAnimParamC[s] = 0.0f;
            SkillAnimParamD[s] = float(GetRandom(2) + 1);
        }
    }
    SkillAnimPhase = 1;
    SkillAnimFrame = 0;
}

// The flames fly out 4 a frame to 128 from the actor's centre; on frame 60
// every note is aimed at the target from its flame.
void FlyOut754(int32_t side) {
    if (SkillAnimFrame++ == 0) {
        PlaySoundEffect(71);
        SetDollPose(AnimActor(side), PoseActing);
        SkillAnimAlpha[0] = SkillAnimAlpha[1] = 255.0f;
    }
    const Vec2 a = DollCentre(AnimActor(side));
    for (int i = 0; i < kFlames; ++i) {
        FlameFrame(i);
        // SkillAnimVel is used here as the offset from the actor's centre, not as a speed. The
        // place is worked out afresh each call, so MoveSprite must not be called on the flames.
        PolarToVector(SkillAnimVel[i], SkillAnimParamA[i], SkillAnimParamB[i]);
        SkillAnimPos[i] = Vec2{a.x + SkillAnimVel[i].x, a.y + SkillAnimVel[i].y};
    }
    // The flames stand still from call 32 on, so by call 60 the notes start from a settled place.
    if (SkillAnimFrame < 60) return;
    const Vec2 t = DollCentre(AnimTarget(side));
    for (int i = 0; i < kFlames; ++i)
        for (int j = 0; j < kNotesPerFlame; ++j) {
            const int s = kFlameNotes + kNotesPerFlame * i + j;
            SkillAnimPos[s] = SkillAnimPos[i];
            const double aim = AngleTo(SkillAnimPos[s], t);
            // Aimed at the target's centre once, at a speed of 24.
            SkillAnimVel[s] = Vec2{float(24.0 * std::cos(aim)), float(24.0 * std::sin(aim))};
            // For side 1 half a turn is taken off the drawn angle; the velocity keeps the true
            // aim.
            SkillAnimAngle[s] = float(side == 1 ? aim - PI : aim);
        }
    SkillAnimPhase = 2;
    SkillAnimFrame = 0;
}

// Notes j of both flames leave together on frame 8j; each stops where it
// strikes and fades.
void Fire754(int32_t side) {
    const int32_t f = SkillAnimFrame;
    if (f >= 240) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        return;
    }
    // The distance is at its cap by now, so this only keeps the flames flickering.
    for (int i = 0; i < kFlames; ++i) FlameFrame(i);
    OncePerCallSound launch, strike;
    FlyAtTarget(
        side, kFlames * kNotesPerFlame, f,
        [&](int s, bool moving) {
            if (moving) MoveSprite(s);
            else if (f == int32_t(SkillAnimParamB[s])) {
                SkillAnimAlpha[s] = 255.0f;
                // Subtracting the first slot leaves j, so the two notes that leave together ask
                // for the same sound, 83 + j, and it is heard once.
                launch.Play(uint8_t(83 + (s - kFlameNotes) % kNotesPerFlame));
            }
        },
        [&](int) { strike.Play(SoundHit); }, kFlameNotes);
    bool out = true;
    // Notes still waiting have alpha 0 as well. The test therefore relies on some launched note
    // being visible until the last pair leaves on frame 32; otherwise the phase would end too
    // soon.
    for (int s = kFlameNotes; s < kFlameNotes + kFlames * kNotesPerFlame; ++s) out = out && SkillAnimAlpha[s] == 0.0f;
    // 255 is past the limit of 240, so the next call moves on to the fade.
    SkillAnimFrame = out ? 255 : f + 1;
}

void FadeFlames754(int32_t side) {
    // Twenty-nine calls take 29 x 8 = 232 off the flames' alpha of 255; the thirtieth puts the
    // remaining 23 out.
    if (++SkillAnimFrame >= 30) {
        SkillAnimAlpha[0] = SkillAnimAlpha[1] = 0.0f;
        // Notes may still be showing when Fire754 ends on its frame limit, so they are cleared
        // here.
        for (int s = kFlameNotes; s < kFlameNotes + kFlames * kNotesPerFlame; ++s) SkillAnimAlpha[s] = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
        SkillAnimPhase = kDonePhase;
        return;
    }
    for (int i = 0; i < kFlames; ++i) {
        FlameFrame(i);
        SkillAnimAlpha[i] -= 8.0;
    }
}

// --- 755 -------------------------------------------------------------------------------
constexpr int kOrb = 100;     // centre, and the ring's turn in ParamA
constexpr int kRingNotes = 8;  // 0-7
constexpr int kSparks = 8;    // 8-31
constexpr int kSparkCount = 24;
constexpr double kRingAura = 192.0;

void SetUp755(int32_t side) {
    Battler& target = AnimTarget(side);
    // The ring hangs over the target's x but at a fixed height, whatever the doll's size.
    SkillAnimPos[kOrb] = Vec2{DollCentre(target).x, 234.0f};
    SkillAnimParamA[kOrb] = 0.0f;
    for (int i = 0; i < kRingNotes; ++i) {
        SkillAnimScale[i] = 0.0f;
        SkillAnimAlpha[i] = 255.0f;
        SkillAnimParamB[i] = float(GetRandom(14) + 1);  // cell + 1
        SkillAnimParamC[i] = 0.0f;                      // state
        SkillAnimParamD[i] = float(GetRandom(2) + 1);   // note sheet
        SkillAnimParamE[i] = SkillAnimParamF[i] = 0.0f;  // pillar thickness, state timer
        SkillAnimParamA[i] = float(i * PI / 4.0);
        // Since x holds a radius and not a speed, ring notes must not go through MoveSprite;
        // RingNote755 works out their places.
        SkillAnimVel[i] = Vec2{128.0f, 0.0f};  // x: the ring's radius
    }
    // Two fans of twelve, three groups each by start value 1, 17, 33.
    for (int fan = 0; fan < 2; ++fan)
        for (int k = 0; k < 12; ++k) {
            const int s = kSparks + 12 * fan + k;
            SkillAnimPos[s] = SkillAnimPos[kOrb];
            SkillAnimAlpha[s] = 0.0f;
            // The start value is compared with note 0's timer in RingNote755, so a spark waits for
            // that timer and not for the phase's frame.
            SkillAnimParamB[s] = float((k % 3) * 16 + 1);
            SkillAnimParamF[s] = float(GetRandom(14) + 1);
            SkillAnimParamE[s] = float(GetRandom(2) + 1);
            const double v = GetRandom(6) + 6;
            // k / 3 is a whole-number division: it gives four directions pi / 8 apart with three
            // sparks in each, one for each start value. Spark 7 of fan 0 gets 3 pi / 8 + 2 pi / 8
            // = 5 pi / 8, which points down and a little to the left.
            const double d = (fan == 0 ? 3.0 * PI / 8.0 : PI / 4.0) + (k / 3) * PI / 8.0;
            SkillAnimVel[s] = Vec2{float(v * std::cos(d)), float(v * std::sin(d))};
            SkillAnimScale[s] = fan == 0 ? 4.0f : 2.0f;
        }
    target.tintColour = int32_t(MakeColor(0, 0, 0));
    target.tintLevel = 0.0f;
    StartChargeAura(SkillAnimPos[kOrb]);
    SkillAnimPhase = 1;
    SkillAnimFrame = 0;
}

void Hang755(int32_t side) {
    if (SkillAnimFrame++ == 0) SetDollPose(AnimActor(side), PoseActing);
    TurnChargeAura();
    // The ring notes still have scale 0 during these sixteen calls, so only the aura and the pose
    // are seen.
    if (SkillAnimFrame == 16) {
        SkillAnimPhase = 2;
        SkillAnimFrame = 0;
    }
}

void MoveSparks() {
    for (int s = kSparks; s < kSparks + kSparkCount; ++s) MoveSprite(s);
}

// One ring note's frame by its state: opening, holding, closing in while the
// aura grows, the pillar thickening (note 0 drives the burst), the pillar
// thinning and the aura closing.
void RingNote755(int32_t side, int i, int32_t f, OncePerCallSound& burst89, OncePerCallSound& burst90) {
    // The note's own place on the ring plus the turn shared by all, which Ring755 advances before
    // this runs.
    const double t = double(SkillAnimParamA[i]) + double(SkillAnimParamA[kOrb]);
    float& r = SkillAnimVel[i].x;
    // The height uses a quarter of the radius, so the circle appears as a flat ring seen from the
    // side.
    SkillAnimPos[i] = Vec2{float(double(SkillAnimPos[kOrb].x) + double(r) * std::cos(t)),
                           float(double(SkillAnimPos[kOrb].y) + 0.25 * double(r) * std::sin(t))};
    // The note sways by up to pi / 8 to either side, once in 64 frames.
    SkillAnimAngle[i] = float(std::sin(f * PI / 32.0) * PI / 8.0);
    float& state = SkillAnimParamC[i];
    float& timer = SkillAnimParamF[i];
    float& thickness = SkillAnimParamE[i];
    float& aura = SkillAnimScale[kAuraSlot];
    switch (int(state)) {
    case 0:
        SkillAnimScale[i] += double(0.8f);
        if (SkillAnimScale[i] > 4.0f) {
            SkillAnimScale[i] = 4.0f;
            state = 1.0f;
        }
        break;
    case 1:
        timer += 1.0;
        if (timer > 32.0f) {
            state = 2.0f;
            // The timer is shared between states, so it has to be 0 again before state 4 counts
            // with it.
            timer = 0.0f;
        }
        break;
    case 2:
        // From a radius of 128 the ring closes in 32 calls; the next one goes below 0 and is
        // clamped.
        r -= 4.0;
        if (r < 0.0f) {
            r = 0.0f;
            state = 3.0f;
        }
        [[fallthrough]];
    case 3:
        // The aura is common to the eight notes, so only the first one to find it empty plays the
        // sound.
        if (aura == 0.0f) PlaySoundEffect(SoundCharge);
        // Eight notes add 0.75 each, so the aura gains 6 a frame. Changing the number of notes
        // changes this speed.
        aura += 0.75;
        if (double(aura) > kRingAura) {
            SkillAnimAlpha[i] = 0.0f;
            // Set back to exactly 192, the aura is pushed over the limit again by the next note's
            // 0.75, so the notes change state together.
            aura = float(kRingAura);
            state = 4.0f;
        }
        break;
    case 4:
        timer += 1.0;
        if (timer > 16.0f) {
            thickness += double(0.1f);
            SetDollPose(AnimTarget(side), PoseHit);
            if (thickness > 4.0f) {
                thickness = 4.0f;
                timer = 0.0f;
                state = 5.0f;
            }
        }
        // Only note 0 drives the sparks. If every note did, they would move eight times in a call.
        if (i == 0)
            for (int s = kSparks; s < kSparks + kSparkCount; ++s) {
                // Eight sparks share a start value; the sound objects reduce them to one sound
                // each. A group sounds when the timer equals its value and appears and moves from
                // the next count on.
                if (SkillAnimParamB[s] == SkillAnimParamF[0]) {
                    burst89.Play(89);
                    burst90.Play(90);
                }
                if (SkillAnimParamB[s] < SkillAnimParamF[0]) {
                    SkillAnimAlpha[s] = 255.0f;
                    MoveSprite(s);
                }
            }
        break;
    case 5:
        timer += 1.0;
        if (timer > 16.0f) {
            thickness -= double(0.1f);
            if (thickness < 0.0f) {
                thickness = 0.0f;
                // The thickness is set to 0 and falls below it again in each later call, so this
                // branch repeats: 12 a call takes the aura from 192 to 0 in sixteen calls.
                if (i == 0) {
                    aura -= 12.0;
                    if (aura <= 0.0f) {
                        aura = 0.0f;
                        // Makes Ring755 leave the phase on its next call.
                        SkillAnimFrame = 1024;
                    }
                }
            }
        }
        if (i == 0) {
            for (int s = kSparks; s < kSparks + kSparkCount; ++s) SkillAnimAlpha[s] = 255.0f;
            MoveSparks();
        }
        break;
    default: break;
    }
}

void Close755(int32_t side) {
    // The first call may come from inside Ring755, which resets the counter for that reason; the
    // pose and tint are put back there once.
    if (SkillAnimFrame++ == 0) {
        Battler& target = AnimTarget(side);
        target.tintColour = int32_t(MakeColor(0, 0, 0));
        target.tintLevel = 0.0f;
        SetDollPose(AnimActor(side), PoseNormal);
    }
    TurnChargeAura();
    if (ShrinkChargeAura(1.0f, 12.0)) SkillAnimPhase = kDonePhase;
}

void Ring755(int32_t side) {
    const int32_t f = ++SkillAnimFrame;
    if (f >= 280) {
        SkillAnimPhase = 3;
        SkillAnimFrame = 0;
        // Closing begins in the very call that ends the ring, so no call passes without a change.
        Close755(side);
        return;
    }
    TurnChargeAura();
    // A full turn takes 256 frames.
    SkillAnimParamA[kOrb] += PI / 128.0;
    OncePerCallSound burst89, burst90;
    for (int i = 0; i < kRingNotes; ++i) RingNote755(side, i, f, burst89, burst90);
}

}  // namespace

// --- Steps -----------------------------------------------------------------------------

int SkillAnimStep751(int32_t side) {
    return ThreePhaseStep(
        side,
        SetUp751,
        Converge751,
        [](int32_t s) { BeamsAndNotesPhase(s, kNotes751, 120, 110, false); },
        CloseBeamsAndNotes);
}

int SkillAnimStep752(int32_t side) { return ActingPoseStep(side, SetUp752, Rain752); }

int SkillAnimStep753(int32_t side) {
    return ChargedShotStep(
        side,
        [](int32_t s) {
            SetUpBroadBeams(s);
            // The same note count of 3 goes to the phase callback and to the draw callback;
            // raising one alone would leave notes unmoved or undrawn.
            SetUpFlyingNotes(s, 3);
            StartChargeAura(ActorFrontAtTarget(s));
            EnterFirstPhase();
        },
        [](int32_t s) { BeamsAndNotesPhase(s, 3, 90, 80, true); },
        CloseBeamsAndNotes);
}

int SkillAnimStep754(int32_t side) { return ThreePhaseStep(side, SetUp754, FlyOut754, Fire754, FadeFlames754); }

int SkillAnimStep755(int32_t side) {
    return ThreePhaseStep(side, SetUp755, Hang755, Ring755, Close755, true);
}

// --- Draw callbacks --------------------------------------------------------------------

void SkillAnimDrawFront751(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[2]);
    DrawConvergingBeams(kConverging, kConvergingCount, Sheets().laser[2]);
    for (int i = 0; i < kBroadBeams; ++i) DrawBroadBeam(i, Sheets().laser[int(SkillAnimParamB[i]) - 1]);
    DrawFlyingNotes(kNotes751, 2);
    EndAnimDraw();
}

void SkillAnimDrawFront752(int32_t side) {
    BeginAnimDraw();
    for (int i = 0; i < kRain; ++i)
        DrawSlotSprite(i, kBlendAdd, Note(SkillAnimParamF[i], int(SkillAnimParamE[i]) - 1),
                       double(SkillAnimScale[i]), double(SkillAnimAngle[i]));
    const int level = LevelOf(SkillAnimAlpha[kGiant]);
    if (level > 0) {
        // The giant is drawn directly because it turns and hangs about a point other than the one
        // DrawSlotSprite would be given.
        SetBlendMode(kBlendAdd, level);
        // Hung from its head's middle (9, 18 of the 18 x 18 cell).
        DrawImageRotated2F(SkillAnimPos[kGiant].x, SkillAnimPos[kGiant].y, 9.0f, 18.0f,
                           double(SkillAnimScale[kGiant]), double(SkillAnimAngle[kGiant]),
                           Note(SkillAnimParamF[kGiant], int(SkillAnimParamE[kGiant]) - 1), 1, 0);
    }
    EndAnimDraw();
}

void SkillAnimDrawFront753(int32_t side) {
    BeginAnimDraw();
    DrawUprightAura(Sheets().mgc6[14]);
    // DrawBroadBeam sets no blend mode of its own and takes the one that is current.
    SetBlendMode(kBlendAdd, 255);
    for (int i = 0; i < kBroadBeams; ++i) DrawBroadBeam(i, Sheets().laser[1]);
    DrawFlyingNotes(3, 2);
    EndAnimDraw();
}

void SkillAnimDrawFront754(int32_t side) {
    BeginAnimDraw();
    for (int i = 0; i < kFlames; ++i) {
        DrawSlotSprite(i, kBlendAdd, Sheets().hinotama[12 + int(SkillAnimParamD[i])], double(SkillAnimScale[i]), 0.0,
                       side == 1 ? 1 : 0);
        for (int j = 0; j < kNotesPerFlame; ++j) {
            const int s = kFlameNotes + kNotesPerFlame * i + j;
            DrawSlotSprite(s, kBlendAdd, Note(SkillAnimParamD[s], 1), double(SkillAnimScale[s]),
                           double(SkillAnimAngle[s]));
        }
    }
    EndAnimDraw();
}

void SkillAnimDrawFront755(int32_t side) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, Sheets().mgc8[14]);
    SetBlendMode(kBlendAdd, 255);
    // The ball grows with the aura: at the full 192 its scale is 192 / 48 = 4.
    DrawImageRotatedF(SkillAnimPos[kAuraSlot].x, SkillAnimPos[kAuraSlot].y, double(SkillAnimScale[kAuraSlot]) / 48.0,
                      0.0, Sheets().oodama[14], 1, 0);
    SetSampleFilter(0);
    for (int i = 0; i < kRingNotes; ++i) {
        // The pillar hangs from the note, fanned by the sine of its place.
        SetBlendMode(kBlendAdd, 255);
        // The same sum as in RingNote755, so the pillar's tilt follows its note round the ring.
        const double place = double(SkillAnimParamA[i]) + double(SkillAnimParamA[kOrb]);
        // The length is fixed at 8 and the thickness comes from ParamE, so a pillar of thickness 0
        // does not show. The angle swings between 45 and 135 degrees and is straight down where
        // the sine is 0.
        DrawImageRotated3F(SkillAnimPos[i].x, SkillAnimPos[i].y, 5.0f, 5.0f, 8.0, double(SkillAnimParamE[i]),
                           PI / 2.0 + PI / 4.0 * std::sin(place), Sheets().laser[int(SkillAnimParamB[i]) - 1], 1, 0);
        if (SkillAnimAlpha[i] > 0.0f && SkillAnimScale[i] > 0.0f)
            DrawSlotSprite(i, kBlendAdd, Note(SkillAnimParamD[i], int(SkillAnimParamB[i]) - 1),
                           double(SkillAnimScale[i]), double(SkillAnimAngle[i]));
    }
    for (int s = kSparks; s < kSparks + kSparkCount; ++s) {
        if (!(SkillAnimAlpha[s] > 0.0f && SkillAnimScale[s] > 0.0f)) continue;
        const int cell = int(SkillAnimParamF[s]) - 1;
        // Odd slots show a note and even ones a ball, both with the same cell number, so a mixed
        // burst comes from one set of slots.
        const int image = s % 2 == 1 ? Note(SkillAnimParamE[s], cell) : Sheets().tyuudama[cell];
        DrawSlotSprite(s, kBlendAdd, image, double(SkillAnimScale[s]), 0.0);
    }
    EndAnimDraw();
}
