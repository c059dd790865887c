/*
 * Sets up, flies, strikes and draws volleys of projectiles held in the shared SkillAnim arrays,
 * one slot per projectile. Most step functions hand set-up, flight and fade callbacks to
 * ChargedShotStep, while SpinFlightStep and DiamondVolley switch on SkillAnimPhase themselves. A
 * volley's flight compares SkillAnimFrame with the launch frames in ParamA, moves and shows what
 * is due, and tests it against the target. The meaning of ParamB and ParamC changes with the
 * course, so a set-up must be paired with a flight that reads the same flags.
 */
#include "skill_anims/kit/volleys.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/phases.h"
#include "skill_anims/kit/sheets.h"
#include "skill_anims/kit/work_area.h"

namespace {

// A projectile's flags: ParamA launch frame, ParamB shown, ParamC hit.
void SetUpProjectile(int slot, Vec2 at, Vec2 velocity, double angle, double scale, int launch) {
    // Level 0 and cleared flags are the waiting state; the flight raises the level to 255 when the
    // launch frame comes.
    SkillAnimPos[slot] = at;
    SkillAnimVel[slot] = velocity;
    SkillAnimAngle[slot] = float(angle);
    SkillAnimScale[slot] = float(scale);
    SkillAnimAlpha[slot] = 0.0f;
    SkillAnimParamA[slot] = float(launch);
    SkillAnimParamB[slot] = SkillAnimParamC[slot] = 0.0f;
}

// Three shots 64 x size above the actor's centre, flying at 16 a frame
// toward the target's centre, turned by `angleOffset` from their flight, at
// `scale`, launched on frames 1, 10 and 19; the charge aura started there.
void SetUpOverheadShots(int32_t side, double angleOffset, double scale) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    const Vec2 p{a.x, float(double(a.y) - 64.0 * ActorSize(side))};
    const double dir = std::atan2(double(t.y) - double(p.y), double(t.x) - double(p.x));
    // Launch frames begin at 1 because the courses using this set-up raise SkillAnimFrame before
    // they compare it, and they launch on an exact match. A launch frame of 0 would never match.
    for (int i = 0; i < 3; ++i) {
        Vec2 v;
        PolarToVector(v, float(dir), 16.0f);
        SetUpProjectile(i, p, v, dir + angleOffset, scale, 1 + 9 * i);
    }
    StartChargeAura(p);
}

// Compares with exactly 0, so a course must put a level out completely before the slot counts as
// gone. A count of 0 gives false.
bool AnyLevel(int first, int count) {
    for (int i = first; i < first + count; ++i)
        if (SkillAnimAlpha[i] != 0.0f) return true;
    return false;
}


// --- Skill 26: the lance volley -------------------------------------------------------
constexpr int kLanceFlash = 3;

}  // namespace

// In front of the actor at the body radius: (centre.x + 32 x size x d, y).
float FrontX(int32_t side, double extra) {
    // `extra` is not scaled by the actor's size: size 1.5 with an extra of 10 gives 58 in the
    // facing direction.
    return float(double(DollCentre(AnimActor(side)).x) + (32.0 * ActorSize(side) + extra) * AnimDirection(side));
}

void DrawSlotAsIs(int slot, int mode, int image) {
    DrawSlotSprite(slot, mode, image, double(SkillAnimScale[slot]), double(SkillAnimAngle[slot]));
}

void BladeVolleySetUp(int32_t side, const BladeVolleyValues& v) {
    const double d = AnimDirection(side);
    const Vec2 t = DollCentre(AnimTarget(side));
    // dy, and launch likewise, are read at every index below count, so both need that many
    // entries. The direction mirrors x velocity and angle, while the rows stay as given on both
    // sides.
    for (int i = 0; i < v.count; ++i)
        SetUpProjectile(i, Vec2{FrontX(side), float(double(t.y) + v.dy[i])}, Vec2{float(v.speed * d), 0.0f},
                        v.angle * d, 4.0, v.launch[i]);
    StartChargeAura(Vec2{FrontX(side), t.y});
}

