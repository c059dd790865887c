// Talk scripts: a talk text names its speaker and stand picture and holds the
// lines that the talk window types, with control lines that change the
// speaker, the picture or the expression on the way; a talk can end in a
// yes/no box, a Buy/Sell/Leave box or a list of choices from a list file.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kTalkTableSize = 32;
constexpr int kTalkNameSize = 32;
constexpr int kTalkLineSize = 128;
// The talk text after its replacements, terminator included.
constexpr int kTalkTextCapacity = 8192;
constexpr int kTalkListRows = 32;
constexpr int kTalkListTextSize = 64;

enum TalkWindowMode : uint8_t { TalkPlain = 0, TalkYesNo = 1, TalkShop = 2, TalkList = 3 };

struct TalkListRow {
    char text[kTalkListTextSize];
    int32_t value;
};

// The talk window's steps.
enum TalkWindowStep : int32_t {
    TalkIdle = 0,
    TalkLoadPictures = 1,  // waits for the stand pictures to load
    TalkStandIn = 2,       // the stand picture slides and fades in
    TalkTyping = 3,        // the typewriter runs the text
    TalkStandOut = 4,      // the stand picture slides and fades out
    TalkChoosing = 5,      // the yes/no, shop or list choice
};

struct TalkWindowStateRecord {
    TalkWindowStep state;
    TalkWindowMode windowMode;
    int32_t hideCounter;
    uint8_t directionDismissal, largeText, hold;
    char speakerName[kTalkNameSize];
    uint16_t standCharacter;
    int32_t expression;
    float standOffset, standAlpha;
    uint16_t standTable[kTalkTableSize];
    int32_t expressionTable[kTalkTableSize];
    char nameTable[kTalkTableSize][kTalkNameSize];
    int32_t standCount, expressionCount, nameCount;  // entries read from the text
    int32_t standRead, expressionRead, nameRead;
    uint8_t switchPending;
    int32_t entryCounter;
    int32_t lastResult;
    TalkListRow rows[kTalkListRows];
    int32_t rowCount;
    int32_t cancelValue, chosenValue;
    uint8_t cursor, scrollTop;
    int32_t pageCursorCounter, arrowCounter;
};
extern TalkWindowStateRecord TalkWindowState;
extern char TalkText[kTalkTextCapacity];

// What the replacements put in for the player, the doll and the favourite.
struct TalkNames {
    const char* player;
    const char* parameter;
    const char* doll;
    uint8_t sex;
    const char* favouriteCharacter;
    const char* favouriteDoll;
};

// Reads a talk text from its file image into TalkText and the window's
// tables (speaker, stand and expression), then applies the replacements.
// The stand character and expression are checked against the stand table.
void ParseTalkText(const char* data, size_t size, const TalkNames& names);
// The replacements alone, from `in` into `out` (capacity bytes): never
// writes past the capacity; names are copied as text, never as codes.
void ApplyTalkReplacements(const char* in, char* out, size_t capacity, const TalkNames& names);

void ResetTalkWindow();
int LoadTalkText(uint16_t talk);
int PrepareTalk(uint16_t talk);
// Reads a choice list from its file image (format 1: two-flag rows).
void ParseTalkList(const char* data, size_t size, uint16_t format);
void LoadTalkList(uint16_t list, uint16_t format);
// What RunTalk answers. A yes/no window answers TalkDone for Yes and
// TalkAnsweredNo for No or a cancel; the shop's window TalkChoseBuy or
// TalkChoseSell, or TalkDone when it is left.
enum TalkResult : int {
    TalkDone = 0,  // the talk was closed (or answered as above)
    TalkRunning = 1,
    TalkAnsweredNo = 2,
    TalkChoseBuy = 2,
    TalkChoseSell = 3,
};
TalkResult RunTalk(uint8_t hold, uint8_t noAdvance);
void DrawTalkWindow();
void DrawListFrame(int image, int left, int top);
