// Event programs: one page of 32 fixed-size commands, read from an event file
// or written by the field's built-in programs, run by RunEventCommands once
// per field frame. Commands run one after another in the same frame until one
// has to wait (a talk, a move, a fade, a battle, a screen); that command runs
// again on the next frame with its per-command state kept, also across the
// scenes that an opcode opens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/puppet.h"
#include "field/event_ops.h"

constexpr int kEventCommands = 32;
constexpr int kEventPageSize = 640;
// The branch value that means "go on to the next command" in the branching
// opcodes that have that rule.
constexpr uint16_t kEventNext = 33;
// A page that runs this many commands in one frame without waiting is taken
// to loop forever and is ended.
constexpr int kEventCommandsPerFrame = 2048;

struct __attribute__((packed)) EventCommand {
    uint8_t opcode;  // an EventOp
    uint8_t a0;  // no-wait flag of the move opcodes 1-3
    uint16_t a1, a2, a3, a4, a5;
    uint8_t reserved[8];
};
static_assert(sizeof(EventCommand) == 20);

struct __attribute__((packed)) EventProgramRecord {
    EventCommand commands[kEventCommands];
};
static_assert(sizeof(EventProgramRecord) == kEventPageSize);
extern EventProgramRecord EventProgram;

struct EventOverlayRecord {
    int32_t alpha;       // 0..255
    uint8_t colourKind;  // 0 black, 1 white
};

// Story flags the field reads. Until kOpeningDoneFlag is set, the field's
// reset runs the opening (event file kOpeningEventFile) and the pause menu
// offers neither the bag, the profile nor saving; kEncyclopediaFlag (or
// owning kEncyclopediaItem) offers the pause menu's encyclopedia.
constexpr uint32_t kOpeningDoneFlag = 100;
constexpr uint32_t kEncyclopediaFlag = 3;
constexpr uint16_t kOpeningEventFile = 103;

// The steps of the battle opcodes (EventRun.battleStep). A wild battle sets
// up and starts at once; an operator battle talks first and after.
enum EventBattleStep : int32_t {
    BattleStepPrepare = 0,       // the encounter or the operator
    BattleStepOpenTalk = 1,      // operator: the talk before the battle opens
    BattleStepStart = 2,         // operator: the talk runs; then the battle starts
    BattleStepCountdown = 3,     // the transition's frames before the battle scene
    BattleStepReturn = 4,        // back from the battle scene: the fade back in
    BattleStepResult = 5,        // wild: the branch; operator: the talk after opens
    BattleStepAfterTalk = 6,     // operator: the talk after runs, then the branch
    BattleStepDone = 10,
};
// The steps of the save opcodes (EventRun.saveStep); the field draws the
// message box in the two middle ones.
enum EventSaveStep : int32_t {
    SaveStepBegin = 0,
    SaveStepSaving = 1,   // "Saving." while the save thread runs
    SaveStepResult = 2,   // how the save went
    SaveStepDone = 10,
};
// The steps of the healing with a jingle (EventRun.healStep).
enum EventHealStep : int32_t { HealStepFadeOut = 0, HealStepJingle = 1, HealStepFadeIn = 2 };

struct EventRunStateRecord {
    uint8_t running;
    int32_t index;           // 32 and above: the page has ended
    int32_t framesInCommand; // 0 on a command's first frame
    EventBattleStep battleStep;
    int32_t battleFrames;
    uint8_t subState;                  // the gift and shop opcodes' own steps
    EventSaveStep saveStep;
    int32_t saveFrames;
    EventHealStep healStep;
    uint16_t eventObject;    // the object that started the program; 0 for built-ins
    uint8_t letterbox;
    uint8_t screenPending;
    uint32_t fadeColour;
    EventOverlayRecord overlay;
    uint8_t moneyWindow, messageShown;
    int32_t messageResult;
    uint8_t battleTransition, battleKind;  // battleKind: the battle's BattleType
    uint8_t skip;            // button 5 or 6 newly pressed this frame
    uint8_t defeatedBackup[256];
    int32_t roundBackup;
    uint8_t giftJingle;     // the music an item gift plays: the key items have their own
    uint16_t shopTalks[3];  // the shop's greeting, after-deal and farewell talks
};
extern EventRunStateRecord EventRun;

// The event picture of opcode 11.
struct PictureHandleRecord {
    int handle;
    int32_t alpha;
};
extern PictureHandleRecord PictureHandle;

// Set while an event program, a talk or the pause menu holds the field.
extern uint8_t EventInputLock;
// What "\t" stands for in talks.
extern char TalkTextParameter[32];
// The doll record that gift and party opcodes work on.
extern PuppetRecord EventDollRecord;

// Zeroes the event command buffer (the program's static records, at start).
void ClearEventBuffer();
void ClearEventProgram(EventProgramRecord& program);
// The field reset: a fade-in program, or the opening (kOpeningEventFile)
// while kOpeningDoneFlag is clear.
void ResetEventSystem();
// Reads an event page image: true when it is exactly one page.
bool ParseEventPage(const uint8_t* data, size_t size, EventProgramRecord* out);
// Loads and starts an event file; `first` (may be null) receives command 0.
void LoadEventFile(uint16_t object, EventCommand* first, uint16_t file);
// Loads the step timer's event file, without an event object.
void LoadStepTimerEventFile(uint16_t file);
// Starts the program now in EventProgram (the built-in starters).
void StartEventProgram(uint16_t object, int letterbox);
void RunEventCommands();
bool IsEventProgramRunning();
// Prints a path into a 128-byte buffer.
void FormatPath128(char* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
