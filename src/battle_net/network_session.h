// A network session: one TCP connection to the peer (directly, as host, or
// through the matching server, which relays every byte once it has paired
// two players), the exchange and check of both full party records, the shared
// seed and which side counts as the connecting one, and later the exchange of
// the picked parties. Every step runs once per frame and never blocks.
//
// Everything a peer sends is checked before use: the records' game id,
// version, kind and rule set, then every field (title, names ended inside
// their fields, each puppet well formed, within the level cap and the party
// rules of the rule set; a picked party only holds puppets of the full record
// shown before, at most the pick count). A bad record ends the session with
// error 9.
#pragma once

#include <cstdint>
#include <string>

#include "battle_net/battle_records.h"

enum NetworkKind : int32_t {
    NetworkDirect = 0,
    NetworkHost = 1,
    NetworkRandomMatch = 2,
    NetworkCodeHost = 3,
    NetworkCodeJoin = 4,
};

enum NetworkStepResult : int {
    NetworkWaiting = 0,
    NetworkSucceeded = 1,  // the records agree; the party pick has begun
    NetworkCancelled = 2,  // button 6; torn down, no error
    NetworkFailed = 3,     // torn down; errorCode holds the code to show
};

// Error codes of the network menu's error page.
enum NetworkError : int32_t {
    NetErrorDisconnected = 8,
    NetErrorVersion = 9,
    NetErrorNoServer = 10,
    NetErrorRules = 12,
    NetErrorTimedOut = 13,
    NetErrorNoOpponent = 14,
};

// What each code of a failed session means, in words, for the tools and
// logs (the network menu's error page keeps its own texts).
const char* NetworkErrorCause(int32_t code);
// The cause of the session's failure (its errorCode) in words, told with what
// the session saw: the address, the system's reason a link failed, what
// differs between the two sides' records, both rule sets.
std::string DescribeNetworkFailure();

inline constexpr uint32_t kMatchRequestTag = 0x06B2424D;
inline constexpr int kDefaultMatchPort = 16390;

struct __attribute__((packed)) MatchRequest {
    uint32_t tag;
    uint32_t code;
    uint32_t challenge;       // the server's challenge; the client's answer
    uint8_t requestKind;      // 1 random, 2 wait under a code, 3 join by code
    int16_t playersRecent;    // in the past 20 minutes
    int16_t playersHour;
    uint8_t recordingPreference;
    uint32_t playerId;
    char name[32];
    uint8_t reserved[12];
};
static_assert(sizeof(MatchRequest) == 66);

struct __attribute__((packed)) MatchFound {
    char gameId[32];
    uint8_t unused32[4];
    uint8_t connectingSide;
    uint32_t sharedSeed;
    uint8_t unused41[16];
};
static_assert(sizeof(MatchFound) == 57);

// The steps of a session through the matching server (random and code
// matches).
enum MatchSessionStep : int32_t {
    MatchAwaitServer = 0,      // until the connection to the server stands
    MatchAwaitGreeting = 1,    // the server's challenge, answered with the request
    MatchAwaitPartner = 2,     // until the server sends the match
    MatchAwaitPeerRecord = 3,  // the own record sent, until the peer's is in
};

// The steps of a hosted or a directly connected session.
enum PeerSessionStep : int32_t {
    PeerAwaitConnection = 0,  // until a peer connects (host) or the connection stands (direct)
    PeerAwaitRecord = 1,      // the own record sent, until the peer's is in
};

// Where every kind of session starts.
inline constexpr int32_t kSessionFirstStep = 0;
static_assert(kSessionFirstStep == MatchAwaitServer && kSessionFirstStep == PeerAwaitConnection);

struct NetworkSessionRecord {
    int32_t connection = -1;      // -1 none yet, 0 torn down
    NetworkKind kind = NetworkDirect;
    int32_t step = kSessionFirstStep;  // a MatchSessionStep or a PeerSessionStep, by the kind
    int32_t frames = 0;
    int32_t errorCode = 0;
    int32_t pendingError = 0;     // a host's refused peer: shown if the session fails later
    int32_t linkError = 0;        // why the failed link failed (the system's errno), 0 not known
    uint8_t connectingSide = 0;   // 1: this program joined the peer
    uint8_t targetAddress[4] = {};
    uint8_t peerAddress[4] = {};
    int32_t matchCode = 0;
    int32_t playersRecent = 0;
    int32_t playersHour = 0;
    int32_t clipboardCounter = 0; // "Copied to the clipboard!" shown while 2-59
    int32_t pickFrames = 0;       // frames waited for the peer's picked party
    uint8_t picksSent = 0;
    uint8_t pickedFlags[6] = {};
    uint8_t picks[6] = {255, 255, 255, 255, 255, 255};  // network-party slot per pick position
    int32_t pickCount = 3;
};
extern NetworkSessionRecord NetworkSession;

// What sessions and the battle exchange need of the program around them. The
// battle scene fills it at start-up (its buttons, sounds, clipboard, party
// pick, the rule set of the settings, full-width digits); until then, and in
// headless tools, the defaults press no button, play and copy nothing, begin
// no pick, play rule set 0 and write plain digits.
struct NetworkSessionLink {
    bool (*cancelPressed)();
    bool (*confirmPressed)();
    void (*playSound)(int sound);
    void (*setClipboard)(const char* text);
    void (*beginPartyPick)();
    uint32_t (*ruleSet)();
    uint16_t (*standPicture)(int32_t index);
    // The value's digits into `out` (terminated, cut to `size`).
    void (*formatTurnNumber)(char* out, int size, int32_t value);
};
NetworkSessionLink& GetNetworkSessionLink();
// Puts every entry back to its headless default.
void ResetNetworkSessionLink();

// The matching server of the build (cmake GAME_MATCH_SERVER, GAME_MATCH_KEY);
// tests and tools may set it. `available` false: no matching.
struct MatchServerSetting {
    bool available = false;
    uint8_t address[4] = {};
    int port = kDefaultMatchPort;
    uint32_t key = 0;
};
MatchServerSetting& GetMatchServer();
// The answer to the server's challenge under the key.
uint32_t MatchChallengeAnswer(uint32_t challenge, uint32_t key);

// The six stored puppets of the network party: the party (team 0) or row
// team-1 of box 51, the puppets first and the empty slots last.
void GetNetworkPartyPuppets(StoredPuppet out[6]);

// Starts a session of this kind, as the network menu does: it remembers no
// refused peer of an earlier session.
void StartNetworkSession(NetworkKind kind);
// The battle seed a hosting session offers its peer: one no peer can predict.
// Tests that replay one battle set their own.
extern uint32_t (*HostSessionSeed)();
// The step of the session's kind.
int NetworkSessionStep();
// Closes the connection (and stops listening) and every lost one; handle 0.
void TearDownNetworkSession();

// After the pick: 1 waiting, 0 both picked records in place, -1 failed.
// The wait for the peer's pick ends with -1 after kPickWaitFrames.
int ExchangePickedParty();
inline constexpr int kPickWaitFrames = 240 * 60;

// The field checks of a received record of `kind` (1 full, 2 picked): 0 or 9.
int CheckPeerRecord(const BattlePartyRecord& record, uint32_t kind);

// The session's connection for the battle's exchange (-1 or 0: none).
int NetworkConnection();
