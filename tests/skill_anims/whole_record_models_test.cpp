// Small models of a few animations and shared layers, written from what the
// animations are meant to do rather than from their code, run beside the real
// steps and layers over a table of stages: after every call the whole work
// area and both dolls' records are compared slot by slot, and every frame's
// whole draw list (picture, place, scale, angle, blend, level, sampling) is
// compared command by command, over two runs in a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_scene/background_anim.h"
#include "framework/geometry.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "skill_anims/anims_060_070.h"
#include "skill_anims/anims_1023.h"
#include "skill_anims/anims_310_319.h"
#include "skill_anims/anims_511_520.h"
#include "skill_anims/anims_657_662.h"
#include "skill_anims/anims_722_730.h"
#include "skill_anims/anims_756_763.h"
#include "skill_anims/anims_807_812.h"
#include "skill_anims/kit/effect_sheets.h"
#include "skill_anims/kit/layers.h"
#include "skill_anims/kit/work_area.h"
#include "skill_anims/skill_anims.h"
#include "support/draw_lists.h"

namespace {

// The length of the float and point arrays in WorkRecord. TakeRecord copies by the size of the
// game's own arrays, so both lengths must agree. The models and tests below use slots up to 1001,
// so the count has to be larger than that.
constexpr int kSlots = kSkillAnimSlotCount;

// Run before each step call, so that the queue afterwards holds that call's requests alone. The
// ids themselves stay behind as old data, which is why readers must go by length.
void ClearFrameSounds() {
    SoundRequestQueue.length = 0;
    std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
}

// The whole work area, the current animation, the field shake and both dolls.
struct WorkRecord {
    // The slot arrays have no initialiser, so a fresh WorkRecord holds undefined values in them
    // until TakeRecord or an assignment fills it.
    std::array<Vec2, kSlots> pos, vel, goal;
    std::array<float, kSlots> scale, angle, alpha, a, b, c, d, e, f;
    int32_t phase = 0, frame = 0;
    uint16_t currentId = 0;
    int32_t currentSide = 0;
    float shakeX = 0.0f, shakeY = 0.0f;
    // Kept as raw bytes so that Differences can compare a doll without knowing its fields, padding
    // included. ModelDoll, CentreOf and SizeOf read the same bytes back as a Battler.
    std::array<std::array<uint8_t, sizeof(Battler)>, 2> dolls{};
};

// Takes a snapshot by value: later changes to the game's globals do not reach it. Copying bytes
// keeps the exact bit patterns that Differences compares.
WorkRecord TakeRecord() {
    WorkRecord r;
    std::memcpy(r.pos.data(), SkillAnimPos, sizeof SkillAnimPos);
    std::memcpy(r.vel.data(), SkillAnimVel, sizeof SkillAnimVel);
    std::memcpy(r.goal.data(), SkillAnimGoal, sizeof SkillAnimGoal);
    std::memcpy(r.scale.data(), SkillAnimScale, sizeof SkillAnimScale);
    std::memcpy(r.angle.data(), SkillAnimAngle, sizeof SkillAnimAngle);
    std::memcpy(r.alpha.data(), SkillAnimAlpha, sizeof SkillAnimAlpha);
    std::memcpy(r.a.data(), SkillAnimParamA, sizeof SkillAnimParamA);
    std::memcpy(r.b.data(), SkillAnimParamB, sizeof SkillAnimParamB);
    std::memcpy(r.c.data(), SkillAnimParamC, sizeof SkillAnimParamC);
    std::memcpy(r.d.data(), SkillAnimParamD, sizeof SkillAnimParamD);
    std::memcpy(r.e.data(), SkillAnimParamE, sizeof SkillAnimParamE);
    std::memcpy(r.f.data(), SkillAnimParamF, sizeof SkillAnimParamF);
    r.phase = SkillAnimPhase;
    r.frame = SkillAnimFrame;
    r.currentId = CurrentSkillAnimId;
    r.currentSide = CurrentSkillAnimSide;
    r.shakeX = ScreenShake.x;
    r.shakeY = ScreenShake.y;
    // A byte copy is shallow, so anything a Battler only points to is shared between the record
    // and the game's own doll.
    for (int s = 0; s < 2; ++s) std::memcpy(r.dolls[size_t(s)].data(), &GetBattler(s), sizeof(Battler));
    return r;
}

// Every field compared bit for bit (a float by its bytes, so -0 and NaN count
// too); the answer names each field that differs, with its first slot.
std::string Differences(const WorkRecord& want, const WorkRecord& got) {
    std::ostringstream out;
    // Stops at the first differing slot, so a field that is wrong throughout gives one entry and
    // not a thousand. The values print with the stream's default six digits, so two floats that
    // differ in their last bits can look alike in the message although the comparison told them
    // apart.
    auto floats = [&](const char* name, const std::array<float, kSlots>& w, const std::array<float, kSlots>& g) {
        for (int i = 0; i < kSlots; ++i)
            if (std::memcmp(&w[size_t(i)], &g[size_t(i)], sizeof(float)) != 0) {
                out << name << "[" << i << "] " << w[size_t(i)] << " expected, " << g[size_t(i)] << "; ";
                return;
            }
    };
    // The same for points: x and y are compared together, and both are printed even if one alone
    // differs.
    auto points = [&](const char* name, const std::array<Vec2, kSlots>& w, const std::array<Vec2, kSlots>& g) {
        for (int i = 0; i < kSlots; ++i)
            if (std::memcmp(&w[size_t(i)], &g[size_t(i)], sizeof(Vec2)) != 0) {
                out << name << "[" << i << "] (" << w[size_t(i)].x << ", " << w[size_t(i)].y << ") expected, ("
                    << g[size_t(i)].x << ", " << g[size_t(i)].y << "); ";
                return;
            }
    };
    points("SkillAnimPos", want.pos, got.pos);
    points("SkillAnimVel", want.vel, got.vel);
    points("SkillAnimGoal", want.goal, got.goal);
    floats("SkillAnimScale", want.scale, got.scale);
    floats("SkillAnimAngle", want.angle, got.angle);
    floats("SkillAnimAlpha", want.alpha, got.alpha);
    floats("SkillAnimParamA", want.a, got.a);
    floats("SkillAnimParamB", want.b, got.b);
    floats("SkillAnimParamC", want.c, got.c);
    floats("SkillAnimParamD", want.d, got.d);
    floats("SkillAnimParamE", want.e, got.e);
    floats("SkillAnimParamF", want.f, got.f);
    if (want.phase != got.phase) out << "phase " << want.phase << " expected, " << got.phase << "; ";
    if (want.frame != got.frame) out << "frame " << want.frame << " expected, " << got.frame << "; ";
    if (want.currentId != got.currentId || want.currentSide != got.currentSide)
        out << "current " << want.currentId << "/" << want.currentSide << " expected, " << got.currentId << "/"
            << got.currentSide << "; ";
    if (std::memcmp(&want.shakeX, &got.shakeX, 4) != 0 || std::memcmp(&want.shakeY, &got.shakeY, 4) != 0)
        out << "the field shake differs; ";
    // The byte number is an offset into Battler, to be matched with the struct's layout to find
    // the field. The break leaves the inner loop only, so each doll reports its own first
    // difference.
    for (int s = 0; s < 2; ++s)
        for (size_t k = 0; k < sizeof(Battler); ++k)
            if (want.dolls[size_t(s)][k] != got.dolls[size_t(s)][k]) {
                out << "doll " << s << " byte " << k << ": " << int(want.dolls[size_t(s)][k]) << " expected, "
                    << int(got.dolls[size_t(s)][k]) << "; ";
                break;
            }
    // An empty string means full agreement; callers compare the answer with "".
    return out.str();
}

// The model's view of the work area is a WorkRecord too; these name its slots.
Battler& ModelDoll(WorkRecord& m, int side) { return *reinterpret_cast<Battler*>(m.dolls[size_t(side)].data()); }

// What the battle frame draws of the current animation (blend alpha at 255 and
// nearest sampling before each layer, as the dolls leave them).
std::vector<DrawCommand> DrawAnimLayers() {
    // Starts from an empty trace. The start index is taken after the mode and filter are set, so
    // anything those calls record stays out of the list.
    ResetDrawTrace();
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
    const size_t start = GetDrawTrace().size();
    DrawSkillAnimBack();
    // Set again because the back layer may leave another mode or filter, which would otherwise
    // carry over into the front layer.
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
    DrawSkillAnimFront();
    const std::vector<DrawCommand>& trace = GetDrawTrace();
    // The trace is held by reference, so its commands must be copied out before the reset below
    // clears it.
    std::vector<DrawCommand> out(trace.begin() + long(start), trace.end());
    ResetDrawTrace();
    return out;
}

// The same drawn by a model's layer function.
template <typename Draw>
std::vector<DrawCommand> DrawModelLayers(Draw draw) {
    // The starting mode and filter are set once only. A model that covers both a back and a front
    // layer has to repeat them between the two itself, as Draw41 and Draw812 do.
    ResetDrawTrace();
    SetBlendMode(kBlendAlpha, 255);
    SetSampleFilter(0);
    const size_t start = GetDrawTrace().size();
    draw();
    const std::vector<DrawCommand>& trace = GetDrawTrace();
    std::vector<DrawCommand> out(trace.begin() + long(start), trace.end());
    ResetDrawTrace();
    return out;
}

// This calls the game's own centre service on the model's doll. The models therefore check which
// doll is asked and when, not how the centre is computed. A pose or offset the model has changed
// is taken into account as far as the service reads it.
Vec2 CentreOf(const WorkRecord& m, int side) {
    // The picture centre as the service gives it, from the model's own doll.
    DollImagePoint p{};
    GetDollImageCentre(*reinterpret_cast<const Battler*>(m.dolls[size_t(side)].data()), &p);
    return Vec2{p.x, p.y};
}
float SizeOf(const WorkRecord& m, int side) {
    return GetDollSizeClass(*reinterpret_cast<const Battler*>(m.dolls[size_t(side)].data()));
}

// The reset as the work area's table gives it.
void ModelReset(WorkRecord& m) {
    // Scale is the one array that goes back to 1; the others go to 0. The frame counter, current
    // id and side, field shake and dolls are left alone on purpose, and the reset test below
    // relies on that.
    m.pos.fill(Vec2{});
    m.vel.fill(Vec2{});
    m.goal.fill(Vec2{});
    m.scale.fill(1.0f);
    for (auto* arr : {&m.angle, &m.alpha, &m.a, &m.b, &m.c, &m.d, &m.e, &m.f}) arr->fill(0.0f);
    m.phase = 0;
}

// The upright, ground and square forms of the rotating aura quad.
enum class Form { Upright, Ground, Square };
// The corners lie at the given angle plus 0, 90, 180 and 270 degrees, so size is the distance from
// centre to corner, not the side length. Upright halves the x offsets and Ground the y offsets.
// Ground at (180, 490) with size 12 and angle 0 gives (192, 490), (180, 496), (168, 490) and (180,
// 484). The blend mode stays set, so callers must restore it.
void ModelAura(Form form, int mode, int image, Vec2 c, float size, float angleDegrees) {
    float x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        const double t = (double(angleDegrees) + 90.0 * k) * PI / 180.0;
        const double dx = double(size) * std::cos(t), dy = double(size) * std::sin(t);
        x[k] = float(double(c.x) + (form == Form::Upright ? 0.5 * dx : dx));
        y[k] = float(double(c.y) + (form == Form::Ground ? 0.5 * dy : dy));
    }
    SetBlendMode(mode, 255);
    DrawImageQuadF(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], image, 1);
}

