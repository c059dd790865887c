// Skill animations of the block 651-656.
#pragma once

#include <cstdint>

// Own images, whole pictures: fuuzennotomoshi.png (654's sliding backdrop),
// shinkuuhadanken_1.png and shinkuuhadanken_2.png (655's two backdrops),
// meteoimpact.png (656's scrolling backdrop).
extern int32_t FuuzenNoTomoshiImage;
extern int32_t ShinkuuHadanken1Image;
extern int32_t ShinkuuHadanken2Image;
extern int32_t MeteoImpactImage;

// The screen darkens a little, a small star flashes in front of the actor, a
// charge aura opens and a three-cell projectile flies at the target and fades
// where it strikes.
int SkillAnimStep651(int32_t side);
void SkillAnimDrawFront651(int32_t side);
// A seven-cell glow flickers on the actor twice, an aura opens briefly and a
// fist flies at the target and fades where it strikes.
int SkillAnimStep652(int32_t side);
void SkillAnimDrawFront652(int32_t side);
// The screen darkens while three rings shrink onto the actor; it clears while
// the actor lunges forward, an aura opens, a projectile flies at the target
// and the actor slides back while the aura closes.
int SkillAnimStep653(int32_t side);
void SkillAnimDrawFront653(int32_t side);
// A backdrop slides in across the field while two shots leave a charge aura;
// the second leaves early when the first strikes. The draw-front also serves
// skill 673.
int SkillAnimStep654(int32_t side);
void SkillAnimDrawBack654(int32_t side);
void SkillAnimDrawFront654(int32_t side);
void SkillAnimLoad654();
void SkillAnimFree654();
// A backdrop fades in and rocks rise through the picture; a beam end swells
// in front of the actor, a second one races to the target with a beam between
// them, a second backdrop replaces the first and the beam end shrinks away.
int SkillAnimStep655(int32_t side);
void SkillAnimDrawBack655(int32_t side);
void SkillAnimDrawFront655(int32_t side);
void SkillAnimLoad655();
void SkillAnimFree655();
// A backdrop scrolls down while a three-cell meteor falls onto the target.
int SkillAnimStep656(int32_t side);
void SkillAnimDrawBack656(int32_t side);
void SkillAnimDrawFront656(int32_t side);
void SkillAnimLoad656();
void SkillAnimFree656();

// --- The projectile of 651-653 (also 660's and 666-668's) ----------------------------------
// It waits in `slot` (100 unless given) in front of the actor at the target's
// height for its start frame, then flies at 46 a frame toward the target,
// turned a quarter, at scale 4.
void SetUpProjectile651(int32_t side, float startFrame, int slot = 100);
// The projectile's phase (at most 90 frames): the aura turning, the projectile
// moving, starting with `launchSound` and (`cells`) cycling cells 0-2 four
// calls each, then striking and fading; once its level is out the next call
// leaves the phase. `countedFirst`: the frame tested against the bounds is the
// counter after its raise, else before it. `zeroCounter`: the counter goes
// back to 0 as the phase ends (else it keeps its last value).
void ProjectilePhase651(int32_t side, bool cells, bool countedFirst, uint8_t launchSound, int slot = 100,
                        bool zeroCounter = true);
// Added at its level, mirrored on side 1.
void DrawProjectile651(int32_t side, int image, int slot = 100);

// --- The star of 651 (also 665's) --------------------------------------------------------------
// Slot 0: 16 x size in front of and above the actor's centre, scale 4, its
// cell step 1.
void SetUpStar651(int32_t side);
// The darkening (SkillAnimAlpha[1001]) up to 64 by 2 a call, then the star:
// cells 0, 1, 2 and back to 1 six calls each (the first five), gone as it
// reaches cell 0 again; then the aura grows by 3 x size to 32 x size, when
// phase 2 begins.
void Flash651(int32_t side);
// The star at its level in blend alpha (kiran.png, its cell).
void DrawStar651();

// --- The two shots of 654 (also 673's) ---------------------------------------------------------
// Slots 0 and 1: in front of the actor, 32 above and below the target's
// height, flying at 46 a frame from frames 0 and 10.
void SetUpShots654(int32_t side);
// Their phase of at most `length` calls: the strike of the first starts the
// second at once; sounds 89 (leaving) and 68 (striking) once a call.
void ShotsPhase654(int32_t side, int32_t length);