// Goes over the blades three times: launch and move, test for hits, then fade the struck ones.
// ParamB and ParamC make launch and hit one-time events, so a later change to ParamA cannot launch
// a blade twice.
void BladeVolley(int32_t side, const BladeVolleyValues& v) {
    const int c = SkillAnimFrame;
    if (c >= v.frames) {
        AdvanceAnimPhase();
        return;
    }
    const double d = AnimDirection(side);
    TurnChargeAura();
    OncePerCallSound launch, hit;
    for (int i = 0; i < v.count; ++i) {
        if (double(SkillAnimParamA[i]) > double(c)) continue;
        // A struck blade stays where it hit unless moveAfterHit is set, but the turn below goes on
        // either way.
        if (SkillAnimParamC[i] == 0.0f || v.moveAfterHit) MoveSprite(i);
        if (v.turn != 0.0) SkillAnimAngle[i] += v.turn * d;
        if (SkillAnimParamB[i] == 0.0f) {
            SkillAnimParamB[i] = 1.0f;
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(v.launchSound);
        }
    }
    for (int i = 0; i < v.count; ++i) {
        if (SkillAnimParamC[i] != 0.0f || !HitsTarget(side, i)) continue;
        SkillAnimParamC[i] = 1.0f;
        // The launch pass is already over, so the next blade leaves on the following call. For
        // example, with a hit on frame 5 a blade due on frame 10 gets launch frame 1 and is due on
        // frame 6.
        if (v.hitReleasesNext && i + 1 < v.count) SkillAnimParamA[i + 1] = 1.0f;
        hit.Play(v.hitSound);
        SetDollPose(AnimTarget(side), PoseHit);
    }
    // Without fadeHit a struck blade keeps its level, AnyLevel stays true, and the phase lasts
    // until v.frames.
    for (int i = 0; i < v.count; ++i)
        if (SkillAnimParamC[i] != 0.0f && v.fadeHit) LowerLevel(SkillAnimAlpha[i], 16.0);
    SkillAnimFrame = c + 1;
    // Ends the phase on the next call through the test at the top. Blades still waiting do not
    // count, so a gap in which none is shown ends the volley too.
    if (!AnyLevel(0, v.count)) SkillAnimFrame = kPhaseOver;
}

// With keepLevels the fade is given zero slots, which leaves the blades out of it.
void BladeVolleyFade(int32_t side, const BladeVolleyValues& v) { StandardFadePhase(side, 0, v.keepLevels ? 0 : v.count); }

// The callbacks hold `v` by reference, so it has to live until ChargedShotStep returns.
int BladeVolleyStep(int32_t side, const BladeVolleyValues& v) {
    return ChargedShotStep(
        side,
        [&v](int32_t s) {
            BladeVolleySetUp(s, v);
            EnterFirstPhase();
        },
        [&v](int32_t s) { BladeVolley(s, v); }, [&v](int32_t s) { BladeVolleyFade(s, v); });
}

