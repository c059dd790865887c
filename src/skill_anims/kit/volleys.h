#pragma once

#include <cstdint>

#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"

// The lance volley: the impact flash turned along the lances' flight (or
// upright) and the impact's sound (142 for skill 26). The impact sound is
// held back in a call that requested a launch sound, unless it has a guard
// of its own (`impactOwnGuard`).
int LanceVolleyStep(int32_t side, bool flashAlongFlight, uint8_t impactSound, bool impactOwnGuard = false);
// Its draw-front: the upright aura, the flash (cells 0-3, mirrored for side 1
// when asked) and the three lances (added, or in blend `lanceMode`).
void DrawLanceVolley(int32_t side, int auraImage, const int32_t* flashCells, int lanceImage, bool mirrorFlash,
                     int lanceMode = kBlendAdd);
// The blade volley of skill 28 and the skills that throw blades the same way:
// `count` blades (slots 0..count - 1) from the actor's front at the target's
// height + dy[i], 46 pixels a frame, scale 4, at `angle` x d, launched at
// their launch frames with `launchSound`; from its launch on a blade turns by
// `turn` x d a frame. A hit blade fades by 16 a frame (and keeps flying when
// `moveAfterHit`); with `hitReleasesNext` a hit launches the next blade at
// once. The charge aura stands where the blades start.
struct BladeVolleyValues {
    int count;
    const double* dy;
    const int* launch;
    double angle, turn;
    uint8_t launchSound;
    bool hitReleasesNext, moveAfterHit;
    // The fade leaves the blades' levels as they are (else it clears them).
    bool keepLevels = false;
    // Pixels a frame, and the volley's frames at most.
    double speed = 46.0;
    int frames = 90;
    // The sound of a hit.
    uint8_t hitSound = 68;
    // A hit blade fades by 16 a frame (else it keeps its level).
    bool fadeHit = true;
};
void BladeVolleySetUp(int32_t side, const BladeVolleyValues& values);
// Phases 2 (the volley) and 3 (the standard fade); 0 past them.
int BladeVolleyPhases(int32_t side, const BladeVolleyValues& values);
// The whole step: set-up, the standard charge, the volley and the fade.
int BladeVolleyStep(int32_t side, const BladeVolleyValues& values);
// Each shown shot of slots 0..count - 1 that touches the target goes out:
// sound 68 (once a call through `hit`) and the target's hit pose. Answers
// whether any of them still has a level.
bool PutOutStruckShots(int32_t side, int count, OncePerCallSound& hit);
// Frame c of shots 0..count - 1 (ParamA their launch frame) that go out as
// they strike: the charge aura turns, every launched shot moves and shows at
// full level on its launch frame (`launchSound`, once a call), then the
// struck ones go out (PutOutStruckShots, whose answer this is).
bool LaunchThenStrikeFrame(int32_t side, int c, int count, uint8_t launchSound);
// Three projectiles from above the actor's head at `scale`, 9 frames apart,
// under a ground aura (skill 29 at scale 4).
int OverheadShotsStep(int32_t side, double scale);
// Skill 29's layer: the flat aura of `auraImage` and the three shots of slots
// 0-2 added at their levels, `shotImage` at their position, scale and angle.
void DrawFlatAuraShots(int auraImage, int shotImage);

// In front of the actor at the body radius: (centre.x + 32 x size x d, y).
float FrontX(int32_t side, double extra = 0.0);
void DrawSlotAsIs(int slot, int mode, int image);

// The hit-and-fade volley of `count` projectiles from slot 0 (ParamA launch
// frame, ParamB hit), ending in the fade once the counter reaches `timeOut`;
// each launch requests `launchSound`. With `hitLaunchesNext` the first hit of
// a projectile sends the next one off at once when it is still waiting.
// From its launch on a projectile turns by `turn` a frame.
void HitAndFadeVolley(int32_t side, int count, int timeOut, uint8_t launchSound = 71, bool hitLaunchesNext = false,
                      double turn = 0.0);
