// Skill animations of ids 363-380, the end of the wind block: a ring of
// wind orbs carried to the target (363), two wind shots (364), a whirlwind
// that carries the target's doll away (366), bands of wind
// sweeping across the screen (365, 376), two orbs spiralling down around the
// actor (367), three wind balls thrown one after another (377), three wind
// blades over a band of wind (378), wind rings
// turning around the actor (368, 369), a volley of three wind shots
// (371), three waves of wind scales (372), nine talismans (375), a spinning wind figure thrown at the
// target (373), wind balls thrown in a fan (374) and calm-wind pictures fading in behind the dolls (370, 379).
#pragma once

#include <cstdint>

// --- The wind ring turning around the actor --------------------------------------------
// Slot 0 at the actor's centre, scale 4; it appears (`startSound`, the actor
// acting, the level rising by `levelStep`), holds for 30 frames and fades by
// `fadeStep` a frame after 30 more, turning by `turn` x pi x d every frame.
// The appearing ends after frame `appearLast` (counted from 0) and the level
// rises in its first `riseFrames` frames; with `endAtFull` it rises in every
// frame instead and the appearing ends in the frame it reaches 255.
struct WindRingValues {
    uint8_t startSound;
    double levelStep;
    int riseFrames, appearLast;
    bool endAtFull;
    double turn, fadeStep;
};

// --- The calm: two screen pictures fading in behind the dolls -------------------------
// Pictures in slots 0 and 1 at (480, 0), levels rising by 32/15 to 128 one
// after the other, held, then falling together. Skills 370 and 379.
int SkillAnimStep370(int32_t side);

// The screen darkened at SkillAnimAlpha[1001]; while the column is wide and
// visible its foot (cell 3 of the spotlight sheet) darkened the same way.
void DrawScreenDarkenAndSprite(int32_t side);
// The white flash added at SkillAnimAlpha[1002]; the column stretched from
// its position down to the ground line and its pool of light, added at its
// level.
void SkillAnimDrawFront380(int32_t side);

int SkillAnimStep363(int32_t side);
void SkillAnimDrawFront363(int32_t side);

int SkillAnimStep364(int32_t side);
void SkillAnimDrawFront364(int32_t side);

int SkillAnimStep365(int32_t side);
void SkillAnimDrawBack365(int32_t side);

int SkillAnimStep366(int32_t side);
void SkillAnimDrawFront366(int32_t side);

int SkillAnimStep367(int32_t side);
void SkillAnimDrawBack367(int32_t side);
void SkillAnimDrawFront367(int32_t side);

int SkillAnimStep368(int32_t side);
void SkillAnimDrawFront368(int32_t side);

int SkillAnimStep369(int32_t side);
void SkillAnimDrawFront369(int32_t side);

void SkillAnimDrawBack370(int32_t side);

int SkillAnimStep374(int32_t side);
void SkillAnimDrawFront374(int32_t side);

int SkillAnimStep371(int32_t side);
void SkillAnimDrawFront371(int32_t side);

int SkillAnimStep372(int32_t side);
void SkillAnimDrawFront372(int32_t side);

int SkillAnimStep373(int32_t side);
void SkillAnimDrawFront373(int32_t side);

int SkillAnimStep376(int32_t side);
void SkillAnimDrawBack376(int32_t side);

// Skill 375 runs skill 327's step; its nine talismans are drawn here.
void SkillAnimDrawFront375(int32_t side);

int SkillAnimStep377(int32_t side);
void SkillAnimDrawFront377(int32_t side);

// Skill 378 draws skill 360's band behind the dolls (SkillAnimDrawBack360).
int SkillAnimStep378(int32_t side);
void SkillAnimDrawFront378(int32_t side);

void SkillAnimDrawBack379(int32_t side);
