/*
 * Builds short event programs in code for things the field starts itself, such as prompts, warps,
 * battles and defeat. Each start function hands its commands to Write, which replaces the contents
 * of the one shared EventProgram and starts it, so a start discards whatever program was there.
 * Choices such as the follower's reaction or the respawn map are made while the commands are
 * built, before the program runs.
 */
#include "field/builtin_events.h"

#include <cstdio>

#include "data/item_ids.h"
#include "data/new_game.h"
#include "data/progress.h"
#include "data/tables.h"
#include "field/event_program.h"
#include "field/encounters.h"
#include "field/field_objects.h"
#include "field/map_files.h"
#include "platform/random.h"

namespace {

// One command as the lists below spell it: index, opcode, a1 to a5, and a0 last. The index is used
// unchecked and may leave gaps, which stay as ClearEventProgram left them.
struct Command {
    int index;
    EventOp opcode;
    uint16_t a1, a2, a3, a4, a5;
    uint8_t a0;
};

// Clears the program, writes the commands and starts it (letterbox -1 keeps
// the flag as it was).
void Write(std::initializer_list<Command> commands, int letterbox, uint16_t object = 0) {
    ClearEventProgram(EventProgram);
    for (const Command& c : commands) {
        EventCommand& e = EventProgram.commands[c.index];
        e.opcode = uint8_t(c.opcode);
        e.a0 = c.a0;
        e.a1 = c.a1, e.a2 = c.a2, e.a3 = c.a3, e.a4 = c.a4, e.a5 = c.a5;
    }
    StartEventProgram(object, letterbox);
}

}  // namespace

void StartTalkProgram(uint16_t talk) { Write({{0, EventOp::Talk, talk, 0, 0, 0, 0, 0}}, 1); }

uint8_t FollowerReaction(int32_t value, int draw) {
    static const uint8_t kHigh[4] = {7, 8, 19, 14}, kMiddle[4] = {6, 3, 5, 17}, kLow[4] = {1, 2, 15, 16},
                         kLowest[3] = {10, 11, 18};
    // The draw is forced into the chosen row: the lowest row has three entries, so it is capped at
    // 2 there instead of masked.
    if (draw < 0) draw = 0;
    if (value > 50) return kHigh[draw & 3];
    if (value > 30) return kMiddle[draw & 3];
    if (value > 15) return kLow[draw & 3];
    return kLowest[draw > 2 ? 2 : draw];
}

void StartFollowerReactionProgram() {
    PuppetRecord lead;
    DecodePartyPuppet(0, &lead);
    int32_t value = int16_t(lead.levelUpCount);
    if (lead.partnerMark != 0) value += 20;
    // The argument is the last index of the row FollowerReaction will pick, so the 15 here must
    // match its lowest threshold. A levelUpCount of 12 with the partner mark gives 32, the middle
    // row, and a draw of 2 gives reaction 5.
    const int draw = GetRandom(value > 15 ? 3 : 2);
    Write({{0, EventOp::MoveObject, 5, 0, 1, kObjectFollower, FollowerReaction(value, draw), 0}}, -1);
}

void StartRepelEndedProgram(uint16_t item) {
    const char* name = TableStringAt(GetItemTable().names, item);
    // Filled before the program starts, so the name is in place for its texts.
    std::snprintf(TalkTextParameter, sizeof TalkTextParameter, "%s", name ? name : "");
    Write({{0, EventOp::Talk, 7, 0, 0, 0, 0, 0}, {1, EventOp::JumpIfItemBelow, item, 1, 32, 0, 0, 0}, {2, EventOp::Talk, 8, 1, 32, 0, 0, 0},
           {3, EventOp::UseFieldItem, item, 0, 0, 0, 0, 0}},
          1);
}

void StartWarpProgram(uint16_t warp, uint16_t map, uint8_t transition, uint16_t arrival) {
    Write({{0, EventOp::Warp, map, arrival != 0 ? arrival : warp, 0, transition, 0, 0}}, 0, warp);
}

