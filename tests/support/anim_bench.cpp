/*
 * Places two dolls on a stage, loads the animations' images, then steps one skill animation frame
 * by frame, recording what it asks to play and draw. The stage scope overwrites the global battle
 * sides and one species record, and its destructor restores them, so it must stay alive for the
 * whole run. Each frame clears the sound queue and draw trace, steps the animation, checks the
 * state, draws both layers, then checks and hashes their commands. Hashing relies on an image
 * table that the run rebuilds at its start.
 */
#include "support/anim_bench.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "battle/battle_state.h"
#include "battle_scene/skill_anim_link.h"
#include "data/skill_doll.h"
#include "framework/load_queue.h"
#include "framework/sound.h"
#include "platform/image.h"
#include "platform/random.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/skill_anims.h"
#include "support/table_edits.h"

namespace {

// The stage's dolls: species 0 (the default picture rows), side s in style s,
// whose size class the stage sets.
constexpr uint16_t kStageSpecies = 0;

// The per-id counts go together with the length, so one frame's requests cannot affect how the
// next frame's are counted.
void ClearSoundRequests() {
    SoundRequestQueue.length = 0;
    std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
}

// Images by what they are, not by their handle numbers, which shift as
// images are added: a shared sheet's cell as 1000 x (sheet + 1) + cell, any
// other image by its size.
std::unordered_map<int, int> g_imageIds;

// Cell 5 of the third sheet (k = 2) becomes 1000 x 3 + 5 = 3005. A sheet that lists no cells still
// has its first handle read, and handles of 0 or below are skipped.
void MapSheetImages() {
    g_imageIds.clear();
    for (int k = 0; k < kSkillEffectSheetCount; ++k) {
        const SkillEffectSheetInfo& sheet = kSkillEffectSheets[k];
        for (int cell = 0; cell < std::max(1, sheet.cells); ++cell)
            if (sheet.handles[cell] > 0) g_imageIds[sheet.handles[cell]] = 1000 * (k + 1) + cell;
    }
}

// Sizes become negative numbers so they never meet a sheet's positive id: a 64 x 32 image gives
// -(64 x 4096 + 32) = -262176. Two images of the same size outside the sheets therefore count as
// the same image.
int ImageIdentity(int image) {
    const auto it = g_imageIds.find(image);
    if (it != g_imageIds.end()) return it->second;
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    return -(w * 4096 + h);
}

bool Finite(float v) { return std::isfinite(v); }

class FrameChecker {
public:
    // The checker writes its faults straight into this run, so the run must outlive it.
    AnimRun& run;
    int frame = 0;
    // The closing rings (316, and 815's with the same layer) keep their
    // levels in slots 0-2 and let them fall below 0 unheld.
    bool ringLevelsFallBelowZero = false;
    // Stops at 20 entries, so an animation that breaks a rule on each of its frames does not flood
    // the report.
    void Fault(const std::string& what) {
        if (run.faults.size() < 20) run.faults.push_back("frame " + std::to_string(frame) + ": " + what);
    }

    // After a draw callback: the state it left, read by a probe draw.
    void CheckLeftState(const char* layer) {
        // The blend state can be asked for, but the sampling is read off a one-pixel rectangle
        // drawn for that purpose. That rectangle stays in the trace, and RunAnimOnStage has to
        // step over it.
        int mode = 0, level = 0;
        GetBlendMode(&mode, &level);
        DrawRect(0, 0, 1, 1, 0, 1);
        const DrawCommand& probe = GetDrawTrace().back();
        if (mode != kBlendAlpha || level != 255 || probe.sampleFilter != 0)
            Fault(std::string(layer) + " left blend " + std::to_string(mode) + "/" + std::to_string(level) +
                  " sampling " + std::to_string(probe.sampleFilter));
    }

    void CheckCommands(const DrawCommand* first, const DrawCommand* last) {
        for (const DrawCommand* c = first; c != last; ++c) {
            for (int k = 0; k < 4; ++k)
                if (!Finite(c->x[k]) || !Finite(c->y[k]) || !Finite(c->u[k]) || !Finite(c->v[k]))
                    Fault("a draw with a corner that is not a number");
            if (c->blendLevel < 0 || c->blendLevel > 255) Fault("blend level " + std::to_string(c->blendLevel));
            if (c->kind == DrawKind::Quad && !IsImageValid(c->image))
                Fault("a draw of image " + std::to_string(c->image) + ", which is no live handle");
        }
    }

    void CheckState() {
        // The range is tested as what must hold and then negated, because a NaN fails both
        // comparisons and so is reported too.
        for (int i = 0; i < kSkillAnimSlotCount; ++i)
            if (!((SkillAnimAlpha[i] >= 0.0f || (ringLevelsFallBelowZero && i < 3 && SkillAnimAlpha[i] > -255.0f)) &&
                  SkillAnimAlpha[i] <= 255.0f))
                Fault("SkillAnimAlpha[" + std::to_string(i) + "] = " + std::to_string(SkillAnimAlpha[i]));
        for (int s = 0; s < 2; ++s) {
            const Battler& b = GetBattler(s);
            if (b.spriteMode > PoseHitStill) Fault("pose " + std::to_string(b.spriteMode) + " of side " + std::to_string(s));
            for (float level : {b.tintLevel, b.spriteAlpha, b.spriteLevelB})
                if (!(level >= 0.0f && level <= 255.0f)) Fault("a doll level of " + std::to_string(level));
            for (float v : {b.spriteX, b.spriteY, b.spriteScaleX, b.spriteScaleY, b.spriteAngle})
                if (!Finite(v)) Fault("a doll sprite value that is not a number");
        }
    }
};

}  // namespace