int LanceVolleyStep(int32_t side, bool flashAlongFlight, uint8_t impactSound, bool impactOwnGuard) {
    const auto setUp = [flashAlongFlight](int32_t s) {
        const double d = AnimDirection(s);
        const Vec2 t = DollCentre(AnimTarget(s));
        // The third lance flies level with the target's centre, and its hit is the one that sets
        // off the flash.
        const double dy[3] = {-64.0, 64.0, 0.0};
        for (int i = 0; i < 3; ++i)
            SetUpProjectile(i, Vec2{FrontX(s), float(double(t.y) + dy[i])}, Vec2{float(46.0 * d), 0.0f},
                            PI / 2.0 * d, 4.0, 10 * i);
        SkillAnimPos[kLanceFlash] = t;
        SkillAnimScale[kLanceFlash] = DollSize(AnimTarget(s));
        SkillAnimAngle[kLanceFlash] = flashAlongFlight ? float(PI / 2.0 * d) : 0.0f;
        SkillAnimAlpha[kLanceFlash] = 0.0f;
        // In the flash's slot ParamA is the current cell and ParamB the calls spent in it, not a
        // launch frame and a shown flag as for the lances.
        SkillAnimParamA[kLanceFlash] = SkillAnimParamB[kLanceFlash] = 0.0f;
        StartChargeAura(UprightAuraPlace(s));
        EnterFirstPhase();
    };
    const auto volley = [impactSound, impactOwnGuard](int32_t s) {
        const int c = SkillAnimFrame;
        if (c >= 90) {
            AdvanceAnimPhase();
            return;
        }
        TurnChargeAura();
        OncePerCallSound launchOrImpact, ownImpact, hit;
        // Every lance flies first; then each is tested, so a hit in a later
        // lance's launch frame is heard after the launch.
        for (int i = 0; i < 3; ++i) {
            if (double(SkillAnimParamA[i]) > double(c)) continue;
            // ParamC is not asked here, so a lance flies on after its hit.
            MoveSprite(i);
            if (SkillAnimParamB[i] == 0.0f) {
                SkillAnimParamB[i] = 1.0f;
                SkillAnimAlpha[i] = 255.0f;
                launchOrImpact.Play(139);
            }
        }
        for (int i = 0; i < 3; ++i) {
            if (SkillAnimParamC[i] == 0.0f && HitsTarget(s, i)) {
                SkillAnimParamC[i] = 1.0f;
                hit.Play(68);
                SetDollPose(AnimTarget(s), PoseHit);
                if (i == 2) {
                    // With the shared guard, an impact in the same call as a launch adds no second
                    // sound; impactOwnGuard gives it a guard of its own so that both can play.
                    SkillAnimAlpha[kLanceFlash] = 255.0f;
                    (impactOwnGuard ? ownImpact : launchOrImpact).Play(impactSound);
                }
            }
        }
        SkillAnimFrame = c + 1;
        // Four cells of four calls each. The call of the hit is already counted, so the flash goes
        // out in the 16th. This must come after SkillAnimFrame = c + 1, which would otherwise
        // overwrite kPhaseOver.
        if (Shown(kLanceFlash)) {
            SkillAnimParamB[kLanceFlash] += 1.0;
            if (SkillAnimParamB[kLanceFlash] >= 4.0f) {
                SkillAnimParamA[kLanceFlash] += 1.0;
                SkillAnimParamB[kLanceFlash] = 0.0f;
                if (SkillAnimParamA[kLanceFlash] >= 4.0f) {
                    SkillAnimAlpha[kLanceFlash] = 0.0f;
                    SkillAnimFrame = kPhaseOver;
                }
            }
        }
    };
    const auto fade = [](int32_t s) {
        // The 90-frame limit can end the volley while the flash is still lit, so the fade puts it
        // out itself.
        SkillAnimAlpha[kLanceFlash] = 0.0f;
        StandardFadePhase(s, 0, 3);
    };
    return ChargedShotStep(side, setUp, volley, fade);
}

void DrawLanceVolley(int32_t side, int auraImage, const int32_t* flashCells, int lanceImage, bool mirrorFlash,
                     int lanceMode) {
    BeginAnimDraw();
    DrawUprightAura(auraImage);
    // ParamA is left at 4 when the flash has run out, and the cell is looked up even at level 0.
    // The mask turns 4 into 0 and keeps the index inside the four cells.
    DrawSlotSprite(kLanceFlash, kBlendAlpha, flashCells[int(SkillAnimParamA[kLanceFlash]) & 3],
             double(SkillAnimScale[kLanceFlash]), double(SkillAnimAngle[kLanceFlash]),
             mirrorFlash && side == 1 ? 1 : 0);
    for (int i = 0; i < 3; ++i) DrawSlotAsIs(i, lanceMode, lanceImage);
    EndAnimDraw();
}

// The level doubles as the state: a waiting or struck shot has level 0 and is not tested, so no
// extra hit flag is needed. Returns whether a shot is still shown, and takes the caller's guard so
// that several hits in one call share one sound.
bool PutOutStruckShots(int32_t side, int count, OncePerCallSound& hit) {
    for (int i = 0; i < count; ++i)
        if (SkillAnimAlpha[i] != 0.0f && HitsTarget(side, i)) {
            SkillAnimAlpha[i] = 0.0f;
            hit.Play(68);
            SetDollPose(AnimTarget(side), PoseHit);
        }
    return AnyLevel(0, count);
}

// Moves and launches all due shots before the strike test, so a shot can strike in the call that
// launches it. A struck shot keeps moving unseen, because only its level records the hit.
bool LaunchThenStrikeFrame(int32_t side, int c, int count, uint8_t launchSound) {
    TurnChargeAura();
    OncePerCallSound launch, hit;
    for (int i = 0; i < count; ++i) {
        if (double(SkillAnimParamA[i]) > double(c)) continue;
        MoveSprite(i);
        // An exact match, so the caller must raise the frame by one a call and not start beyond
        // the first launch frame.
        if (c == int(SkillAnimParamA[i])) {
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(launchSound);
        }
    }
    return PutOutStruckShots(side, count, hit);
}

