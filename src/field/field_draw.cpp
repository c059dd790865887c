#include "field/field_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "field/field_module.h"
#include "field/camera_queue.h"
#include "field/event_layers.h"
#include "field/field_objects.h"
#include "field/map_transfer.h"
#include "field/pause_menu.h"
#include "field/player_move.h"
#include "field/talk_script.h"
#include "field/weather.h"
#include "field/map_files.h"
#include "framework/constants.h"
#include "framework/frame_loop.h"
#include "framework/geometry.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/image.h"

FieldDrawRecord FieldDraw;
ColourF FieldOverlayColour;

int ResetFieldOverlayColour() {
    FieldOverlayColour = {80.0f, 160.0f, 245.0f, 255.0f};
    return 0;
}

namespace {

bool InMap(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < MapRect.right && y < MapRect.bottom; }

bool LocationIn(uint8_t location, std::initializer_list<uint8_t> list) {
    for (uint8_t l : list)
        if (l == location) return true;
    return false;
}

// Locations whose water is bright: a light fill, the reflection at half
// strength.
bool HasBrightWater(uint8_t location) { return location == 9 || location == 44; }
// Locations under the two dream skies: no reflection on the water.
bool HasUnreflectingWater(uint8_t location) { return location == 45 || location == 46 || location == 60; }
// Locations whose water neither wobbles nor is smoothed.
bool HasStillWater(uint8_t location) { return LocationIn(location, {9, 44, 45, 46, 59, 60}); }
// The weathers that dim the water's fill.
bool DimsWater(uint8_t weather) {
    return weather == FieldWeatherGloom || weather == FieldWeatherSnow || weather == FieldWeatherRain;
}

// What of the composed field the map hides: the cells of the view that one
// of their chips covers whole and opaque, drawn while the blend gives it
// alpha 255, which every later draw into the map keeps (none lowers it). The
// map goes over the water at full level, one chip pixel to 4 x 4, so there
// nothing of the water shows.
struct MapCover {
    static constexpr int kCells = 21;  // the view (GetViewRect)
    bool known = false;  // false: the map is taken to hide nothing
    CellRect view{};
    int originX = 0, originY = 0;  // map pixel of the view's first cell
    uint8_t hidden[kCells][kCells] = {};

    void Reset(bool isKnown, const CellRect& v, int cx, int cy) {
        known = isKnown;
        view = v;
        originX = v.left * 16 + cx;
        originY = v.top * 16 + cy;
        std::memset(hidden, 0, sizeof hidden);
    }
    void Mark(int32_t x, int32_t y) {
        if (x >= view.left && y >= view.top && x - view.left < kCells && y - view.top < kCells)
            hidden[y - view.top][x - view.left] = 1;
    }
    // Whether the map hides every composed pixel of a rectangle.
    bool Hides(IntRect r) const {
        if (r.right <= r.left || r.bottom <= r.top) return true;
        const int left = CellOf(r.left, originX), top = CellOf(r.top, originY);
        const int right = CellOf(r.right - 1, originX), bottom = CellOf(r.bottom - 1, originY);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (x < 0 || y < 0 || x >= kCells || y >= kCells || !hidden[y][x]) return false;
        return true;
    }
    // The bounds of the composed pixels inside `shown` that the map doesn't
    // hide (empty when it hides them all).
    IntRect Showing(const IntRect& shown) const {
        IntRect bounds{0, 0, 0, 0};
        bool any = false;
        for (int y = 0; y < kCells; ++y)
            for (int x = 0; x < kCells; ++x) {
                if (hidden[y][x]) continue;
                const IntRect cell{std::max(shown.left, (originX + x * 16) * 4), std::max(shown.top, (originY + y * 16) * 4),
                                   std::min(shown.right, (originX + x * 16 + 16) * 4),
                                   std::min(shown.bottom, (originY + y * 16 + 16) * 4)};
                if (cell.right <= cell.left || cell.bottom <= cell.top) continue;
                bounds = any ? IntRect{std::min(bounds.left, cell.left), std::min(bounds.top, cell.top),
                                       std::max(bounds.right, cell.right), std::max(bounds.bottom, cell.bottom)}
                             : cell;
                any = true;
            }
        // Pixels of the map outside the view's cells: no chip hides them.
        const IntRect viewPixels{originX * 4, originY * 4, (originX + kCells * 16) * 4, (originY + kCells * 16) * 4};
        const IntRect mapPixels{std::max(shown.left, 0), std::max(shown.top, 0), std::min(shown.right, 1024),
                                std::min(shown.bottom, 1024)};
        if (mapPixels.left < viewPixels.left || mapPixels.top < viewPixels.top || mapPixels.right > viewPixels.right ||
            mapPixels.bottom > viewPixels.bottom)
            return mapPixels;
        return bounds;
    }

