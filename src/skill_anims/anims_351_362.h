// Skill animations of ids 351-361, the first of the wind block: a whirlwind
// that lifts and shakes the target (351), a wind backdrop with falling streaks
// (352), wind javelins (353), one spinning wind ball (354), four orbs closing
// in (355), turning and fading blade volleys (356, 357, 361), three swaying
// whirlwinds that drain the target's tint (358), a wind band with a whirl and
// falling balls (359) and blades thrown from above the actor over a band of
// wind (360).
#pragma once

#include <cstdint>

int SkillAnimStep351(int32_t side);
void SkillAnimDrawBack351(int32_t side);
void SkillAnimDrawFront351(int32_t side);

int SkillAnimStep352(int32_t side);
void SkillAnimDrawBack352(int32_t side);
void SkillAnimDrawFront352(int32_t side);

int SkillAnimStep353(int32_t side);
void SkillAnimDrawFront353(int32_t side);

int SkillAnimStep354(int32_t side);
void SkillAnimDrawFront354(int32_t side);

int SkillAnimStep355(int32_t side);
void SkillAnimDrawFront355(int32_t side);

int SkillAnimStep356(int32_t side);
void SkillAnimDrawFront356(int32_t side);

int SkillAnimStep357(int32_t side);
void SkillAnimDrawFront357(int32_t side);

int SkillAnimStep358(int32_t side);
void SkillAnimDrawBack358(int32_t side);
void SkillAnimDrawFront358(int32_t side);

int SkillAnimStep359(int32_t side);
void SkillAnimDrawBack359(int32_t side);
void SkillAnimDrawFront359(int32_t side);

int SkillAnimStep360(int32_t side);
void SkillAnimDrawBack360(int32_t side);
void SkillAnimDrawFront360(int32_t side);

int SkillAnimStep361(int32_t side);
void SkillAnimDrawFront361(int32_t side);
// Skill 211's storm of leaves with petals of cells 0-2 or 6-8, the actor not
// set acting.
int SkillAnimStep362(int32_t side);
void SkillAnimDrawFront362(int32_t side);