int OverheadShotsStep(int32_t side, double scale, uint8_t launchSound, void (*eachFrame)(int frame)) {
    const auto setUp = [scale](int32_t s) {
        SetUpOverheadShots(s, PI / 2.0, scale);
        EnterFirstPhase();
    };
    const auto flight = [launchSound, eachFrame](int32_t s) {
        // Raised before use, so the first flight call works on frame 1, the launch frame of shot
        // 0, and frame 89 is the last one flown.
        const int f = ++SkillAnimFrame;
        if (f >= 90) {
            AdvanceAnimPhase();
            return;
        }
        const bool anyLeft = LaunchThenStrikeFrame(s, f, 3, launchSound);
        // May be null. It runs after the strikes, but anyLeft is already taken, so levels it
        // changes do not affect this call's end test.
        if (eachFrame) eachFrame(f);
        if (!anyLeft) SkillAnimFrame = kPhaseOver;
    };
    return ChargedShotStep(side, setUp, flight, [](int32_t s) { StandardFadePhase(s, 0, 3); }, true);
}

void DrawFlatAuraShots(int auraImage, int shotImage) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, auraImage);
    for (int i = 0; i < 3; ++i) DrawSlotAsIs(i, kBlendAdd, shotImage);
    EndAnimDraw();
}

namespace {

// A volley projectile: ParamA launch frame, ParamB hit.
void SetUpShot(int slot, Vec2 at, double direction, double speed, double angle, double scale, int launch) {
    // Here ParamB means hit, where SetUpProjectile uses ParamC for that. ParamC is left untouched,
    // which leaves it free for OrbStreamSetUp's colour cell.
    SkillAnimPos[slot] = at;
    PolarToVector(SkillAnimVel[slot], float(direction), float(speed));
    SkillAnimAngle[slot] = float(angle);
    SkillAnimScale[slot] = float(scale);
    SkillAnimAlpha[slot] = 0.0f;
    SkillAnimParamA[slot] = float(launch);
    SkillAnimParamB[slot] = 0.0f;
}

// 0.04 x PI is 7.2 degrees, so a full turn takes about 50 calls.
void TurnTriangle(int32_t side) {
    SkillAnimAngle[0] += 0.04 * PI * AnimDirection(side);
    if (double(SkillAnimAngle[0]) >= 2.0 * PI) SkillAnimAngle[0] = 0.0f;
}

}  // namespace

// Wave g fills slots 3g to 3g + 2, so the arrays need 3 x waves slots. The shots fly at -9, 0 and
// +9 degrees from the aim, mirrored by side, but all are drawn at the aim's own angle. Slot 5, for
// instance, is wave 1's third shot, launched on frame 10.
void ScaleFanWavesSetUp(int32_t side, int waves) {
    const Vec2 s = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side), a = AngleTo(s, t);
    for (int g = 0; g < waves; ++g)
        for (int j = 0; j < 3; ++j)
            SetUpShot(3 * g + j, s, a + d * (-PI / 20.0 + double(j) * PI / 20.0), 24.0, a + PI / 2.0, 4.0, 10 * g);
}

void OrbStreamSetUp(int32_t side, int count, double speed, double scale, int launchStep, bool colourCells) {
    const Vec2 s = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
    const double st = DollSize(AnimTarget(side)), d = AnimDirection(side);
    for (int k = 0; k < count; ++k) {
        // The draw less 10 counts quarter degrees, widened by the target's size: a draw of 18 at
        // size 2 turns the shot by 8 x 0.25 x 2 = 4 degrees.
        const double a = AngleTo(s, t) + st * double(GetRandom(20) - 10) * 0.25 * PI / 180.0;
        // A scale of 0 or less asks for a random one for each orb. The extra draw comes between
        // those for direction and colour, so it shifts which random numbers the later values get.
        const double shotScale = scale > 0.0 ? scale : double(1 + GetRandom(10));
        SetUpShot(k, s, a, speed, PI / 2.0 * d, shotScale, launchStep * k);
        // Has to be stored by this function itself, as SetUpShot does not write ParamC.
        if (colourCells) SkillAnimParamC[k] = float(GetRandom(14));
    }
}