    static int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
    // The view cell (from the first) of a composed pixel.
    static int CellOf(int composed, int origin) { return FloorDiv(FloorDiv(composed, 4) - origin, 16); }
};
MapCover Cover;

// A chip at a cell of the view.
void DrawChip(int32_t x, int32_t y, int px, int py, int image) {
    DrawImage(px, py, image, 1);
    int level = 0;
    const int mode = GetBlendMode(&level);
    if (Cover.known && level == 255 && (mode == kBlendAlpha || mode == kBlendNone) && OpaqueChip(image)) Cover.Mark(x, y);
}

void DrawOverlay(const MapCell& c, int kind, int px, int py) {
    if (c.overlayImage[kind] == 0) return;
    DrawImage(px + int(c.overlayOffset[kind][0]), py + int(c.overlayOffset[kind][1]), c.overlayImage[kind], 1);
}

// One chip layer over the whole view: map cells draw their chip, cells
// outside the map draw the out-of-map pattern on floor 0.
void DrawChipLayer(uint8_t floor, int layer, const CellRect& view, int cx, int cy) {
    for (int32_t y = view.top; y < view.bottom; ++y)
        for (int32_t x = view.left; x < view.right; ++x) {
            const int px = x * 16 + cx, py = y * 16 + cy;
            if (InMap(x, y)) {
                DrawChip(x, y, px, py, CellAt(floor, x, y)->chipImage[layer]);
            } else if (floor == 0) {
                DrawChip(x, y, px, py, OutOfMapPattern[layer][std::abs(y) % 2][std::abs(x) % 2]);
            }
        }
}

void DrawSky(int image) {
    FieldDraw.skyScroll = float(std::fmod(FieldDraw.skyScroll + 0.04, 3.0 * 1024));
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    SetSampleFilter(1);
    for (int i = 0; i < 3; ++i) {
        const float x = float(std::fmod(i * 1024.0 + FieldDraw.skyScroll, 3.0 * 1024) - 1024);
        DrawImageStretchedF(x, 0, x + 4.0f * float(w), 4.0f * float(h), image, 1);
    }
}

// The water under the composed field, but for the cells of it that the map
// hides whole.
void DrawWater(const IntRect& shown) {
    const int32_t counter = FieldDraw.wobble;
    if (counter == 0) {
        if (!Cover.known || !Cover.Hides(shown)) DrawImage(0, 0, FieldSurfaces.waterSurface, 0);
        return;
    }
    const double w = 100 + 8 * std::sin(11.25 * PI / 180 * counter);
    const double h = 100 + 8 * std::cos(3.75 * PI / 180 * counter);
    for (int k = 0; k < 1024; ++k) {
        const int col = k % 32, row = k / 32;
        const float cx = float(col * 32 + 16), cy = float(row * 32 + 16);
        if (cx < -32 || cy < -32 || cx > 1056 || cy > 1056) continue;
        const float width = float(col % 2 ? 32 * w / 100 : 32 * (200 - w) / 100);
        const float height = float(row % 2 ? 32 * h / 100 : 32 * (200 - h) / 100);
        if (Cover.known) {
            const IntRect covers{std::max(shown.left, int(std::floor(cx - width / 2))),
                                 std::max(shown.top, int(std::floor(cy - height / 2))),
                                 std::min(shown.right, int(std::ceil(cx + width / 2))),
                                 std::min(shown.bottom, int(std::ceil(cy + height / 2)))};
            if (Cover.Hides(covers)) continue;
        }
        DrawImageTrapezoid(FieldSurfaces.waterPieces[k], cx, cy, width, height, height, width);
    }
}

}  // namespace

LocationSky GetLocationSky(uint8_t l) {
    if ((l >= 2 && l <= 4) || (l >= 9 && l <= 11) || (l >= 13 && l <= 17) || (l >= 24 && l <= 29) ||
        LocationIn(l, {32, 33, 35, 40, 42, 43, 44, 59}))
        return {SkyNone, true};
    if (LocationIn(l, {19, 34, 36})) return {SkyNone, false};
    if (l == 45 || l == 46) return {SkyGenmu, false};
    if (l == 60) return {SkyMugen, false};
    return {SkyCloud, true};
}

// Where map pixel (0, 0) lands on the map surface.
static CameraPoint GetCameraOffset(float playerPixelX, float playerPixelY) {
    return {128 - playerPixelX - CameraOffset[0], 128 - playerPixelY - CameraOffset[1]};
}

