// Whole draw lists compared command by command: every picture and shape a
// frame draws, with its target, place, cell, blend, colour and clipping.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/draw.h"

bool SameDrawCommand(const DrawCommand& a, const DrawCommand& b);
// Same length and the same command at every place; a failure names the first
// place that differs.
::testing::AssertionResult SameDrawList(const std::vector<DrawCommand>& expected,
                                        const std::vector<DrawCommand>& actual);