// A stage of the table: both dolls' size classes and places.
struct StageCase {
    // Index 0 and 1 are battler sides, not actor and target: the tests run both sides on each
    // stage, so either doll gets to act.
    float size0, size1;
    Vec2 offset0{}, offset1{};
};
// The unequal sizes and offsets make a step that reads the wrong doll's size or centre differ from
// its model; on the first stage the sizes alone would not show it.
const StageCase kStages[] = {
    {4.0f, 4.0f, {}, {}},
    {6.0f, 3.0f, {10.0f, -20.0f}, {0.0f, 0.0f}},
    {2.0f, 5.0f, {0.0f, 0.0f}, {-30.0f, 12.0f}},
};

// Each test stages the dolls, builds a model object bound to the fixture's record, and hands its
// step and layers to RunBeside. The model writes its expected state into that record and reports
// its sounds through Sound.
class WholeRecordModel : public SkillAnimTest {
protected:
    // Model objects hold a reference to this member. RunBeside assigns into it rather than
    // replacing it, so the reference stays good over both visits.
    WorkRecord model;
    // Slots the animation keeps for its own bookkeeping where it chooses: the
    // model takes them from the game before each comparison.
    std::vector<std::pair<std::array<float, kSlots> WorkRecord::*, int>> ownSlots;
    // The sounds the model expects from the current call, in order of request; emptied before each
    // call.
    std::vector<int> callSounds;

public:
    // Public because the model classes stand outside the fixture and cannot reach its protected
    // members.
    void Sound(int id) { callSounds.push_back(id); }

protected:
    void StageFor(const StageCase& s) {
        Stage(AnimStage{{s.size0, s.size1}, {s.offset0, s.offset1}, 1});
    }
    // Runs `id` from `side` as a skill action does (a reset, then one call a
    // frame until the step answers 0, then id 0 unless it is the drain), twice
    // in a row, beside `step` and `draw`, the model's step (answering 1 or 0)
    // and layers; every call's whole record, sounds and draw list must agree.
    template <typename Step, typename Draw>
    void RunBeside(uint16_t id, int side, Step step, Draw draw, int expectedRunning) {
        // The stage is not set up again for the second visit. It starts from whatever the first
        // run left in the dolls, the frame counter and the shake, so leftovers that the reset does
        // not clear are tested too.
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(testing::Message() << "id " << id << " side " << side << " visit " << visit + 1);
            ResetSkillAnimWork();
            // Taken after the game's reset and then reset again by the model. The comparison that
            // follows can therefore fail only on fields that ModelReset sets, such as a slot the
            // game's reset missed.
            model = TakeRecord();  // what the model starts from is what the game holds
            ModelReset(model);
            ASSERT_EQ(Differences(model, TakeRecord()), "") << "after the reset";
            int running = 0;
            // The limit keeps a step that does not come to an end from hanging the test.
            for (int call = 0; call < 2000; ++call) {
                ClearFrameSounds();
                callSounds.clear();
                const int got = RunSkillAnim(id, side);
                // The closing call with id 0 comes before the record is taken, so any change it
                // makes to the work area counts in the comparison of this last call.
                if (!got && id != kDrainAnimId) RunSkillAnim(0, side);
                const int want = step(side);
                // The current id and side are kept by the runner and not by the step, so they are
                // filled in here instead of in the models. After the last call both are expected
                // to be 0, except for the drain, which keeps its own.
                model.currentId = (want || id == kDrainAnimId) ? id : 0;
                model.currentSide = (want || id == kDrainAnimId) ? side : 0;
                ASSERT_EQ(got, want) << "call " << call + 1;
                const WorkRecord game = TakeRecord();
                // These slots are overwritten with the game's values after each call, so they
                // cannot differ, and a model must not store state of its own in them.
                for (const auto& [field, slot] : ownSlots) (model.*field)[size_t(slot)] = (game.*field)[size_t(slot)];
                const std::string diff = Differences(model, game);
                ASSERT_EQ(diff, "") << "call " << call + 1;
                // Compared as ordered lists: a repeated, missing or swapped request fails even if
                // the set of ids is the same.
                const std::vector<int> sounds(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
                ASSERT_EQ(sounds, callSounds) << "call " << call + 1;
                // An ended animation has its id cleared and is not drawn. The drain keeps its id,
                // so its layers are compared after the last call as well, when they still run.
                if (got || id == kDrainAnimId) {
                    const std::vector<DrawCommand> real = DrawAnimLayers();
                    const std::vector<DrawCommand> expected = DrawModelLayers([&] { draw(side, got != 0); });
                    ASSERT_TRUE(SameDrawList(expected, real)) << "call " << call + 1;
                }
                // Leaving before the count is raised makes running the number of calls that
                // answered 1.
                if (!got) break;
                ++running;
            }
            // A negative value skips the length check, for animations whose length depends on the
            // stage.
            if (expectedRunning >= 0) {
                EXPECT_EQ(running, expectedRunning);
            }
        }
    }
};

