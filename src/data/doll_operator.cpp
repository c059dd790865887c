/*
 * Holds the shared operator record and its id; clearing zeroes every byte first, then sets the
 * non-zero defaults and the empty puppet slots.
 */
#include "data/doll_operator.h"

#include <cstring>

DollOperatorRecord DollOperator;
uint16_t CurrentOperatorId = 0;

void ClearDollOperator(DollOperatorRecord& record) {
    std::memset(&record, 0, sizeof record);
    record.meetingMusic = kDefaultMeetingMusic;
    record.battleMusic = kDefaultBattleMusic;
    record.victoryMusic = kDefaultVictoryMusic;
    record.aiLevel = 1;
    for (StoredPuppet& puppet : record.puppets) MakeEmptyPuppetSlot(puppet);
}
