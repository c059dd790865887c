// The per-decision command of a side: exchanged with the network peer and
// stored in replays, so its 29 bytes are a wire and file format. The command
// menu writes side 0's, the opponent's choice side 1's.
#pragma once

#include <cstddef>
#include <cstdint>

struct __attribute__((packed)) CommandPacket {
    int32_t menuCommand;    // 0 skill, 1 switch, 2 item, 3 run; the command menu's cursor
    int32_t argument;       // the skill slot, or -1
    uint16_t skillId;       // 27 when no skill can be used
    uint8_t switchSlot;     // 255: none
    uint16_t itemId;        // 0: none
    uint8_t leaveFlag;      // the side leaves the battle (runs, surrenders, disconnects)
    uint8_t draggedOut;     // replacement choice after a faint
    uint8_t switchKind;     // the battler's command kind (1 after a switch was chosen)
    uint32_t dataVersion;   // 22103
    uint8_t phase;          // battle phase when sent
    int32_t turn;
    int32_t sequence;       // packets this side sent since the turn began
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
