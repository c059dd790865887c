/*
 * Runs a battle in lock step with a network peer or a replay file. Turn starts trade a version
 * word and decisions trade a command packet, each through a frame-stepped machine in
 * CommandExchange: a call does a little work and returns, and the caller asks again next frame. An
 * error step shows its text, then sets peerGone, which stops both machines until
 * ResetCommandExchange. Accepted bytes are recorded own side first, the order in which a playback
 * reads them. The start functions fill the sides, start the rules, restore the host flags and
 * reset the machines; RunExchangedBattleFrame then drives the turn start.
 */
#include "battle_net/command_exchange.h"

#include <cstdio>
#include <cstring>

#include "battle/battle_phase.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle/turn_phases.h"
#include "battle_net/battle_records.h"
#include "battle_net/network_session.h"
#include "battle_net/replay_files.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "platform/network.h"
#include "platform/system.h"

CommandExchangeRecord CommandExchange;

namespace {

constexpr int kErrorHoldFrames = 60;

const char* const kDisconnected = "Disconnected from server.";
const char* const kCommError = "A communication error occurred.";
const char* const kError = "An error has occurred.";

BattleType CurrentBattleType() { return GetBattleState().battleType; }

int Type(const char* text) { return GetBattleSceneServices().RunMessageTypewriter(text, 0, 0); }
void ClearWindow() { GetBattleSceneServices().ClearMessageWindow(); }

// Does nothing unless a replay is being recorded, so the exchange can call it for whatever it
// sends or accepts.
void Record(const void* data, size_t size) {
    if (IsReplayRecording()) WriteReplay(data, size);
}

int Connection() { return NetworkConnection(); }

// Takes lost handles off the library's list until it is empty or this connection turns up; other
// handles are dropped. Since a report is used up by reading it, the accept state is asked as well.
// No connection at all counts as down.
bool LinkDown() {
    const int handle = Connection();
    if (handle <= 0) return true;
    for (int lost; (lost = GetLostNetWork()) != -1;)
        if (lost == handle) return true;
    return GetNetWorkAcceptState(handle) == 0;
}

// Both callers set the peer's leave flag first, so CheckBattleEnd runs with it in place. Queue
// entries 1 to 3 are overwritten, dropping whatever was waiting there, before the current phase is
// popped.
void EndBattleAfterError() {
    ClearWindow();
    CheckBattleEnd();
    uint8_t* queue = GetBattlePhaseQueue();
    queue[1] = uint8_t(BattlePhase::PhaseResult);
    queue[2] = uint8_t(BattlePhase::PhaseWrapUp);
    queue[3] = uint8_t(BattlePhase::PhaseExit);
    PopBattlePhase(queue);
}

// The host flags of the sides a replay recorded (255: none read): the
// playback keeps them, so speed ties fall as they fell in the battle.
uint8_t g_replayHostFlags[2] = {255, 255};
// The replay's sides were refused: nothing after them is read, and the first
// turn start reports the error.
bool g_replaySidesRefused = false;

bool PeerSilentTooLong(const CommandExchangeRecord& x) { return MillisecondsSince(x.waitStart) > kPeerWaitMs; }

// Whether the wait for the peer is over unless its bytes are already in: the
// link is down or the peer was silent too long. Asked before the waiting bytes
// are counted: asking the link takes in what arrived, so the peer's last bytes
// and its close can come in together, and they must be read, not left behind.
bool PeerGoneUnlessBytesWait(const CommandExchangeRecord& x) { return LinkDown() || PeerSilentTooLong(x); }

// The mirror of the send step in ExchangeBattleCommand, which puts command, chosenSkill and
// commandArg into the same three packet fields.
void CopyToBattler(const CommandPacket& packet, int side) {
    Battler& b = GetBattler(side);
    b.command = packet.switchKind;
    b.chosenSkill = packet.skillId;
    b.commandArg = packet.argument;
}

// The peer's command has arrived: its side ends a rampage as the peer's own
// choice did (before the command replaces last turn's argument).
void TakePeerCommand(const CommandPacket& packet) {
    // Called for its side effect on drunkTurns; the answer is not needed. Packets of other phases
    // leave the rampage alone.
    if (GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand)) CommandIsForced(GetBattler(1));
    CopyToBattler(packet, 1);
}

}  // namespace

