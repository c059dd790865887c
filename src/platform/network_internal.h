// The connection table behind network.h, for a transport other than the
// sockets. The tests' in-memory network (tests/support/fake_network.h) is
// one: it is installed with SetNetTransport and keeps the handle model,
// queues and lost/accepted reports of the real calls.
// Internal to the platform and its tests.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

enum NetConnState : int { NetConnecting = 0, NetEstablished = 1, NetLost = 2 };

struct NetConnection {
    int fd = -1;  // the socket; -1 for another transport's link
    NetConnState state = NetConnecting;
    int error = 0;  // once lost: the system's reason (errno), 0 when the peer closed it
    std::deque<uint8_t> in;    // received, not yet taken
    std::vector<uint8_t> out;  // queued to go out
    uint8_t ip[4] = {};
};

// A transport's own part of each call; the table does the rest.
struct NetTransport {
    // Before every query: take in what arrived, establish, lose.
    void (*pump)();
    // A new connection to ip:port: its handle (from AddNetConnection), or -1.
    int (*connect)(const uint8_t ip[4], int port);
    // Starts listening on `port` (the previous listener is stopped): 0 or -1.
    int (*listen)(int port);
    // The handle is about to go (CloseNetWork): what is queued may still leave.
    void (*close)(int handle, NetConnection& connection);
};

// nullptr: the sockets. Switching closes every connection first.
void SetNetTransport(const NetTransport* transport);

NetConnection* FindNetConnection(int handle);
int AddNetConnection(NetConnection connection);
// Marks a connection lost (reported once by GetLostNetWork).
void MarkNetConnectionLost(int handle);
// Reports a connection as newly accepted (GetNewAcceptNetWork).
void QueueNetAccepted(int handle);
