// The ending (scene 24): 14 timeline states timed by the playing position of
// the ending music, drawn as background compositions of scrolling picture
// layers in which the player walks with a doll of the favourite species. A
// credits roll runs along the bottom during the first part; the doll parade
// (a line of field characters listed in a data file) walks in front of and
// behind the player when the opener asks for it.
#pragma once

#include <cstdint>

#include "data/scene_ids.h"

#include "data/progress.h"  // kStoryClearedFlag: set, confirm skips the ending

constexpr int kEndingStates = 14;
constexpr int kEndingDollRows = 1280;
constexpr int kCreditRows = 46;
constexpr int kCreditRowFrames = 266;
constexpr uint8_t kEndingMusic = 4;
constexpr uint32_t kEndingFinishedFlag = 8012;  // set when the ending was watched to its end

enum EndingSceneState : int32_t {
    EndingResetting = 0,
    EndingFading = 1,   // then stateAfterFade
    EndingLoading = 2,
    EndingRunning = 3,  // the timeline
    EndingLeaving = 4,  // frees the pictures and leaves
};

struct EndingStateRecord {
    EndingSceneState state;
    SceneId returnScene;
    uint8_t parade;          // 1: the doll parade walks
    uint8_t fadeDirection;   // 1 towards opaque, 0 towards clear
    EndingSceneState stateAfterFade;
    int32_t fadeAlpha;       // the scene's overlay, 6 per frame
    int32_t timelineIndex;   // 0-13
    int32_t background;      // 0-12
    int32_t backgroundFade;  // black over the background, 12 per frame
    int32_t letterbox;       // 0-50
    int32_t frameCounter;
    int32_t arrivalCounter;  // frames in backgrounds 9 and above
    int32_t creditsCounter;  // frames in backgrounds 1-8
    int32_t lastBackground;
};
extern EndingStateRecord Ending;

struct EndingImagesRecord {
    int back0;
    int back1[3], back2[4], back3[3], back4[2], back5[3], back6[3], back7[2];
    int back10[5];
    int back11;
    int creditBase, obj1;
};
extern EndingImagesRecord EndingImages;

// "endingState.csv": where each timeline state ends, in samples of the
// ending music (the label is not used).
struct EndingStateRow {
    int32_t endPosition;
    char label[64];
};
extern EndingStateRow EndingStateTable[kEndingStates];

// "endingDoll.csv": the walkers of the parade.
struct EndingDollRow {
    uint16_t chara;     // field character, 0 = no walker
    uint8_t kind;       // 1 fast on the back line, 2 on the front line, else the back line
    uint8_t motion;     // 1 quick steps, 2 turning, 3 bobbing, 4 spinning, else plain
    uint8_t direction;  // the row of the character's sheet (0-3)
};
extern EndingDollRow EndingDollTable[kEndingDollRows];

// Fixed per timeline state.
extern const int8_t EndingBackgrounds[kEndingStates];
extern const uint8_t EndingFadeFlags[kEndingStates];

struct CreditRow {
    const char* role;
    const char* names[2];
    int columns;  // 1: one name centred, else two side by side
};
extern const CreditRow EndingCredits[kCreditRows];

// Where the scene reads the ending music: its playing position in samples
// (0 without a handle) and whether it plays. Tests put a fake music here.
struct EndingMusicSource {
    int64_t (*position)();
    int (*playing)();
};
extern EndingMusicSource EndingMusic;

// The events' opener (with or without the parade): state 0, return to the
// field. The caller writes scene 24.
void OpenEnding(uint8_t parade);
void EndingSceneUpdate();
// Draws the frame as the record stands: the background, the letterbox, the
// credits and the fade.
void DrawCredits();
// Reads both tables; a file that cannot be read leaves its table as it was.
int LoadEndingData();

// One walker of the parade this frame: where and which cell of its sheet.
struct ParadePlacement {
    int x, y;
    int frame;
};
// False when row `row` draws nothing in pass `pass` (0 back, 1 front) at
// speed divisor `divisor`: no character, the other pass, or off screen.
bool PlaceParadeWalker(int row, int divisor, int pass, ParadePlacement& out);
// The credits' alpha at phase 0-265 of a row.
int CreditAlpha(int phase);