// The step of the hit-and-fade volley templates: the set-up (`setUp`, then
// the charge aura at the actor's front), the standard charge, the volley and
// the standard fade, which ends with the `count` levels at 0.
int HitAndFadeVolleyStep(int32_t side, void (*setUp)(int32_t), int count, int timeOut, uint8_t launchSound = 71,
                         bool hitLaunchesNext = false, double turn = 0.0);
// Skill 36's set-up: `waves` fans of three shots from the actor's front,
// 10 frames apart, at 24 a frame, turned across their aim.
void ScaleFanWavesSetUp(int32_t side, int waves);
// Skill 39's set-up: three shots from the actor's front toward the target,
// spread at random by up to 3 x size(target) degrees, at `speed`, launched
// 10 frames apart, turned across their aim (or at angle 0).
void AimedShotsSetUp(int32_t side, double speed, bool turnedAcross);
// Skill 32's set-up: `count` shots from the actor's front toward the target,
// spread at random by up to 2.5 x size(target) degrees, at `speed`, scale
// `scale` (0: 1 + GetRandom(10)), launched `launchStep` frames apart, with a
// random colour cell (ParamC) when asked.
void OrbStreamSetUp(int32_t side, int count, double speed, double scale, int launchStep, bool colourCells);
// Skill 33's set-up: `groups` fans of four orbs (slots 4g + j) from the
// actor's front, launched 10 frames apart, at `speed` (3 and 46 for skill 33).
void OrbFanGroupsSetUp(int32_t side, int groups, double speed);
// The spinning shot of skill 34 (slot 0): it appears at the actor's centre,
// its level rising by `levelStep` in the first 30 calls and turning by
// 0.04 pi x d in the first `spinFrames`; the call numbered `launchFrame`
// requests `launchSound`, sets the actor acting and starts the 60-frame
// flight to the target's centre; then the fade by 4 a frame after 30 calls.
struct SpinFlightValues {
    int spinFrames, launchFrame;
    double levelStep;
    uint8_t launchSound;
};
int SpinFlightStep(int32_t side, const SpinFlightValues& values);
// Skill 34's layer with another image: slot 0, if visible, added at its
// position, scale and angle, mirrored for side 1.
void DrawSpinningSprite(int32_t side, int image);


// --- Routines that later skills reuse ------------------------------------------------------
// Skill 58's three lines of three diamonds fanned out from the actor's front
// toward the target, at `scale` (2 for skill 58).
int DiamondFanVolleyStep(int32_t side, double scale);

// The muzzle in front of the actor and the aim from it at the target.
Vec2 Muzzle(int32_t side);
enum class DiamondLines { Fan, Rows };
int DiamondVolley(int32_t side, DiamondLines lines, double scale);

// The three-shot volley from above the actor's head, each shot's launch
// requesting `launchSound` (75 for skill 123); its draw-front the flat aura
// of `auraImage` and the shots from cells 0-2 of `shotCells`.
int ThreeShotVolleyStep(int32_t side, uint8_t launchSound);
// The same volley with its shots drawn at `angleOffset` from their direction
// (-pi / 2 for skill 123), at `scale` (3), their cells either counted from
// the launch (cell (frames since launch / 2) mod 3 in ParamB) or, with
// `cellCycle`, the usual 4-frame cycle of cells 0-2 (cell ParamB, timer ParamC).
struct ThreeShotValues {
    uint8_t launchSound;
    double angleOffset, scale;
    bool cellCycle;
};
int ThreeShotVolleyStep(int32_t side, const ThreeShotValues& values);
void DrawThreeShotVolley(int auraImage, const int32_t* shotCells);