bool CommandIsForced(Battler& b) {
    if (b.rechargeTurns > 0) return true;
    if (b.windTurns > 0 || b.concentrateTurns > 0 || b.lightTurns > 0 || b.shadowTurns > 0 || b.mistTurns > 0)
        return true;
    if (b.drunkTurns > 0) {
        // The range test keeps the index inside the four skill slots, as commandArg can be -1.
        // With commandArg 2 and skillSP[2] at 0, the rampage ends and the side chooses freely;
        // with 1 SP left, the command stays forced.
        if (b.commandArg >= 0 && b.commandArg < 4 && b.skillSP[b.commandArg] > 0) return true;
        b.drunkTurns = 0;
    }
    return false;
}

// Checks ranges only; whether the side may really make the decision is left to IsDecisionAllowed.
// For switchSlot, 0 to 5 and 255 pass while 6 fails. Turn, sequence and data version are compared
// by ExchangeBattleCommand.
bool IsCommandPacketWellFormed(const CommandPacket& p) {
    return p.menuCommand >= 0 && p.menuCommand <= 3 && p.argument >= -1 && p.argument <= 3 && p.skillId < 1024 &&
           (p.switchSlot < 6 || p.switchSlot == 255) && p.itemId < 1024 && p.leaveFlag <= 1 && p.draggedOut <= 2 &&
           p.switchKind <= 2 && p.phase < kBattlePhaseCount;
}

// waitStart is left alone because both machines set it when a wait begins. The time limit's two
// fields also stay.
void ResetCommandExchange() {
    CommandExchange.turnStep = TurnStepSendWord;
    CommandExchange.commandStep = CommandExchangeSend;
    CommandExchange.waitFrames = 0;
    CommandExchange.errorFrames = 0;
    CommandExchange.peerGone = 0;
}

