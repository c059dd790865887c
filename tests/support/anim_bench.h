// The skill animation bench: a fake battle of two dolls with chosen size
// classes and places, every animation image loaded from the demo game, and
// one animation run frame by frame as the battle runs it (work area reset,
// one step a frame, the current id's two layers drawn around where the dolls
// stand), with its sounds, poses and draw trace captured and checked.
//
// Start the kit first (StartDemoSceneKit); AnimStageScope puts the species
// records and battle sides it changed back when it goes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/constants.h"
#include "platform/draw.h"

struct AnimStage {
    float size[2] = {4.0f, 4.0f};  // size classes of side 0's and side 1's doll
    Vec2 offset[2] = {};           // their sprite offsets (moves their centres)
    uint32_t seed = 1;             // the kit's generator, seeded before the first step
};

class AnimStageScope {
public:
    explicit AnimStageScope(const AnimStage& stage);
    ~AnimStageScope();
    AnimStageScope(const AnimStageScope&) = delete;
    AnimStageScope& operator=(const AnimStageScope&) = delete;

private:
    std::vector<uint8_t> savedSpecies, savedSides;
};

// Loads the shared sheets and every animation's own images through the load
// queue (LoadSkillAnimImages every frame until nothing is pending, as the
// battle's loading phase does); false when it does not settle.
bool LoadAllAnimImages();

struct AnimRun {
    int framesRunning = 0;  // step calls that answered 1
    bool ended = false;     // a step answered 0 within the frame cap
    std::vector<std::vector<int>> sounds;           // requested per frame
    std::vector<std::array<uint8_t, 2>> poses;      // both dolls' poses after each step
    std::vector<uint64_t> traceHashes;              // the frame's two layers
    std::vector<std::vector<DrawCommand>> traces;   // kept when asked
    std::vector<std::string> faults;                // what broke the bench's rules, with the frame
};

struct AnimRunOptions {
    int frameCap = 3000;
    int32_t poisonedFrame = 0;  // SkillAnimFrame before the reset
    bool keepTraces = false;
};

// Runs the animation of `id` from `side` on the current stage until its step
// answers 0 (then, as a skill action does, RunSkillAnim(0); the drain, 1023,
// stays current) or the cap. Faults: a draw callback leaving another blend
// mode, level or sampling than alpha 255 and nearest; a draw with a NaN or
// infinite corner, a level outside 0-255 or an image that is no live handle;
// a level slot, doll level or pose out of its range.
AnimRun RunAnimOnStage(uint16_t id, int32_t side, const AnimRunOptions& options = {});

// A stable hash of draw commands (kind, image, blend, sampling, corners, uv).
uint64_t HashDrawCommands(const DrawCommand* first, const DrawCommand* last);
