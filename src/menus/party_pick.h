// The party picks before a rule-bound battle: the shared grid of six puppets
// (two columns, three rows) with its OK button, the network pick that runs in
// the network menu's scene under a three-minute limit and ends in the
// exchange of picked records and the battle (or a replay's playback), and
// the draw of the two parties side by side.
#pragma once

#include <cstdint>

#include "data/puppet.h"

struct PickGridRecord {
    int32_t positions[6];  // the slot picked at each position, 255 free
    int32_t picked = 0;
    int32_t pickCount = 3;
    int32_t cursor = 0;    // slot 0-5: column slot % 2, row slot / 2
    int32_t onOk = 0;
    int32_t canConfirm = 0;  // more than two picked
};
void ResetPickGrid(PickGridRecord& grid, int32_t pickCount);

enum PickGridAction { PickGridNone, PickGridConfirm, PickGridStatus };
// One frame of the grid's input on `puppets` (species 0: an empty slot, which
// the cursor skips).
PickGridAction PickGridInput(PickGridRecord& grid, const StoredPuppet puppets[6]);

// --- The network pick (scene 22, states 4-6) -------------------------------------------
enum NetworkPickStep : int32_t { PickChoosing = 0, PickExchanging = 1, PickStatusOpen = 2, PickStatusBack = 3 };
enum BattleStartStep : int32_t { BattleStartNetwork = 0, BattleStartBack = 1, BattleStartReplay = 2 };

inline constexpr int32_t kPickTimeLimitMs = 180000;

struct NetworkPickRecord {
    NetworkPickStep step = PickChoosing;
    PickGridRecord grid;
    int32_t alpha = 255;
    uint8_t fadeOut = 0;
    BattleStartStep battleStep = BattleStartNetwork;
    int32_t errorFlag = 0;
    char ownName[32] = {};
    char peerName[32] = {};
};
extern NetworkPickRecord NetworkPick;

// The session's success: the pick begins (PartyPickBeginner).
void BeginNetworkPartyPick();
void NetworkPickUpdate();
void NetworkPickFade();
void DrawNetworkPick();
void StartNetworkBattle();

// The 34 battle backgrounds a network battle or replay draws from.
inline constexpr int kNetworkBackgroundCount = 34;
extern const uint8_t NetworkBattleBackgrounds[kNetworkBackgroundCount];

// Drawing shared with the tournament pick: one party in the grid whose left
// column starts at `left` (34 for the own side, 526 for the other), with the
// cursor's slot lit when `grid` is given; then, over both parties, the own
// side's picked slots dimmed and numbered in pick order, and the cursor and
// OK button.
struct PickImages {
    int header2, ret, retCsr, selectBack, selectBase, selectBlack, selectCsr, okCommand;
    int elmIcon[18];
};
void DrawPickParty(const PickImages& images, const StoredPuppet puppets[6], int left, const PickGridRecord* grid);
void DrawPickedSlots(const PickImages& images, const PickGridRecord& grid);
void DrawPickCursor(const PickImages& images, const PickGridRecord& grid);
// A "Press <key> to ..." hint with the key bound to `button`.
void FormatKeyHint(char* out, int size, uint8_t button, const char* rest);
