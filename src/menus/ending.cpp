/*
 * Plays the ending: backgrounds with the player and the favourite doll walking, an optional
 * parade, and the staff credits. The music leads, for RunEndingTimeline compares its position with
 * the loaded state table to decide when the background changes, while movement and credits count
 * frames. EndingSceneUpdate resets and loads, requests the music once the images are ready, fades
 * in, runs the timeline and fades out. DrawCredits then draws the frame from the shared Ending
 * record. OpenEnding sets the starting state, the return scene and whether the parade walks, so it
 * has to run first.
 */
#include "menus/ending.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "data/csv_rows.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "field/field_objects.h"
#include "field/player_move.h"
#include "framework/constants.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/screen_images.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menus/menu_screen.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "platform/files.h"

static int GetPlayerChipFrame(uint8_t sex, int frame);

static void DrawEndingParade(int divisor, int pass);

EndingStateRecord Ending;
EndingImagesRecord EndingImages;
EndingStateRow EndingStateTable[kEndingStates];
EndingDollRow EndingDollTable[kEndingDollRows];

// Gives the background for each timeline state. Background 0 has no case in DrawBackground, so
// that state shows just the cleared black screen.
const int8_t EndingBackgrounds[kEndingStates] = {12, 0, 1, 2, 3, 4, 5, 6, 1, 1, 1, 9, 10, 11};
// In the state that is ending, 1 darkens the picture fully before the timeline moves on and 0
// changes the background in one cut.
const uint8_t EndingFadeFlags[kEndingStates] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 1, 1};

// The last number tells DrawCredits how to lay out the names: 1 centres the first name, 2 places
// the names side by side. Rows are shown in this order.
const CreditRow EndingCredits[kCreditRows] = {
    {"Staff", {"", ""}, 1},
    {"Producer", {"The Source Port Team", ""}, 1},
    {"Director", {"The Source Port Team", ""}, 1},
    {"Scenario", {"Story Writer", "Event Writer"}, 2},
    {"Script", {"Event Writer", ""}, 1},
    {"Planning", {"Game Planner", "Balance Planner"}, 2},
    {"Battle System", {"Battle Designer", "Rules Programmer"}, 2},
    {"Skill Design", {"Skill Designer", "Balance Planner"}, 2},
    {"Doll Design", {"Doll Designer", "Style Designer"}, 2},
    {"Doll Illustrations", {"Illustrator A", "Illustrator B"}, 2},
    {"Costumes", {"Costume Designer", ""}, 1},
    {"Character Design", {"Character Designer", ""}, 1},
    {"Stand Pictures", {"Illustrator A", "Illustrator C"}, 2},
    {"Field Graphics", {"Map Artist", "Chip Artist"}, 2},
    {"Map Design", {"Map Designer", "Event Writer"}, 2},
    {"Menu Design", {"Interface Designer", ""}, 1},
    {"Skill Animations", {"Effects Artist A", "Effects Artist B"}, 2},
    {"Opening Movie", {"Movie Maker", ""}, 1},
    {"Title Logo", {"Logo Designer", ""}, 1},
    {"Music", {"Composer A", "Composer B"}, 2},
    {"Arrangement", {"Arranger", ""}, 1},
    {"Sound Effects", {"Sound Designer", ""}, 1},
    {"Main Programming", {"Lead Programmer", ""}, 1},
    {"Battle Programming", {"Rules Programmer", "Scene Programmer"}, 2},
    {"Field Programming", {"Field Programmer", ""}, 1},
    {"Menu Programming", {"Menu Programmer", ""}, 1},
    {"Network Programming", {"Network Programmer", ""}, 1},
    {"Tools", {"Tool Programmer", ""}, 1},
    {"Data Entry", {"Data Editor A", "Data Editor B"}, 2},
    {"Doll Operators", {"Operator Designer", ""}, 1},
    {"Tournament", {"Balance Planner", ""}, 1},
    {"Encyclopedia Texts", {"Text Writer", ""}, 1},
    {"Translation", {"Translator A", "Translator B"}, 2},
    {"Proofreading", {"Proofreader", ""}, 1},
    {"Debugging", {"Tester A", "Tester B"}, 2},
    {"Balance Testing", {"Tester C", "Tester D"}, 2},
    {"Network Testing", {"Tester E", "Tester F"}, 2},
    {"Special Thanks", {"Everyone Who Played", ""}, 1},
    {"Special Thanks", {"Everyone Who Tested", ""}, 1},
    {"Special Thanks", {"Everyone Who Drew", ""}, 1},
    {"Special Thanks", {"Everyone Who Composed", ""}, 1},
    {"Special Thanks", {"Our Families", "Our Friends"}, 2},
    {"Platform Layer", {"SDL2", "OpenGL ES 3"}, 2},
    {"Libraries", {"zlib, libpng", "Ogg, Vorbis, Theora"}, 2},
    {"Presented by", {"The Source Port Team", ""}, 1},
    {"Thank you for playing!", {"", ""}, 1},
};

