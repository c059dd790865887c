// The per-decision command of a side: exchanged with the network peer and
// stored in replays, so its 29 bytes are a wire and file format. The battle
// rules read and write the two packets (one per side index) directly.
#pragma once

#include <cstddef>
#include <cstdint>

struct __attribute__((packed)) CommandPacket {
    int32_t menuCommand;    // 0 skill, 1 switch
    int32_t argument;       // the skill slot, or -1
    uint16_t skillId;
    uint8_t switchSlot;     // 255: none, the side chooses its replacement
    uint16_t itemId;
    uint8_t leaveFlag;      // the side leaves the battle
    uint8_t draggedOut;     // the side was blown away
    uint8_t switchKind;     // 1 a forced replacement
    uint32_t dataVersion;   // 22103
    uint8_t phase;
    int32_t turn;
    int32_t sequence;
};
static_assert(sizeof(CommandPacket) == 29);
static_assert(offsetof(CommandPacket, argument) == 4 && offsetof(CommandPacket, skillId) == 8);
static_assert(offsetof(CommandPacket, switchSlot) == 10 && offsetof(CommandPacket, itemId) == 11);
static_assert(offsetof(CommandPacket, leaveFlag) == 13 && offsetof(CommandPacket, draggedOut) == 14);
static_assert(offsetof(CommandPacket, switchKind) == 15 && offsetof(CommandPacket, dataVersion) == 16);
static_assert(offsetof(CommandPacket, phase) == 20 && offsetof(CommandPacket, turn) == 21);
static_assert(offsetof(CommandPacket, sequence) == 25);

// The packet of side 0 or 1 (any other index reads side 0).
CommandPacket& GetCommandPacket(int side);

// The turn start's reset of a packet: no skill (argument -1), no switch, no
// item, no leaving, not dragged out; the transport fields start over (data
// version, phase, turn and sequence 0), so each turn's decisions count from 1
// on both machines. The menu command and the switch kind keep their values.
void ResetCommandPacket(CommandPacket& packet);
