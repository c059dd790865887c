// Skill animations of ids 151-159, the first of the water skills: tidal waves
// (151), a waterfall with bouncing drops (152), bubbles rising over a puddle
// (153), a freezing block (154), water javelins (155), three geysers on a
// ground circle (156), a water cutter (157), cutters circling a flying centre
// (158) and a volley of three shots from the actor's front (159). Several layers here are templates
// that later water skills draw with other images.
#pragma once

#include <cstdint>

// The skills' own images.
extern int32_t NamiImage;            // nami.png (also drawn by skill 171)
extern int32_t KoutyouBigWaveImage;  // koutyoubugwave.png
extern int32_t TakiotoshiImage;      // takiotoshi.png
extern int32_t AquaJavelinImage[4];  // aquajavelin.png, 4 x 1 cells of 24 x 29

// The volley of shots from the actor's front: its speed, the frames between
// launches, the frame at which the volley gives way to the fade, whether it
// ends early once no shot is visible, and the launch sound.
struct FrontVolleyValues {
    double speed;
    int launchSpacing;
    int limit;
    bool endWhenNoneVisible;
    uint8_t launchSound;
};
int FrontVolleyStep(int32_t side, const FrontVolleyValues& values);

// The falling column: while the level of slot `first` shows, `count` copies
// of one whole image from slot `first` on, alpha-blended at that level at
// their positions truncated, all at the scale of slot `first`, angle 0.
void DrawFallingColumn(int image, int first, int count);
// Elements 0..count - 1 added at their levels, `image` at their position,
// scale and angle, mirrored for side 1.
void DrawMirroredSpriteList(int32_t side, int count, int image);
// A puddle: while the slot's level shows, `image` alpha-blended at it onto the
// flat rectangle of half sizes hx x scale and hy x scale about the slot's
// position, corners truncated.
void DrawPuddle(int slot, int image, double hx, double hy);

// The ice block of a slot (ParamA its age, ParamB its crack): at the
// target's centre, unseen; one frame of its growth, cracking and melting
// (answers 1 when its level has run out); its cells of touketu.png.
void IceBlockSetUp(int32_t side, int slot);
int IceBlockFrame(int32_t side, int slot);
void DrawIceBlock(int slot);

int SkillAnimStep151(int32_t side);
void SkillAnimDrawBack151(int32_t side);
void SkillAnimDrawFront151(int32_t side);
void SkillAnimLoad151();
void SkillAnimFree151();

int SkillAnimStep152(int32_t side);
void SkillAnimDrawBack152(int32_t side);
void SkillAnimDrawFront152(int32_t side);
void SkillAnimLoad152();
void SkillAnimFree152();

int SkillAnimStep153(int32_t side);
void SkillAnimDrawBack153(int32_t side);
void SkillAnimDrawFront153(int32_t side);

int SkillAnimStep154(int32_t side);
void SkillAnimDrawFront154(int32_t side);

int SkillAnimStep155(int32_t side);
void SkillAnimDrawFront155(int32_t side);
void SkillAnimLoad155();
void SkillAnimFree155();

int SkillAnimStep156(int32_t side);
void SkillAnimDrawBack156(int32_t side);
void SkillAnimDrawFront156(int32_t side);

int SkillAnimStep157(int32_t side);
void SkillAnimDrawFront157(int32_t side);

int SkillAnimStep158(int32_t side);
void SkillAnimDrawFront158(int32_t side);

int SkillAnimStep159(int32_t side);
void SkillAnimDrawFront159(int32_t side);
