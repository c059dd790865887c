/*
 * Computes a doll picture's centre and size class from its pose, the species' style and the height
 * table. Both centre functions share one calculation and differ only in the vertical scale passed;
 * an out-of-range style is logged and read as style 0.
 */
#include "data/doll_geometry.h"

#include "data/skill_doll.h"
#include "data/tables.h"
#include "platform/log.h"

namespace {

constexpr float kScreenWidth = 960.0f;

const DollStyle& ShownStyle(const DollPicturePose& pose) {
    int style = pose.style;
    if (style >= 4) {
        LogPrintf("doll picture of species %u has style %u out of range; style 0 used\n", unsigned(pose.species),
                  unsigned(pose.style));
        style = 0;
    }
    return GetDollSpecies(pose.species).styles[style];
}

DollImagePoint* Centre(const DollPicturePose& pose, float scale, DollImagePoint* out) {
    const float size = float(ShownStyle(pose).sizeClass);
    // Larger dolls stand nearer the screen edge: size class 2 gives k = 8, so without offsets x is
    // 172 on the left and 788 on the right.
    const int k = int((size - 1.0f) * 8.0f);
    const int species = pose.species < kSpeciesCount ? pose.species : 0;
    const DollHeight& rows = GetDollHeightTable().rows[species][pose.costume < 4 ? pose.costume : 0];
    const int bottom = rows.bottom, mid = rows.midpoint;
    if (pose.side == 1)
        out->x = -pose.offsetX + (kScreenWidth - float(180 - k));
    else
        out->x = pose.offsetX + float(180 - k);
    // With bottom 120, midpoint 60, scale and size 1 and no offset, y is 490 - 61 - 5 = 424.
    out->y = pose.offsetY + 490.0f - float(bottom - mid + 1) * (scale * size) - float(125 - bottom) * size;
    return out;
}

}  // namespace

DollImagePoint* GetDollImageCentre(const DollPicturePose& pose, DollImagePoint* out) {
    return Centre(pose, pose.scaleY, out);
}

DollImagePoint* GetDollImageCentreUnscaled(const DollPicturePose& pose, DollImagePoint* out) {
    return Centre(pose, 1.0f, out);
}

float GetDollSizeClass(const DollPicturePose& pose) { return float(ShownStyle(pose).sizeClass); }
