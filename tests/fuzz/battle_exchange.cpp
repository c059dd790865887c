// Fuzz target: a whole network battle on the fake network against a peer
// that the input drives. The input's head picks the two parties, the seed and
// which program hosts; the rest is read one decision at a time: each turn word
// or packet this side sends is answered as the input says (a proper answer
// with the input's command, slot and leave byte, the own bytes mirrored, raw
// bytes, a corrupted answer, a late answer, a closed link, or a run of plain
// answers, up to 16 at a time). When the input is used up the peer closes the
// link.
//
// Every input must end the battle (a normal end or an error) within a bounded
// number of frames: at most kFramesPerDecision frames may pass while this side
// waits for nothing from the peer, and the peer can answer only a bounded
// number of decisions.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_runner.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle_net/battle_records.h"
#include "battle_net/command_exchange.h"
#include "battle_net/network_session.h"
#include "data/puppet.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "demo_folder.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/network.h"
#include "support/fake_network.h"
#include "platform/random.h"
#include "platform/system.h"
#include "skill_rules/skill_rules.h"

namespace {

// The battle runs on the fake clock, one sixtieth of a second a frame.
constexpr int64_t kFrameMicroseconds = 1000000 / 60;
// Every input starts the clock at the same reading, six minutes before the
// millisecond counter wraps: no input depends on the ones before it, and long
// battles wait for the peer across the wrap.
constexpr int64_t kClockStartMicros = ((int64_t(1) << 31) - 360 * 1000) * 1000;
// Frames one decision of the battle may take (its messages and animations,
// headless) plus the exchange's own wait for a silent peer and its error text.
constexpr int kFramesPerDecision = int(int64_t(kPeerWaitMs) * 1000 / kFrameMicroseconds) + 3000;

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool empty() const { return at >= size; }
    uint8_t Next() { return at < size ? data[at++] : 0; }
};

bool SetUpOnce() {
    SetLogEcho(false);
    UseFakeClock(true);
    UseDemoDataTables();
    RegisterSkillRules();
    UseFastHeadlessMessages(true);
    return true;
}

// Six slots of a picked party from the input: species 0 (empty) to 5, a level
// and how much HP is left (in sixteenths, 16 full) when the battle starts.
void PickParty(Input& in, BattlePartyRecord& record, const char* name, int hp[6]) {
    InitBattlePartyRecord(record);
    ClearBattlePartyRecord(record);
    std::strcpy(record.gameId, kBattleGameId);
    std::strcpy(record.name, name);
    record.dataVersion = kBattleDataVersion;
    record.recordKind = 2;
    for (int slot = 0; slot < 6; ++slot) {
        const uint8_t kind = in.Next();
        const uint16_t species = kind % 6;
        hp[slot] = kind & 0x80 ? kind & 0x0f : 16;  // some start worn down, a few fainted
        if (species == 0) continue;
        PuppetRecord doll{};
        MakePuppet(0, &doll, species, uint8_t(1 + in.Next() % 50));
        EncodePuppetRecord(&record.puppets[slot], &doll);
    }
}

// How much HP each slot starts with, in sixteenths, as the input picked it.
int g_hp[2][6];

void WearDown() {
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < 6; ++slot) {
            PuppetSlot& puppet = GetBattleSide(side).slots[slot].puppet;
            SetPuppetHP(puppet, puppet.hp * g_hp[side][slot] / 16);
        }
}

// The peer as the input drives it.
class Peer {
public:
    Peer(Input& in, int link) : in_(in), link_(link) {}
    int answered = 0;
    bool closed = false;

    // Answers whatever this side has sent so far.
    void Answer() {
        const std::vector<uint8_t> bytes = FakeNetPeerTake(link_);
        sent_.insert(sent_.end(), bytes.begin(), bytes.end());
        for (;;) {
            if (sent_.size() >= 4 && std::memcmp(sent_.data(), &kWord, 4) == 0) {
                AnswerWord();
                sent_.erase(sent_.begin(), sent_.begin() + 4);
            } else if (sent_.size() >= sizeof(CommandPacket)) {
                CommandPacket own{};
                std::memcpy(&own, sent_.data(), sizeof own);
                sent_.erase(sent_.begin(), sent_.begin() + sizeof own);
                AnswerPacket(own);
            } else {
                break;
            }
        }
        // Used up: the link closes at once (what was sent still arrives), so
        // no input ends in the two minutes' wait for a silent peer.
        if (plain_ == 0 && in_.empty()) Close();
    }

private:
    static constexpr TurnSyncWord kWord{int32_t(kBattleDataVersion)};
    Input& in_;
    int link_;
    std::vector<uint8_t> sent_;
    int plain_ = 0;  // answers left in a run of plain ones