namespace {

// The hit-and-fade volley's phase 2. Projectile i launched on frame c: it
// moves (and turns) from that frame on and shows at full level with the
// launch sound.
void LaunchProjectile(int i, int c, uint8_t launchSound, double turn, OncePerCallSound& launch) {
    // Recording the current frame makes the projectile count as launched from now on, and its old
    // launch frame can no longer match and launch it again.
    SkillAnimParamA[i] = float(c);
    MoveSprite(i);
    if (turn != 0.0) SkillAnimAngle[i] += turn;
    SkillAnimAlpha[i] = 255.0f;
    launch.Play(launchSound);
}

// Expects ParamA as launch frame and ParamB as hit flag, as SetUpShot writes them. A struck
// projectile stops, goes on turning and fades; the volley ends at timeOut or once no projectile is
// lit.
void HitAndFadeVolley(int32_t side, int count, int timeOut, uint8_t launchSound, bool hitLaunchesNext,
                      double turn) {
    const int c = SkillAnimFrame;
    if (c >= timeOut) {
        AdvanceAnimPhase();
        return;
    }
    TurnChargeAura();
    OncePerCallSound launch, hit;
    Battler& target = AnimTarget(side);
    // Every projectile flies and launches first; then each is tested, so a
    // hit in a later projectile's launch frame is heard after the launch.
    for (int i = 0; i < count; ++i) {
        if (double(SkillAnimParamA[i]) <= double(c) && SkillAnimParamB[i] == 0.0f) MoveSprite(i);
        if (turn != 0.0 && double(SkillAnimParamA[i]) <= double(c)) SkillAnimAngle[i] += turn;
        if (c == int(SkillAnimParamA[i])) {
            SkillAnimAlpha[i] = 255.0f;
            launch.Play(launchSound);
        }
    }
    // Rising order matters: a projectile released by the hit before it is tested later in this
    // same pass. If projectile 0 hits on frame 6, projectile 1 leaves on frame 6 instead of 10 and
    // may strike at once, which releases projectile 2.
    for (int i = 0; i < count; ++i) {
        if (SkillAnimParamB[i] == 0.0f && HitTestDollImage(target, SkillAnimPos[i].x, SkillAnimPos[i].y, 0.0)) {
            SkillAnimParamB[i] = 1.0f;
            hit.Play(68);
            SetDollPose(target, PoseHit);
            // The next projectile, still waiting, leaves in this frame (and
            // is tested in its turn).
            if (hitLaunchesNext && i + 1 < count && double(SkillAnimParamA[i + 1]) > double(c))
                LaunchProjectile(i + 1, c, launchSound, turn, launch);
        }
        if (SkillAnimParamB[i] != 0.0f) LowerLevel(SkillAnimAlpha[i], 16.0);
    }
    // Stored before the loop, because the early return below relies on the counter being raised
    // already. The 255 ends the phase on the next call provided timeOut is not above it.
    SkillAnimFrame = c + 1;
    for (int i = 0; i < count; ++i)
        if (SkillAnimAlpha[i] != 0.0f) return;
    SkillAnimFrame = 255;
}

}  // namespace

// `setUp` only has to fill slots 0 to count - 1; the aura and the phase change are added here, so
// it should not start them itself.
int HitAndFadeVolleyStep(int32_t side, void (*setUp)(int32_t), int count, int timeOut, uint8_t launchSound,
                         bool hitLaunchesNext, double turn) {
    const auto start = [setUp](int32_t s) {
        setUp(s);
        StartChargeAura(UprightAuraPlace(s));
        EnterFirstPhase();
    };
    const auto volley = [=](int32_t s) { HitAndFadeVolley(s, count, timeOut, launchSound, hitLaunchesNext, turn); };
    return ChargedShotStep(side, start, volley, [count](int32_t s) { StandardFadePhase(s, 0, count); });
}

void AimedShotsSetUp(int32_t side, double speed, bool turnedAcross) {
    const Vec2 s = UprightAuraPlace(side), t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side), a = AngleTo(s, t), st = DollSize(AnimTarget(side));
    for (int k = 0; k < 3; ++k) {
        // The draw less 3 counts degrees, scaled by the target's size and mirrored by side: a draw
        // of 5 at size 2 with direction 1 turns the shot by -4 degrees.
        const double dir = a + double(GetRandom(6) - 3) * st * (PI / 180.0) * -d;
        SetUpShot(k, s, dir, speed, turnedAcross ? a + PI / 2.0 : 0.0, 4.0, 10 * k);
    }
}

