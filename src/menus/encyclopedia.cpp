/*
 * Shows the doll species by catalogue number, either as the list of caught dolls or as a chooser
 * for the favourite. EncyclopediaSceneUpdate builds the list, waits for the images, fades in,
 * handles keys, and after the fade out frees the images and returns to the earlier scene. Both
 * fades share one state, so whoever starts a fade first sets its direction and the state that
 * follows. The cursor record holds positions, each one less than the catalogue number, and
 * outlives the screen. The captions are separate: they are read once on first use and then kept.
 */
#include "menus/encyclopedia.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "archive/data_file.h"
#include "battle_scene/doll_pictures.h"
#include "data/csv_rows.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/geometry.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/text_draw.h"
#include "menus/menu_screen.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/window.h"

EncyclopediaCursorRecord EncyclopediaCursor;
EncyclopediaStateRecord Encyclopedia;

namespace {

EncyclopediaStateRecord& e = Encyclopedia;
EncyclopediaCursorRecord& c = EncyclopediaCursor;

// Indexed by a species' growth curve; DrawEncyclopedia shows 0 for a curve outside these five.
constexpr uint8_t kGrowthCost[5] = {80, 90, 100, 110, 120};
constexpr uint32_t kReceivedBecomeCaughtFlag = kAllBoxesFlag;

struct Images {
    int back, base1, base2, list1, list2, csr, bar;
} img;

const ScreenImage kImages[] = {
    {"book\\back.png", &img.back},   {"book\\base1.png", &img.base1}, {"book\\base2.png", &img.base2},
    {"book\\list1.png", &img.list1}, {"book\\list2.png", &img.list2}, {"book\\csr.png", &img.csr},
    {"book\\bar.png", &img.bar},
};

// Empty means not read yet. After loading it holds one entry per species, whether or not the file
// could be read.
std::vector<std::string> captions;
// The mode of the previous opening, kept so that OpenEncyclopedia can tell when the cursor belongs
// to the other list.
EncyclopediaMode lastMode = EncyclopediaCaughtList;

// Bits are packed lowest first: n = 10 reads bit 2 of byte 1.
int GetBitOf(const uint8_t* bits, int n) { return (bits[n / 8] >> (n % 8)) & 1; }

void StartFadeOut() {
    e.state = EncyclopediaFading;
    e.fadeOut = 1;
    e.stateAfterFade = EncyclopediaLeaving;
}

void Fade() {
    if (e.fadeOut ? StepFadeOut(e.fadeAlpha) : StepFadeIn(e.fadeAlpha)) e.state = e.stateAfterFade;
}

// Pressed, or held past 24 frames every `every` frames.
bool Repeat(Button button, int every) {
    const int32_t n = GetButtonCount(button);
    // The first repeat depends on the interval, as the count must leave remainder 1. An interval
    // of 8 fires at frames 25, 33 and 41; an interval of 16 skips 25 (remainder 9) and first fires
    // at 33.
    return n == 1 || (n > 24 && n % every == 1);
}

// The cursor runs over every catalogue position up to the last species listed
// (a missing number is an empty row it passes over). Each of the four moves
// is tried in turn, so two keys in one frame both move, each with its sound.
void Input() {
    // With nothing listed this is -1, so neither downward move can pass its test.
    const int last = e.span - 1;
    if (Repeat(ButtonUp, 8) && c.cursor > 0) {
        --c.cursor;
        if (c.cursor < c.scroll) --c.scroll;
        PlaySoundEffect(SoundCursor);
    }
    if (Repeat(ButtonDown, 8) && c.cursor < last) {
        ++c.cursor;
        // The view scrolls one row early, so the cursor never rests on the last row drawn. With 7
        // rows and scroll 0, moving to position 6 sets scroll to 1 and leaves the cursor on the
        // sixth row.
        if (c.cursor == c.scroll + e.rows - 1) ++c.scroll;
        PlaySoundEffect(SoundCursor);
    }
    if (Repeat(ButtonPageDown, 16) && c.cursor < last) {
        c.cursor = std::min(c.cursor + 10, last);
        // Keeps the same margin after a jump: cursor 16 with 7 rows gives scroll 11, again the
        // sixth row.
        if (c.cursor > c.scroll + e.rows - 2) c.scroll = c.cursor - e.rows + 2;
        PlaySoundEffect(SoundCursor);
    }
    if (Repeat(ButtonPageUp, 16) && c.cursor > 0) {
        c.cursor = std::max(c.cursor - 10, 0);
        if (c.cursor < c.scroll) c.scroll = c.cursor;
        PlaySoundEffect(SoundCursor);
    }
    // 0 when the position holds no species.
    const uint16_t under = (c.cursor >= 0 && c.cursor < kCatalogueSize) ? e.list[c.cursor] : 0;
    for (int s = 0; s < kSpeciesCount; ++s)
        if (s != under) MarkDollImagesForRelease(uint16_t(s));
    // Only the picture under the cursor is kept. The loop above marks all others for release on
    // each input frame, which limits what a long scroll leaves in memory.
    if (e.mode == EncyclopediaCaughtList && under != 0) QueueDollImages(under);
    // Cancel starts the fade out: a confirm of the same frame does nothing.
    if (MenuPress(ButtonCancel)) {
        PlaySoundEffect(SoundCancel);
        if (e.mode == EncyclopediaFavouriteChooser) Progress.favouriteSpecies = 0;
        StartFadeOut();
        return;
    }
    if (e.mode == EncyclopediaFavouriteChooser && MenuPress(ButtonConfirm)) {
        // An empty row stores 0, the same value that cancel writes.
        if (under < kSpeciesCount) Progress.favouriteSpecies = under;
        PlaySoundEffect(SoundConfirm);
        StartFadeOut();
    }
}

void FreeImages() {
    FreeScreenImages(kImages);
    for (auto& species : DollPictureCache.releasePending)
        for (uint8_t& flag : species) flag = 1;
    for (auto& species : DollPictureCache.inUse)
        for (uint8_t& flag : species) flag = 0;
    // Setting the state back to list building makes the next visit start afresh, since nothing
    // else on the way out resets it.
    CurrentScene = e.returnScene;
    e.state = EncyclopediaBuildingList;
}

void DrawDoubled(int x, int y, int image) {
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    DrawImageStretched(x, y, x + 2 * w, y + 2 * h, image, 1);
}

}  // namespace