// The part of the composed field that reaches the screen: the window of it
// drawn at (-32, -152), or under the heat shimmer the pieces drawn, which
// sample one texel beyond their cells.
static IntRect FieldShownRect(bool heatShimmer) { return heatShimmer ? IntRect{0, 96, 1024, 928} : IntRect{32, 152, 992, 872}; }

IntRect FieldWaterRows(bool heatShimmer) {
    const IntRect shown = FieldShownRect(heatShimmer);
    return {0, shown.top - 64, 1024, shown.bottom + 64};
}

int32_t DrawRowOf(float pixelY) {
    if (!(pixelY > -1.0e6f && pixelY < 1.0e6f)) return -1;
    return (int32_t(pixelY) + 4) / 8;
}

void DrawFieldFloor(uint8_t floor, int32_t playerRow, const CellRect& view, float cameraX, float cameraY) {
    const int cx = int(cameraX), cy = int(cameraY);
    CellRect clamped = GetViewRect(true);
    if (floor == 0)
        for (int32_t y = clamped.top; y < clamped.bottom; ++y)
            for (int32_t x = clamped.left; x < clamped.right; ++x)
                DrawOverlay(*CellAt(0, x, y), DrawKindRipple, x * 16 + cx, y * 16 + cy);
    DrawChipLayer(floor, 0, view, cx, cy);
    for (int32_t y = clamped.top; y < clamped.bottom; ++y)
        for (int32_t x = clamped.left; x < clamped.right; ++x) {
            const MapCell& c = *CellAt(floor, x, y);
            DrawOverlay(c, DrawKindFootprint, x * 16 + cx, y * 16 + cy);
            DrawOverlay(c, DrawKindFootprintSmall, x * 16 + cx, y * 16 + cy);
        }
    DrawChipLayer(floor, 1, view, cx, cy);
    const int32_t halfRows = 2 * MapRect.bottom;
    for (int32_t y = view.top; y < view.bottom; ++y)
        for (int32_t half = 0; half < 2; ++half) {
            const int32_t row = 2 * y + half;
            if (row >= 0 && row < halfRows && row < 1024) {
                for (int32_t i = ObjectDrawRows.count[row] - 1; i >= 0; --i) {
                    const uint16_t id = ObjectDrawRows.ids[row][i];
                    if (id < 1024 && FieldObjectState[id].floor == floor) DrawFieldObject(id, 0, cameraX, cameraY);
                }
                if (row == playerRow && PlayerMoveState.floor == floor) DrawPlayer(0, cameraX, cameraY);
            }
            for (int32_t x = view.left; x < view.right; ++x) {
                const int px = x * 16 + cx, py = y * 16 + cy;
                if (InMap(x, y)) {
                    const MapCell& c = *CellAt(floor, x, y);
                    if (half == 1) {
                        for (int kind : {DrawKindLanding, DrawKindGrass, DrawKindCherry, DrawKindPinkCherry})
                            DrawOverlay(c, kind, px, py);
                        DrawChip(x, y, px, py, c.chipImage[3]);
                    } else {
                        DrawChip(x, y, px, py, c.chipImage[2]);
                    }
                } else if (floor == 0) {
                    DrawChip(x, y, px, py, OutOfMapPattern[2 + half][std::abs(y) % 2][std::abs(x) % 2]);
                }
            }
        }
}

