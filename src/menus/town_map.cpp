/*
 * Runs a map screen as a small state machine: set up, load the images, fade in, take input, fade
 * out, leave. OpenTownMap only primes the shared record; TownMapSceneUpdate then advances one step
 * per call and, once loading is done, draws the result in the same call. The cursor lives in
 * pixels inside a grid of 32-pixel cells, and its cell number is derived from them each input
 * frame. That cell and the visited bits in Progress decide which icon and label show and whether
 * travel is accepted. A confirmed travel is left in PlayerMoveState for the field scene.
 */
#include "menus/town_map.h"

#include <cstdio>
#include <cstring>

#include "data/data_paths.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/town_map_data.h"
#include "field/map_files.h"
#include "field/player_move.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "menus/menu_screen.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/window.h"

static uint8_t TownPlaceIcon(int region, int cell);

// The bit lies in byte map / 8 at position map % 8: map 77 is bit 5 of byte 9.
static bool IsMapVisited(uint16_t map);

TownMapStateRecord TownMapState;

// The numbers are columns, rows, the grid's screen origin and the default cell. Cells count row by
// row, so 273 with 28 columns is row 9, column 21. A default must stay below columns * rows.
const TownRegionInfo TownRegions[4] = {
    {"Farrowmere", 28, 19, 28, 30, 273},
    {"Underworld", 17, 17, 208, 60, 178},
    {"Cinderhold", 19, 9, 174, 200, 99},
    {"???", 19, 13, 176, 124, 61},
};

