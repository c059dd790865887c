#include "battle/command_packet.h"

namespace {

CommandPacket g_packets[2] = {
    {0, -1, 0, 255, 0, 0, 0, 0, 22103, 0, 0, 0},
    {0, -1, 0, 255, 0, 0, 0, 0, 22103, 0, 0, 0},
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
}