// ----------------------------------------------------------------------------------------------
// The drain (1023): a flash on the drained doll, five orbs burst into a ring,
// hold, fly to the gaining doll and fade there.
class DrainModel {
public:
    explicit DrainModel(WholeRecordModel& t, WorkRecord& m) : t(t), m(m) {}

    // The side passed in is the doll that gains; the drained one is the other. Slots 0 to 4 hold
    // the orbs, 100 the flash and 1000 the aura. Phases go 0, 2, 3, 4; the numbers matter because
    // the phase is compared with the game's.
    int Step(int side) {
        const int target = 1 - side;
        switch (m.phase) {
        case 0: {
            const Vec2 tc = CentreOf(m, target), ac = CentreOf(m, side);
            m.pos[100] = tc;
            // Here b holds durations in frames: 5 for the flash and 10 for the orbs. Frame builds
            // its time limits from them: 5, 5 + 10 = 15 and 5 + 2 x 10 = 25.
            m.b[100] = 5.0f;
            m.vel[100] = Vec2{};
            m.scale[100] = 4.0f;
            m.alpha[100] = 0.0f;
            for (size_t i = 0; i < 5; ++i) {
                m.pos[i] = tc;
                m.goal[i] = ac;
                // Five directions 72 degrees apart. At speed 12 for ten frames the orbs end up on
                // a ring of radius 120 around the drained doll's centre.
                m.a[i] = float(double(i) * 2.0 * PI / 5.0);
                m.b[i] = 10.0f;
                PolarToVector(m.vel[i], m.a[i], 12.0f);
                m.alpha[i] = 0.0f;
                m.scale[i] = 4.0f;
            }
            m.scale[1000] = 0.0f;
            m.c[1000] = 0.0f;
            // Puts the aura size x 32 to the right of the actor's centre for side 0 and to the
            // left for side 1; size 4 gives 128.
            const double sign = side == 0 ? 1.0 : -1.0;
            m.pos[1000] = Vec2{float(double(ac.x) + sign * double(SizeOf(m, side)) * 32.0), ac.y};
            m.phase = 2;
            m.frame = 0;
            // The set-up call already plays frame 0, so phase 2 begins with the counter at 1.
            Frame(side);
            return 1;
        }
        case 2:
            // Frames 1 to 54 are played in this phase. The call that finds 55 only changes the
            // phase and moves nothing.
            if (m.frame >= 55) {
                m.frame = 0;
                m.phase = 3;
                return 1;
            }
            Frame(side);
            return 1;
        case 3:
            for (size_t i = 0; i < 5; ++i) {
                // 15.9375 is 255 / 16 and 0.25 is 4 / 16, both exact in binary, so level and scale
                // reach 0 together on the sixteenth call.
                m.alpha[i] = float(double(m.alpha[i]) - 15.9375);
                m.scale[i] = float(double(m.scale[i]) - 0.25);
            }
            // Testing the first orb is enough, since the five share one level from start to end.
            if (m.alpha[0] <= 0.0f) {
                for (size_t i = 0; i < 5; ++i) m.alpha[i] = m.scale[i] = 0.0f;
                m.scale[1000] = 0.0f;
                m.phase = 4;
            }
            return 1;
        default:
            return 0;
        }
    }

