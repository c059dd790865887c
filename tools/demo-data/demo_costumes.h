// The demo dolls' costumes (picture styles): every species with a picture
// sheet wears its usual look and two more, in battle, on the field and in
// the costume screen's preview.
#pragma once

struct Canvas;

// The picture styles drawn for each demo species: 0 "The usual", 1
// "Alternate Color", 2 "Alternate Outfit".
inline constexpr int kDemoCostumes = 3;

// `sheet`, cut into cells of `cellW` x `cellH` with one figure in each,
// dressed in `costume`: 0 as it is, 1 with its colours turned round the
// colour wheel (dark and pale parts, such as eyes, stay), 2 with a red bow
// on top of each figure.
Canvas DressedDolls(const Canvas& sheet, int cellW, int cellH, int costume);