// The volley of shots from the actor's front: its speed, the frames between
// launches, the frame at which the volley gives way to the fade, whether it
// ends early once no shot is visible, and the launch sound.
struct FrontVolleyValues {
    double speed;
    int launchSpacing;
    int limit;
    bool endWhenNoneVisible;
    uint8_t launchSound;
    // Every shot moves before any is tested against the target (a frame's
    // sounds in that order: LaunchThenStrikeFrame); else each shot is
    // tested as soon as it has moved.
    bool strikeAfterLaunches = false;
};
int FrontVolleyStep(int32_t side, const FrontVolleyValues& values);

// Its layer: the charge sprite (cell firstChargeCell + its cell index of
// toukokyokushi_1.png) and the shot (`shotImage` about its pivot, mirrored
// for side 1), each added at its level.
void DrawChargedShot(int32_t side, int firstChargeCell, int shotImage);

// The slot, when its level truncates above 0, in blend `mode` at that level.
void DrawSlot(int slot, int mode, int image, double angle, int flip = 0);

// The upright aura added at 255, then the same mirrored elements.
void DrawMirroredVolley(int32_t side, int auraImage, int count, int image);

void DrawMirroredElements(int32_t side, int count, int image);

extern int32_t DarkArrowImages[2];
// One frame of a hopping arc: the velocity, then a lift of sin(arc phase) x 10
// on y, and the arc phase on by -pi / 60.
void ArcStep(Vec2& pos, float& arc, Vec2 vel);
// Skill 507's course with `arrows` striking arrows (1 or 3) in slots 0..: the
// rising arrow (slot 100) arcs up and turns, the striking arrows take its
// place after 30 frames and fly at 24 a frame; and its draw-front.
int ArrowCourseStep(int32_t side, int arrows);
void DrawArrowCourse(int32_t side, int arrows);

// The point size x 32 in front of the actor (behind it for `behind`), at
// height `y`.
Vec2 BesideActor(int32_t side, float y, bool behind = false);

// --- The launched projectile (651-653, 660, 666-668) ----------------------------------------
// It waits in `slot` (100 unless given) in front of the actor at the target's
// height for its start frame, then flies at 46 a frame toward the target,
// turned a quarter, at scale 4.
void SetUpLaunchedProjectile(int32_t side, float startFrame, int slot = 100);
// The projectile's phase (at most 90 frames): the aura turning, the projectile
// moving, starting with `launchSound` and (`cells`) cycling cells 0-2 four
// calls each, then striking and fading; once its level is out the next call
// leaves the phase. `countedFirst`: the frame tested against the bounds is the
// counter after its raise, else before it. `zeroCounter`: the counter goes
// back to 0 as the phase ends (else it keeps its last value).
void LaunchedProjectilePhase(int32_t side, bool cells, bool countedFirst, uint8_t launchSound, int slot = 100,
                        bool zeroCounter = true);
// Added at its level, mirrored on side 1.
void DrawLaunchedProjectile(int32_t side, int image, int slot = 100);
// --- The flash star (651, 665) -----------------------------------------------------------------
// Slot 0: 16 x size in front of and above the actor's centre, scale 4, its
// cell step 1.
void SetUpFlashStar(int32_t side);
// The darkening (SkillAnimAlpha[1001]) up to 64 by 2 a call, then the star:
// cells 0, 1, 2 and back to 1 six calls each (the first five), gone as it
// reaches cell 0 again; then the aura grows by 3 x size to 32 x size, when
// phase 2 begins.
void FlashStarPhase(int32_t side);
// The star at its level in blend alpha (kiran.png, its cell).
void DrawFlashStar();
// --- The twin shots (654, 673) -----------------------------------------------------------------
// Slots 0 and 1: in front of the actor, 32 above and below the target's
// height, flying at 46 a frame from frames 0 and 10.
void SetUpTwinShots(int32_t side);
// Their phase of at most `length` calls: the strike of the first starts the
// second at once; sounds 89 (leaving) and 68 (striking) once a call.
void TwinShotsPhase(int32_t side, int32_t length);

