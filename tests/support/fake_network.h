// A fake network behind the kit's TCP calls (platform/network.h): the test
// plays the far end of each link and decides when its bytes arrive, in which
// pieces, and whether the link closes or just goes silent.
#pragma once

#include <cstdint>
#include <vector>

// While it is on, the kit's TCP calls work on in-memory links instead of
// sockets (switching either way closes everything). Deliveries are counted in
// frames that the test advances.
void UseFakeNetwork(bool on);
// Ends one frame of the fake network: delayed pieces whose time has come
// arrive; connects to an open fake host become established.
void AdvanceFakeNetwork();
// A fake host on `ip:port` that accepts the game's connects (after
// `acceptFrames` frames). Without one a connect never becomes established.
void AddFakeNetHost(const uint8_t ip[4], int port, int acceptFrames = 1);
// The far end of the newest link that the game opened to a fake host, or -1.
int TakeFakeNetPeer();
// A fake peer at `ip` dials the game's listening port: the far end's id, or -1
// when the game is not listening on that port.
int FakeNetDial(const uint8_t ip[4], int port);
// The far end sends bytes; they arrive after `delayFrames` frames (0: at
// once). Pieces arrive in the order they were sent.
void FakeNetPeerSend(int peer, const void* data, int length, int delayFrames = 0);
// The far end sends bytes that arrive during the game's `query`-th call of the
// kit's network functions from now (1: the next call), frames aside; every
// call that takes in what arrived counts, the test's own FakeNetPeerTake and
// AdvanceFakeNetwork too. With FakeNetPeerClose after it, the bytes and the
// close come in together at that call: between two checks of one wait.
void FakeNetPeerSendAtQuery(int peer, const void* data, int length, int query);
// Everything the game sent on the link that has not been taken yet.
std::vector<uint8_t> FakeNetPeerTake(int peer);
// The far end closes: the game sees the link lost (bytes already delivered
// stay readable).
void FakeNetPeerClose(int peer);
// The far end stops answering without closing (a half-open link): its
// pending pieces never arrive and the game's sends vanish.
void FakeNetPeerVanish(int peer);
// The game's side closed the link (it called CloseNetWork).
bool FakeNetPeerClosedByGame(int peer);