void LoadDollCaptions() {
    if (!captions.empty()) return;
    // Each entry gets its placeholder first, so a missing file, a short file or a bad row leaves a
    // usable text such as "doll007".
    captions.assign(kSpeciesCount, std::string());
    char text[16];
    for (int s = 0; s < kSpeciesCount; ++s) {
        std::snprintf(text, sizeof text, "doll%03d", s);
        captions[size_t(s)] = text;
    }
    UseGameArchiveSettings();
    std::vector<std::string> rows;
    ReadCsvRows(DataFilePath(kDollDataFolder, "DollCaption.csv").c_str(), 0, kCsvEveryLine, rows);
    for (size_t s = 0; s < rows.size() && s < size_t(kSpeciesCount); ++s) {
        char a[128], b[128], caption[1024];
        // The row's place in the file is the species number; the first two columns are read only
        // to get past them. An empty column makes the scan stop short of 3 fields, and the
        // placeholder stays.
        if (std::sscanf(rows[s].c_str(), "%127[^,],%127[^,],%1023[^\r\n]", a, b, caption) < 3) continue;
        std::string line = caption;
        ReplaceAllInString("\n", "\\n", line);
        captions[s] = line;
    }
}

// An unknown species gets the caption of species 0. The reference stays valid because the list is
// not changed once it is loaded.
const std::string& DollCaption(uint16_t species) {
    LoadDollCaptions();
    return captions[species < kSpeciesCount ? species : 0];
}