// Starts a turn in TurnStepSendWord and comes back to that step when the turn is ready, so the
// next turn starts afresh. In a network battle the first call sends the word and goes straight on
// to look for the peer's; in a playback it reads the first word and leaves the second to the next
// call.
void BattleTurnStartExchange() {
    CommandExchangeRecord& x = CommandExchange;
    uint8_t* queue = GetBattlePhaseQueue();
    const BattleType type = CurrentBattleType();
    CommandPacket& own = GetCommandPacket(0);
    CommandPacket& peer = GetCommandPacket(1);
    if (x.turnStep == TurnStepSendWord) {
        if (type != BattleNetwork && type != BattleReplay) return;
        // An error that ended either machine leads here if a turn still starts: the battle is
        // closed again without touching the link or the file.
        if (x.peerGone) {
            peer.leaveFlag = 1;
            EndBattleAfterError();
            return;
        }
        // Holds the turn start as the current phase, whatever the rules' work earlier in this
        // frame left in the entry.
        queue[0] = uint8_t(BattlePhase::PhaseTurnStart);
        // The peer's menu cursor is its own: this turn's command comes in its
        // packet, and until then nothing here takes last turn's for it.
        peer.menuCommand = 0;
        x.waitFrames = 0;
        x.waitStart = GetMillisecondCount();
        if (type == BattleReplay && g_replaySidesRefused) {
            x.turnStep = TurnStepShowError;
            x.errorFrames = 0;
            ClearWindow();
            return;
        }
        if (type == BattleReplay) {
            x.turnStep = TurnStepReadReplayWord;
            ClearWindow();
            int32_t word = 0;
            ReadReplay(4, &word);  // the recorder's own word, not checked
            return;
        }
        x.turnStep = TurnStepAwaitPeerWord;
        ClearWindow();
        own.phase = queue[0];
        const TurnSyncWord word{int32_t(kBattleDataVersion)};
        SendToBattlePeer(&word, 4);
        Record(&word, 4);
    }
    switch (x.turnStep) {
    case TurnStepAwaitPeerWord: {
        Type("Standby...");
        const bool gone = PeerGoneUnlessBytesWait(x);
        const int handle = Connection();
        // Waits for a whole word, so a partly arrived one stays in the library's buffer. The bytes
        // are tried before `gone`: if the word and the peer's close come in the same frame, the
        // word still counts and the lost link shows up in a later wait.
        if (handle > 0 && GetNetWorkDataLength(handle) >= 4) {
            TurnSyncWord word{};
            NetWorkRecv(handle, &word, 4);
            if (IsSameVersionValue(word.dataVersion)) {
                ClearWindow();
                // Recorded only once accepted, and after the own word, so a playback finds the two
                // in this order.
                Record(&word, 4);
                queue[0] = uint8_t(BattlePhase::PhaseCommand);
                x.turnStep = TurnStepSendWord;
            } else {
                x.turnStep = TurnStepShowError;
                x.errorFrames = 0;
                peer.leaveFlag = 1;
            }
            return;
        }
        if (gone) {
            x.turnStep = TurnStepShowDisconnected;
            x.errorFrames = 0;
            peer.leaveFlag = 1;
            ClearWindow();
        }
        return;
    }
    case TurnStepShowDisconnected:
    case TurnStepShowError:
        if (Type(x.turnStep == TurnStepShowDisconnected ? kDisconnected : kError) == kMessageStillTyping) return;
        // Counts only after the text is fully typed: 60 frames return here and the 61st ends the
        // battle.
        if (++x.errorFrames <= kErrorHoldFrames) return;
        x.turnStep = TurnStepSendWord;
        x.peerGone = 1;
        peer.leaveFlag = 1;
        EndBattleAfterError();
        return;
    case TurnStepReadReplayWord: {
        int32_t word = 0;
        if (ReadReplay(4, &word) && IsSameVersionValue(word)) {
            ClearWindow();
            x.turnStep = TurnStepShowReplayTurn;
            x.errorFrames = 0;
        } else {
            x.turnStep = TurnStepShowError;
            x.errorFrames = 0;
        }
        return;
    }
    case TurnStepShowReplayTurn: {
        char digits[64];
        GetNetworkSessionLink().formatTurnNumber(digits, sizeof digits, GetBattleState().turnCount);
        char text[96];
        std::snprintf(text, sizeof text, "%s turns", digits);
        if (Type(text) == kMessageStillTyping) return;
        if (++x.errorFrames <= GetBattleSceneServices().MessageHoldFrames()) return;
        ClearWindow();
        queue[0] = uint8_t(BattlePhase::PhaseCommand);
        x.turnStep = TurnStepSendWord;
        return;
    }
    // A step outside the enum falls back to the start of a turn.
    default: x.turnStep = TurnStepSendWord; return;
    }
}