    void Draw(int) {
        const SkillEffectSheetsRecord& s = SkillEffectSheets;
        SetSampleFilter(1);
        // The aura's size stays 0 through the whole model, so its four corners fall on one point.
        // The quad is still expected as the first command of the list.
        ModelAura(Form::Upright, kBlendAdd, s.mgc6[3], m.pos[1000], m.scale[1000], m.c[1000]);
        // Tested after truncation to int, so a level between 0 and 1 is not drawn.
        if (int(m.alpha[100]) > 0) {
            SetBlendMode(kBlendAdd, int(m.alpha[100]));
            DrawImageRotatedF(m.pos[100].x, m.pos[100].y, double(m.scale[100]), 0.0, s.oodama[3], 1, 0);
        }
        for (size_t i = 0; i < 5; ++i) {
            if (int(m.alpha[i]) <= 0) continue;
            SetBlendMode(kBlendAdd, int(m.alpha[i]));
            DrawImageRotatedF(m.pos[i].x, m.pos[i].y, double(m.scale[i]), 0.0, s.tyuudama[3], 1, 0);
        }
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
    }

    bool plantMistake = false;

private:
    // Plays one frame, chosen by the counter before it is raised: the flash stands in 0 to 4, the
    // orbs burst out in 5 to 14, nothing moves in 15 to 24, and the orbs fly from 25 on.
    void Frame(int side) {
        const int n = m.frame;
        m.c[1000] = float(double(m.c[1000]) + 1.0);
        // Heard at frames 0, 6 and 12.
        if (n % 6 == 0 && n < 18) t.Sound(138);
        auto move = [&](size_t i) {
            m.pos[i].x += m.vel[i].x;
            m.pos[i].y += m.vel[i].y;
        };
        if (n < int(m.b[100])) {
            move(100);
            if (n == 0) m.alpha[100] = 255.0f;
        } else if (n < int(m.b[0] + m.b[100])) {
            // The orbs have waited unseen on the drained doll's centre since set-up; they are lit
            // in the same frame as their first move.
            if (n == 5)
                for (size_t i = 0; i < 5; ++i) m.alpha[i] = 255.0f;
            // The flash goes 207, 159, 111, 63, 15 over frames 5 to 9; frame 10 would give -33 and
            // is held at 0.
            m.alpha[100] = float(double(m.alpha[100]) - 48.0);
            if (m.alpha[100] < 0.0f) m.alpha[100] = 0.0f;
            for (size_t i = 0; i < 5; ++i) move(i);
        } else if (n < int(2.0 * double(m.b[0]) + double(m.b[100]))) {
        } else {
            // The aim is taken once, from where the orbs stand on the ring to the gaining doll's
            // centre at that moment. The goal slots from set-up are not read for it, but they must
            // still match the game's.
            if (n == 25) {
                const Vec2 ac = CentreOf(m, side);
                for (size_t i = 0; i < 5; ++i) {
                    // The speed is a thirtieth of the distance, and frames 25 to 54 make thirty
                    // moves, so each orb arrives just as the phase ends.
                    const double dx = double(ac.x) - double(m.pos[i].x), dy = double(ac.y) - double(m.pos[i].y);
                    m.d[i] = float(std::sqrt(dx * dx + dy * dy));
                    m.a[i] = float(std::atan2(dy, dx));
                    PolarToVector(m.vel[i], m.a[i], float(double(m.d[i]) / (plantMistake ? 29.0 : 30.0)));
                }
            }
            for (size_t i = 0; i < 5; ++i) move(i);
        }
        m.frame = n + 1;
    }

    WholeRecordModel& t;
    WorkRecord& m;
};

TEST_F(WholeRecordModel, TheDrainMatchesItsModelCallByCallOnEveryStage) {
    for (const StageCase& s : kStages)
        for (int side : {0, 1}) {
            StageFor(s);
            DrainModel drain(*this, model);
            // The 72 calls are 1 for set-up with frame 0, 54 for frames 1 to 54, 1 for the phase
            // change and 16 for the fade.
            RunBeside(
                kDrainAnimId, side, [&](int sd) { return drain.Step(sd); }, [&](int sd, bool) { drain.Draw(sd); },
                72);
            // A failed ASSERT inside RunBeside returns from that function only. Without this check
            // the loop would go on with the next stage and bury the first failure.
            if (HasFatalFailure()) return;
        }
}

// ----------------------------------------------------------------------------------------------
// Skill 316: three rings close on the actor; its layer also serves skill 815.
class RingsModel {
public:
    RingsModel(WholeRecordModel& t, WorkRecord& m) : t(t), m(m) {}

    // Set-up, the pose and the closing take one call each. Phase 2 takes 61: sixty frames and one
    // call that only changes the phase.
    int Step(int side) {
        const float s = SizeOf(m, side);
        switch (m.phase) {
        case 0:
            for (size_t i = 0; i < 3; ++i) {
                m.pos[i] = CentreOf(m, side);
                m.scale[i] = s;
                m.alpha[i] = 0.0f;
            }
            m.phase = 1;
            m.frame = 0;
            return 1;
        case 1:
            ModelDoll(m, side).spriteMode = PoseActing;
            t.Sound(35);
            m.phase = 2;
            m.frame = 0;
            return 1;
        case 2: {
            const int c = m.frame;
            if (c >= 60) {
                m.phase = 3;
                m.frame = 0;
                return 1;
            }
            for (size_t i = 0; i < 3; ++i) {
                // The rings light up ten frames apart, at 0, 10 and 20. A ring that is not lit yet
                // keeps its full size, because shrinking depends on its level being above 0.
                if (c == 10 * int(i)) m.alpha[i] = 255.0f;
                if (m.alpha[i] > 0.0f) {
                    // A ring loses a thirtieth of the doll's size per frame, so it reaches half
                    // size after about fifteen frames and fades from there. The level is 3 after
                    // 21 steps of 12 and -9 after 22; then the test above stops both fade and
                    // shrinking, and -9 stays in the record. The last ring, lit at frame 20, is
                    // through before frame 60.
                    m.scale[i] = float(double(m.scale[i]) - double(s) / 30.0);
                    // Not held at 0: once below, the ring is no longer drawn.
                    if (double(m.scale[i]) <= double(s) / 2.0) m.alpha[i] = float(double(m.alpha[i]) - 12.0);
                }
            }
            m.frame = c + 1;
            return 1;
        }
        case 3:
            ModelDoll(m, side).spriteMode = PoseNormal;
            // Past the last phase the step answers 0; the number is the
            // step's own.
            m.phase = kAnimStepsOver;
            return 1;
        default:
            return 0;
        }
    }