// An unusable handle or a negative answer counts as position 0, so the timeline sees the start of
// the music.
static int64_t KitEndingMusicPosition() {
    const int handle = BgmHandles[kEndingMusic];
    if (handle == 0 || handle == -1) return 0;
    const int64_t position = GetSoundPosition(handle);
    return position < 0 ? 0 : position;
}

// The kit's reads of music 4's sound handle.
static int KitEndingMusicPlaying() {
    const int handle = BgmHandles[kEndingMusic];
    if (handle == 0 || handle == -1) return 0;
    // Only an answer of exactly 1 counts as playing; anything else reads as stopped.
    return IsSoundPlaying(handle) == 1 ? 1 : 0;
}

// The timeline reads the music only through these two functions, so assigning other functions is
// enough to drive it from another source.
EndingMusicSource EndingMusic = {KitEndingMusicPosition, KitEndingMusicPlaying};

namespace {

EndingStateRecord& s = Ending;
EndingImagesRecord& img = EndingImages;

const ScreenImage kImages[] = {
    {"back0.png", &img.back0},      {"back10.png", &img.back1[0]},  {"back11.png", &img.back1[1]},
    {"back12.png", &img.back1[2]},  {"back20.png", &img.back2[0]},  {"back21.png", &img.back2[1]},
    {"back22.png", &img.back2[2]},  {"back23.png", &img.back2[3]},  {"back30.png", &img.back3[0]},
    {"back31.png", &img.back3[1]},  {"back32.png", &img.back3[2]},  {"back40.png", &img.back4[0]},
    {"back41.png", &img.back4[1]},  {"back50.png", &img.back5[0]},  {"back51.png", &img.back5[1]},
    {"back52.png", &img.back5[2]},  {"back60.png", &img.back6[0]},  {"back61.png", &img.back6[1]},
    {"back62.png", &img.back6[2]},  {"back70.png", &img.back7[0]},  {"back71.png", &img.back7[1]},
    {"back100.png", &img.back10[0]}, {"back101.png", &img.back10[1]}, {"back102.png", &img.back10[2]},
    {"back103.png", &img.back10[3]}, {"back104.png", &img.back10[4]}, {"back110.png", &img.back11},
    {"creditBase.png", &img.creditBase}, {"obj1.png", &img.obj1},
};

// While the fade runs, RunEndingTimeline is not called, so the frame counter stops and the picture
// stands still under the fade.
void FadeOutTo(EndingSceneState after) {
    s.fadeDirection = 1;
    s.stateAfterFade = after;
    s.state = EndingFading;
}

// Steps through 0, 1, 0, 2: neutral, one foot, neutral, other foot. The double modulo keeps the
// index valid for a negative k, so -1 reads the fourth entry.
int StepFrame(int k) {
    static const int kSteps[4] = {0, 1, 0, 2};
    return kSteps[((k % 4) + 4) % 4];
}

// --- Drawing -------------------------------------------------------------------------------

void DrawAt(int x, int y, int image, double scale) {
    // Skips an image that has no handle or cannot be measured; the scaled size is rounded to the
    // nearest pixel.
    int w = 0, h = 0;
    if (image <= 0 || GetImageSize(image, &w, &h) != 0) return;
    DrawImageStretched(x, y, x + int(w * scale + 0.5), y + int(h * scale + 0.5), image, 1);
}

// A layer scrolling right by `speed` pixels a frame, drawn twice 1200 apart.
void Layer(int image, double speed, int y = 0) {
    // The offset runs from 0 to 2399 and the two copies stay 1200 apart. At speed 4, frame 300
    // draws them at 0 and 1200, and frame 301 at 4 and -1196: the copy that passed the right edge
    // comes back on the left.
    const int64_t s2 = int64_t(std::floor(double(s.frameCounter) * speed)) % 2400;
    DrawAt(int(s2 - 1200), y, image, 4.0);
    DrawAt(int(s2 <= 1200 ? s2 : s2 - 2400), y, image, 4.0);
}

void Player(int base, int x = 480 - 32, int y = 360 - 8, bool standing = false) {
    const int c = s.frameCounter;
    // Cell 9 is the standing pose; otherwise the base picks the row of the sheet and the step is
    // added to it.
    const int frame = standing ? 9 : base + StepFrame(c / 8);
    DrawImageRotated(x, y, 4.0, 0.0, GetPlayerChipFrame(Progress.sex, frame), 1);
}

void Partner(int stepDivisor) {
    const int c = s.frameCounter;
    // The doll drifts by up to 8 pixels to either side, in steps of 2, over 720 frames.
    const int x = 480 + 48 + 2 * int(std::trunc(4.0 * std::sin(PI * c / 360.0)));
    DrawImageRotated(x, 360 - 8, 4.0, 0.0,
                     GetCharaFrameHandle(Progress.favouriteSpecies, 0, uint32_t(3 + StepFrame(c / stepDivisor))), 1);
}

void Walkers(int playerBase, int partnerDivisor, int paradeDivisor) {
    // The parade is drawn in two passes with the couple in between, so some walkers pass behind
    // them and others in front.
    DrawEndingParade(paradeDivisor, 0);
    Player(playerBase);
    Partner(partnerDivisor);
    DrawEndingParade(paradeDivisor, 1);
}

// back100 scrolls right by one pixel every 8 frames.
void ArrivalSky() {
    // Same wrapping as Layer, with copies 960 apart and a full turn of 1920.
    const int sx = (s.frameCounter / 8) % 1920;
    DrawAt(sx - 960, 0, img.back10[0], 2.0);
    DrawAt(sx <= 960 ? sx : sx - 1920, 0, img.back10[0], 2.0);
}

void DrawBackground() {
    const int c = s.frameCounter;
    switch (s.background) {
    case 1:
    case 8: {
        // Background 8 shows the layers of background 1 at half speed, with slower walkers to
        // match.
        const double k = s.background == 8 ? 0.5 : 1.0;
        Layer(img.back1[0], 0.5 * k);
        Layer(img.back1[1], 2 * k);
        Layer(img.back1[2], 4 * k);
        if (s.background == 8) Walkers(3, 8, 2);
        else Walkers(15, 6, 1);
        break;
    }
    case 2:
        Layer(img.back1[0], 0.5);
        Layer(img.back2[0], 1);
        Layer(img.back2[1], 2);
        Layer(img.back2[2], 4);
        Walkers(15, 6, 1);
        // Drawn after the walkers and without scrolling, as a fixed foreground.
        DrawAt(0, 0, img.back2[3], 4.0);
        break;
    case 3: {
        Layer(img.back3[0], 1);
        // This layer also falls by 8 pixels a frame. Four copies 576 apart keep the screen covered
        // over the whole range of ty, and since 1152 is two copies high, the wrap after 144 frames
        // is not visible.
        const int ty = (8 * c) % 1152;
        for (int y : {ty - 1152, ty - 576, ty, ty + 576}) Layer(img.back3[1], 1, y);
        Layer(img.back3[2], 4);
        Walkers(15, 6, 1);
        break;
    }
    case 4:
        Layer(img.back4[0], 4);
        Walkers(15, 6, 1);
        // The nearest layer: it lies in front of the walkers and moves faster than the ground at
        // 4.
        Layer(img.back4[1], 6);
        break;
    case 5:
        Layer(img.back5[0], 1);
        Layer(img.back5[1], 2);
        Layer(img.back5[2], 4);
        Walkers(15, 6, 1);
        break;
    case 6:
        Layer(img.back1[0], 0.5);
        Layer(img.back6[0], 1);
        Layer(img.back6[1], 2);
        Layer(img.back6[2], 4);
        Walkers(15, 6, 1);
        break;
    case 7:
        Layer(img.back7[0], 1);
        Layer(img.back7[1], 4);
        Walkers(15, 6, 1);
        break;
    case 9: {
        ArrivalSky();
        DrawAt(0, 0, img.back10[1], 2.0);
        DrawAt(680, 300 + int(std::trunc(4.0 * std::sin(PI * c / 180.0))), img.obj1, 2.0);
        DrawAt(0, 0, img.back10[2], 2.0);
        DrawAt(0, 0, img.back10[3], 2.0);
        // The couple walks up from below the screen, from y = 776 to 352, and stands still once t
        // reaches 424 after 212 frames. Background 10 starts them at 360 - 8 = 352 in the same
        // pose, so the cut between the two does not show.
        const int t = std::min(2 * s.arrivalCounter, 424);
        const bool standing = t >= 424;
        const int y = 360 + 416 - t;
        // Each keeps its own pace: the player a step every 8 frames, the doll every 6.
        const int playerStep = StepFrame(c / 8), partnerStep = StepFrame(c / 6);
        DrawImageRotated(480 - 32, y, 4.0, 0.0, GetPlayerChipFrame(Progress.sex, standing ? 9 : 9 + playerStep), 1);
        DrawImageRotated(480 + 32, y, 4.0, 0.0,
                         GetCharaFrameHandle(Progress.favouriteSpecies, 0, uint32_t(standing ? 9 : 9 + partnerStep)), 1);
        DrawAt(0, 0, img.back10[4], 2.0);
        break;
    }
    case 10: {
        ArrivalSky();
        // The layers slide down at different speeds to give depth: the farthest moves half a pixel
        // a frame, the next 1, the couple and their ground 2, and the nearest 4. All but the
        // nearest stop at frame 240; that one is 720 down by frame 180.
        const int f = std::min(s.arrivalCounter / 2, 120);
        DrawAt(0, f, img.back10[1], 2.0);
        DrawAt(680, 300 + f + int(std::trunc(4.0 * std::sin(PI * c / 180.0))), img.obj1, 2.0);
        DrawAt(0, std::min(s.arrivalCounter, 240), img.back10[2], 2.0);
        const int e = std::min(2 * s.arrivalCounter, 480);
        DrawAt(0, e, img.back10[3], 2.0);
        DrawImageRotated(480 - 32, 360 + e - 8, 4.0, 0.0, GetPlayerChipFrame(Progress.sex, 9), 1);
        DrawImageRotated(480 + 32, 360 + e - 8, 4.0, 0.0, GetCharaFrameHandle(Progress.favouriteSpecies, 0, 9), 1);
        DrawAt(0, std::min(4 * s.arrivalCounter, 720), img.back10[4], 2.0);
        break;
    }
    case 11: DrawAt(0, 0, img.back11, 2.0); break;
    case 12: DrawAt(0, 0, img.back0, 1.0); break;
    default: break;
    }
}

void Overlay(int image, int alpha) {
    FillImage(image, 0, 0, 1, 255);
    // The blend mode applies to later drawing as well, so it is put back to full once the overlay
    // is drawn.
    SetBlendMode(kBlendAlpha, alpha);
    DrawImage(0, 0, image, 0);
    SetBlendMode(kBlendAlpha, 255);
}

}  // namespace

