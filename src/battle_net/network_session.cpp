/*
 * Brings two players together over one connection and swaps their parties, one short step per
 * call. StartNetworkSession builds the own record and opens the link; NetworkSessionStep then runs
 * the state machine of the session's kind and is called again while it returns NetworkWaiting. The
 * machines share the global NetworkSession and the records in BattlePartyRecords. Success leaves
 * the connection open for ExchangePickedParty, which checks the peer's pick against the full
 * record it sent earlier. Failure leaves in the same globals what DescribeNetworkFailure puts into
 * words.
 */
#include "battle_net/network_session.h"

#include <sys/random.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "battle_net/party_rules.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/sound_ids.h"
#include "match_key_setting.h"
#include "match_server_setting.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/system.h"

static bool PicksComeFromRecord(const BattlePartyRecord& picked, const BattlePartyRecord& full, int pickCount);

static void HidePartyNicknames(BattlePartyRecord& record, uint8_t otherShowPeerNicknames);

static void HidePuppetNickname(StoredPuppet& stored);

// The one session of the program. Teardown only zeroes the connection, so step, frames, linkError
// and the addresses stay readable afterwards; DescribeNetworkFailure depends on that.
NetworkSessionRecord NetworkSession;

namespace {

bool NoButton() { return false; }
void NoSound(int) {}
void NoClipboard(const char*) {}
void NoPick() {}
uint32_t RuleSetZero() { return 0; }
uint16_t NoStandPicture(int32_t) { return 0; }
void PlainDigits(char* out, int size, int32_t value) {
    // The guard matters because a negative size cast to size_t would become a huge limit for
    // snprintf.
    if (size > 0) std::snprintf(out, size_t(size), "%d", value);
}

// Every entry is a real function, so the session code calls through the link without testing for
// null. A replacement link has to fill all eight entries too.
constexpr NetworkSessionLink kHeadlessLink{NoButton, NoButton, NoSound, NoClipboard, NoPick, RuleSetZero,
                                           NoStandPicture, PlainDigits};
NetworkSessionLink g_link = kHeadlessLink;

// Records travel as their raw bytes, so this is both the amount sent and the amount a wait must
// see before it reads. A change to the layout of BattlePartyRecord changes what goes over the
// wire.
constexpr int kRecordBytes = int(sizeof(BattlePartyRecord));
// Counted in calls of the session step; SecondsText divides by 60, so 600 is reported as 10
// seconds.
constexpr int kRecordWaitFrames = 600;
// Frames a connection to the peer (direct) or to the matching server may take.
constexpr int kDirectConnectFrames = 120;
constexpr int kServerConnectFrames = 300;

MatchServerSetting ParseMatchServer() {
    MatchServerSetting s;
    // Only the port has a value before the scan: a text of four numbers without a port gives n = 4
    // and keeps kDefaultMatchPort.
    unsigned a, b, c, d, port = kDefaultMatchPort;
    const char* text = GAME_MATCH_SERVER_TEXT;
    const int n = std::sscanf(text, "%u.%u.%u.%u:%u", &a, &b, &c, &d, &port);
    // One number out of range, such as 256 in the address or port 65536, leaves available false,
    // and OpenSession then opens no connection to the server.
    if ((n == 4 || n == 5) && a < 256 && b < 256 && c < 256 && d < 256 && port > 0 && port < 65536) {
        s.available = true;
        s.address[0] = uint8_t(a);
        s.address[1] = uint8_t(b);
        s.address[2] = uint8_t(c);
        s.address[3] = uint8_t(d);
        s.port = int(port);
    }
    // Base 0 lets the key be written in decimal, in hexadecimal with 0x, or in octal with a
    // leading 0. It is read even when the address was not accepted.
    s.key = uint32_t(std::strtoul(GAME_MATCH_KEY_TEXT, nullptr, 0));
    return s;
}

// A seed no peer can predict.
uint32_t UnpredictableSeed() {
    uint32_t seed = 0;
    // GRND_NONBLOCK makes the call return at once instead of stalling a frame while the system's
    // random pool is not ready. Its -1 becomes a large unsigned number in this comparison, so an
    // error takes the branch below just as a short read does.
    if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) != sizeof seed)
        seed = uint32_t(GetMicrosecondCount()) ^ uint32_t(GetUnixTime() * 2654435761u);
    return seed;
}

void CopyGameId(char out[32]) {
    // The zero fill is needed because ids are compared over all 32 bytes, including those after
    // the text. With at most 15 characters copied, kBattleGameId must be no longer than that:
    // CheckPeerRecord compares against the whole constant and would refuse a shortened id.
    std::memset(out, 0, 32);
    std::strncpy(out, kBattleGameId, 15);
}

void Send(const void* data, int size) { NetWorkSend(NetworkSession.connection, data, size); }

