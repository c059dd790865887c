// Volleys thrown from the point in front of the actor at the target's height
// (701, 705, 711): the star volley and the throw course.
#pragma once

#include <cstdint>

#include "platform/draw.h"
#include "skill_anims/kit/work_area.h"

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