// The cell of the player's walking chip set (48 cells, one set per sex); -1
// for frames above 47.
static int GetPlayerChipFrame(uint8_t sex, int frame) {
    if (frame < 0 || frame > 47) return -1;
    // A sex value above 1 falls back to the first set, which keeps the lookup inside the table.
    return PlayerImages.chips[sex > 1 ? 0 : sex][frame];
}

void OpenEnding(uint8_t parade) {
    s.returnScene = FieldScene;
    // Starting from the reset state makes the scene clear its counters and read its tables again
    // at each opening.
    s.state = EndingResetting;
    s.parade = parade;
}

// Reads both tables from the ending folder. Each table is cleared only after its file has been
// read, so a file that fails leaves the previous contents. The return value is 0 in each case.
int LoadEndingData() {
    UseGameArchiveSettings();
    std::vector<std::string> rows;
    const std::string statePath = DataFilePath(kEndingFolder, "endingState.csv");
    if (ReadCsvRows(statePath.c_str(), 0, kCsvEveryLine, rows)) {
        std::memset(EndingStateTable, 0, sizeof EndingStateTable);
        for (size_t i = 0; i < rows.size() && i < size_t(kEndingStates); ++i) {
            EndingStateRow& row = EndingStateTable[i];
            // The number alone is enough and the label may be missing. A row that does not parse
            // is logged and keeps end position 0, which the timeline takes as already passed.
            if (std::sscanf(rows[i].c_str(), "%d,%63s", &row.endPosition, row.label) < 1)
                LogPrintf("%s: line %d is not a state\n", ShownGamePath(statePath).c_str(), int(i) + 1);
        }
    }
    const std::string dollPath = DataFilePath(kEndingFolder, "endingDoll.csv");
    if (ReadCsvRows(dollPath.c_str(), 1, kCsvEveryLine, rows)) {
        std::memset(EndingDollTable, 0, sizeof EndingDollTable);
        for (size_t i = 0; i < rows.size() && i < size_t(kEndingDollRows); ++i) {
            int number = 0, chara = 0, kind = 0, motion = 0, direction = 0;
            if (std::sscanf(rows[i].c_str(), "%d,%d,%d,%d,%d", &number, &chara, &kind, &motion, &direction) != 5) {
                if (!rows[i].empty()) LogPrintf("%s: line %d is not a walker\n", ShownGamePath(dollPath).c_str(), int(i) + 2);
                // The row stays zeroed. Character 0 marks an empty place, which PlaceParadeWalker
                // skips, while later rows keep their own numbers and so their starting times.
                continue;
            }
            // A number that does not fit 16 bits would turn into another character, so it becomes
            // an empty place instead.
            if (chara < 0 || chara > UINT16_MAX) chara = 0;
            EndingDollTable[i] = {uint16_t(chara), uint8_t(kind), uint8_t(motion), uint8_t(direction & 3)};
        }
    }
    return 0;
}