// The course of 701's step with its differences as arguments: the stars
// spin when `spinning`; the launch sound is star 0's alone or, with
// `soundEveryLaunch`, every launch's once a call (skill 711's balls).
int StarVolleyStep(int32_t side, bool spinning, uint8_t launchSound, bool soundEveryLaunch);
// 701's draw-front with its pictures as arguments: the aura, the big one in
// slot 0 and the small ones in slots 1-3.
void DrawStarVolley(int bigImage, int smallImage);

// Projectiles 0..count-1 at the throw point, shifted down by rows[i], flying
// toward the target at `speed`, launched `launchStep` frames apart; the charge
// aura at the throw point.
void SetUpThrows(int32_t side, int count, const double* rows, double speed, float angle, int launchStep);
// The course the volleys of 701 and 705 share: set-up, the 16-frame charge,
// the flight (`flight`, given the frame; 1 when it is over) and the closing.
template <typename Flight>
int ThrowStep(int32_t side, void (*setUp)(int32_t), Flight flight) {
    switch (SkillAnimPhase) {
    case 0:
        setUp(side);
        return 1;
    case 1:
        StandardChargePhase(side);
        return 1;
    case 2: {
        const int32_t f = SkillAnimFrame;
        if (f >= 90) {
            SkillAnimPhase = 3;
            return 1;
        }
        TurnChargeAura();
        flight(f);
        return 1;
    }
    case 3:
        if (CloseAuraFrame(side, 3.0)) SkillAnimPhase = kAuraClosedPhase;
        return 1;
    default:
        return 0;
    }
}