void DrawField() {
    DrawEventOverlay();
    FieldSceneRecord& f = FieldSceneState;
    if (!f.redraw) return;
    f.redraw = 0;
    const FieldSurfacesRecord& s = FieldSurfaces;
    const uint8_t location = MapAttributes.location;
    const CellRect view = GetViewRect(false);
    const CameraPoint camera = GetCameraOffset(PlayerMoveState.pixelX, PlayerMoveState.pixelY);
    const int32_t playerRow = DrawRowOf(PlayerMoveState.pixelY);

    const uint8_t weather = MapAttributes.weather;
    // Only the part of the composed field that reaches the screen is drawn,
    // and of the water and its reflection only the rows that part can sample.
    const bool heat = weather == FieldWeatherHeat;
    const IntRect shown = FieldShownRect(heat);
    const IntRect waterRows = FieldWaterRows(heat);
    if (HasBrightWater(location)) FillImage(s.waterSurface, 129, 221, 255, 255);
    else if (DimsWater(weather)) FillImage(s.waterSurface, 131, 163, 196, 255);
    else
        FillImage(s.waterSurface, int(FieldOverlayColour.r), int(FieldOverlayColour.g), int(FieldOverlayColour.b),
                  int(FieldOverlayColour.a));

    SetDrawTarget(s.mapSurface);
    ClearDrawTarget();
    // The heat shimmer reads the composed field away from where it shows it:
    // there all of the water is drawn.
    Cover.Reset(!heat, view, int(camera.x), int(camera.y));
    DrawFieldFloor(0, playerRow, view, camera.x, camera.y);
    DrawFieldFloor(1, playerRow, view, camera.x, camera.y);
    for (uint16_t id = 0; id < 1024; ++id) DrawObjectEmote(id, camera.x, camera.y);
    DrawPlayerOverlay(camera.x, camera.y);

    // Of the reflection, only what the water can show through the map: the
    // composed pixels that it doesn't hide, with the 36 pixels around them
    // that a wobbling cell over one of them can sample (half a cell's
    // stretched width, and the cell's own half width, with a texel to spare).
    IntRect reflected = waterRows;
    if (Cover.known) {
        const IntRect showing = Cover.Showing(shown);
        reflected = showing.right <= showing.left
                        ? IntRect{0, 0, 0, 0}
                        : IntRect{std::max(waterRows.left, showing.left - 36), std::max(waterRows.top, showing.top - 36),
                                  std::min(waterRows.right, showing.right + 36),
                                  std::min(waterRows.bottom, showing.bottom + 36)};
    }
    SetDrawTarget(s.reflection);
    ClearDrawTarget();
    SetDrawClip(&reflected);
    const LocationSky sky = GetLocationSky(location);
    if (sky.sky != SkyNone) DrawSky(FieldCommonImages.sky[sky.sky]);
    if (sky.reflections) {
        for (int32_t row = 2 * view.top; row < 2 * view.bottom; ++row) {
            if (row < 0 || row >= 2 * MapRect.bottom || row >= 1024) continue;
            int32_t& count = ObjectDrawRows.count[row];
            while (count > 0) DrawFieldObject(ObjectDrawRows.ids[row][--count], 1, camera.x, camera.y);
            if (row == playerRow) DrawPlayer(1, camera.x, camera.y);
        }
    }

    SetDrawTarget(s.waterSurface);
    if (!HasUnreflectingWater(location)) {
        // The rest of the reflection stays clear, as the operations would
        // leave it.
        const int reflection = s.reflectionRows[heat], water = s.waterRows[heat];
        ImageFilter(reflection, kImageFilterUnpremultiply);
        ImageBlendCopy(reflection, water, reflection, HasBrightWater(location) ? 128 : 255, kImageBlendScreen);
        ImageFilter(reflection, kImageFilterPremultiply);
    }
    SetDrawClip(&waterRows);
    DrawImage(0, 0, s.reflection, 1);

    SetDrawTarget(s.weather);
    ClearDrawTarget();
    SetDrawClip(&shown);
    DrawWeather(camera.x, camera.y);
    SetBlendMode(kBlendAdd, 128);
    bool glowsDrawn = false;
    const CellRect clamped = GetViewRect(true);
    for (uint8_t floor = 0; floor < 2; ++floor)
        for (int32_t y = clamped.top; y < clamped.bottom; ++y)
            for (int32_t x = clamped.left; x < clamped.right; ++x) {
                const MapCell& c = *CellAt(floor, x, y);
                for (int kind : {DrawKindGlow, DrawKindGlow2}) {
                    if (c.overlayImage[kind] == 0) continue;
                    int w = 0, h = 0;
                    GetImageSize(c.overlayImage[kind], &w, &h);
                    const int left = 4 * (x * 16 + int(camera.x)) + int(c.overlayOffset[kind][0]);
                    const int top = 4 * (y * 16 + int(camera.y)) + int(c.overlayOffset[kind][1]);
                    DrawImageStretched(left, top, left + 4 * w, top + 4 * h, c.overlayImage[kind], 1);
                    glowsDrawn = true;
                }
            }
    SetBlendMode(kBlendAlpha, 255);

    SetDrawTarget(s.composed);
    SetDrawClip(&shown);
    // Wobbling water is smoothed at every location, whether or not a sky was
    // drawn (and smoothing chosen) before it.
    const bool still = HasStillWater(location);
    FieldDraw.wobble = still ? 0 : (FieldDraw.wobble + 1) % 96;
    SetSampleFilter(still ? 0 : 1);
    DrawWater(shown);
    SetSampleFilter(0);
    DrawImageStretched(0, 0, 1024, 1024, s.mapSurface, 1);
    ComposeWeatherLayer(glowsDrawn);

    SetDrawTarget(MainScreen);
    SetSampleFilter(1);
    if (heat) DrawHeatShimmer(s.composed);
    else DrawImage(-32, -152, s.composed, 0);
    SetSampleFilter(0);

    DrawPauseMenu();
    DrawEventLayer();
    DrawTalkWindow();
    DrawMoneyWindow();
    DrawMapTransferFade();
    DrawBattleTransition();
    DrawEventOverlay();
}