// Flies one sprite by counting calls, with no hit test: phase 0 aims it, phase 1 shows it, phase 2
// moves it and phase 3 fades it. The strike is therefore certain and always falls at the same
// time.
int SpinFlightStep(int32_t side, const SpinFlightValues& v) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        const Vec2 a = DollCentre(actor), t = DollCentre(AnimTarget(side));
        SkillAnimPos[0] = a;
        SkillAnimGoal[0] = t;
        const double dx = double(t.x) - double(a.x), dy = double(t.y) - double(a.y);
        // A sixtieth of the distance for each of the 60 moves in phase 2, so the sprite ends on
        // the target's centre; 600 away gives 10 a call.
        PolarToVector(SkillAnimVel[0], float(std::atan2(dy, dx)), float(std::sqrt(dx * dx + dy * dy) / 60.0));
        SkillAnimAngle[0] = 0.0f;
        SkillAnimScale[0] = 4.0f;
        SkillAnimAlpha[0] = 0.0f;
        SkillAnimPhase = 1;
        SkillAnimFrame = 0;
        return 1;
    }
    case 1: {
        const int f = ++SkillAnimFrame;
        if (f <= 30) RaiseLevel(SkillAnimAlpha[0], v.levelStep);
        if (f <= v.spinFrames) TurnTriangle(side);
        // The launch is what ends this phase, so a launchFrame below 30 cuts the rise in level
        // short.
        if (f >= v.launchFrame) {
            PlaySoundEffect(v.launchSound);
            SetDollPose(actor, PoseActing);
            AdvanceAnimPhase();
        }
        return 1;
    }
    case 2:
        if (SkillAnimFrame < 60) {
            MoveSprite(0);
            TurnTriangle(side);
            ++SkillAnimFrame;
        } else {
            // Reached on the 61st call of the phase, after the 60 moves are done.
            PlaySoundEffect(SoundHit);
            SetDollPose(AnimTarget(side), PoseHit);
            AdvanceAnimPhase();
        }
        return 1;
    case 3:
        TurnTriangle(side);
        // The sprite turns for 30 calls at an unchanged level and then loses 4 a call, which from
        // 255 takes 64 more.
        if (++SkillAnimFrame >= 31) {
            SkillAnimAlpha[0] -= 4.0;
            if (SkillAnimAlpha[0] <= 0.0f) {
                SkillAnimAlpha[0] = 0.0f;
                SetDollPose(actor, PoseNormal);
                FinishAnimSteps();
            }
        }
        return 1;
    default:
        return 0;
    }
}

void DrawSpinningSprite(int32_t side, int image) {
    BeginAnimDraw();
    DrawVisible(0, kBlendAdd, image, true, side == 1 ? 1 : 0);
    EndAnimDraw();
}

// Each group takes four slots, starting 30 and 10 above and 10 and 30 below the actor's centre.
// Every orb is aimed from its own start and then turned by -9, -3, 3 or 9 degrees, mirrored by
// side.
void OrbFanGroupsSetUp(int32_t side, int groups, double speed) {
    const Vec2 a = DollCentre(AnimActor(side)), t = DollCentre(AnimTarget(side));
    const double d = AnimDirection(side);
    for (int g = 0; g < groups; ++g)
        for (int j = 0; j < 4; ++j) {
            const Vec2 start{UprightAuraPlace(side).x, float(double(a.y) - 30.0 + 20.0 * j)};
            const double dir = AngleTo(start, t) + d * (-PI / 20.0 + double(j) * PI / 30.0);
            SetUpShot(4 * g + j, start, dir, speed, PI / 2.0 * d, 4.0, 10 * g);
        }
}

// The muzzle in front of the actor and the aim from it at the target.
Vec2 Muzzle(int32_t side) { return UprightAuraPlace(side); }