void CloseLost() {
    for (int lost; (lost = GetLostNetWork()) != -1;) CloseNetWork(lost);
}

// Whether the session's link is down: the kit reports it lost or its state
// is not 1. A wait asks this before it counts the waiting bytes, since asking
// takes in what arrived: a record that came in together with the close is
// read, not left behind it. Other lost connections are closed here; the
// session's own stays open, its bytes readable, until the session is torn down.
bool LinkDown(int handle) {
    bool lost = false;
    for (int other; (other = GetLostNetWork()) != -1;) {
        if (other == handle)
            lost = true;
        else
            CloseNetWork(other);
    }
    return lost || GetNetWorkAcceptState(handle) != 1;
}

int Cancel() {
    g_link.playSound(SoundCancel);
    TearDownNetworkSession();
    return NetworkCancelled;
}

// A code of 0 means "use what is known": a host that refused one peer for its rules (12) and then
// loses the next one reports 12, while without a refusal the result is 8.
int Fail(int32_t code) {
    NetworkSessionRecord& s = NetworkSession;
    s.errorCode = code ? code : (s.pendingError ? s.pendingError : NetErrorDisconnected);
    // Asked before the teardown, while the handle is still open. Only a nonzero error is stored,
    // so the one OpenSession noted for a connection refused at once is not wiped out here.
    if (const int error = GetNetWorkError(s.connection)) s.linkError = error;
    LogPrintf("Network session failed with code %d\n", s.errorCode);
    TearDownNetworkSession();
    return NetworkFailed;
}

bool CancelPressed() { return g_link.cancelPressed(); }

// The version and rule comparison of a received full record: 0, 9 or 12.
int CompareRecords(const BattlePartyRecord& own, const BattlePartyRecord& peer) {
    // The order decides which code is shown: a peer of another game or data version gets 9 even if
    // its rule set differs as well. The record kind is compared too, so SendOwnRecord must have
    // set the own kind to 1 before this runs.
    if (std::memcmp(own.gameId, peer.gameId, 32) != 0) return NetErrorVersion;
    if (own.dataVersion != peer.dataVersion || own.recordKind != peer.recordKind) return NetErrorVersion;
    if (own.ruleSet != peer.ruleSet) return NetErrorRules;
    return 0;
}

// Receives the peer's full record and checks it: 0 or the error code.
int ReceivePeerRecord() {
    BattlePartyRecord& peer = BattlePartyRecords.peerFull;
    // The caller must already have counted kRecordBytes waiting bytes, since nothing here tests
    // how much arrived.
    ClearBattlePartyRecord(peer);
    NetWorkRecv(NetworkSession.connection, &peer, kRecordBytes);
    // The comparison comes first because only it can return 12 for different rules;
    // CheckPeerRecord knows just 0 and 9.
    if (const int code = CompareRecords(BattlePartyRecords.ownFull, peer)) return code;
    return CheckPeerRecord(peer, 1);
}

// The common success: sound, the party pick, the peer's nicknames hidden when
// it does not share them.
int Succeed() {
    g_link.playSound(SoundAnnounce);
    g_link.beginPartyPick();
    BattlePartyRecord& peer = BattlePartyRecords.peerFull;
    // This changes peerFull itself, so its nicknames may no longer be the ones the peer sends
    // later with its pick. PicksComeFromRecord therefore compares puppets without them.
    if (peer.shareNicknames == 0)
        for (StoredPuppet& p : peer.puppets) HidePuppetNickname(p);
    return NetworkSucceeded;
}

void SendOwnRecord() {
    BattlePartyRecord& own = BattlePartyRecords.ownFull;
    own.recordKind = 1;
    Send(&own, kRecordBytes);
    // The frames counter is shared by the steps; from here it measures the wait for the peer's
    // record.
    NetworkSession.frames = 0;
}

