// Whole draw lists compared command by command: every field a command carries
// (kind, target, picture, corners, picture places, blend, brightness,
// sampling, transparency, colour, clip). A frame drawn by a screen is held
// against a frame drawn by a model of what it should draw.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/draw.h"

inline std::string DescribeDrawCommand(const DrawCommand& c) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "kind %d target %d image %d blend %d/%d filter %d transparent %d at (%g,%g)-(%g,%g) uv (%g,%g)-(%g,%g)",
                  int(c.kind), c.target, c.image, c.blendMode, c.blendLevel, c.sampleFilter, int(c.transparent),
                  double(c.x[0]), double(c.y[0]), double(c.x[2]), double(c.y[2]), double(c.u[0]), double(c.v[0]),
                  double(c.u[2]), double(c.v[2]));
    return text;
}

inline bool SameDrawCommand(const DrawCommand& a, const DrawCommand& b) {
    auto same = [](const float* p, const float* q) {
        for (int i = 0; i < 4; ++i)
            if (std::fabs(p[i] - q[i]) > 1e-4f) return false;
        return true;
    };
    return a.kind == b.kind && a.target == b.target && a.image == b.image && a.mask == b.mask &&
           a.blendMode == b.blendMode && a.blendLevel == b.blendLevel && a.sampleFilter == b.sampleFilter &&
           std::memcmp(a.brightness, b.brightness, 3) == 0 && a.transparent == b.transparent && same(a.x, b.x) &&
           same(a.y, b.y) && same(a.u, b.u) && same(a.v, b.v) && std::memcmp(a.colour, b.colour, 4) == 0 &&
           std::memcmp(a.param, b.param, sizeof a.param) == 0 && a.clipped == b.clipped &&
           (!a.clipped || std::memcmp(&a.clip, &b.clip, sizeof a.clip) == 0);
}

// "" when the lists are the same, else the first difference.
inline std::string DrawListDifference(const std::vector<DrawCommand>& drawn, const std::vector<DrawCommand>& model) {
    const size_t n = drawn.size() < model.size() ? drawn.size() : model.size();
    for (size_t i = 0; i < n; ++i)
        if (!SameDrawCommand(drawn[i], model[i]))
            return "command " + std::to_string(i) + ": drawn " + DescribeDrawCommand(drawn[i]) + "; model " +
                   DescribeDrawCommand(model[i]);
    if (drawn.size() != model.size())
        return "drawn " + std::to_string(drawn.size()) + " commands, model " + std::to_string(model.size()) +
               (drawn.size() > n ? "; first extra drawn: " + DescribeDrawCommand(drawn[n])
                                 : "; first extra in the model: " + DescribeDrawCommand(model[n]));
    return "";
}

// The commands `draw` makes, on a trace of their own; the trace is empty
// afterwards.
template <class F>
std::vector<DrawCommand> ModelDrawList(F draw) {
    ResetDrawTrace();
    draw();
    std::vector<DrawCommand> out = GetDrawTrace();
    ResetDrawTrace();
    return out;
}
