// Sound-effect ids (rows of the effect list), and music numbers, that the
// code asks for by what they mean. Ids that stand for one moment of one
// animation stay numbers where they are used.
#pragma once

#include <cstdint>

// Music the code asks for by what it is; every other music number comes
// from a map's, an operator's or the network settings' record.
constexpr uint8_t kSilenceMusic = 0;        // no music
constexpr uint8_t kWildVictoryMusic = 100;  // a wild battle won

enum SoundId : uint8_t {
    SoundStart = 1,           // a game, a tournament's or a network battle begins
    SoundCursor = 2,          // a menu cursor moves
    SoundConfirm = 3,         // a choice is taken
    SoundCancel = 4,          // a menu or a choice is left
    SoundRefusal = 5,         // a choice that is not allowed
    SoundPauseMenu = 6,       // the field's pause menu opens
    SoundSaved = 7,           // the game was saved
    SoundHeal = 8,            // the party is healed, an item takes effect
    SoundMessageNext = 9,     // a talk window's message moves on
    SoundAnnounce = 10,       // a network session is made; a network battle's or replay's result shows
    SoundBump = 27,           // walking against an obstacle; a jump lands
    SoundHop = 28,            // a hop or a ledge jump takes off
    SoundArrival = 29,        // a map change's closing screen, when the warp asks for it
    SoundGrass = 30,          // a walker enters grass
    SoundChipStep1 = 31,      // a chip's step sound 1, on entering or leaving it
    SoundChipStep2 = 32,      // a chip's step sound 2
    SoundRipple = 33,         // a walker steps into a ripple off the water
    SoundFormChange = 34,     // the player takes the doll form
    SoundAbilityBanner = 42,  // an ability's name banner appears
    SoundRunAway = 43,        // a wild doll or the player leaves the battle
    SoundWithdraw = 57,       // a battler is called back
    SoundDamage = 60,         // a battler loses life: a strike of plain effect, weather, thorns, recoil
    SoundDamageWeak = 61,     // a strike that is not very effective
    SoundDamageStrong = 62,   // a strike that is super effective
    SoundFaint = 63,          // a battler faints
    SoundRecovery = 65,       // a battler recovers
    SoundHit = 68,            // a shot or a blow reaches its target
    SoundFire = 73,           // a charged beam fires
    SoundCharge = 74,         // a beam starts charging
};