    // One command per lit ring, in slot order, with the mode set before each.
    void Draw() {
        SetSampleFilter(1);
        for (size_t i = 0; i < 3; ++i) {
            if (!(m.alpha[i] > 0.0f)) continue;
            SetBlendMode(kBlendAdd, int(m.alpha[i]));
            DrawImageRotatedF(m.pos[i].x, m.pos[i].y, double(m.scale[i]), 0.0, SkillEffectSheets.en[0], 1, 0);
        }
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
    }

private:
    WholeRecordModel& t;
    WorkRecord& m;
};

TEST_F(WholeRecordModel, TheClosingRingsMatchTheirModelCallByCallOnEveryStage) {
    for (const StageCase& s : kStages)
        for (int side : {0, 1}) {
            StageFor(s);
            RingsModel rings(*this, model);
            ownSlots.clear();
            // Parameters a to f of the three ring slots are left to the game, as this model writes
            // none of them. Position, scale, angle and level are still compared.
            for (int i = 0; i < 3; ++i)
                for (auto field : {&WorkRecord::a, &WorkRecord::b, &WorkRecord::c, &WorkRecord::d, &WorkRecord::e,
                                   &WorkRecord::f})
                    ownSlots.emplace_back(field, i);
            RunBeside(
                316, side, [&](int sd) { return rings.Step(sd); }, [&](int, bool) { rings.Draw(); }, 1 + 1 + 60 + 1 + 1);
            if (HasFatalFailure()) return;
        }
}

// ----------------------------------------------------------------------------------------------
// The step of skill 41 (also 46 and 812): a burst of light at the actor's
// feet over a flat charge aura; the layers of 41 and of 812.
class FootBurstModel {
public:
    FootBurstModel(WholeRecordModel& t, WorkRecord& m) : t(t), m(m) {}

    // Slot 0 is the burst and slot 1000 the aura. Set-up falls through into the charge, so the
    // first call both prepares the slots and counts as the first of the charge's 16 calls.
    int Step(int side) {
        const float s = SizeOf(m, side);
        switch (m.phase) {
        case 0: {
            const Vec2 c = CentreOf(m, side);
            // The burst's centre is raised from the ground line at 490 by 8 per size unit: size 4
            // gives 458. The aura lies on the line itself.
            m.pos[0] = Vec2{c.x, float(490.0 - 8.0 * double(s))};
            m.scale[0] = s;
            m.angle[0] = 0.0f;
            m.alpha[0] = 0.0f;
            m.b[0] = 0.0f;
            m.pos[1000] = Vec2{c.x, 490.0f};
            m.scale[1000] = 0.0f;
            m.c[1000] = 0.0f;
            m.phase = 1;
            m.frame = 0;
            [[fallthrough]];
        }
        case 1:
            if (m.frame == 0) ModelDoll(m, side).spriteMode = PoseActing;
            ++m.frame;
            // Growing by 3 x size up to 36 x size takes twelve calls; size 4 goes 12, 24 and so on
            // to 144. The remaining four charge calls only turn the aura.
            m.scale[1000] = float(double(m.scale[1000]) + 3.0 * double(s));
            if (double(m.scale[1000]) > 36.0 * double(s)) m.scale[1000] = float(36.0 * double(s));
            m.c[1000] = float(double(m.c[1000]) + 1.0);
            if (m.frame >= 16) {
                m.phase = 2;
                m.frame = 0;
            }
            return 1;
        case 2:
            m.c[1000] = float(double(m.c[1000]) + 1.0);
            // b[0] is a counter with two uses. Up to 12 it times the burst at full level, with the
            // sound on the first call. After that it stands still until the level has run out,
            // then counts the pause up to 37.
            if (m.b[0] < 12.0f) {
                if (m.b[0] == 0.0f) t.Sound(88);
                m.alpha[0] = 255.0f;
                m.b[0] = float(double(m.b[0]) + 1.0);
            } else {
                // From 255 the level is 15 after ten calls, and the eleventh is held at 0 and
                // raises the counter to 13. Later calls drop below 0 again from 0, so each one
                // counts, and 24 more reach 37.
                m.alpha[0] = float(double(m.alpha[0]) - 24.0);
                if (m.alpha[0] < 0.0f) {
                    m.alpha[0] = 0.0f;
                    m.b[0] = float(double(m.b[0]) + 1.0);
                    if (m.b[0] > 36.0f) {
                        m.phase = 3;
                        m.frame = 0;
                    }
                }
            }
            return 1;
        case 3:
            if (m.frame++ == 0) ModelDoll(m, side).spriteMode = PoseNormal;
            m.c[1000] = float(double(m.c[1000]) + 1.0);
            // Twelve steps of 3 x size take the aura from 36 x size back to 0. The pose goes back
            // on the first of them.
            m.scale[1000] = float(double(m.scale[1000]) - 3.0 * double(s));
            if (m.scale[1000] <= 0.0f) {
                m.b[0] = 0.0f;
                m.alpha[0] = 0.0f;
                m.scale[1000] = 0.0f;
                m.phase = kDone;
            }
            return 1;
        default:
            return 0;
        }
    }