// Each record is copied before its first change. The destructor copies the bytes back, but does
// not rewind the random generator seeded here.
AnimStageScope::AnimStageScope(const AnimStage& stage) {
    savedSides.resize(2 * sizeof(Battler));
    DollRecord& species = EditDollSpeciesForTest(kStageSpecies);
    savedSpecies.resize(sizeof(DollRecord));
    std::memcpy(savedSpecies.data(), &species, sizeof(DollRecord));
    for (int s = 0; s < 2; ++s) {
        std::memcpy(&savedSides[size_t(s) * sizeof(Battler)], &GetBattler(s), sizeof(Battler));
        // The cast drops any fraction: a size of 4.5 is stored as 4.
        species.styles[s].sizeClass = uint8_t(stage.size[s]);

        Battler& b = GetBattler(s);
        std::memset(&b, 0, sizeof b);
        b.species = b.shownSpecies = kStageSpecies;
        b.style = b.shownStyle = uint8_t(s);
        b.sideIndex = s;
        b.onField = 1;
        b.spriteX = stage.offset[s].x;
        b.spriteY = stage.offset[s].y;
        b.spriteScaleX = b.spriteScaleY = 1.0f;
        b.spriteAlpha = b.spriteLevelB = 255.0f;
        b.tintColour = int32_t(MakeColor(255, 255, 255));
    }
    SeedRandom(stage.seed);
}

AnimStageScope::~AnimStageScope() {
    for (int s = 0; s < 2; ++s) std::memcpy(&GetBattler(s), &savedSides[size_t(s) * sizeof(Battler)], sizeof(Battler));
    std::memcpy(&EditDollSpeciesForTest(kStageSpecies), savedSpecies.data(), sizeof(DollRecord));
}

// The pending count is read right after the request, so a round that has just queued more images
// is not taken for finished. Gives up after 1000 rounds.
bool LoadAllAnimImages() {
    for (int frame = 0; frame < 1000; ++frame) {
        SkillAnimLink.LoadSkillAnimImages();
        if (CountPendingLoads() == 0) return true;
        RunLoadQueue();
        ResetLoadQueueFrame();
        WaitAsyncLoads();
    }
    return false;
}

AnimRun RunAnimOnStage(uint16_t id, int32_t side, const AnimRunOptions& options) {
    AnimRun run;
    FrameChecker check{run};
    check.ringLevelsFallBelowZero = id == 316 || id == 815;
    MapSheetImages();
    // Set before the reset, so a run can start with a leftover frame number as if another
    // animation had gone before.
    SkillAnimFrame = options.poisonedFrame;
    ResetSkillAnimWork();
    for (int frame = 0; frame < options.frameCap; ++frame) {
        check.frame = frame;
        ClearSoundRequests();
        ResetDrawTrace();
        const int running = RunSkillAnim(id, side);
        // Comes before the sounds are copied and the layers drawn, so the last recorded frame
        // shows the state after the switch to id 0.
        if (!running && id != kDrainAnimId) RunSkillAnim(0, side);
        run.sounds.emplace_back(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
        run.poses.push_back({GetBattler(0).spriteMode, GetBattler(1).spriteMode});
        check.CheckState();

        // The battle frame around where the dolls stand.
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
        const size_t start = GetDrawTrace().size();
        SkillAnimLink.DrawSkillAnimBack();
        const size_t backEnd = GetDrawTrace().size();
        check.CheckLeftState("the draw-back");
        SkillAnimLink.DrawSkillAnimFront();
        const size_t frontEnd = GetDrawTrace().size();
        check.CheckLeftState("the draw-front");
        const std::vector<DrawCommand>& trace = GetDrawTrace();
        std::vector<DrawCommand> layers(trace.begin() + long(start), trace.begin() + long(backEnd));
        // The + 1 leaves out the probe rectangle drawn between the layers. With start 0 and three
        // back draws, backEnd is 3 and the probe sits at index 3; two front draws take 4 and 5, so
        // frontEnd is 6 and the layers are 0-2 and 4-5. The second probe lands at 6, past the end.
        layers.insert(layers.end(), trace.begin() + long(backEnd) + 1, trace.begin() + long(frontEnd));
        check.CheckCommands(layers.data(), layers.data() + layers.size());
        run.traceHashes.push_back(HashDrawCommands(layers.data(), layers.data() + layers.size()));
        if (options.keepTraces) run.traces.push_back(std::move(layers));
        // Tested after drawing, so the ending frame is recorded too: 40 running steps followed by
        // a 0 give framesRunning 40 but 41 hashes. A run stopped by the cap has equal numbers.
        if (!running) {
            run.ended = true;
            break;
        }
        ++run.framesRunning;
    }
    ResetDrawTrace();
    return run;
}

// Takes the bytes one at a time, xor then multiply, so the order of the draws counts as well as
// their content. Images go in by identity, which needs the table filled by RunAnimOnStage; before
// a first run, sheet cells would be told apart by size alone.
uint64_t HashDrawCommands(const DrawCommand* first, const DrawCommand* last) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    for (const DrawCommand* c = first; c != last; ++c) {
        // The fields are gathered into a plain int array instead of hashing the struct whole, so
        // padding bytes and raw handle numbers stay out of the hash.
        const int fields[] = {int(c->kind), ImageIdentity(c->image), c->blendMode, c->blendLevel, c->sampleFilter, c->transparent};
        mix(fields, sizeof fields);
        mix(c->x, sizeof c->x);
        mix(c->y, sizeof c->y);
        mix(c->u, sizeof c->u);
        mix(c->v, sizeof c->v);
        mix(c->colour, sizeof c->colour);
    }
    return h;
}