// The three trail copies in slots trail..trail + 2 move up: the last takes the
// middle's place, the middle the first's, the first the projectile's.
void MoveTrailUp(int slot, int trail);
// Frame n for the projectiles of slots 0..count-1 that fly at the target
// (SkillAnimParamB start frame, ParamC struck): each started one is moved while
// it has not struck (onStart(k, true)) and then launched if it is not yet
// (onStart(k, false)); every one, started or not, is tested for its first
// strike (onHit(k), the target's hit pose), and those that struck lose 16 of
// level a frame (unless `fadeStruck` is false: they fly on through the target).
// The slots may begin at `first`.
template <typename Start, typename Hit>
void FlyAtTarget(int32_t side, int count, int32_t n, Start onStart, Hit onHit, int first = 0, bool fadeStruck = true) {
    Battler& target = AnimTarget(side);
    for (int k = first; k < first + count; ++k) {
        if (n >= int32_t(SkillAnimParamB[k])) {
            if (SkillAnimParamC[k] == 0.0f) onStart(k, true);
            onStart(k, false);
        }
        if (HitTestDollImage(target, SkillAnimPos[k].x, SkillAnimPos[k].y, 0.0) && SkillAnimParamC[k] == 0.0f) {
            SkillAnimParamC[k] = 1.0f;
            onHit(k);
            SetDollPose(target, PoseHit);
        }
        if (fadeStruck && SkillAnimParamC[k] == 1.0f) LowerLevel(SkillAnimAlpha[k], 16.0);
    }
}
// One call of the shots of slots 0..count-1 that fly at the target for at
// most `length` calls (counter F): once F reaches `length` the closing phase
// (3) begins, the counter kept. Otherwise the aura turns, the shots fly
// (FlyAtTarget with onStart and onHit) and the counter goes up by one, or to
// 255 once every shot's level is 0 (the next call ends the phase).
template <typename Start, typename Hit>
void ShotCourseFrame(int32_t side, int count, int32_t length, Start onStart, Hit onHit) {
    const int32_t f = SkillAnimFrame;
    if (f >= length) {
        SkillAnimPhase = 3;
        return;
    }
    TurnChargeAura();
    FlyAtTarget(side, count, f, onStart, onHit);
    bool done = true;
    for (int k = 0; k < count; ++k)
        if (SkillAnimAlpha[k] != 0.0f) done = false;
    SkillAnimFrame = done ? 255 : f + 1;
}
// Streaks 0..count - 1 that dash from (x, y - 32 + 32i) at 32 pixels a frame
// toward the target: ParamB the frame each starts on (10i + 1), ParamC its
// state (0 waiting, 1 running, 2 struck), Scale its length (0), level 255.
void SetUpDashStreaks(int32_t side, int count, float x, float y);
// Frame f of the streaks: each started one shows (sound 82) on its first
// frame, moves and grows by 0.2 up to 2.0; its first touch of the target
// requests sound 68 and sets the hit pose.
void DashStreaksFrame(int32_t side, int count, int32_t f);
// The usual start of a shot that FlyAtTarget flies: moved while `moving`;
// otherwise, the first time (ParamD marks it launched), shown at full level
// with sound `sound` (once a call through `launch`).
void MoveOrLaunchShot(int slot, bool moving, OncePerCallSound& launch, uint8_t sound);
// `count` shots set off in a column from `from`: shot i starts 16 x size
// pixels above it, lowered by 16 x size x i, and flies `speed` pixels a frame
// along `direction`; scale 2, level 0, start frame 1, not struck.
void SetUpShotColumn(int count, Vec2 from, double direction, float speed, float size);
// One frame of the shots of slots 0..count-1 that fly on through the target:
// the counter goes up first and at 90 the closing phase (3) begins with the
// counter at 0 (the answer false). Otherwise the aura turns and every started
// shot moves, shows at full level on its start frame (sound `launchSound`
// once a call) and then `flying(k)`; a shot's first touch of the target
// plays `hitSound` (once a call), calls `onHit(k)` and sets the hit pose.
template <typename Flying, typename Hit>
bool PiercingShotsFrame(int32_t side, int count, uint8_t launchSound, uint8_t hitSound, Flying flying, Hit onHit) {
    const int32_t g = ++SkillAnimFrame;
    if (g >= 90) {
        SkillAnimFrame = 0;
        SkillAnimPhase = 3;
        return false;
    }
    TurnChargeAura();
    OncePerCallSound launch, hit;
    FlyAtTarget(
        side, count, g,
        [&](int k, bool unstruck) {
            if (unstruck) return;
            MoveSprite(k);
            if (g == int32_t(SkillAnimParamB[k])) {
                SkillAnimAlpha[k] = 255.0f;
                launch.Play(launchSound);
            }
            flying(k);
        },
        [&](int k) {
            hit.Play(hitSound);
            onHit(k);
        },
        0, false);
    return true;
}
// Sprites 0..count - 1 thrown one after another from the aura beside the actor
// (ParamB the frame each leaves, 8 apart from 1; ParamC its bounce state: 0
// out, 1 back from the target, 2 out again, 3 flying on):
// each falls in an arc onto the ground line and bounces there toward the
// target (its x step re-aimed at the target until its first contact), turns
// back off the target, off the actor, and flies on past the target at its
// third contact.
struct BounceCourse {
    // The tones of sprite i: launch + launchStep x i when it leaves,
    // rebound + reboundStep x i when it turns off the actor.
    uint8_t launch;
    int launchStep;
    uint8_t rebound;
    int reboundStep;
    // The sprite's angle at screen x while it flies.
    float (*tilt)(float x);
    // With `floatTrail` the point four moves behind a sprite is rounded to
    // floats before it is tested against the screen.
    bool floatTrail;
};
// Each sprite at the upright aura place, level 0 and scale 4, with a step of
// half the way to the target's x in 28 frames and up from the ground line;
// the aura started there, the counter at 0 and phase 1 (the charge) next.
void SetUpBounceCourse(int32_t side, int count);
// One call of the course (phase 2) with the counter raised first: the aura
// turns and the sprites fly (sound 68 at a strike on the target, the tones
// and the hit poses as above, one sound of each kind a call); once no
// sprite's point four moves behind is on the screen, the next call closes.
// At frame 280 the closing (phase 3) begins in the same call.
void BounceCourseFrame(int32_t side, int count, const BounceCourse& course);