// Nine shots in slots 3g + j, where g picks the line and j the turn within it. The length is fixed
// whatever is hit: 16 calls of charge and 89 of flight answer 1, and the 106th clears up and
// answers 0.
int DiamondVolley(int32_t side, DiamondLines lines, double scale) {
    Battler& actor = AnimActor(side);
    switch (SkillAnimPhase) {
    case 0: {
        const double s = DollSize(actor);
        const Vec2 start = Muzzle(side);
        const double aim = AngleTo(start, DollCentre(AnimTarget(side)));
        for (int g = 0; g < 3; ++g)
            for (int j = 0; j < 3; ++j) {
                const int k = 3 * g + j;
                double direction = aim;
                if (lines == DiamondLines::Fan) {
                    // Lines at -11.25, 0 and +11.25 degrees from the aim. The launch frame depends
                    // on j alone, so three shots leave together on frames 1, 9 and 17.
                    direction = aim + (g - 1) * PI / 16.0;
                    SkillAnimPos[k] = start;
                    SkillAnimParamA[k] = float(1 + 8 * j);
                } else {
                    SkillAnimPos[k] = Vec2{start.x, float(double(start.y) + (8.0 * g - 8.0) * s)};
                    SkillAnimParamA[k] = float(1 + 9 * j + 3 * g);
                }
                PolarToVector(SkillAnimVel[k], float(direction), 12.0f);
                SkillAnimAngle[k] = float(direction + PI / 2.0);
                SkillAnimScale[k] = float(scale);
                SkillAnimAlpha[k] = 0.0f;
            }
        SkillAnimFrame = 0;
        SkillAnimPhase = 1;
        // The set-up call also counts as the first of the 16 charge calls and sets the acting
        // pose.
        [[fallthrough]];
    }
    case 1:
        if (++SkillAnimFrame == 1) SetDollPose(actor, PoseActing);
        if (SkillAnimFrame == 16) AdvanceAnimPhase();
        return 1;
    case 2: {
        const int f = ++SkillAnimFrame;
        if (f >= 90) {
            SetDollPose(actor, PoseNormal);
            for (int k = 0; k < 9; ++k) SkillAnimAlpha[k] = 0.0f;
            FinishAnimSteps();
            return 0;
        }
        OncePerCallSound shown, hit;
        for (int k = 0; k < 9; ++k) {
            if (SkillAnimParamA[k] <= f) MoveSprite(k);
            if (SkillAnimParamA[k] == f) {
                SkillAnimAlpha[k] = 255.0f;
                shown.Play(71);
            }
        }
        // The result is ignored on purpose of the fixed length: the phase goes on to frame 90 even
        // when no shot is left.
        PutOutStruckShots(side, 9, hit);
        return 1;
    }
    default:
        return 0;
    }
}

int DiamondFanVolleyStep(int32_t side, double scale) { return DiamondVolley(side, DiamondLines::Fan, scale); }

int ThreeShotVolleyStep(int32_t side, uint8_t launchSound) {
    const auto setUp = [](int32_t s) {
        SetUpOverheadShots(s, -PI / 2.0, 3.0);
        EnterFirstPhase();
    };
    const auto fade = [](int32_t s) { StandardFadePhase(s, 0, 3); };
    // The volley's last frame is the fade's first.
    const auto volley = [launchSound, fade](int32_t s) {
        const int c = ++SkillAnimFrame;
        if (c >= 90) {
            // Advancing first matters, since the fade called next has to work on the new phase's
            // counter.
            AdvanceAnimPhase();
            fade(s);
            return;
        }
        TurnChargeAura();
        OncePerCallSound launch, hit;
        for (int i = 0; i < 3; ++i) {
            const int at = int(SkillAnimParamA[i]);
            if (c < at) continue;
            MoveSprite(i);
            if (c == at) {
                SkillAnimAlpha[i] = 255.0f;
                launch.Play(launchSound);
            }
            // ParamB is the picture cell here and changes every two frames: ages 0 and 1 give cell
            // 0, 2 and 3 cell 1, 4 and 5 cell 2, and age 6 starts over.
            SkillAnimParamB[i] = float(((c - at) / 2) % 3);
        }
        if (!PutOutStruckShots(s, 3, hit)) SkillAnimFrame = kPhaseOver;
    };
    return ChargedShotStep(side, setUp, volley, fade, true);
}

void DrawThreeShotVolley(int auraImage, const int32_t* shotCells) {
    BeginAnimDraw();
    DrawAuraLayer(AuraForm::Ground, kBlendAdd, auraImage);
    for (int i = 0; i < 3; ++i)
        DrawSlotSprite(i, kBlendAdd, shotCells[int(SkillAnimParamB[i]) % 3], double(SkillAnimScale[i]),
                       double(SkillAnimAngle[i]));
    EndAnimDraw();
}