    // Skill 41: the flat aura behind, the burst in front (cells 15-17 of
    // bale.png, no visibility test while the counter is below 12).
    void Draw41() {
        // The list covers two layers. The first reset of mode and filter ends the aura's layer;
        // the second stands for what DrawAnimLayers sets before the front one.
        const SkillEffectSheetsRecord& sh = SkillEffectSheets;
        SetSampleFilter(1);
        ModelAura(Form::Ground, kBlendAdd, sh.mgc5[3], m.pos[1000], m.scale[1000], m.c[1000]);
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
        SetSampleFilter(1);
        const int level = int(m.alpha[0]);
        // While the aura charges, the counter and the level are both 0, so the burst is still
        // expected in the list, drawn at level 0.
        if (m.b[0] < 12.0f || level > 0) {
            SetBlendMode(kBlendAdd, level);
            // Counter values 0 to 3 give cell 15, 4 to 7 give 16 and 8 to 11 give 17, which then
            // stays for the fade.
            const int cell = m.b[0] < 12.0f ? 15 + int(m.b[0]) / 4 : 17;
            DrawImageRotatedF(m.pos[0].x, m.pos[0].y, double(m.scale[0]), 0.0, sh.bale[cell], 1, 0);
        }
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
    }
    // Skill 812: the same aura; the burst subtracted.
    void Draw812() {
        const SkillEffectSheetsRecord& sh = SkillEffectSheets;
        SetSampleFilter(1);
        ModelAura(Form::Ground, kBlendAdd, sh.mgc5[3], m.pos[1000], m.scale[1000], m.c[1000]);
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
        SetSampleFilter(1);
        if (m.b[0] < 12.0f || m.alpha[0] > 0.0f) {
            SetBlendMode(kBlendSubtract, int(m.alpha[0]));
            // This comes to the same cells as skill 41's integer division: a counter of 7 gives
            // 16.75 and so cell 16.
            const int cell = m.b[0] < 12.0f ? int(double(m.b[0]) * 0.25 + 15.0) : 17;
            DrawImageRotatedF(m.pos[0].x, m.pos[0].y, double(m.scale[0]), 0.0, sh.bale[cell], 1, 0);
        }
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
    }

    // Any phase past the last: the step answers 0 (the work area's own
    // number for it is the implementer's).
    int32_t kDone = 0;

private:
    WholeRecordModel& t;
    WorkRecord& m;
};

TEST_F(WholeRecordModel, TheFootBurstOf41And812MatchesItsModelCallByCallOnEveryStage) {
    for (const StageCase& s : kStages)
        for (int side : {0, 1})
            for (uint16_t id : {uint16_t(41), uint16_t(812)}) {
                StageFor(s);
                FootBurstModel burst(*this, model);
                // The finished phase's number is the step's own business; take it
                // from the game once, then hold the model to it.
                burst.kDone = kAnimStepsOver;
                // The 75 calls are 16 of charge with set-up, 12 at full level, 11 of fade, 24 of
                // pause and 12 in which the aura shrinks.
                RunBeside(
                    id, side, [&](int sd) { return burst.Step(sd); },
                    [&](int, bool) {
                        if (id == 41) burst.Draw41();
                        else burst.Draw812();
                    },
                    16 + 12 + 11 + 24 + 12);
                if (HasFatalFailure()) return;
            }
}

// ----------------------------------------------------------------------------------------------
// Skill 253: a boulder swells over the actor, falls before the target, and an
// eruption throws the target up while the field shakes. Its slots are the
// animation's own choice: the boulder in 0, the eruption in 1, the toss in 2
// and the quake's amplitude in 3.
class BoulderModel {
public:
    BoulderModel(WholeRecordModel& t, WorkRecord& m) : t(t), m(m) {}

    int Step(int side) {
        Battler& actor = ModelDoll(m, side);
        Battler& target = ModelDoll(m, 1 - side);
        switch (m.phase) {
        case 0: {
            const Vec2 a = CentreOf(m, side), tc = CentreOf(m, 1 - side);
            const Vec2 p{a.x, float(double(a.y) - 64.0 * double(SizeOf(m, side)))};
            const double dir = std::atan2(490.0 - double(p.y), double(tc.x) - double(p.x));
            m.pos[kStone] = p;
            PolarToVector(m.vel[kStone], float(dir), 32.0f);
            m.angle[kStone] = float(dir + PI / 2.0);
            m.scale[kStone] = 0.0f;
            m.alpha[kStone] = 255.0f;
            m.a[kStone] = 1.0f;  // launch frame
            m.b[kStone] = 0.0f;  // hit
            m.pos[kFire] = Vec2{0.0f, 550.0f};
            m.scale[kFire] = 8.0f;
            m.alpha[kFire] = 0.0f;
            m.a[kFire] = m.b[kFire] = m.c[kFire] = 0.0f;  // started, cell, cell counter
            // Up is negative y. Phase 2 adds 1 to this speed per call, which turns the throw into
            // a fall.
            m.vel[kToss] = Vec2{0.0f, -32.0f};
            m.a[kToss] = 0.0f;  // landed
            m.a[kQuake] = 32.0f;
            m.phase = 1;
            m.frame = 0;
            return 1;
        }
        case 1:
            if (m.frame++ == 0) actor.spriteMode = PoseActing;
            // Thirty-two steps of 0.25 give 8, the size that is then set outright.
            m.scale[kStone] = float(double(m.scale[kStone]) + 0.25);
            if (m.frame >= 32) {
                m.scale[kStone] = 8.0f;
                m.phase = 2;
                m.frame = 0;
            }
            return 1;
        case 2: {
            // The frame after the landing only ends the phase.
            if (m.a[kToss] != 0.0f) {
                m.phase = 3;
                m.frame = 0;
                return 1;
            }
            // Counts from 1, so the launch frame of 1 lets the boulder move on the first call of
            // the phase.
            const int f = ++m.frame;
            if (f >= int(m.a[kStone])) {
                if (f == 1) t.Sound(89);
                m.pos[kStone].x += m.vel[kStone].x;
                m.pos[kStone].y += m.vel[kStone].y;
            }
            // Tested after the move, with the boulder's centre as the point and no extra reach.
            // The flag makes it count once.
            if (m.b[kStone] == 0.0f && HitTestDollImage(target, m.pos[kStone].x, m.pos[kStone].y, 0.0)) {
                m.b[kStone] = 1.0f;
                target.spriteMode = PoseHit;
            }
            if (m.a[kFire] == 0.0f) {
                // Until the eruption has started nothing else happens.
                if (m.pos[kStone].y > 474.0f && int(m.alpha[kStone]) > 0) {
                    m.alpha[kStone] = 0.0f;
                    t.Sound(68);
                    m.pos[kFire].x = m.pos[kStone].x;
                    m.a[kFire] = 1.0f;
                    m.alpha[kFire] = 255.0f;
                    t.Sound(80);
                }
            } else {
                // Each cell stays for four counts: 1 to 3 show cell 0, 4 to 7 cell 1, and 24 to 27
                // cell 6. From 28 on the eruption is hidden and the cell is held at 6, inside the
                // range of pictures.
                m.c[kFire] = float(double(m.c[kFire]) + 1.0);
                if (int(m.c[kFire]) / 4 >= 7) m.alpha[kFire] = 0.0f;
                else m.b[kFire] = float(int(m.c[kFire]) / 4);
                if (int(m.c[kFire]) / 4 >= 7) m.b[kFire] = 6.0f;
                // Set whether or not the boulder touched the target, since the eruption hits it in
                // any case.
                target.spriteMode = PoseHit;
                // The speed is added before it changes. From 0 the target goes to -32, -63 and so
                // on, is highest at -528 on calls 32 and 33, and is back at exactly 0 on call 65.
                // That still counts as airborne, so it makes 65 turns of 10 degrees. Call 66 would
                // put it at 33, so it is held at 0 and marked as landed.
                target.spriteY = float(double(target.spriteY) + double(m.vel[kToss].y));
                m.vel[kToss].y = float(double(m.vel[kToss].y) + 1.0);
                if (target.spriteY <= 0.0f) {
                    target.spriteAngle = float(double(target.spriteAngle) - PI / 18.0);
                } else {
                    target.spriteY = 0.0f;
                    m.a[kToss] = 1.0f;
                }
                // The shake: the amplitude falls by 0.2 (held at 0), then the
                // field jumps between -A/2 and +A/2 every two frames.
                m.a[kQuake] = float(double(m.a[kQuake]) - 0.2);
                if (m.a[kQuake] < 0.0f) m.a[kQuake] = 0.0f;
                const double amp = m.a[kQuake];
                m.shakeX = 0.0f;
                // The sign follows the frame in pairs: with f at 10 or 11 the offset is +A/2, with
                // 12 or 13 it is -A/2. The first amplitude is 31.8, so the field starts about 15.9
                // off its place.
                m.shakeY = float(double((f / 2) % 2) * amp - amp / 2.0);
            }
            // An upper limit for the phase, reached only if the landing has not ended it before.
            if (f >= 119) {
                m.phase = 3;
                m.frame = 0;
            }
            return 1;
        }
        case 3:
            // The last shaking call leaves the field off its place and the target turned, so both
            // are put back here. The actor returns to its normal pose; the target keeps its hit
            // pose.
            m.shakeX = m.shakeY = 0.0f;
            target.spriteX = target.spriteY = target.spriteAngle = 0.0f;
            m.alpha[kStone] = 0.0f;
            actor.spriteMode = PoseNormal;
            m.phase = kAnimStepsOver;  // past the last phase: the number is the step's own
            return 1;
        default:
            return 0;
        }
    }