static void ResetEndingScene() {
    s.timelineIndex = 0;
    s.background = 12;
    // Sets up the opening fade: from opaque at 255 down to 0, then into the timeline. The
    // letterbox starts at its full 50 pixels.
    s.stateAfterFade = EndingRunning;
    s.fadeDirection = 0;
    s.fadeAlpha = 255;
    s.frameCounter = 0;
    s.letterbox = 50;
    s.backgroundFade = 0;
    s.creditsCounter = 0;
    LoadEndingData();
}

static void QueueEndingImages() { QueueScreenImages(kEndingFolder, kImages); }

static void FreeEndingImages() {
    FreeScreenImages(kImages);
    CurrentScene = s.returnScene;
    RequestMusic(kSilenceMusic, 1);
}

static void EndingFade() {
    if (s.fadeDirection == 1) {
        // A full fade takes 43 frames either way: 42 steps make 252, and the next is cut off at
        // the limit. The state that follows has to be set beforehand.
        s.fadeAlpha += 6;
        if (s.fadeAlpha >= 255) {
            s.fadeAlpha = 255;
            s.state = s.stateAfterFade;
        }
    } else {
        s.fadeAlpha -= 6;
        if (s.fadeAlpha <= 0) {
            s.fadeAlpha = 0;
            s.state = s.stateAfterFade;
        }
    }
}

