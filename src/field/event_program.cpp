/*
 * Loads a page of event commands into the shared EventProgram and steps through it, keeping its
 * place in EventRun. The page comes from an event file or is the fade-in built at a field reset,
 * and StartEventProgram rewinds the run state for it. RunEventCommands then takes over once per
 * frame: it picks the handler by opcode and lets the handler's outcome move the index. A waiting
 * command stays at its index, and the frame counter tells it whether it has run before.
 */
#include "field/event_program.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "archive/data_file.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "field/event_opcodes.h"
#include "field/event_layers.h"
#include "field/step_events.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "platform/draw.h"
#include "platform/log.h"
#include "platform/files.h"

EventProgramRecord EventProgram;
EventRunStateRecord EventRun;
PictureHandleRecord PictureHandle;
uint8_t EventInputLock = 0;
char TalkTextParameter[32];
PuppetRecord EventDollRecord;

void FormatPath128(char* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(out, 128, format, args);
    va_end(args);
}

void ClearEventBuffer() { std::memset(&EventProgram, 0, sizeof EventProgram); }

void ClearEventProgram(EventProgramRecord& program) {
    // Clears the 12 bytes from the opcode through a5; the 8 reserved bytes of a command keep their
    // content.
    for (EventCommand& c : program.commands) std::memset(&c, 0, offsetof(EventCommand, reserved));
}

bool ParseEventPage(const uint8_t* data, size_t size, EventProgramRecord* out) {
    if (data == nullptr || size != sizeof(EventProgramRecord)) return false;
    std::memcpy(out, data, sizeof *out);
    return true;
}

void StartEventProgram(uint16_t object, int letterbox) {
    EventRunStateRecord& r = EventRun;
    r.running = 1;
    r.index = 0;
    r.framesInCommand = 0;
    r.eventObject = object;
    // A negative value leaves the letterbox as it is.
    if (letterbox >= 0) r.letterbox = uint8_t(letterbox);
}

void LoadEventFile(uint16_t object, EventCommand* first, uint16_t file) {
    StartEventProgram(object, 1);
    char path[128];
    // File 103 becomes 001\00103.evs below the script folder: the directory is the number divided
    // by 100.
    FormatPath128(path, "%s\\%03d\\%05d.evs", kEventScriptFolder, file / 100, file);
    std::vector<uint8_t> bytes;
    const bool ok = GetDataFileSize(path) == kEventPageSize && ReadWholeDataFile(path, bytes) &&
                    ParseEventPage(bytes.data(), bytes.size(), &EventProgram);
    // The run state was already started above, so after a failed read the cleared page runs
    // instead of leftovers of the previous program.
    if (!ok) {
        LogPrintf("%s can't be read\n", ShownGamePath(path).c_str());
        ClearEventProgram(EventProgram);
    }
    if (first) *first = EventProgram.commands[0];
}

void LoadStepTimerEventFile(uint16_t file) { LoadEventFile(0, nullptr, file); }

void ResetEventSystem() {
    EventRunStateRecord& r = EventRun;
    r.fadeColour = MakeColor(0, 0, 0);
    // The overlay starts opaque and black, which keeps the new field covered until the fade
    // command below works on it.
    r.overlay.alpha = 255;
    r.overlay.colourKind = 0;
    EventInputLock = 1;
    ClearEventProgram(EventProgram);
    EventCommand& fade = EventProgram.commands[0];
    fade.opcode = uint8_t(EventOp::Fade);
    fade.a1 = 0, fade.a2 = 0, fade.a3 = 16;
    StartEventProgram(0, 1);
    r.battleFrames = 0;
    r.battleTransition = 0;
    r.screenPending = 0;
    r.messageShown = 0;
    r.saveStep = SaveStepBegin;  // no save of an earlier program shows its message box over the new field
    // The opening overwrites the fade-in just built, since both live in EventProgram.
    if (!GetStoryFlag(kOpeningDoneFlag)) LoadEventFile(0, nullptr, kOpeningEventFile);
    ResetEventLayers();
    PictureHandle.alpha = 0;
    // Handles 0 and -1 stand for no image and are not released.
    if (PictureHandle.handle != 0 && PictureHandle.handle != -1) ReleaseImage(&PictureHandle.handle);
    PictureHandle.handle = 0;
    r.moneyWindow = 0;
}

bool IsEventProgramRunning() { return EventRun.running != 0; }

void RunEventCommands() {
    EventRunStateRecord& r = EventRun;
    if (r.running) {
        r.skip = GetButtonCount(ButtonConfirm) == 1 || GetButtonCount(ButtonCancel) == 1;
        int ran = 0;
        for (;;) {
            if (++ran > kEventCommandsPerFrame) {
                // A page that jumps back without ever waiting would hold the
                // game in this frame for good.
                LogPrintf("event page of object %d ran %d commands without waiting at command %d; page ended\n",
                          r.eventObject, kEventCommandsPerFrame, r.index);
                r.index = kEventCommands;
                break;
            }
            if (r.index >= kEventCommands || r.index < 0) {
                // True means there is more to run, so the loop tests the index again in this same
                // frame; false ends the program and gives the input back.
                if (NextEventStep()) continue;
                r.running = 0;
                EventInputLock = 0;
                break;
            }
            // Taken as a copy because a handler may write a new program over EventProgram while it
            // still reads its own arguments.
            const EventCommand command = EventProgram.commands[r.index];
            const uint8_t next = r.index < kEventCommands - 1 ? EventProgram.commands[r.index + 1].opcode : 0;
            const EventOutcome o = command.opcode < kEventOpcodes ? EventOps[command.opcode].run(command, next)
                                                                  : EventOutcome{EventStep::Skip, 0};
            bool wait = false;
            switch (o.step) {
            case EventStep::GoOn:
                r.framesInCommand = 0;
                r.index += 1;
                break;
            case EventStep::Skip: r.index += 1; break;
            case EventStep::Jump:
                r.framesInCommand = 0;
                r.index = o.target;
                break;
            // The index is left alone: StartEventProgram has already set it to 0 for the new
            // program.
            case EventStep::Replace: break;
            case EventStep::EndPage: r.index = kEventCommands; break;
            case EventStep::Wait: wait = true; break;
            }
            if (wait) break;
        }
        // Counted after the outcome, so a command that waits sees 0 on its first frame and 1 on
        // its second.
        r.framesInCommand += 1;
    }
    UpdateLetterboxAndBanner();
}