// Called each frame until it stops answering 1. Battles that are neither network nor replay get 0
// at once, as they have nothing to trade. A failure only picks an error step and still answers 1;
// later calls show the text, and -1 follows after the hold.
int ExchangeBattleCommand() {
    CommandExchangeRecord& x = CommandExchange;
    const BattleType type = CurrentBattleType();
    CommandPacket& own = GetCommandPacket(0);
    CommandPacket& peer = GetCommandPacket(1);
    if (x.peerGone) {
        // Nothing more is taken from a peer or a replay that was given up on.
        peer.leaveFlag = 1;
        return -1;
    }
    if (x.commandStep >= CommandExchangeShowDisconnected) {
        static const char* const kTexts[3] = {kDisconnected, kCommError, kError};
        // The texts follow the order of the error steps from 2 on: CommandExchangeShowReplayError,
        // 4, gives index 2, kError.
        if (Type(kTexts[x.commandStep - CommandExchangeShowDisconnected]) == kMessageStillTyping) return 1;
        if (++x.errorFrames <= kErrorHoldFrames) return 1;
        x.commandStep = CommandExchangeSend;
        x.peerGone = 1;
        peer.leaveFlag = 1;
        ClearWindow();
        return -1;
    }
    if (type == BattleReplay) {
        // Read into locals, so the packets in use stay as they were unless both halves pass every
        // check.
        CommandPacket a{}, b{};
        const int gotOwn = ReadReplay(sizeof a, &a);
        const int gotPeer = ReadReplay(sizeof b, &b);
        if (gotOwn && gotPeer && IsCommandPacketWellFormed(a) && IsCommandPacketWellFormed(b) &&
            IsDecisionAllowed(0, a) && IsDecisionAllowed(1, b)) {
            own = a;
            peer = b;
            // Nobody chooses for side 0 in a playback, so its battler takes the recorded command
            // too. A network battle copies only the peer's, since side 0's battler is where the
            // own packet came from.
            CopyToBattler(own, 0);
            TakePeerCommand(peer);
            return 0;
        }
        x.commandStep = CommandExchangeShowReplayError;
        x.errorFrames = 0;
        return 1;
    }
    if (type != BattleNetwork) return 0;
    if (x.commandStep == CommandExchangeSend) {
        const Battler& b = GetBattler(0);
        own.skillId = b.chosenSkill;
        own.phase = GetBattlePhaseQueue()[0];
        own.switchKind = b.command;
        own.turn = GetBattleState().turnCount;
        own.argument = b.commandArg;
        // Counts the packets sent. The peer's answer must carry the same number, so a repeated or
        // skipped packet is refused: after 7 goes out, only a 7 is taken.
        own.sequence += 1;
        SendToBattlePeer(&own, sizeof own);
        Record(&own, sizeof own);
        x.commandStep = CommandExchangeAwaitPeer;
        x.errorFrames = 0;
        x.waitFrames = 0;
        x.waitStart = GetMillisecondCount();
    }
    // The text appears from the 61st waiting frame on, so a quick answer shows no message.
    if (++x.waitFrames > 60) Type("Standby...");
    const bool gone = PeerGoneUnlessBytesWait(x);
    const int handle = Connection();
    if (handle > 0 && GetNetWorkDataLength(handle) >= int(sizeof(CommandPacket))) {
        CommandPacket received{};
        NetWorkRecv(handle, &received, sizeof received);
        // Both programs must stand at the same decision: same phase, turn and sequence. The test
        // runs on the local copy, so a refused packet reaches neither the peer's packet nor the
        // replay.
        if (received.phase != own.phase || received.dataVersion != kBattleDataVersion ||
            received.turn != own.turn || received.sequence != own.sequence ||
            !IsCommandPacketWellFormed(received) || !IsDecisionAllowed(1, received)) {
            x.commandStep = CommandExchangeShowCommError;
            x.errorFrames = 0;
            return 1;
        }
        peer = received;
        Record(&peer, sizeof peer);
        TakePeerCommand(peer);
        x.commandStep = CommandExchangeSend;
        return 0;
    }
    if (!gone) return 1;
    x.commandStep = CommandExchangeShowDisconnected;
    x.errorFrames = 0;
    ClearWindow();
    return 1;
}

void StartNetworkTimer(int32_t milliseconds) {
    CommandExchange.timerStart = GetMillisecondCount();
    CommandExchange.timerDuration = milliseconds;
}

int32_t NetworkTimeLeft() {
    // With a limit of 90000 ms, 95000 ms after the start this gives -5000.
    return CommandExchange.timerDuration - MillisecondsSince(CommandExchange.timerStart);
}

void SendToBattlePeer(const void* data, int size) {
    const int handle = Connection();
    if (handle > 0) NetWorkSend(handle, data, size);
}

