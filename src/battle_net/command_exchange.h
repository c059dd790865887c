// The lock-step exchange of a network battle (type 3) and its playback from
// a replay (type 4): one per-turn word per side at every turn start, one
// command packet per side for every decision; side 1's command comes from the
// peer's packet (or the file) instead of the opponent AI. A recorded battle
// writes the same bytes to its replay as they pass.
//
// Every packet from a peer or a replay is checked before use (its transport
// fields against the own packet, every command field in range, and its
// decision against the side's own state: IsDecisionAllowed); a bad one
// ends the battle with "A communication error occurred." (network) or "An
// error has occurred." (replay). A peer that stays silent ends the battle with
// "Disconnected from server." after kPeerWaitMs.
#pragma once

#include <cstdint>

#include "battle/command_packet.h"

// The turn start's steps (BattleTurnStartExchange).
enum TurnExchangeStep : int32_t {
    TurnStepSendWord = 0,          // send this side's turn word (a replay: read the recorder's)
    TurnStepAwaitPeerWord = 1,     // "Standby..." until the peer's word is in
    TurnStepShowDisconnected = 2,  // the link went down or the peer stayed silent
    TurnStepShowError = 3,         // a word of another version, or a damaged replay
    TurnStepReadReplayWord = 4,    // a replay: the peer's word from the file
    TurnStepShowReplayTurn = 5,    // a replay: "N turns"
};

// The command exchange's steps (ExchangeBattleCommand).
enum CommandExchangeStep : int32_t {
    CommandExchangeSend = 0,              // send side 0's packet
    CommandExchangeAwaitPeer = 1,         // until the peer's packet is in
    CommandExchangeShowDisconnected = 2,  // from here on an error text, then the battle ends:
    CommandExchangeShowCommError = 3,     // a bad packet from the peer
    CommandExchangeShowReplayError = 4,   // a bad or missing packet in a replay
};

struct CommandExchangeRecord {
    TurnExchangeStep turnStep = TurnStepSendWord;
    CommandExchangeStep commandStep = CommandExchangeSend;
    int32_t waitFrames = 0;
    int32_t waitStart = 0;    // ms of the kit's millisecond count when the wait began
    int32_t errorFrames = 0;
    int32_t timerStart = 0;   // ms of the kit's millisecond count
    int32_t timerDuration = 0;
    int32_t peerGone = 0;     // an error ended the exchange: it takes nothing more
};
extern CommandExchangeRecord CommandExchange;

// How long a peer may keep the game waiting for its word or packet, in
// milliseconds of the clock (not frames, which a busy machine draws slower):
// the 90-second choice of the peer and half a minute for the link.
inline constexpr int kPeerWaitMs = 120 * 1000;

// The turn start of network battles and replays (phase 5), after the rules'
// per-turn work has run this frame: sends or reads the turn words and keeps
// phase 5 current until they are in; then the command phase.
void BattleTurnStartExchange();
// 1 waiting, 0 both packets in place, -1 the battle must end (the peer's
// leave byte is set; an error text was shown for 60 frames).
int ExchangeBattleCommand();
void StartNetworkTimer(int32_t milliseconds);
// Milliseconds left of the time limit (negative when passed).
int32_t NetworkTimeLeft();
// Whether a side's command is forced this turn without a choice: a forced
// action, one of the five multi-turn skills, or a rampage while last turn's
// skill slot has SP left. A rampage whose slot has none ends here (its counter
// 0). Each side's own choice asks it (the command menu; the opponent AI keeps
// the same rule), and the exchange asks it for the peer's battler when the
// peer's command arrives, so both programs end a rampage alike.
struct Battler;
bool CommandIsForced(Battler& battler);
// Sends bytes to the network peer of the battle (none: nothing).
void SendToBattlePeer(const void* data, int size);
// Every command field of a packet from outside is in range.
bool IsCommandPacketWellFormed(const CommandPacket& packet);
// Both machines back to their first step (battle start).
void ResetCommandExchange();

// --- Starting and running exchanged battles (the scene and headless tools) -------
// Before the rules' start of a network battle: both sides' names and puppets
// from the two picked records, the host flags of the session (side 0 is 1 when
// this program is the connecting side).
void FillNetworkBattleSides();
// After the rules' start and RestoreExchangedHostFlags: both sides, as the
// set-up left them (every slot's start item, used-up item and party mark
// filled), go to the replay being recorded. A playback builds those three
// bytes again from the slots it reads, as the recording battle did, so a
// replay whose sides hold other bytes there plays as it was fought.
void RecordBattleSides();
// Before the rules' start of a playback: the replay's two sides. False when
// they are missing or damaged: both sides are then empty but for the names of
// the replay's party records, and the first turn start ends the playback with
// its error without reading further.
bool FillReplayBattleSides();
// After the rules' start (which sets host flags 0 and 1): the host flags of
// the session (network battle) or of the replay's sides (playback).
void RestoreExchangedHostFlags();
// A network battle without the scene (battle-sim, the exchange's tests): each
// side its index and nobody out, the battlers reset for a new battle (as the
// scene does), FillNetworkBattleSides, then `prepareSides` (may be null), the
// rules' start from the picked records' shared seed, RestoreExchangedHostFlags,
// RecordBattleSides, and the exchange at its start serving the rules.
void StartHeadlessNetworkBattle(void (*prepareSides)() = nullptr);
// The set-up phase's work on the sides, as the battle scene does it for every
// battle after the rules' set-up: each side's packet reset (its menu command
// kept, switch slot 0), its first slot active with the battler loaded from it
// (the lasting part of the battler cleared first) and off the field; side 0's
// party marks, and its first puppet with HP as its active slot and its
// packet's send-out; a wild puppet already on the field; the field state
// cleared. Side 1 sends out its first slot, whatever the sides a replay
// recorded name as active.
void SetUpBattleSides();
// The playback of the open replay without the scene (battle-sim), as the
// network menu and the scene start it: the two picked records read into the
// battle's records, the sides read as the scene reads them (the battlers
// reset first), the rules' start of a kind-4 battle that returns to the
// network menu (scene 22) from the own record's shared seed, the host flags
// the replay recorded, and the exchange at its start serving the rules.
// False when the records or the sides are missing or damaged (nothing is
// started then).
bool StartHeadlessReplayPlayback();
// One frame of the battle phase machine with the turn-start exchange of
// network battles and playbacks around it; `beforeTurnStart` (may be null)
// runs before the rules' turn start. The set-up phase of these battles ends
// with SetUpBattleSides, as in the scene. Answers whether the frame is drawn.
bool RunExchangedBattleFrame(void (*beforeTurnStart)());