// The machine for the three kinds that go through the matching server: connect, answer the
// greeting, wait for a match, swap full records. The server relays the peer's bytes, so the same
// handle serves throughout. At most one step is passed per call, and every failure or cancel goes
// through Fail or Cancel, which tear the session down.
int MatchStep(uint8_t requestKind) {
    NetworkSessionRecord& s = NetworkSession;
    const int handle = s.connection;
    // "Copied to the clipboard!" lasts its 58 frames in whatever step the
    // session has gone on to meanwhile.
    if (s.clipboardCounter > 0 && ++s.clipboardCounter >= 60) s.clipboardCounter = 0;
    switch (s.step) {
    case MatchAwaitServer:
        // Button 6 cancels in every frame of the step, the one the connection stands in too.
        if (GetNetWorkAcceptState(handle) == 1) {
            s.frames = 0;
            s.step = MatchAwaitGreeting;
        } else if (++s.frames > kServerConnectFrames) {
            return Fail(NetErrorNoServer);
        }
        if (CancelPressed()) return Cancel();
        return NetworkWaiting;
    case MatchAwaitGreeting: {
        // In each wait the link is asked before the bytes are counted (LinkDown).
        const bool down = GetNetWorkAcceptState(handle) != 1;
        // At least, not exactly, one message: a stream may already hold bytes of the next. Reading
        // just sizeof m leaves those for the following step.
        if (GetNetWorkDataLength(handle) >= int(sizeof(MatchRequest))) {
            MatchRequest m;
            NetWorkRecv(handle, &m, sizeof m);
            if (m.tag != kMatchRequestTag) return Fail(NetErrorVersion);
            // The received greeting is turned into the request in place: the challenge is replaced
            // by its answer, and fields not written here, such as the tag and the reserved bytes,
            // go back as they came.
            m.challenge = MatchChallengeAnswer(m.challenge, GetMatchServer().key);
            m.requestKind = requestKind;
            // The code travels in opposite directions: a code host learns from the greeting the
            // code it will show, while a joining player puts the code entered before into the
            // request.
            if (s.kind == NetworkCodeHost) s.matchCode = int32_t(m.code);
            if (s.kind == NetworkCodeJoin) m.code = uint32_t(s.matchCode);
            m.recordingPreference = BattlePartyRecords.ownFull.recordingPreference;
            m.playerId = Progress.playerId;
            std::memcpy(m.name, Progress.playerName, 32);
            m.name[31] = 0;
            Send(&m, sizeof m);
            s.playersRecent = m.playersRecent;
            s.playersHour = m.playersHour;
            s.frames = 0;
            s.step = MatchAwaitPartner;
            return NetworkWaiting;
        }
        // Counted before the test, so the wait gives up in its 601st frame. EndedBefore uses the
        // same "greater than 600" to tell silence from a closed connection.
        ++s.frames;
        if (down || s.frames > kRecordWaitFrames) return Fail(NetErrorTimedOut);
        if (CancelPressed()) return Cancel();
        return NetworkWaiting;
    }
    case MatchAwaitPartner: {
        const bool down = GetNetWorkAcceptState(handle) != 1;
        if (GetNetWorkDataLength(handle) >= int(sizeof(MatchFound))) {
            MatchFound f;
            NetWorkRecv(handle, &f, sizeof f);
            static const char kBase[13] = "Ostranwelder";
            // The match may carry the own game id or the base name. Thirteen bytes include the
            // terminator, so an id that merely begins with the base name is not taken for it.
            const bool accepted = std::memcmp(f.gameId, BattlePartyRecords.ownFull.gameId, 32) == 0 ||
                                  std::memcmp(f.gameId, kBase, 13) == 0;
            if (!accepted) return Fail(NetErrorVersion);
            if (f.connectingSide > 1) return Fail(NetErrorVersion);
            // The seed has to be in place before SendOwnRecord, because the record sent to the
            // peer carries it.
            BattlePartyRecords.ownFull.sharedSeed = f.sharedSeed;
            s.connectingSide = f.connectingSide;
            SendOwnRecord();
            s.step = MatchAwaitPeerRecord;
            return NetworkWaiting;
        }
        // This wait has no frame limit of its own: it ends with a match, the server closing the
        // connection, or the player cancelling.
        if (down) return Fail(NetErrorNoOpponent);
        if (CancelPressed()) return Cancel();
        if (s.kind == NetworkCodeHost && g_link.confirmPressed()) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", s.matchCode);
            g_link.setClipboard(text);
            g_link.playSound(SoundConfirm);
            s.clipboardCounter = 2;
        }
        return NetworkWaiting;
    }
    // Bytes are looked at before the link state is acted on, so a peer that sent its record and
    // left at once is still read. The length test also keeps a record that has only partly arrived
    // waiting in the buffer for a later frame.
    case MatchAwaitPeerRecord: {
        const bool down = GetNetWorkAcceptState(handle) != 1;
        if (GetNetWorkDataLength(handle) >= kRecordBytes) {
            if (const int code = ReceivePeerRecord()) return Fail(code);
            return Succeed();
        }
        if (down || ++s.frames > kRecordWaitFrames) return Fail(NetErrorNoServer);
        if (CancelPressed()) return Cancel();
        return NetworkWaiting;
    }
    default: return Fail(0);
    }
}

bool SameDecodedIgnoringNickname(const StoredPuppet& a, const StoredPuppet& b) {
    PuppetRecord x, y;
    // The decoded forms are compared, and the nickname is blanked in both local copies only; the
    // stored puppets stay untouched.
    DecodePuppetRecord(&a, &x);
    DecodePuppetRecord(&b, &y);
    std::memset(x.nickname, 0, sizeof x.nickname);
    std::memset(y.nickname, 0, sizeof y.nickname);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

}  // namespace

// Called once for each peer a host accepts, so a peer that comes after a refused one is offered a
// newly drawn seed.
uint32_t (*HostSessionSeed)() = UnpredictableSeed;

