// Frame-stepped routines written as steps. Each step is a function of the
// routine's frame; its answer tells the runner what comes next.
//
// A routine lists its steps once, in run order, as a macro NAME_STEPS(X)
// with X(Name) for each step. STEP_ID makes the step ids from it (kAtName,
// the step's place in the list, which is what the step counter holds) and
// STEP_FUNCTION the table of step functions (StepName) that RunSteps takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#define STEP_ID(name) kAt##name,
#define STEP_FUNCTION(name) Step##name,

// Show this frame and come back (kWait), the routine is over (kEnd), or run
// the step now in the routine's step counter (kNext).
enum StepResult { kWait, kEnd, kNext };

template <typename Frame>
using StepFunction = StepResult (*)(Frame& frame);

// Runs the steps of a routine from its step counter `step` until one waits
// (1) or the routine ends (0). `refresh` brings the frame up to date before
// every step; a counter outside the table runs `outside`.
template <typename Frame, size_t N, typename Refresh>
int RunSteps(const StepFunction<Frame> (&steps)[N], const int32_t& step, Frame& frame, Refresh refresh,
             std::type_identity_t<StepFunction<Frame>> outside) {
    for (;;) {
        refresh(frame);
        const StepFunction<Frame> run = step >= 0 && step < int32_t(N) ? steps[step] : outside;
        switch (run(frame)) {
        case kWait: return 1;
        case kEnd: return 0;
        case kNext: break;
        }
    }
}
