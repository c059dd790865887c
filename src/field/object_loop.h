// The per-frame loop over the map's objects: the decision an idle object
// takes (its movement type, sight and the walk up to a spotted player), the
// dispatch into the action handlers, and the per-map reset of their state.
#pragma once

#include <cstdint>

struct ObjectLoopRecord {
    uint16_t current;            // the object being updated
    uint8_t updated[1024];
    uint8_t directionToPlayer;
    uint8_t nextDirection;
    uint8_t turn, spin, emote, run;
    int32_t sightSteps;
};
extern ObjectLoopRecord ObjectLoop;

void ResetFieldObjects();
void UpdateFieldObjects();
void StepFieldObject();