namespace {

TownMapStateRecord& s = TownMapState;

struct TownMapImages {
    int back, base[4], csr[2], icon[4], pIcon, name, change;
} img;
// Kept between visits; FreeImages does not touch it.
int townFont = 0;


// Runs on every update of the loading state with the same destinations, until no load is pending.
void QueueImages() {
    QueueImageLoad(DataFilePath(kTownMapFolder, "back.png").c_str(), &img.back);
    char path[80];
    for (int r = 0; r < 4; ++r) {
        // The number in the file name is the index into TownRegions, so both must keep the same
        // order.
        std::snprintf(path, sizeof path, "%s\\town%dBase.png", kTownMapFolder, r);
        QueueImageLoad(path, &img.base[r]);
    }
    QueueDividedImageLoad(DataFilePath(kTownMapFolder, "csr.png").c_str(), img.csr, 2, 2, 1, 32, 32);
    QueueDividedImageLoad(DataFilePath(kTownMapFolder, "icon.png").c_str(), img.icon, 4, 4, 1, 16, 16);
    QueueImageLoad(DataFilePath(kTownMapFolder, "pIcon.png").c_str(), &img.pIcon);
    QueueImageLoad(DataFilePath(kTownMapFolder, "name.png").c_str(), &img.name);
    QueueImageLoad(DataFilePath(kTownMapFolder, "change.png").c_str(), &img.change);
}

// Zeroing the handle makes a second call do nothing.
void Free(int& handle) {
    if (handle != 0 && handle != -1) DeleteImage(handle);
    handle = 0;
}

void FreeImages() {
    Free(img.back);
    for (int& h : img.base) Free(h);
    for (int& h : img.csr) Free(h);
    for (int& h : img.icon) Free(h);
    Free(img.pIcon);
    Free(img.name);
    Free(img.change);
}

// The current map's region and cell, bounded to the regions' grids (a
// damaged table leaves the first region's default place).
int CurrentRegion() {
    const int region = CurrentMap < kTownMapMaps ? GetTownMapData().region[CurrentMap] : 0;
    return (region >= 0 && region < 4) ? region : 0;
}
int CurrentCell() {
    const int cell = CurrentMap < kTownMapMaps ? GetTownMapData().cell[CurrentMap] : 0;
    // Bounded by the region after its own fallback, so region and cell agree. In Cinderhold (19 *
    // 9 = 171 cells) a table value of 200 becomes 0.
    const TownRegionInfo& info = TownRegions[CurrentRegion()];
    return (cell >= 0 && cell < info.columns * info.rows) ? cell : 0;
}

// Puts the cursor on the middle of a cell: 273 in the first region gives x = 21 * 32 + 16 = 688
// and y = 9 * 32 + 16 = 304.
void CentreOn(int cell) {
    const TownRegionInfo& info = TownRegions[s.region];
    s.cell = cell;
    s.x = float((cell % info.columns) * 32 + 16);
    s.y = float((cell / info.columns) * 32 + 16);
}

// The region's default cell, or in the current map's region the current cell.
void PlaceCursorInRegion() {
    int cell = TownRegions[s.region].defaultCell;
    // Cell 0 stands for "no known cell" here, so the default is kept.
    if (s.region == CurrentRegion() && CurrentCell() != 0) cell = CurrentCell();
    CentreOn(cell);
}

void Setup() {
    s.availableCount = 0;
    for (int r = 0; r < 4; ++r) {
        // One bit per region: a value of 5 makes regions 0 and 2 available and the count 2.
        s.regionAvailable[r] = (Progress.visitedTowns >> r) & 1;
        s.availableCount += s.regionAvailable[r];
    }
    s.region = CurrentRegion();
    PlaceCursorInRegion();
    s.moving = 0;
    s.state = TownMapLoading;
}

// Leaves fadeAlpha alone: loading sets it to 255 before the fade in, and a fade out goes on from
// where that ended.
void StartFade(uint8_t out, TownMapStep after) {
    s.fadeOut = out;
    s.stateAfterFade = after;
    s.state = TownMapFading;
}

void Fade() {
    if (s.fadeOut == 0 ? StepFadeIn(s.fadeAlpha) : StepFadeOut(s.fadeAlpha)) s.state = s.stateAfterFade;
}

// A step of 3 is one region back modulo 4: from 0 it reaches 3. Unavailable regions are skipped,
// and the fourth try is the starting region, so with a single one available the cursor just
// returns to its place.
void StepRegion(int step) {
    PlaySoundEffect(SoundCursor);
    int region = s.region;
    for (int i = 0; i < 4; ++i) {
        region = (region + step) % 4;
        if (s.regionAvailable[region]) {
            s.region = region;
            PlaceCursorInRegion();
            return;
        }
    }
}

// Bounded by the table's size, not by the region's own grid; callers must expect null.
const TownPlace* Place(int region, int cell) {
    if (region < 0 || region >= 4 || cell < 0 || cell >= kTownMapCells) return nullptr;
    return &GetTownMapData().places[region][cell];
}

bool PlaceVisited(const TownPlace& place) { return place.map < kTownMapMaps && IsMapVisited(place.map); }

void Input() {
    const float speed = ButtonHeld(ButtonC) ? 8.0f : 4.0f;
    // Both region buttons are read: pressed together they step forward, then back.
    if (s.availableCount > 0) {
        if (ButtonPressed(ButtonPageDown)) StepRegion(1);
        if (ButtonPressed(ButtonPageUp)) StepRegion(3);
    }
    // The grid of the region shown from this frame on, also on the frame that
    // switches it.
    const TownRegionInfo& info = TownRegions[s.region];
    s.moving = 0;
    // The last pixel inside the grid: 28 columns give 895, and 895 / 32 is column 27, so the cell
    // below cannot run past the row.
    const float maxY = float(info.rows * 32 - 1), maxX = float(info.columns * 32 - 1);
    if (ButtonHeld(ButtonUp)) {
        s.moving = 1;
        if (s.y > 0) s.y = s.y - speed < 0 ? 0 : s.y - speed;
    } else if (ButtonHeld(ButtonDown)) {
        s.moving = 1;
        if (s.y < maxY) s.y = s.y + speed > maxY ? maxY : s.y + speed;
    }
    if (ButtonHeld(ButtonLeft)) {
        s.moving = 1;
        s.x = s.x - speed < 0 ? 0 : s.x - speed;
    } else if (ButtonHeld(ButtonRight)) {
        s.moving = 1;
        s.x = s.x + speed > maxX ? maxX : s.x + speed;
    }
    s.cell = info.columns * (int(s.y) / 32) + int(s.x) / 32;
    // With no direction held, the cursor snaps to the middle of a cell whose icon kind is neither
    // 0 nor 1; elsewhere it rests where it stopped.
    if (!s.moving && s.cell < kTownMapCells) {
        const uint8_t kind = TownPlaceIcon(s.region, s.cell);
        if (kind != 0 && kind != 1) CentreOn(s.cell);
    }
    if (ButtonPressed(ButtonConfirm) && s.travel) {
        const TownPlace* place = Place(s.region, s.cell);
        // Map 0 marks a cell with nowhere to travel to.
        if (place != nullptr && place->map != 0 && PlaceVisited(*place)) {
            PlaySoundEffect(SoundConfirm);
            PlayerMoveState.fieldItemRequest = 1;
            PlayerMoveState.fieldItem = kTownMapItem;
            PlayerMoveState.travelMap = place->map;
            CloseAllMenusFlag = 1;
            s.nextScene = FieldScene;
            StartFade(1, TownMapLeaving);
        }
    }
    // Cancel is read after confirm; a travel confirmed in this frame has
    // already left, so cancel with it goes nowhere else.
    if (s.state == TownMapInput && ButtonPressed(ButtonCancel)) {
        PlaySoundEffect(SoundCancel);
        s.nextScene = s.returnScene;
        StartFade(1, TownMapLeaving);
    }
}

}  // namespace

// Whether the map's visited bit is set (maps below 512).
static bool IsMapVisited(uint16_t map) { return map < kTownMapMaps && ((Progress.mapBits[map / 8] >> (map % 8)) & 1); }