static void RunEndingTimeline() {
    ++s.frameCounter;
    const int bg = std::clamp(s.background, 0, kEndingStates - 1);
    const int64_t pos = EndingMusic.position() + (EndingFadeFlags[bg] == 1 ? 15000 : 0);
    const int index = std::clamp(s.timelineIndex, 0, kEndingStates - 1);
    // Before the state's end position the dark overlay clears by 12 a frame. Once the end is
    // reached, a state that fades darkens by 12 a frame and moves on when it reaches 255, after 22
    // frames from clear; the others move on at once. The timeline advances at most one state a
    // frame and stays on the last one.
    if (EndingStateTable[index].endPosition > pos) {
        s.backgroundFade = std::max(0, s.backgroundFade - 12);
    } else if (EndingFadeFlags[index] == 1) {
        s.backgroundFade += 12;
        if (s.backgroundFade >= 255) {
            s.backgroundFade = 255;
            s.timelineIndex = std::min(index + 1, kEndingStates - 1);
        }
    } else {
        s.timelineIndex = std::min(index + 1, kEndingStates - 1);
    }
    // Read after the timeline has moved, so after a fade the new background first appears while
    // the overlay is still opaque.
    s.background = EndingBackgrounds[s.timelineIndex];
    // The skip, like the end below, leaves: nothing after it counts in that
    // frame (the watched-to-the-end flag stays as it was).
    if (MenuPress(ButtonConfirm) && GetStoryFlag(kStoryClearedFlag)) {
        FadeOutTo(EndingLeaving);
        return;
    }
    // From background 9 on, the black bars open by one pixel a frame; for lower numbers they close
    // again up to 50.
    if (s.background >= 9) {
        ++s.arrivalCounter;
        s.letterbox = std::max(0, s.letterbox - 1);
        // The reset comes after the increment, so a new background gets 0 on its first frame and
        // its movement starts from the beginning.
        if (s.background != s.lastBackground) s.arrivalCounter = 0;
    } else {
        s.letterbox = std::min(50, s.letterbox + 1);
    }
    s.lastBackground = s.background;
    // Music that has been requested but has not started yet is not playing either. Without this
    // check, a key pressed in that gap would count as watching to the end.
    const bool waitingForMusic = MusicState.requestedBgm == kEndingMusic && MusicState.currentBgm != kEndingMusic;
    if (!waitingForMusic && !EndingMusic.playing() &&
        (MenuPress(ButtonConfirm) || MenuPress(ButtonCancel) || MenuPress(ButtonSpace))) {
        SetStoryFlag(kEndingFinishedFlag, 1);
        FadeOutTo(EndingLeaving);
        return;
    }
    // The credits run only over the walking backgrounds 1 to 8, and start again from the first row
    // if another background comes in between.
    if (s.background >= 1 && s.background <= 8) ++s.creditsCounter;
    else s.creditsCounter = 0;
}

