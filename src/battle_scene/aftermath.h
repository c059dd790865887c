// The aftermath (battle phase 16): experience and PP counted into the
// player's dolls, the item drop and a sealed wild doll taken into the party
// or the Puppet Box (after an optional nickname) in wild and operator
// battles; the participation reward, the result message and the win or loss
// screen in network battles; that screen alone in replays.
#pragma once

#include <cstdint>

#include "data/puppet.h"

// The aftermath's steps, one per call of BattleAftermath.
enum AftermathStep : int32_t {
    AftermathStart = 0,              // rewards counted (wild and operator battles) or the network result sent
    AftermathFlashIn = 2,            // the result panel flashes in ...
    AftermathFlashOut = 3,           // ... and out
    AftermathPause = 4,              // 30 frames
    AftermathCountIn = 5,            // experience and PP counted into the dolls
    AftermathSealText = 6,           // a sealed doll joins the party, or its seal breaks
    AftermathAwaitConfirm = 10,      // until the player confirms
    AftermathNicknameQuestion = 20,  // "should have a nickname, right?": yes or no
    AftermathFadeToNickname = 21,    // fade out into the text input
    AftermathFadeFromNickname = 22,  // the nickname taken, fade in
    AftermathPlaceCaught = 23,       // the sealed doll into the party or the Puppet Box
    AftermathBoxText = 24,           // "... was put in the Puppet Box."
    AftermathLeave = 100,            // the battle's wrap-up
    AftermathNetworkFlashIn = 200,   // network battles and replays: the result screen flashes in ...
    AftermathNetworkFlashOut = 201,  // ... and out
    AftermathNetworkPause = 202,     // 60 frames, then the announcement
    AftermathNetworkResult = 203,    // the result shown for 120 frames
};

struct AftermathStateRecord {
    AftermathStep step;
    PuppetRecord defeated[6];    // side 1's dolls
    PuppetRecord own[6];         // side 0's dolls (updated while counting)
    uint8_t levelBefore[6];
    uint32_t expGain[6];
    int16_t ppGain[6];
    int32_t pendingExp[6], pendingPP[6];
    uint8_t newSkill[6], styleChange[6], levelUp[6], takenByCaught[6];
    uint16_t rewardItem;
    uint8_t rewardQuantity;
    uint8_t sealed;              // a wild doll was sealed
    PuppetRecord caught;
    int32_t placement;           // 0 party room, 1 a box slot, -1 no room
    int32_t lastTypewriter;
    int32_t nicknameCursor;      // 0 yes, 1 no
    int32_t wait;
    int32_t flash;               // result panel flash 0..255
    int32_t resultPanelShown, resultsShown;
    int32_t endCounter;
};
extern AftermathStateRecord Aftermath;

// One step per call.
void BattleAftermath();
