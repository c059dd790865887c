/*
 * Stands in for the kit's sockets with in-memory links, one for each connection the game opens or
 * the test dials. The kit reaches them through the transport table, and the test plays the far end
 * through the FakeNet functions. Both meet in Pump, which moves bytes between a link's queues and
 * the kit's connection buffers. Frame delays run down in AdvanceFakeNetwork, query delays in Pump
 * itself.
 */
#include "support/fake_network.h"

#include <cstring>
#include <deque>
#include <utility>

#include "platform/network.h"
#include "platform/network_internal.h"

namespace {

struct FakeHost {
    uint8_t ip[4];
    int port;
    int acceptFrames;
};
struct FakePiece {
    // Frames still to pass before the piece may arrive; it needs both this and the query count at
    // zero.
    int frames;
    std::vector<uint8_t> bytes;
    int queries = 0;  // calls of the kit still to come before it may arrive
};
struct FakeLink {
    int handle = -1;        // the game's handle
    int connectFrames = 0;  // frames until a connect is accepted; -1 never
    std::deque<FakePiece> toGame;
    std::vector<uint8_t> fromGame;
    bool closedByPeer = false;
    bool vanished = false;
    bool closedByGame = false;
};

std::vector<FakeHost> g_hosts;
// A peer id is an index into this list, so links are kept after they close and the ids stay valid
// until UseFakeNetwork clears the list.
std::vector<FakeLink> g_links;
int g_newestPeer = -1;
bool g_on = false;

FakeLink* LinkOf(int handle) {
    for (FakeLink& link : g_links)
        if (link.handle == handle) return &link;
    return nullptr;
}

// One exchange on every link the kit still knows: finish a due connect, deliver due pieces,
// collect what the game sent, then report a close. The close comes last so that bytes sent before
// it reach the game first.
void Pump() {
    for (FakeLink& link : g_links) {
        NetConnection* c = FindNetConnection(link.handle);
        if (!c) continue;
        if (c->state == NetConnecting) {
            // A count of -1 is not zero either, so a connect without a host stays pending for
            // good.
            if (link.connectFrames != 0) continue;
            c->state = NetEstablished;
        }
        if (c->state != NetEstablished) continue;
        // Counted before delivery, so a piece sent with query 1 arrives in the very next pass.
        // Every queued piece counts down, not just the front one.
        for (FakePiece& piece : link.toGame)
            if (piece.queries > 0) --piece.queries;
        // Only the front piece is looked at, which keeps the sending order: a piece with no delay
        // behind one with 5 frames left waits those 5 frames too.
        while (!link.vanished && !link.toGame.empty() && link.toGame.front().frames <= 0 &&
               link.toGame.front().queries <= 0) {
            const auto& bytes = link.toGame.front().bytes;
            c->in.insert(c->in.end(), bytes.begin(), bytes.end());
            link.toGame.pop_front();
        }
        // The game's output is emptied even for a vanished peer, so its sends seem to succeed
        // while the bytes are lost.
        if (!link.vanished) link.fromGame.insert(link.fromGame.end(), c->out.begin(), c->out.end());
        c->out.clear();
        // A close waits until the queue is empty, so a delayed piece also delays the loss of the
        // link.
        if (link.closedByPeer && link.toGame.empty()) MarkNetConnectionLost(link.handle);
    }
}

int Connect(const uint8_t ip[4], int port) {
    NetConnection c{};
    std::memcpy(c.ip, ip, 4);
    FakeLink link;
    link.connectFrames = -1;
    for (const FakeHost& host : g_hosts)
        if (std::memcmp(host.ip, ip, 4) == 0 && host.port == port) link.connectFrames = host.acceptFrames;
    link.handle = AddNetConnection(std::move(c));
    g_links.push_back(std::move(link));
    g_newestPeer = int(g_links.size() - 1);
    return g_links.back().handle;
}

int Listen(int) { return 0; }

// Bytes sent just before the close have not been through Pump yet, so they are saved here for the
// test to take. The handle is then dropped, and Pump passes over the link from now on.
void Close(int handle, NetConnection& c) {
    FakeLink* link = LinkOf(handle);
    if (!link) return;
    if (c.state == NetEstablished && !link->vanished)
        link->fromGame.insert(link->fromGame.end(), c.out.begin(), c.out.end());
    link->closedByGame = true;
    link->handle = -1;
}

const NetTransport kFakeTransport = {Pump, Connect, Listen, Close};

FakeLink* Peer(int peer) { return peer >= 0 && size_t(peer) < g_links.size() ? &g_links[size_t(peer)] : nullptr; }

}  // namespace

void UseFakeNetwork(bool on) {
    SetNetTransport(on ? &kFakeTransport : nullptr);
    g_on = on;
    g_hosts.clear();
    g_links.clear();
    g_newestPeer = -1;
}

// The counts drop before Pump runs, so a host that accepts after 1 frame is connected by the end
// of the first call.
void AdvanceFakeNetwork() {
    for (FakeLink& link : g_links) {
        if (link.connectFrames > 0) --link.connectFrames;
        for (FakePiece& piece : link.toGame)
            if (piece.frames > 0) --piece.frames;
    }
    Pump();
}

void AddFakeNetHost(const uint8_t ip[4], int port, int acceptFrames) {
    FakeHost host{};
    std::memcpy(host.ip, ip, 4);
    host.port = port;
    host.acceptFrames = acceptFrames < 0 ? 0 : acceptFrames;
    g_hosts.push_back(host);
}

int TakeFakeNetPeer() { return g_newestPeer; }

// A dialled link is established at once and queued for the game to accept. It leaves the newest
// peer alone, which stands for links the game opened itself.
int FakeNetDial(const uint8_t ip[4], int port) {
    const int listening = NetListenPort();
    if (!g_on || listening < 0 || port != listening) return -1;
    NetConnection c{};
    std::memcpy(c.ip, ip, 4);
    c.state = NetEstablished;
    FakeLink link;
    link.handle = AddNetConnection(std::move(c));
    QueueNetAccepted(link.handle);
    g_links.push_back(std::move(link));
    return int(g_links.size() - 1);
}

void FakeNetPeerSend(int peer, const void* data, int length, int delayFrames) {
    FakeLink* link = Peer(peer);
    if (!link || length <= 0) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    link->toGame.push_back({delayFrames, std::vector<uint8_t>(bytes, bytes + length), 0});
}

void FakeNetPeerSendAtQuery(int peer, const void* data, int length, int query) {
    FakeLink* link = Peer(peer);
    if (!link || length <= 0) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    link->toGame.push_back({0, std::vector<uint8_t>(bytes, bytes + length), query});
}

std::vector<uint8_t> FakeNetPeerTake(int peer) {
    FakeLink* link = Peer(peer);
    if (!link) return {};
    // Collects output the game has written since the last pass. This pass also counts as a query
    // for pieces that wait on one.
    Pump();
    return std::exchange(link->fromGame, {});
}

void FakeNetPeerClose(int peer) {
    if (FakeLink* link = Peer(peer)) link->closedByPeer = true;
}

void FakeNetPeerVanish(int peer) {
    if (FakeLink* link = Peer(peer)) link->vanished = true;
}

bool FakeNetPeerClosedByGame(int peer) {
    const FakeLink* link = Peer(peer);
    return link && link->closedByGame;
}