// Works out where one parade walker stands in this frame and which cell it shows. Returns false,
// leaving out untouched, for a bad row, a divisor below 1, an empty place, a walker of the other
// pass, or one that is off the screen.
bool PlaceParadeWalker(int row, int a, int pass, ParadePlacement& out) {
    if (row < 0 || row >= kEndingDollRows || a < 1) return false;
    const EndingDollRow& d = EndingDollTable[row];
    if (d.chara == 0) return false;
    // Walkers of kind 2 belong to pass 1 and all others to pass 0, so none is drawn twice.
    if ((pass == 1) != (d.kind == 2)) return false;
    const int c = s.frameCounter, i = row;
    const double angle = PI * i + c * PI / 22.5;
    // The height of a hop, from 0 to 16 pixels. Even rows use the sine and odd rows the cosine, so
    // neighbours do not jump together.
    const int h = std::abs(int(std::trunc(16.0 * (i % 2 == 0 ? std::sin(angle) : std::cos(angle)))));
    int position;
    if (d.kind == 1) position = (3 * (c - 16 * i)) / a;
    else position = (2 * (c - 16 * i) * (d.motion != 1 ? 2 : 1)) / a;
    const int x = position - 1200;
    if (x < -127 || x > 1087) return false;
    const int k = (c + 8 * i) / (d.motion == 1 ? 8 : 16);
    int sheetRow = d.direction;
    // Motion 4 turns on the spot every 8 frames. Swapping rows 2 and 3 makes the order 0, 1, 3, 2
    // for a walker that starts with direction 0.
    if (d.motion == 4) {
        sheetRow = (d.direction + c / 8) % 4;
        if (sheetRow == 2) sheetRow = 3;
        else if (sheetRow == 3) sheetRow = 2;
    } else if (d.motion == 2) {
        // Motion 2 switches between rows 1 and 2 of the sheet every 32 frames.
        sheetRow = 1 + (c / 32) % 2;
    }
    int y = pass == 1 ? 360 + 32 : d.kind == 1 ? 360 - 128 : 360 - 16;
    if (d.motion == 1) y -= 16;
    if (d.motion == 3) y -= h;
    // The sheet has three cells to a row, so row 2 with step 1 is cell 7.
    out = {x, y, StepFrame(k) + 3 * sheetRow};
    return true;
}