void OpenEncyclopedia(EncyclopediaMode mode) {
    e.returnScene = FieldScene;
    e.state = EncyclopediaBuildingList;
    if (mode != lastMode) c.cursor = 0;
    lastMode = mode;
    e.mode = mode;
    // The row count is fixed here because both the scrolling and the list building depend on it.
    e.rows = mode == EncyclopediaCaughtList ? 7 : 8;
}

static void BuildEncyclopediaList() {
    e.count = 0;
    e.span = 0;
    std::fill(std::begin(e.list), std::end(e.list), uint16_t(0));
    std::fill(std::begin(e.visible), std::end(e.visible), uint8_t(0));
    const bool flag7 = GetStoryFlag(kReceivedBecomeCaughtFlag) != 0;
    for (int s = 0; s < kSpeciesCount; ++s) {
        const uint16_t n = GetDollSpecies(uint32_t(s)).catalogueNumber;
        // Catalogue numbers run 1-512; others are not listed.
        if (n == 0 || n > kCatalogueSize) continue;
        // When two species share a catalogue number, the one with the higher index takes the row.
        e.list[n - 1] = uint16_t(s);
        // With the story flag set, having received a doll counts as having caught it. The bit is
        // written to the progress record itself, and before the next line reads it.
        if (flag7 && GetBitOf(Progress.receivedBits, s)) SetCaughtBit(uint32_t(s));
        if (GetCaughtBit(uint32_t(s)) || e.mode == EncyclopediaFavouriteChooser) e.visible[n - 1] = 1;
        ++e.count;
        // Gaps count towards the span: species with numbers 1, 2 and 5 give a span of 5 with two
        // empty rows.
        e.span = std::max(e.span, int32_t(n));
    }
    if (e.mode == EncyclopediaFavouriteChooser) {
        // The chooser opens on the favourite's own row (a species without a
        // catalogue number: the first row).
        const uint16_t favourite = Progress.favouriteSpecies < kSpeciesCount ? Progress.favouriteSpecies : 0;
        const int number = GetDollSpecies(favourite).catalogueNumber;
        c.cursor = number <= kCatalogueSize ? std::max(number - 1, 0) : 0;
    }
    c.cursor = std::clamp(c.cursor, 0, std::max(e.span - 1, 0));
    // Stops the list from scrolling past its end. With span 20, 7 rows and the cursor at 18,
    // scroll becomes 14, the same value that Input reaches at the end of the list; a list shorter
    // than the window gives 0.
    c.scroll = std::max(std::min(c.cursor, e.span - e.rows + 1), 0);
    e.state = EncyclopediaLoading;
    e.fadeOut = 0;
    e.fadeAlpha = 255;
    e.stateAfterFade = EncyclopediaInput;
}

int EncyclopediaBarY() {
    const int h = e.mode == EncyclopediaCaughtList ? 206 : 224;
    // Also prevents a division by zero when just one position is listed.
    if (e.span < 2) return 76;
    // The position is worked out at half scale and then doubled, so the bar moves in steps of 2.
    // In the caught list it runs from 76 to 2 * 206 + 76 = 488; cursor 50 of span 101 gives 282.
    return 2 * int(std::trunc(double(c.cursor) * h / (e.span - 1))) + 76;
}

void EncyclopediaSceneUpdate() {
    switch (e.state) {
    case EncyclopediaBuildingList:
        BuildEncyclopediaList();
        [[fallthrough]];
    case EncyclopediaLoading:
        QueueScreenImages(kDollImageFolder, kImages);
        // Nothing is drawn while images load. The state is already EncyclopediaLoading by then, so
        // the list is not built again on each waiting frame.
        if (LoadsPending()) return;
        e.state = EncyclopediaFading;
        [[fallthrough]];
    case EncyclopediaFading: Fade(); break;
    case EncyclopediaInput: Input(); break;
    case EncyclopediaLeaving: FreeImages(); return;
    default: e.state = EncyclopediaBuildingList; return;
    }
    DrawEncyclopedia();
}