NetworkSessionLink& GetNetworkSessionLink() { return g_link; }
void ResetNetworkSessionLink() { g_link = kHeadlessLink; }

// The build's texts are parsed on the first call only. The reference is to the one shared setting,
// so a change made through it applies to connections opened later and to greetings answered later.
MatchServerSetting& GetMatchServer() {
    static MatchServerSetting setting = ParseMatchServer();
    return setting;
}

// Mixes challenge and key so that the answer depends on both without containing the key as such.
// The xor-shifts and the multiplications by odd constants, modulo 2^32, can each be undone, so
// under one key two different challenges never give the same answer. The server must compute the
// same function, which fixes the constants and their order.
uint32_t MatchChallengeAnswer(uint32_t challenge, uint32_t key) {
    uint32_t x = challenge ^ key;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

void GetNetworkPartyPuppets(StoredPuppet out[6]) {
    const uint8_t team = Progress.networkTeam;
    int next = 0;
    for (uint32_t i = 0; i < 6; ++i) {
        // Teams 1 to 5 are rows of six in the box with index 50: team 2 with i = 3 reads slot (2 -
        // 1) * 6 + 3 = 9. Team 0, or a value above 5, takes the current party.
        const StoredPuppet& stored =
            team >= 1 && team <= 5 ? *GetBoxPuppet(50, uint32_t(team - 1) * 6 + i) : GetPartySlot(i)->stored;
        PuppetRecord record;
        DecodePuppetRecord(&stored, &record);
        // Species 0 marks an empty slot. Skipping it moves the others forward in their order, so a
        // party of A, empty, B comes out as A, B and four empty slots.
        if (record.species != 0) out[next++] = stored;
    }
    while (next < 6) out[next++] = EmptyStoredPuppet();
}

namespace {

// Sets up the own record and opens the connection (or the listening port) of
// a session of this kind. The remembered code of a refused peer is left as it
// is: a host that listens again after a refusal is still in the same session.
void OpenSession(NetworkKind kind) {
    NetworkSessionRecord& s = NetworkSession;
    s.kind = kind;
    BattlePartyRecord& own = BattlePartyRecords.ownFull;
    ClearBattlePartyRecord(own);
    CopyGameId(own.gameId);
    own.dataVersion = kBattleDataVersion;
    ClearBattlePartyRecord(BattlePartyRecords.peerFull);
    own.showName = Progress.netShowName;
    // An out-of-range title becomes 0 here, because the peer's CheckPeerRecord refuses 45 and
    // above. The recording preference below is limited to 0 to 2 for the same reason.
    own.title = Progress.netTitle < 45 ? Progress.netTitle : 0;
    static const uint8_t kShare[4] = {0, 1, 1, 0};
    static const uint8_t kShowPeer[4] = {0, 1, 0, 1};
    // Two bits index both tables: option 0 neither shares own nicknames nor shows the peer's, 1
    // does both, 2 only shares, 3 only shows.
    const uint8_t option = Progress.netNicknameOption & 3;
    own.shareNicknames = kShare[option];
    own.showPeerNicknames = kShowPeer[option];
    if (kind == NetworkRandomMatch) own.showName = 0;
    std::memcpy(own.name, Progress.playerName, 32);
    // CheckPeerRecord refuses a name with no terminator inside its field, so one is forced here.
    own.name[31] = 0;
    own.ruleSet = g_link.ruleSet();
    GetNetworkPartyPuppets(own.puppets);
    // These are the rule sets CheckPeerRecord treats as level-capped. A puppet above level 50 sent
    // uncapped would make the peer refuse the whole record. The cap works on the record's copies,
    // not on the player's own puppets.
    if (own.ruleSet == 0 || own.ruleSet == 2)
        for (StoredPuppet& p : own.puppets) CapStoredPuppetLevel50(p);
    own.standPicture = g_link.standPicture(Progress.netStandPicture);
    own.recordingPreference = Progress.netRecording <= 2 ? Progress.netRecording : 0;
    s.step = kSessionFirstStep;
    s.frames = 0;
    s.connection = -1;
    s.errorCode = 0;
    s.clipboardCounter = 0;
    if (kind == NetworkHost) {
        // The port from the settings serves both roles: a host listens on it and a direct session
        // connects to it, so both players need the same number.
        if (PreparePortListenNetWork(int(Progress.listenPort)) != 0) LogPrintf("Can't listen for a peer\n");
    } else if (kind == NetworkDirect) {
        s.connection = ConnectNetWork(s.targetAddress, int(Progress.listenPort));
    } else {
        const MatchServerSetting& server = GetMatchServer();
        if (server.available) s.connection = ConnectNetWork(server.address, server.port);
    }
    // A connect refused at once is lost already, and closed just below.
    s.linkError = GetNetWorkError(s.connection);
    CloseLost();
}

}  // namespace

// The caller fills in targetAddress before starting a direct session, since it is read at once,
// and matchCode before the greeting of a code join. Opening a session resets neither.
void StartNetworkSession(NetworkKind kind) {
    NetworkSession.pendingError = 0;  // a refusal of an earlier session is not this one's
    OpenSession(kind);
}

void TearDownNetworkSession() {
    NetworkSessionRecord& s = NetworkSession;
    // A host that has accepted a peer has already stopped listening; the call is repeated here for
    // one torn down while still waiting.
    if (s.kind == NetworkHost) StopListenNetWork();
    if (s.connection > 0) CloseNetWork(s.connection);
    CloseLost();
    s.connection = 0;
}

// Waits for a peer without a time limit, sends the own record, then waits for the peer's. Unlike
// the other kinds, a refused record does not end the session: the host listens again and starts
// over.
static int HostSessionStep() {
    NetworkSessionRecord& s = NetworkSession;
    if (s.step == PeerAwaitConnection) {
        CloseLost();
        const int accepted = GetNewAcceptNetWork();
        if (accepted == -1) {
            if (CancelPressed()) return Cancel();
            return NetworkWaiting;
        }
        StopListenNetWork();
        s.connection = accepted;
        GetNetWorkIP(accepted, s.peerAddress);
        BattlePartyRecord& own = BattlePartyRecords.ownFull;
        // The host chooses the seed, and its record carries it. The connecting side copies it from
        // there in DirectConnectStep, so both sides end up with the same one.
        own.sharedSeed = HostSessionSeed();
        s.connectingSide = 0;
        SendOwnRecord();
        s.step = PeerAwaitRecord;
        return NetworkWaiting;
    }
    // Further connections are refused: only the first peer is served.
    for (int extra; (extra = GetNewAcceptNetWork()) != -1;) CloseNetWork(extra);
    const int handle = s.connection;
    const bool down = LinkDown(handle);
    if (GetNetWorkDataLength(handle) >= kRecordBytes) {
        const int code = ReceivePeerRecord();
        if (code != 0) {
            // Must be decided before OpenSession, which clears peerFull. Only a refusal of a peer
            // running the same game is remembered in pendingError; a stranger on the port does not
            // affect the error shown later.
            const bool otherGame = std::memcmp(BattlePartyRecords.ownFull.gameId, BattlePartyRecords.peerFull.gameId, 32);
            if (!otherGame) s.pendingError = code;
            CloseNetWork(handle);
            s.connection = -1;
            // Puts the step back to the first one, rebuilds the own record and opens the port
            // again. To the caller the session simply goes on waiting.
            OpenSession(NetworkHost);
            return NetworkWaiting;
        }
        // Overwrites whatever seed the peer sent, so both full records hold the host's.
        BattlePartyRecords.peerFull.sharedSeed = BattlePartyRecords.ownFull.sharedSeed;
        return Succeed();
    }
    if (down || ++s.frames > kRecordWaitFrames) return Fail(0);
    if (CancelPressed()) return Cancel();
    return NetworkWaiting;
}

// The mirror image of the host: this side connects, counts as the connecting side, and takes over
// the host's seed. Here a refused record ends the session.
static int DirectConnectStep() {
    NetworkSessionRecord& s = NetworkSession;
    const int handle = s.connection;
    if (s.step == PeerAwaitConnection) {
        // Button 6 cancels in every frame of the step, the one the connection stands in too.
        if (GetNetWorkAcceptState(handle) == 1) {
            s.connectingSide = 1;
            SendOwnRecord();
            s.step = PeerAwaitRecord;
        } else if (++s.frames > kDirectConnectFrames) {
            return Fail(NetErrorNoServer);
        }
        if (CancelPressed()) return Cancel();
        return NetworkWaiting;
    }
    const bool down = LinkDown(handle);
    if (GetNetWorkDataLength(handle) >= kRecordBytes) {
        if (const int code = ReceivePeerRecord()) return Fail(code);
        BattlePartyRecords.ownFull.sharedSeed = BattlePartyRecords.peerFull.sharedSeed;
        return Succeed();
    }
    if (down || ++s.frames > kRecordWaitFrames) return Fail(NetErrorNoServer);
    if (CancelPressed()) return Cancel();
    return NetworkWaiting;
}

static int RandomMatchStep() { return MatchStep(1); }
static int CodeHostStep() { return MatchStep(2); }
static int CodeJoinStep() { return MatchStep(3); }

// Call it once per frame, because the limits are counted in calls. After any result but
// NetworkWaiting the caller must stop: cancelled and failed sessions are torn down already, and a
// succeeded one goes on with ExchangePickedParty.
int NetworkSessionStep() {
    switch (NetworkSession.kind) {
    case NetworkDirect: return DirectConnectStep();
    case NetworkHost: return HostSessionStep();
    case NetworkRandomMatch: return RandomMatchStep();
    case NetworkCodeHost: return CodeHostStep();
    case NetworkCodeJoin: return CodeJoinStep();
    default: return Fail(0);
    }
}

// The first call sends the own pick and later calls wait for the peer's. It needs ownFull and
// peerFull from a succeeded session. A result of -1 does not close the connection; that is left to
// the caller.
int ExchangePickedParty() {
    NetworkSessionRecord& s = NetworkSession;
    BattlePartyRecord& own = BattlePartyRecords.ownPicked;
    if (!s.picksSent) {
        // Starting from the full record keeps name, rule set, seed and switches the same in both
        // records; only the puppets and the kind are replaced.
        own = BattlePartyRecords.ownFull;
        BattlePartyRecords.statisticsCopy = BattlePartyRecords.ownFull;
        for (StoredPuppet& p : own.puppets) p = EmptyStoredPuppet();
        std::memset(s.pickedFlags, 0, sizeof s.pickedFlags);
        const int count = s.pickCount == 6 ? 6 : 3;
        for (int i = 0; i < count; ++i) {
            const uint8_t slot = s.picks[i];
            // An unset pick (255) leaves its position empty and does not move the later ones. With
            // picks 4, 255, 1 the record gets puppet 4 first, an empty slot, then puppet 1, and
            // flags 1 and 4 are set.
            if (slot >= 6) continue;
            s.pickedFlags[slot] = 1;
            own.puppets[i] = BattlePartyRecords.ownFull.puppets[slot];
        }
        own.recordKind = 2;
        Send(&own, kRecordBytes);
        s.pickFrames = 0;
        s.picksSent = 1;
        return 1;
    }
    const int handle = s.connection;
    // Every 30th frame of the wait looks at the link, before the bytes.
    const bool down = (s.pickFrames + 1) % 30 == 0 && LinkDown(handle);
    if (GetNetWorkDataLength(handle) < kRecordBytes) {
        ++s.pickFrames;
        if (down) return -1;
        if (s.pickFrames > kPickWaitFrames) {
            LogPrintf("The peer's pick did not arrive in time\n");
            return -1;
        }
        return 1;
    }
    BattlePartyRecord& peer = BattlePartyRecords.peerPicked;
    ClearBattlePartyRecord(peer);
    NetWorkRecv(handle, &peer, kRecordBytes);
    // Cleared before the checks, so whether the received record is accepted or refused, the next
    // call starts a new exchange by sending.
    s.picksSent = 0;
    if (std::memcmp(own.gameId, peer.gameId, 32) != 0 || own.dataVersion != peer.dataVersion ||
        own.recordKind != peer.recordKind)
        return -1;
    if (peer.ruleSet != own.ruleSet) {
        LogPrintf("The peer's picked party comes under other rules\n");
        return -1;
    }
    // The limit for the peer comes from the agreed rule set, not from anything in its record:
    // three puppets under rule set 0, six otherwise.
    const int pickCount = own.ruleSet == 0 ? 3 : 6;
    if (CheckPeerRecord(peer, 2) != 0 || !PicksComeFromRecord(peer, BattlePartyRecords.peerFull, pickCount)) {
        LogPrintf("The peer's picked party does not match the party it showed\n");
        return -1;
    }
    // Both sides apply the same two rules to the same pair of records, so each program ends up
    // with the same nicknames for both parties.
    HidePartyNicknames(own, peer.showPeerNicknames);
    HidePartyNicknames(peer, own.showPeerNicknames);
    return 0;
}

static void HidePuppetNickname(StoredPuppet& stored) {
    PuppetRecord record;
    DecodePuppetRecord(&stored, &record);
    // The nickname gives way to the species name rather than to an empty text. The whole puppet is
    // decoded and encoded again, because the nickname lies inside the stored form.
    std::memcpy(record.nickname, GetDollSpecies(record.species).name, 32);
    record.nickname[31] = 0;
    EncodePuppetRecord(&stored, &record);
}

static void HidePartyNicknames(BattlePartyRecord& record, uint8_t otherShowPeerNicknames) {
    // A nickname survives only if its owner shares it and the other side wants to see it. With
    // share = 1 and the other side's show = 0, it is replaced.
    if (record.shareNicknames != 0 && otherShowPeerNicknames != 0) return;
    for (StoredPuppet& p : record.puppets) HidePuppetNickname(p);
}

// Checks one received record on its own, without looking at the other side's. The field limits
// come first so that later code can use the title as an index and the name as a terminated string.
int CheckPeerRecord(const BattlePartyRecord& record, uint32_t kind) {
    auto bad = [&](const char* what) {
        LogPrintf("A peer's party record is refused: %s\n", what);
        return int(NetErrorVersion);
    };
    if (std::strncmp(record.gameId, kBattleGameId, 32) != 0 || record.dataVersion != kBattleDataVersion)
        return bad("another program");
    if (record.recordKind != kind) return bad("record kind");
    if (record.ruleSet > 2) return bad("rule set");
    if (record.title >= 45) return bad("title");
    if (!std::memchr(record.name, 0, sizeof record.name)) return bad("name");
    if (record.shareNicknames > 1 || record.showName > 1 || record.showPeerNicknames > 1 ||
        record.recordingPreference > 2)
        return bad("switches");
    // Matches OpenSession, which caps the own puppets under rule sets 0 and 2.
    const bool capped = record.ruleSet != 1;
    int count = 0;
    for (const StoredPuppet& stored : record.puppets) {
        PuppetRecord p;
        DecodePuppetRecord(&stored, &p);
        // Tested even for an empty slot, and before the level is worked out from the puppet's
        // fields.
        if (!IsPuppetWellFormed(p)) return bad("puppet");
        if (p.species == 0) continue;
        ++count;
        if (capped && GetPuppetLevel(p) > 50) return bad("level cap");
    }
    // The party rules apply to the full party only. A pick may leave slots empty, so here it just
    // has to hold one puppet; ExchangePickedParty judges the rest against the full record.
    if (kind == 1) {
        if (const int rule = CheckStoredPartyRules(record.puppets, record.ruleSet)) {
            LogPrintf("The peer's party breaks rule %d\n", rule);
            return bad("party rules");
        }
    } else if (count == 0) {
        return bad("no puppet picked");
    }
    return 0;
}

// A picked record's puppets all come from `full` (each slot at most once,
// nicknames aside) and number at most `pickCount`.
static bool PicksComeFromRecord(const BattlePartyRecord& picked, const BattlePartyRecord& full, int pickCount) {
    bool used[6] = {};
    int count = 0;
    for (const StoredPuppet& p : picked.puppets) {
        PuppetRecord r;
        DecodePuppetRecord(&p, &r);
        if (r.species == 0) continue;
        if (++count > pickCount) return false;
        bool found = false;
        // Taking the first unused match is enough: puppets equal to the same one are equal to each
        // other, so it does not matter which is used up. Picking A twice from a party with one A
        // fails at the second, since that slot is already used.
        for (int j = 0; j < 6 && !found; ++j)
            if (!used[j] && SameDecodedIgnoringNickname(p, full.puppets[j])) found = used[j] = true;
        if (!found) return false;
    }
    return true;
}

int NetworkConnection() { return NetworkSession.connection; }

const char* NetworkErrorCause(int32_t code) {
    struct Cause {
        int32_t code;
        const char* words;
    };
    static const Cause kCauses[] = {
        {NetErrorDisconnected, "the peer left or fell silent before both party records were exchanged"},
        {NetErrorVersion, "the peer is another game or version, or sent a damaged party record"},
        {NetErrorNoServer, "no connection to the peer or the matching server, or it ended before the peer's "
                           "party record came"},
        {NetErrorRules, "the two sides play different rules"},
        {NetErrorTimedOut, "the matching server sent no greeting"},
        {NetErrorNoOpponent, "the matching server closed the connection without finding an opponent"},
    };
    for (const Cause& c : kCauses)
        if (c.code == code) return c.words;
    return "an unknown error";
}

namespace {

std::string AddressText(const uint8_t address[4], int port) {
    char text[32];
    if (port > 0)
        std::snprintf(text, sizeof text, "%u.%u.%u.%u:%d", address[0], address[1], address[2], address[3], port);
    else
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", address[0], address[1], address[2], address[3]);
    return text;
}

std::string RuleSetText(uint32_t ruleSet) {
    // The range test protects the name table. A peer's rule set can be any number here, because
    // CompareRecords refuses a differing one before CheckPeerRecord has tested its range.
    if (ruleSet < 3) return std::string(kNetworkRuleNames[ruleSet]) + " (rule set " + std::to_string(ruleSet) + ")";
    return "rule set " + std::to_string(ruleSet) + ", which this game does not have";
}

// A game id as text: up to its end, every byte outside printable ASCII as '?'.
std::string GameIdText(const char id[32]) {
    std::string text;
    // The bound of 32 ends an id sent without a terminator. Bytes of 0x80 and above become '?'
    // whether char is signed or not, failing one or the other comparison.
    for (int i = 0; i < 32 && id[i] != 0; ++i) text += id[i] >= 0x20 && id[i] < 0x7F ? id[i] : '?';
    return text;
}

std::string SecondsText(int frames) { return std::to_string(frames / 60) + " seconds"; }

// A wait for `what` ("its greeting"; `thing` is "greeting") from `who` that
// ended without it: silence past the limit, the far end closing, or the
// link failing.
std::string EndedBefore(const std::string& who, const std::string& what, const std::string& thing) {
    const NetworkSessionRecord& s = NetworkSession;
    // Works from what the failed wait left behind: a counter past the limit means silence,
    // otherwise the link went down, with or without a system error to name.
    if (s.frames > kRecordWaitFrames)
        return "no " + thing + " came from " + who + " within " + SecondsText(kRecordWaitFrames);
    if (s.linkError != 0)
        return "the connection to " + who + " failed before " + what + " came: " + std::strerror(s.linkError);
    return who + " closed the connection before " + what + " came";
}

// A connection that never stood.
std::string NoConnection(const std::string& who, int frames) {
    const int error = NetworkSession.linkError;
    if (error != 0) return "no connection to " + who + ": " + std::strerror(error);
    return "no connection to " + who + ": nothing answered within " + SecondsText(frames);
}

// Why the peer's full record (in place) was refused with `code`.
std::string RecordRefusal(int32_t code) {
    // Repeats the comparisons to find out which one failed, as code 9 covers several causes. Both
    // full records must still be in place, so it has to run before the next OpenSession clears
    // them.
    const BattlePartyRecord& own = BattlePartyRecords.ownFull;
    const BattlePartyRecord& peer = BattlePartyRecords.peerFull;
    if (code == NetErrorRules)
        return "the two sides play different rules: this side " + RuleSetText(own.ruleSet) + ", the peer " +
               RuleSetText(peer.ruleSet);
    if (std::memcmp(own.gameId, peer.gameId, 32) != 0)
        return "the peer is another game (\"" + GameIdText(peer.gameId) + "\", this side \"" + GameIdText(own.gameId) +
               "\")";
    if (own.dataVersion != peer.dataVersion)
        return "the peer runs another version of the game (data version " + std::to_string(peer.dataVersion) +
               ", this side " + std::to_string(own.dataVersion) + ")";
    if (own.recordKind != peer.recordKind)
        return "the peer sent a party record of kind " + std::to_string(peer.recordKind) +
               " where its full party belongs";
    return "the peer's party record is damaged or breaks the party rules of " + RuleSetText(peer.ruleSet);
}

}  // namespace

// Ask after a failure and before the next session starts, which resets the error, the step and the
// records this reads.
std::string DescribeNetworkFailure() {
    const NetworkSessionRecord& s = NetworkSession;
    const int32_t code = s.errorCode;
    if (s.kind == NetworkHost) {
        // A host fails only while it waits for a peer's record; a peer refused
        // before gives the code when there is one.
        const std::string peer = "the peer at " + AddressText(s.peerAddress, 0);
        const std::string text = EndedBefore(peer, "its party record", "party record");
        if (code == NetErrorDisconnected) return text;
        // The refused peer's record is gone by now, cleared when the host listened again, so only
        // this side's rule set can be named.
        const std::string earlier = code == NetErrorRules
                                        ? "it plays other rules than this side's " +
                                              RuleSetText(BattlePartyRecords.ownFull.ruleSet)
                                        : NetworkErrorCause(code);
        return "an earlier peer was refused (" + earlier + "); then " + text;
    }
    if (s.kind == NetworkDirect) {
        const std::string host = "the host at " + AddressText(s.targetAddress, int(Progress.listenPort));
        if (code == NetErrorNoServer)
            return s.step == PeerAwaitConnection ? NoConnection(host, kDirectConnectFrames)
                                                 : EndedBefore(host, "its party record", "party record");
        if (code == NetErrorVersion || code == NetErrorRules) return RecordRefusal(code);
        return NetworkErrorCause(code);
    }
    const MatchServerSetting& setting = GetMatchServer();
    const std::string server = "the matching server at " + AddressText(setting.address, setting.port);
    switch (code) {
    case NetErrorNoServer:
        // Without a server setting no connection was ever tried, so this comes before the texts
        // that speak of one.
        if (!setting.available) return "no matching server is set for this game (GAME_MATCH_SERVER)";
        if (s.step == MatchAwaitServer) return NoConnection(server, kServerConnectFrames);
        return EndedBefore(server, "the peer's party record", "party record of the peer");
    case NetErrorTimedOut: return EndedBefore(server, "its greeting", "greeting");
    case NetErrorNoOpponent:
        return server + " closed the connection without finding an opponent (it does so for a wrong challenge key, "
                        "a match code nobody waits under, too many waiting players from one address, or a wait past "
                        "its limit)";
    case NetErrorVersion:
        // The step that failed tells the causes of code 9 apart: a wrong tag in the greeting, a
        // wrong id or side in the match, or otherwise the peer's own record.
        if (s.step == MatchAwaitGreeting) return server + " is not this game's (its greeting is of another kind)";
        if (s.step == MatchAwaitPartner) return server + " sent the match of another game, or a damaged one";
        return RecordRefusal(code);
    case NetErrorRules: return RecordRefusal(code);
    default: return NetworkErrorCause(code);
    }
}