void FillNetworkBattleSides() {
    PartyRecordShownName(BattlePartyRecords.ownPicked, GetBattleSide(0).trainerName);
    PartyRecordShownName(BattlePartyRecords.peerPicked, GetBattleSide(1).trainerName);
    for (int i = 0; i < 6; ++i) {
        CopySlotRecord(&BattlePartyRecords.ownPicked.puppets[i], GetBattleSide(0).slots[i].puppet, 1);
        CopySlotRecord(&BattlePartyRecords.peerPicked.puppets[i], GetBattleSide(1).slots[i].puppet, 1);
    }
    // Side 0 is the own side in each program, so the connecting program holds 1 and 0 where the
    // other holds 0 and 1.
    GetBattleSide(0).hostFlag = NetworkSession.connectingSide ? 1 : 0;
    GetBattleSide(1).hostFlag = NetworkSession.connectingSide ? 0 : 1;
}

// Side 0 is written first, then side 1, through one static buffer that is refilled between the
// writes.
void RecordBattleSides() {
    if (!IsReplayRecording()) return;
    static uint8_t bytes[kBattleSideBytes];
    for (int s = 0; s < 2; ++s) {
        WriteBattleSide(GetBattleSide(s), bytes);
        WriteReplay(bytes, kBattleSideBytes);
    }
}

bool FillReplayBattleSides() {
    // Back to 255 before reading, so a refused replay cannot pass on the flags of an earlier
    // playback.
    g_replayHostFlags[0] = g_replayHostFlags[1] = 255;
    g_replaySidesRefused = false;
    if (ReadReplaySides(GetBattleSide(0), GetBattleSide(1))) {
        g_replayHostFlags[0] = GetBattleSide(0).hostFlag;
        g_replayHostFlags[1] = GetBattleSide(1).hostFlag;
        return true;
    }
    // A short or damaged replay shows nothing of an earlier battle; its sides
    // take the names of its party records, which were read and checked.
    g_replaySidesRefused = true;
    for (int s = 0; s < 2; ++s) {
        std::memset(static_cast<void*>(&GetBattleSide(s)), 0, sizeof(BattleSide));
        InitBattleSide(GetBattleSide(s));
        // Set last, because the clearing above wipes the index as well.
        GetBattleSide(s).sideIndex = s;
    }
    PartyRecordShownName(BattlePartyRecords.ownPicked, GetBattleSide(0).trainerName);
    PartyRecordShownName(BattlePartyRecords.peerPicked, GetBattleSide(1).trainerName);
    return false;
}

void RestoreExchangedHostFlags() {
    const BattleType type = CurrentBattleType();
    // Only the connecting program needs a change: the rules' start has already left 0 and 1, which
    // is what the other one wants.
    if (type == BattleNetwork && NetworkSession.connectingSide) {
        GetBattleSide(0).hostFlag = 1;
        GetBattleSide(1).hostFlag = 0;
    }
    if (type == BattleReplay && g_replayHostFlags[0] != 255) {
        GetBattleSide(0).hostFlag = g_replayHostFlags[0];
        GetBattleSide(1).hostFlag = g_replayHostFlags[1];
    }
}

void StartHeadlessNetworkBattle(void (*prepareSides)()) {
    for (int side = 0; side < 2; ++side) {
        GetBattleSide(side).sideIndex = side;
        GetBattleSide(side).activeIndex = kNoActiveSlot;
    }
    // As the scene does: nothing of an earlier battle stays in the battlers.
    ResetBattlersForNewBattle();
    FillNetworkBattleSides();
    if (prepareSides) prepareSides();
    StartBattleRules(BattleNetwork, FieldScene, 0, BattlePartyRecords.ownPicked.sharedSeed);
    // Comes before RecordBattleSides so that the replay holds the session's host flags and not
    // those of the rules' start.
    RestoreExchangedHostFlags();
    RecordBattleSides();
    GetBattleSceneServices().ExchangeBattleCommand = ExchangeBattleCommand;
    ResetCommandExchange();
}