static void DrawEndingParade(int divisor, int pass) {
    if (!s.parade) return;
    for (int row = 0; row < kEndingDollRows; ++row) {
        ParadePlacement p;
        if (!PlaceParadeWalker(row, divisor, pass, p)) continue;
        DrawImageRotated(p.x, p.y, 4.0, 0.0, GetCharaFrameHandle(EndingDollTable[row].chara, 0, uint32_t(p.frame)), 1);
    }
}

// Opacity of a credit row by its age in frames. It rises by 16 a frame up to 240, holds 255 from
// frame 16 to 200, then falls from 239 at frame 201 to 15 at frame 215 and stays at 0 from 216 on.
int CreditAlpha(int m) {
    if (m <= 15) return 16 * m;
    if (m <= 200) return 255;
    return std::max(0, 3455 - 16 * m);
}

void DrawCredits() {
    if (GetWindowActiveFlag() == 0 && GetWindowModeFlag() == 0) return;
    if (DrawFrameFlag == 0) return;
    SetDrawTarget(MainScreen);
    SetClearColor(0, 0, 0);
    ClearDrawTarget();
    DrawBackground();
    FillImage(HalfScreen, 0, 0, 1, 255);
    // Two black panels, each 720 high, slide in from above and below. With a letterbox of 50 they
    // cover y 0 to 50 and 670 to 720.
    DrawImageStretched(0, s.letterbox - 720, 960, s.letterbox, HalfScreen, 0);
    DrawImageStretched(0, 720 - s.letterbox, 960, 1440 - s.letterbox, HalfScreen, 0);
    // Drawn before the credits, so a change of background darkens the scene but not the text. The
    // scene's own fade at the end covers both.
    if (s.backgroundFade > 0) Overlay(FadeOverlay, s.backgroundFade);
    if (s.background >= 1 && s.background <= 8) {
        DrawAt(0, 440, img.creditBase, 2.0);
        // The upper bound keeps the row index inside the table; after the last row the base
        // picture stays without text.
        if (s.creditsCounter > 0 && s.creditsCounter < kCreditRows * kCreditRowFrames) {
            const CreditRow& row = EndingCredits[s.creditsCounter / kCreditRowFrames];
            const int font = GetMediumFont(0);
            const uint32_t white = MakeColor(255, 255, 255);
            SetBlendMode(kBlendAlpha, CreditAlpha(s.creditsCounter % kCreditRowFrames));
            DrawMultilineCentered(row.role, 480, 530, white, font, 2.0, 2.0);
            if (row.columns == 1) {
                DrawMultilineCentered(row.names[0], 480, 586, white, font, 2.0, 2.0);
            } else {
                DrawMultilineCentered(row.names[0], 240, 586, white, font, 2.0, 2.0);
                DrawMultilineCentered(row.names[1], 720, 586, white, font, 2.0, 2.0);
            }
            SetBlendMode(kBlendAlpha, 255);
        }
    }
    if (s.fadeAlpha > 0) Overlay(FadeOverlay, s.fadeAlpha);
}

void EndingSceneUpdate() {
    switch (s.state) {
    case EndingResetting:
        ResetEndingScene();
        s.state = EndingLoading;
        RequestMusic(kSilenceMusic, 1);
        [[fallthrough]];
    case EndingLoading:
        QueueEndingImages();
        if (CountPendingLoads() == 0) {
            s.state = EndingFading;
            // The music is requested only when all images are in, because the timeline follows its
            // position and would otherwise run ahead of the picture.
            RequestMusic(kEndingMusic, 0);
        }
        return;
    case EndingFading: EndingFade(); break;
    case EndingRunning: RunEndingTimeline(); break;
    case EndingLeaving:
        FreeEndingImages();
        s.state = EndingResetting;
        return;
    default: s.state = EndingResetting; return;
    }
    DrawCredits();
}
