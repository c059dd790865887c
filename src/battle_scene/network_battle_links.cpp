/*
 * Holds the hook that starts the party pick, the drawn background and the stand-picture lookup,
 * where index 40 gives 358 and both -1 and 41 give 1000.
 */
#include "battle_scene/network_battle_links.h"

uint8_t PickedBattleBackground = 0;
void (*PartyPickBeginner)() = nullptr;

void BeginPartyPick() {
    if (PartyPickBeginner) PartyPickBeginner();
}

const uint16_t StandPictureTable[kStandPictureCount] = {
    1000, 1001, 300, 303, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 317, 318, 319, 320, 321, 322, 324,
    325,  326,  327, 328, 329, 330, 331, 332, 340, 341, 342, 334, 343, 344, 353, 354, 355, 356, 357, 358,
};

uint16_t StandPictureNumber(int32_t index) {
    return index >= 0 && index < kStandPictureCount ? StandPictureTable[index] : StandPictureTable[0];
}