bool StartHeadlessReplayPlayback() {
    if (!ReadReplayRecords(BattlePartyRecords.ownPicked, BattlePartyRecords.peerPicked)) return false;
    for (int side = 0; side < 2; ++side) GetBattleSide(side).sideIndex = side;
    ResetBattlersForNewBattle();
    // The replay is read front to back, so the sides must follow the party records and come before
    // any turn word.
    if (!FillReplayBattleSides()) return false;
    StartBattleRules(BattleReplay, NetworkScene, 0, BattlePartyRecords.ownPicked.sharedSeed);
    RestoreExchangedHostFlags();
    GetBattleSceneServices().ExchangeBattleCommand = ExchangeBattleCommand;
    ResetCommandExchange();
    return true;
}

void SetUpBattleSides() {
    for (int s = 0; s < 2; ++s) {
        BattleSide& side = GetBattleSide(s);
        CommandPacket& packet = GetCommandPacket(s);
        // Carried over the reset for both sides, but side 0's is set to 0 at the end of this
        // function, so only side 1's lasts.
        const int32_t command = packet.menuCommand;
        packet = CommandPacket{command, -1, 0, 0, 0, 0, 0, 0, kBattleDataVersion, 0, 0, 0};
        side.activeIndex = 0;
        // Clears from the lasting part to the end of the battler. It has to precede
        // LoadActiveBattler, or it could wipe what was just loaded.
        std::memset(reinterpret_cast<uint8_t*>(&side.battler) + kBattlerLastingOffset, 0,
                    sizeof(Battler) - kBattlerLastingOffset);
        LoadActiveBattler(side);
        GetBattleSceneServices().ResetBattlerSprite(side.battler);
        side.battler.spriteMode = PoseNormal;  // a side read from a replay stands too
        side.battler.onField = 0;
    }
    BattleSide& own = GetBattleSide(0);
    for (BattleSlot& slot : own.slots) {
        PuppetRecord record;
        DecodePuppetRecord(&slot.puppet.stored, &record);
        // 1 marks a puppet that can fight; an empty slot and one with no HP both get 3.
        slot.partyMark = (record.species != 0 && slot.puppet.hp > 0) ? 1 : 3;
    }
    // With HP 0, 0 and 35 in the first three slots, slot 2 becomes active and is sent out. If no
    // slot has HP, both values stay at the 0 set above.
    for (int i = 0; i < 6; ++i)
        if (own.slots[i].puppet.hp > 0) {
            own.activeIndex = uint8_t(i);
            GetCommandPacket(0).switchSlot = uint8_t(i);
            break;
        }
    const BattleType type = CurrentBattleType();
    if (type == BattleWild || type == BattleSpecialWild) GetBattler(1).onField = 1;
    GetFieldState() = FieldState{};
    GetCommandPacket(0).menuCommand = 0;
}

bool RunExchangedBattleFrame(void (*beforeTurnStart)()) {
    BattleState& state = GetBattleState();
    // Taken before the rules run, since they may change the queue; the tests after
    // RunBattlePhaseFrame concern the phase this frame began in.
    const uint8_t phase = GetBattlePhaseQueue()[0];
    const bool turnStart = phase == uint8_t(BattlePhase::PhaseTurnStart);
    const bool exchanged = state.battleType == BattleNetwork || state.battleType == BattleReplay;
    // The first frame of a turn start finds TurnStepSendWord and runs the rules once. While the
    // exchange is under way, later frames return here, so `beforeTurnStart` and the rules'
    // per-turn work are not repeated.
    if (turnStart && exchanged && CommandExchange.turnStep != TurnStepSendWord) {
        // Waiting for the turn words: the rules' per-turn work is done.
        state.displayedPhase = BattlePhase(phase);
        BattleTurnStartExchange();
        return true;
    }
    if (turnStart && beforeTurnStart) beforeTurnStart();
    const bool draw = RunBattlePhaseFrame();
    if (phase == uint8_t(BattlePhase::PhaseIntroSetup) && exchanged) SetUpBattleSides();
    if (turnStart && exchanged) BattleTurnStartExchange();
    return draw;
}