void DrawEncyclopedia() {
    if (GetWindowActiveFlag() == 0 && GetWindowModeFlag() == 0) return;
    if (DrawFrameFlag == 0) return;
    // 5376 is 96 whole walk cycles of 56 frames, so the wrap causes no jump in the animation.
    e.pictureClock = (e.pictureClock + 1) % 5376;
    DrawDoubled(0, 0, img.back);
    const uint32_t black = MakeColor(0, 0, 0);
    for (int r = 0; r < e.rows; ++r) {
        const int y = 90 + 70 * r, p = c.scroll + r;
        // Skipping an empty position also skips its cursor image.
        if (p < 0 || p >= kCatalogueSize || e.list[p] == 0) continue;
        const uint16_t species = e.list[p];
        DrawImageScaled(60, y - 14, e.mode == EncyclopediaCaughtList ? img.list1 : img.list2, 2.0f, 1);
        if (e.visible[p]) {
            DrawImageScaled(46, y - 36, GetDollIconHandle(species), 2.0f, 1);
            const char* name = e.mode == EncyclopediaFavouriteChooser
                                   ? TableStringAt(GetDollNameTable().column1, species)
                                   : TableStringAt(GetDollNameTable().names, species);
            DrawTextScaled(120, y, 2.0, 2.0, name, black, GetMediumFont(0));
        } else {
            DrawTextScaledDefault(120, y, 2.0, 2.0, "???", black);
        }
        if (p == c.cursor) DrawDoubled(20, y, img.csr);
    }
    // Drawn after the rows so that the frame covers what sticks out of the list area.
    DrawDoubled(0, 0, e.mode == EncyclopediaCaughtList ? img.base1 : img.base2);
    DrawDoubled(e.mode == EncyclopediaCaughtList ? 504 : 588, EncyclopediaBarY(), img.bar);
    if (e.mode == EncyclopediaFavouriteChooser) {
        DrawWrappedTextScaled(32, 586, 928, "Who's your favorite Lanternfall character?", black, GetMediumFont(0), 2.0,
                              2.0);
    } else {
        char digits[64], text[96];
        FormatFullWidthNumber(digits, sizeof digits, CountCaughtSpecies(), 1);
        std::snprintf(text, sizeof text, "%s Caught", digits);
        DrawTextRightAlignedScaled(930, 14, black, 2.0, 2.0, text, GetMediumFont(0));
        const uint16_t under = (c.cursor >= 0 && c.cursor < kCatalogueSize) ? e.list[c.cursor] : 0;
        // A species under the cursor implies that the cursor is in range, so the visible table can
        // be read. Uncaught dolls show no cost, picture or caption.
        if (under != 0 && e.visible[c.cursor]) {
            const uint8_t curve = GetDollSpecies(under).growthCurve;
            FormatFullWidthNumber(digits, sizeof digits, curve < 5 ? kGrowthCost[curve] : 0, 1);
            std::snprintf(text, sizeof text, "\x82\x62\x82\x6e\x82\x72\x82\x73:    %6s", digits);
            DrawTextScaled(670, 468, 2.0, 2.0, text, black, GetMediumFont(-4));
            // The walk runs through cells 8, 9, 10, 9 of style 0, each for 14 frames.
            int k = (e.pictureClock / 14) % 4;
            if (k == 3) k = 1;
            const int cell = DollPictureCache.handles[under][0][8 + k];
            int w = 0, h = 0;
            GetImageSize(cell, &w, &h);
            DrawImageStretched(480, -90, 480 + 4 * w, -90 + 4 * h, cell, 1);
            DrawWrappedTextScaled(32, 546, 928, DollCaption(under).c_str(), black, GetMediumFont(0), 2.0, 2.0);
        }
    }
    DrawFadeOverlay(e.fadeAlpha);
}