// All three shots share one start, one line and one speed and differ only in launch frame. `v` is
// held by reference and must outlive the call.
int FrontVolleyStep(int32_t side, const FrontVolleyValues& v) {
    const auto setUp = [&v](int32_t s) {
        const Vec2 p = UprightAuraPlace(s), t = DollCentre(AnimTarget(s));
        const double theta = std::atan2(double(t.y) - double(p.y), double(t.x) - double(p.x));
        for (int i = 0; i < 3; ++i) {
            SkillAnimPos[i] = p;
            PolarToVector(SkillAnimVel[i], float(theta), float(v.speed));
            SkillAnimAngle[i] = float(theta + PI / 2.0);
            SkillAnimScale[i] = 4.0f;
            SkillAnimAlpha[i] = 0.0f;
            // A spacing of 8 gives frames 1, 9 and 17; the first is 1 because the counter is
            // raised before it is compared.
            SkillAnimParamA[i] = float(1 + v.launchSpacing * i);
        }
        StartChargeAura(p);
        EnterFirstPhase();
    };
    const auto fade = [](int32_t s) { StandardFadePhase(s, 0, 3); };
    // The volley's last frame is the fade's first.
    const auto volley = [&v, fade](int32_t s) {
        const int c = ++SkillAnimFrame;
        if (c >= v.limit) {
            AdvanceAnimPhase();
            fade(s);
            return;
        }
        TurnChargeAura();
        OncePerCallSound launch, hit;
        Battler& target = AnimTarget(s);
        bool anyShown = false;
        // Each shot moves, launches and is tested before the next one, so a
        // hit in a later shot's launch frame is heard before the launch.
        for (int i = 0; i < 3; ++i) {
            if (double(c) >= double(SkillAnimParamA[i])) {
                MoveSprite(i);
                if (c == int(SkillAnimParamA[i])) {
                    SkillAnimAlpha[i] = 255.0f;
                    launch.Play(v.launchSound);
                }
            }
            if (SkillAnimAlpha[i] != 0.0f && HitsTarget(s, i)) {
                SkillAnimAlpha[i] = 0.0f;
                hit.Play(68);
                SetDollPose(target, PoseHit);
            }
            // Read after the strike test, so a shot struck in this call no longer counts as shown.
            if (SkillAnimAlpha[i] != 0.0f) anyShown = true;
        }
        // Waiting shots do not count as shown, so with endWhenNoneVisible a hit before the next
        // launch ends the volley. Without it the phase runs to v.limit.
        if (!anyShown && v.endWhenNoneVisible) SkillAnimFrame = kPhaseOver;
    };
    return ChargedShotStep(side, setUp, volley, fade, true);
}

// The slot, when its level truncates above 0, in blend `mode` at that level.
void DrawSlot(int slot, int mode, int image, double angle, int flip) {
    const int level = LevelOf(SkillAnimAlpha[slot]);
    if (level <= 0) return;
    SetBlendMode(mode, level);
    DrawImageRotatedF(SkillAnimPos[slot].x, SkillAnimPos[slot].y, double(SkillAnimScale[slot]), angle, image, 1, flip);
}

void DrawChargedShot(int32_t side, int firstChargeCell, int shotImage) {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    BeginAnimDraw();
    // Wraps round the six charge cells: a first cell of 4 with ParamC at 3 gives 7 % 6 = 1.
    // Neither value may be negative.
    const int chargeCell = (firstChargeCell + int(SkillAnimParamC[0])) % 6;
    DrawSlot(0, kBlendAdd, s.toukokyokushi_1[chargeCell], double(SkillAnimAngle[0]));
    // Slot 1 is drawn with its own ParamF as well, so the step must have set that before the level
    // rises above 0.
    const int level = LevelOf(SkillAnimAlpha[1]);
    if (level > 0) {
        SetBlendMode(kBlendAdd, level);
        const double scale = SkillAnimScale[1];
        DrawImageRotated3F(SkillAnimPos[1].x, SkillAnimPos[1].y, SkillAnimParamF[1], 19.0f, scale, scale,
                           double(SkillAnimAngle[1]), shotImage, 1, side == 1 ? 1 : 0);
    }
    EndAnimDraw();
}

// Opens and closes no drawing itself, so it has to be called between BeginAnimDraw and
// EndAnimDraw, as DrawMirroredVolley does.
void DrawMirroredElements(int32_t side, int count, int image) {
    for (int i = 0; i < count; ++i)
        DrawSlotSprite(i, kBlendAdd, image, double(SkillAnimScale[i]), double(SkillAnimAngle[i]), side == 1 ? 1 : 0);
}

void DrawMirroredVolley(int32_t side, int auraImage, int count, int image) {
    BeginAnimDraw();
    DrawUprightAura(auraImage);
    DrawMirroredElements(side, count, image);
    EndAnimDraw();
}