    // The next way to answer; false: the link was closed.
    bool NextWay(uint8_t& way) {
        if (closed) return false;
        if (plain_ > 0) {
            --plain_;
            way = 0;
            return true;
        }
        if (in_.empty()) {
            Close();
            return false;
        }
        way = in_.Next();
        if ((way & 7) == 7) {
            // Each plain answer is a whole turn's frames: a short run per
            // byte keeps every input cheap.
            plain_ = in_.Next() & 15;
            way = 0;
        }
        return true;
    }
    void Close() {
        if (!closed) FakeNetPeerClose(link_);
        closed = true;
    }
    // Way 6 answers late (up to 255 frames), the others at once or a frame late.
    void Send(const void* data, int size, uint8_t way) {
        FakeNetPeerSend(link_, data, size, (way & 7) == 6 ? in_.Next() : (way >> 6) & 1);
    }

    void AnswerWord() {
        uint8_t way;
        if (!NextWay(way)) return;
        ++answered;
        TurnSyncWord word = kWord;
        switch (way & 7) {
        case 4: word.dataVersion = int32_t(in_.Next()); break;  // another version
        case 5: Close(); return;
        default: break;
        }
        Send(&word, 4, way);
    }

    // A peer program's decision: its first usable skill, or what the input names.
    CommandPacket Decision(const CommandPacket& own, uint8_t way) {
        CommandPacket p = own;
        const Battler& b = GetBattler(1);
        p.menuCommand = 0;
        p.argument = 0;
        p.skillId = b.skills[0];
        p.switchKind = 0;
        p.switchSlot = 255;
        p.itemId = 0;
        p.leaveFlag = 0;
        p.draggedOut = 0;
        // A replacement, while one is due: the first puppet that can come out.
        for (int k = 0; k < 6 && !b.onField; ++k)
            if (CanSwitchToSlot(k, GetBattleSide(1))) {
                p.switchSlot = uint8_t(k);
                break;
            }
        if (way == 0) return p;
        const uint8_t kind = in_.Next(), slot = in_.Next(), arg = in_.Next();
        p.switchKind = kind & 3;
        p.menuCommand = p.switchKind == 1 ? 1 : 0;
        p.switchSlot = slot < 0xc0 ? (slot % 7 == 6 ? 255 : slot % 7) : slot;
        p.argument = int32_t(arg % 5) - 1;
        p.skillId = p.argument >= 0 ? b.skills[p.argument] : 0;
        p.leaveFlag = (kind & 0x3c) == 0x3c ? 1 : 0;
        return p;
    }

    void AnswerPacket(const CommandPacket& own) {
        uint8_t way;
        if (!NextWay(way)) return;
        ++answered;
        CommandPacket p = Decision(own, way & 7);
        switch (way & 7) {
        case 2: p = own; break;  // mirrors the own packet
        case 3: {                // raw bytes
            uint8_t raw[sizeof(CommandPacket)] = {};
            const int n = in_.Next() % (sizeof raw + 1);
            for (int i = 0; i < n; ++i) raw[i] = in_.Next();
            Send(raw, n, way);
            return;
        }
        case 4: {  // one byte changed
            const uint8_t at = in_.Next() % sizeof p;
            reinterpret_cast<uint8_t*>(&p)[at] ^= in_.Next() | 1;
            break;
        }
        case 5: Close(); return;
        default: break;
        }
        Send(&p, sizeof p, way);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = SetUpOnce();
    if (!ready) return 0;
    SetFakeClock(kClockStartMicros);
    Input in{data, size};
    SeedRandom(uint32_t(in.Next()));  // the dolls' individual values

    UseFakeNetwork(true);
    const uint8_t ip[4] = {10, 0, 0, 2};
    AddFakeNetHost(ip, 10800, 0);
    NetworkSession = NetworkSessionRecord{};
    NetworkSession.connection = ConnectNetWork(ip, 10800);
    AdvanceFakeNetwork();
    const int link = TakeFakeNetPeer();

    const uint8_t head = in.Next();
    NetworkSession.connectingSide = head & 1;
    PickParty(in, BattlePartyRecords.ownPicked, "Own", g_hp[0]);
    PickParty(in, BattlePartyRecords.peerPicked, "Peer", g_hp[1]);
    BattlePartyRecords.ownPicked.sharedSeed = BattlePartyRecords.peerPicked.sharedSeed = in.Next();

    ResetBattleSceneServices();
    ClearHeadlessBattleLog();
    StartHeadlessNetworkBattle(WearDown);
    SetHeadlessPlayer(0, head & 2 ? 2 : kScriptedPlayer);

    Peer peer(in, link);
    int frames = 0, quiet = 0, lastAnswered = 0;
    bool ended = false;
    while (!ended) {
        ended = GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseReturnScene);
        RunExchangedBattleFrame(nullptr);
        peer.Answer();
        AdvanceFakeNetwork();
        AdvanceFakeClock(kFrameMicroseconds);
        ++frames;
        quiet = peer.answered != lastAnswered ? 0 : quiet + 1;
        lastAnswered = peer.answered;
        // A battle that goes on without the peer's help, or longer than the
        // decisions the peer answered allow, never ends.
        if (quiet > kFramesPerDecision || frames > kFramesPerDecision * (peer.answered + 2)) __builtin_trap();
    }
    SetHeadlessPlayer(0, kScriptedPlayer);
    ResetCommandExchange();
    UseFakeNetwork(false);
    NetworkSession = NetworkSessionRecord{};
    TakeLogLines();
    return 0;
}