namespace {

// Where a lost battle sends the player: the recorded respawn map (0, none
// recorded, is the current map, as the warp reads it) when that map places its
// respawn marker or at least a start marker; otherwise (a map that would leave
// the player standing where the battle was lost) the map a new game starts on.
uint16_t DefeatRespawnMap() {
    const uint16_t recorded = GetRespawnMap();
    const uint16_t map = recorded != 0 ? recorded : CurrentMap;
    if (map != 0 && (MapPlacesObject(map, kObjectRespawnMarker) || MapPlacesObject(map, kObjectStartMarker)))
        return recorded;
    return kNewGameStartMap;
}

}  // namespace

void StartDefeatProgram() {
    // The healing and the warp sit between the two Picture commands. The respawn map is worked out
    // here, while the list is built, and so from the CurrentMap of the lost battle.
    Write({{0, EventOp::CancelStepTimer, 0, 0, 0, 0, 0, 0}, {1, EventOp::Talk, 40, 0, 0, 0, 0, 0}, {2, EventOp::Picture, 1, 8, 255, 0, 0, 0},
           {3, EventOp::Talk, 41, 0, 0, 0, 0, 0}, {4, EventOp::MoveCamera, 6, 255, 1, 0, 0, 0}, {5, EventOp::HealParty, 1, 0, 0, 0, 0, 0},
           {6, EventOp::Warp, DefeatRespawnMap(), kObjectRespawnMarker, 1, 0, 0, 0}, {7, EventOp::Picture, 0, 8, 0, 0, 0, 0}},
          0);
}

void StartOperatorBattleProgram(uint16_t object, uint16_t operatorFile) {
    Write({{0, EventOp::OperatorBattle, operatorFile, 33, 33, 0, 0, 0}, {1, EventOp::SetObjectMovement, 0, 5, 16, 0, 0, 0}}, 1, object);
}

void StartWildBattleProgram(uint16_t species, uint8_t style, uint8_t level) {
    Write({{0, EventOp::WildBattle, species, 33, 33, style, level, 0}}, 0);
}

void StartLockedDoorProgram() { Write({{0, EventOp::Talk, 1, 0, 0, 0, 0, 0}}, 1); }
void StartChangeFormProgram() { Write({{0, EventOp::MovePlayer, 11, 0, 1, 0, 0, 0}}, 0); }
void StartBoatLaunchProgram() { Write({{0, EventOp::MovePlayer, 18, 0, 1, 0, 0, 0}}, 0); }

void StartWaterPromptProgram() {
    // The jump's 10 is the index of the last command, so the two must change together. Indices 3
    // to 9 stay cleared between the boat branch and the text for a player without one.
    Write({{0, EventOp::JumpIfItemBelow, kBoatItem, 1, 10, 0, 0, 0}, {1, EventOp::Talk, 2, 1, 32, 0, 0, 0}, {2, EventOp::MovePlayer, 18, 0, 1, 0, 0, 0},
           {10, EventOp::Talk, 3, 0, 32, 0, 0, 0}},
          1);
}

void StartGroundPromptProgram() { Write({{0, EventOp::Talk, 4, 0, 0, 0, 0, 0}}, 1); }
// Passes letterbox 0 where the door and ground texts pass 1, so StartTalkProgram(5) would not
// start the same program.
void StartCannotUseProgram() { Write({{0, EventOp::Talk, 5, 0, 0, 0, 0, 0}}, 0); }

void StartTravelWarpProgram(uint16_t map) {
    // The closing 1 is a0, which the other commands here leave at 0. The same player movement, 23,
    // stands on both sides of the warp.
    Write({{0, EventOp::MoveObject, 10, 0, 1, kObjectFollower, 0, 1},
           {1, EventOp::MovePlayer, 23, 0, 1, 0, 0, 0},
           {2, EventOp::Warp, map, kObjectRespawnMarker, 1, 0, 1, 0},
           {3, EventOp::MovePlayer, 23, 0, 1, 0, 0, 0}},
          1);
}