// A visit can change a cell's kind, and with it both the drawn icon and the cursor's snapping.
static uint8_t TownPlaceIcon(int region, int cell) {
    const TownPlace* place = Place(region, cell);
    if (place == nullptr) return 0;
    return PlaceVisited(*place) ? place->iconVisited : place->iconUnvisited;
}

// The place's icon kind and label under the visited rule; kind 0 and an
// empty label for cells outside the region's table.
static const char* TownPlaceLabel(int region, int cell) {
    const TownPlace* place = Place(region, cell);
    if (place == nullptr) return "";
    return PlaceVisited(*place) ? place->labelVisited : place->labelUnvisited;
}

void OpenTownMap(uint8_t travel, SceneId returnScene) {
    s.returnScene = returnScene;
    s.state = TownMapSettingUp;
    s.travel = travel;
}

int InitTownMapScreen() {
    GetTownMapData();
    // Created once; a handle of 0 or below is tried again on the next call.
    if (townFont <= 0) townFont = CreateFontToHandle("MS Gothic", 14, 1, 1, -1, -1, 0);
    return 0;
}

void TownMapSceneUpdate() {
    switch (s.state) {
    case TownMapSettingUp:
        Setup();
        [[fallthrough]];
    case TownMapLoading:
        QueueImages();
        // Nothing is drawn until every image is there.
        if (CountPendingLoads() != 0) return;
        s.fadeAlpha = 255;
        StartFade(0, TownMapInput);
        Fade();
        break;
    case TownMapFading: Fade(); break;
    case TownMapInput: Input(); break;
    case TownMapLeaving:
        // Reached only after the fade out, and returns before drawing because the images are gone.
        FreeImages();
        CurrentScene = s.nextScene;
        s.state = TownMapSettingUp;
        return;
    default: s.state = TownMapSettingUp; return;
    }
    DrawTownMap();
}

void DrawTownMap() {
    if (GetWindowActiveFlag() == 0 && GetWindowModeFlag() == 0) return;
    if (DrawFrameFlag == 0) return;
    const TownRegionInfo& info = TownRegions[s.region];
    int w = 0, h = 0;
    GetImageSize(img.back, &w, &h);
    DrawImageStretched(0, 0, 2 * w, 2 * h, img.back, 1);
    GetImageSize(img.base[s.region], &w, &h);
    DrawImageStretched(info.originX, info.originY, info.originX + 2 * w, info.originY + 2 * h, img.base[s.region], 1);
    const bool hereRegion = s.region == CurrentRegion();
    for (int cell = 0; cell < info.columns * info.rows; ++cell) {
        const int x = info.originX + (cell % info.columns) * 32, y = info.originY + (cell / info.columns) * 32;
        const uint8_t kind = TownPlaceIcon(s.region, cell);
        // Only kinds 3 and 5 have a picture, frames 1 and 3.
        const int frame = kind == 3 ? 1 : kind == 5 ? 3 : -1;
        if (frame >= 0) DrawImageStretched(x, y, x + 32, y + 32, img.icon[frame], 1);
        if (hereRegion && cell == CurrentCell()) {
            GetImageSize(img.pIcon, &w, &h);
            DrawImageStretched(x, y - 14, x + 2 * w, y - 14 + 2 * h, img.pIcon, 1);
        }
    }
    ++s.blink;
    const int cx = info.originX + int(s.x), cy = info.originY + int(s.y);
    // Each cursor frame lasts 16 drawn frames.
    DrawImageRotated(cx, cy, 2.0, 0.0, img.csr[(s.blink / 16) % 2], 1);
    const char* label = s.cell < kTownMapCells ? TownPlaceLabel(s.region, s.cell) : "";
    DrawTextScaled(cx, cy, 2.0, 2.0, label, MakeColor(0, 0, 0), townFont, MakeColor(255, 255, 255));
    const int large = GetLargeFont(0);
    const int nameWidth = GetTextWidth(info.name, int(std::strlen(info.name)), large);
    GetImageSize(img.name, &w, &h);
    // The plate moves two pixels per pixel of name width, matching the doubled text, so its right
    // edge keeps a fixed distance from the name's end. A width of 100 puts its left edge at -98.
    const int nx = 2 * nameWidth - 298;
    DrawImageStretched(nx, 24, nx + 2 * w, 24 + 2 * h, img.name, 1);
    DrawTextScaled(20, 36, 2.0, 2.0, info.name, MakeColor(0, 0, 0), large, MakeColor(255, 255, 255));
    if (s.availableCount > 1) {
        GetImageSize(img.change, &w, &h);
        DrawImageStretched(560, 670, 560 + 2 * w, 670 + 2 * h, img.change, 1);
    }
    // Drawn last so that it covers everything.
    DrawFadeOverlay(s.fadeAlpha);
}