    void Draw() {
        const SkillEffectSheetsRecord& sh = SkillEffectSheets;
        SetSampleFilter(1);
        if (int(m.alpha[kStone]) > 0) {
            SetBlendMode(kBlendAdd, int(m.alpha[kStone]));
            DrawImageRotatedF(m.pos[kStone].x, m.pos[kStone].y, double(m.scale[kStone]), double(m.angle[kStone]),
                              sh.oodama[12], 1, 0);
        }
        if (int(m.alpha[kFire]) > 0) {
            SetBlendMode(kBlendAdd, int(m.alpha[kFire]));
            // The two scale arguments differ: with the eruption's scale of 8 they are 16 and 8.
            DrawImageRotated3F(m.pos[kFire].x, m.pos[kFire].y, 15.0f, 90.0f, 2.0 * double(m.scale[kFire]),
                               double(m.scale[kFire]), 0.0, sh.funka_2[int(m.b[kFire])], 1, 0);
        }
        SetBlendMode(kBlendAlpha, 255);
        SetSampleFilter(0);
    }

private:
    static constexpr size_t kStone = 0, kFire = 1, kToss = 2, kQuake = 3;
    WholeRecordModel& t;
    WorkRecord& m;
};

TEST_F(WholeRecordModel, TheBoulderAndEruptionMatchTheirModelCallByCallOnEveryStage) {
    for (const StageCase& s : kStages)
        for (int side : {0, 1}) {
            StageFor(s);
            BoulderModel boulder(*this, model);
            ownSlots.clear();
            // The length is not fixed, because the boulder's way to the ground depends on the
            // sizes and places of the stage. Game and model must still end on the same call.
            RunBeside(
                253, side, [&](int sd) { return boulder.Step(sd); }, [&](int, bool) { boulder.Draw(); }, -1);
            if (HasFatalFailure()) return;
        }
}

// ----------------------------------------------------------------------------------------------
// The shared full-screen tints and the ground aura layers, over a table of
// levels, sizes and turns.
struct LayerCase {
    // The tint level goes to slot 1001 and the other three values to slot 1000, where the layers
    // under test read them.
    float tint;
    Vec2 auraPos{};
    float auraSize, auraTurn;
};
// The levels include fractions that must be cut off, not rounded: 0.9 draws at 0 and 128.7 at 128.
// The turns include one above 360 and one below 0, and the last aura has its centre outside the
// field's left edge.
const LayerCase kLayerCases[] = {
    {0.0f, {100.0f, 490.0f}, 0.0f, 0.0f},     {0.9f, {180.0f, 490.0f}, 12.0f, 1.0f},
    {1.0f, {780.0f, 470.0f}, 128.0f, 45.5f},  {128.7f, {480.0f, 360.0f}, 96.25f, 400.0f},
    {255.0f, {-20.0f, 800.0f}, 3.0f, -30.0f},
};

struct TintLayer {
    const char* name;
    SkillAnimDrawFunction layer;
    int r, g, b, mode;
    bool keepsFilter;  // draws without touching the sampling filter
};
// Darkening subtracts white, so the level alone decides how much light is taken away; the tints
// add their colour.
const TintLayer kTints[] = {
    {"DrawScreenDarken", DrawScreenDarken, 255, 255, 255, kBlendSubtract, false},
    {"DrawScreenTintOrange", DrawScreenTintOrange, 245, 140, 20, kBlendAdd, false},
    {"DrawScreenTintRed", DrawScreenTintRed, 255, 0, 0, kBlendAdd, false},
    {"DrawScreenDarkenKeepMode", DrawScreenDarkenKeepMode, 255, 255, 255, kBlendSubtract, true},
};

// The sheet is a pointer to the picture handles, so the handle is looked up when the expected list
// is drawn.
struct AuraLayer {
    const char* name;
    SkillAnimDrawFunction layer;
    const int32_t* sheet;
    int cell;
};

