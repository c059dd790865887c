/*
 * Keeps one command packet for each side in static storage, hands out references to them, and
 * returns a packet's per-turn fields to the same values that both start with.
 */
#include "battle/command_packet.h"

namespace {

constexpr uint32_t kDataVersion = 22103;

CommandPacket g_packets[2] = {
    {0, -1, 0, 255, 0, 0, 0, 0, kDataVersion, 0, 0, 0},
    {0, -1, 0, 255, 0, 0, 0, 0, kDataVersion, 0, 0, 0},
};

}  // namespace

CommandPacket& GetCommandPacket(int side) { return g_packets[side == 1 ? 1 : 0]; }

void ResetCommandPacket(CommandPacket& packet) {
    packet.argument = -1;
    packet.skillId = 0;
    packet.switchSlot = 255;
    packet.itemId = 0;
    packet.leaveFlag = 0;
    packet.draggedOut = 0;
    packet.dataVersion = kDataVersion;
    packet.phase = 0;
    packet.turn = 0;
    packet.sequence = 0;
}
