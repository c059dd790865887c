// The event opcodes: one handler per opcode 0-73 (EventOp) in a table
// indexed by the opcode. A handler runs one frame of its command and says how the
// interpreter goes on.
#pragma once

#include <cstdint>

#include "field/event_program.h"
#include "field/talk_script.h"

enum class EventStep : uint8_t {
    GoOn,     // next command
    Jump,     // command `target` (32 and above end the page)
    Replace,  // a new program was written and starts at its command 0
    EndPage,
    Wait,     // the same command runs again next frame
    Skip,     // next command, keeping the frame counter (opcode 71)
};
struct EventOutcome {
    EventStep step;
    int32_t target;
};
inline EventOutcome EventGoOn() { return {EventStep::GoOn, 0}; }
inline EventOutcome EventWait() { return {EventStep::Wait, 0}; }
inline EventOutcome EventEndPage() { return {EventStep::EndPage, 0}; }
inline EventOutcome EventReplace() { return {EventStep::Replace, 0}; }
inline EventOutcome EventJump(int32_t target) { return {EventStep::Jump, target}; }
// A branch with the "33 = next" rule.
inline EventOutcome EventBranch(uint16_t target) {
    return target == kEventNext ? EventGoOn() : EventJump(target);
}

// `next` is the opcode of the following command (0 after command 31).
using EventOpHandler = EventOutcome (*)(const EventCommand& command, uint8_t next);
// A row names its opcode, its handler and the handler's name; all three are
// required.
struct EventOpRow {
    EventOp op;
    EventOpHandler run;
    const char* name;
    constexpr EventOpRow(EventOp opcode, EventOpHandler handler, const char* handlerName)
        : op(opcode), run(handler), name(handlerName) {}
};
// The interpreter's table, indexed by the opcode.
extern const EventOpRow (&EventOps)[kEventOpcodes];

// Opens talk `talk` (0: none) in window mode `mode` with the large text and
// the direction dismissal cleared.
void OpenEventTalk(uint16_t talk, TalkWindowMode mode);