TEST_F(WholeRecordModel, TheSharedTintsAndGroundAurasDrawWhatTheirModelsDraw) {
    const SkillEffectSheetsRecord& sh = SkillEffectSheets;
    const AuraLayer auras[] = {
        {"SkillAnimDrawBack516", SkillAnimDrawBack516, sh.mgc5, 11}, {"SkillAnimDrawBack517", SkillAnimDrawBack517, sh.mgc6, 2},
        {"SkillAnimDrawBack659", SkillAnimDrawBack659, sh.mgc6, 12}, {"SkillAnimDrawBack730", SkillAnimDrawBack730, sh.mgc5, 2},
        {"SkillAnimDrawBack760", SkillAnimDrawBack760, sh.mgc6, 14}, {"SkillAnimDrawBack812", SkillAnimDrawBack812, sh.mgc5, 3},
    };
    // Records the game's layer in the same way as the model's, from the same starting mode and
    // filter, so the two lists can be compared directly.
    auto drawn = [](SkillAnimDrawFunction layer) {
        return DrawModelLayers([&] { layer(1); });
    };
    for (const LayerCase& c : kLayerCases) {
        SCOPED_TRACE(testing::Message() << "tint " << c.tint << " aura " << c.auraSize << " turn " << c.auraTurn);
        ResetSkillAnimWork();
        SkillAnimAlpha[1001] = c.tint;
        SkillAnimPos[1000] = c.auraPos;
        SkillAnimScale[1000] = c.auraSize;
        SkillAnimParamC[1000] = c.auraTurn;
        // Taken after the slots are filled and before any layer runs, to show at the end that
        // drawing changed nothing.
        const WorkRecord before = TakeRecord();
        for (const TintLayer& t : kTints) {
            const std::vector<DrawCommand> want = DrawModelLayers([&] {
                if (!t.keepsFilter) SetSampleFilter(1);
                // The picture is filled at full strength with the mode still as it was; the level
                // applies only when it is laid over the screen. Filling comes first each time
                // because the layers share one picture.
                FillImage(TintScreen, t.r, t.g, t.b, 255);
                SetBlendMode(t.mode, int(c.tint));
                DrawImage(0, 0, TintScreen, 1);
                SetBlendMode(kBlendAlpha, 255);
                if (!t.keepsFilter) SetSampleFilter(0);
            });
            EXPECT_TRUE(SameDrawList(want, drawn(t.layer))) << t.name;
        }
        for (const AuraLayer& a : auras) {
            const std::vector<DrawCommand> want = DrawModelLayers([&] {
                SetSampleFilter(1);
                ModelAura(Form::Ground, kBlendAdd, a.sheet[a.cell], c.auraPos, c.auraSize, c.auraTurn);
                SetBlendMode(kBlendAlpha, 255);
                SetSampleFilter(0);
            });
            EXPECT_TRUE(SameDrawList(want, drawn(a.layer))) << a.name;
        }
        // The layers only read.
        EXPECT_EQ(Differences(before, TakeRecord()), "");
    }
}

// ----------------------------------------------------------------------------------------------
// The reset against the work area's table: every slot of every array, with
// everything it leaves alone poisoned beforehand.
TEST_F(WholeRecordModel, TheResetSetsTheWholeWorkAreaAndLeavesTheRestAlone) {
    // No slot gets the value the reset gives it: scales end in .25 and so are not 1, and the other
    // values differ from 0 in at least one part. A slot the reset skips therefore shows up.
    for (int i = 0; i < kSlots; ++i) {
        SkillAnimPos[i] = Vec2{float(i), -1.5f};
        SkillAnimVel[i] = Vec2{2.5f, float(-i)};
        SkillAnimGoal[i] = Vec2{float(i) * 0.5f, 7.0f};
        for (float* slots : {SkillAnimScale, SkillAnimAngle, SkillAnimAlpha, SkillAnimParamA, SkillAnimParamB,
                             SkillAnimParamC, SkillAnimParamD, SkillAnimParamE, SkillAnimParamF})
            slots[i] = float(i) + 0.25f;
    }
    SkillAnimPhase = 5;
    SkillAnimFrame = 1024;
    CurrentSkillAnimId = 733;
    CurrentSkillAnimSide = 1;
    ScreenShake = ScreenShakeRecord{3.0f, -2.0f};
    GetBattler(0).spriteMode = PoseActing;
    GetBattler(1).spriteMode = PoseHit;
    // The expected record starts from the poisoned state, and ModelReset changes only what the
    // reset is to change. Frame 1024, id 733, the shake and both poses must therefore come through
    // untouched, while phase 5 becomes 0.
    WorkRecord want = TakeRecord();
    ModelReset(want);
    ResetSkillAnimWork();
    EXPECT_EQ(Differences(want, TakeRecord()), "");
    // What the reset leaves alone goes back as the next test expects it.
    CurrentSkillAnimId = 0;
    CurrentSkillAnimSide = 0;
    ScreenShake = ScreenShakeRecord{0.0f, 0.0f};
    SkillAnimFrame = 0;
}

// The hit test as its description gives it: the sum of the squares of the
// f32 differences, in f32, against (size x 32 + extra) squared.
TEST_F(WholeRecordModel, TheHitTestAgreesWithItsModelOverATableOfPoints) {
    for (const StageCase& s : kStages) {
        StageFor(s);
        for (int side : {0, 1}) {
            const Battler& b = GetBattler(side);
            const Vec2 c = DollCentre(b);
            const double size = GetDollSizeClass(b);
            // The last value makes the reach 100 whatever the doll's size: size 4 gives an extra
            // of -28, so a negative extra is covered as well.
            for (double extra : {0.0, 32.0, 64.0, 100.0 - 32.0 * size})
                for (double r : {0.0, 0.5, 1.0, 0.999, 1.001, 1.5})
                    for (double turn : {0.0, 0.7, 2.0, 3.14159, 4.5}) {
                        // The points lie at r times the reach, just inside, on and just outside
                        // the edge. On the edge, rounding to float can put a point on either side,
                        // so the expected answer is worked out from the rounded point and not
                        // assumed from r.
                        const double reach = size * 32.0 + extra;
                        const float x = float(double(c.x) + r * reach * std::cos(turn));
                        const float y = float(double(c.y) + r * reach * std::sin(turn));
                        const float dx = x - c.x, dy = y - c.y;
                        const float dx2 = dx * dx, dy2 = dy * dy;
                        // f32 throughout: the sum of the two squares is rounded too.
                        const float sum = dx2 + dy2;
                        // The float sum is compared as a double with the squared reach, and a
                        // point exactly on the edge counts as a hit.
                        const bool want = double(sum) <= reach * reach;
                        EXPECT_EQ(HitTestDollImage(b, x, y, extra), want)
                            << "side " << side << " extra " << extra << " r " << r << " turn " << turn;
                    }
        }
    }
}

}  // namespace
