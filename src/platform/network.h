// TCP connections in the library's handle model, on non-blocking sockets.
//
// Nothing here ever blocks: a connect returns a handle at once and becomes
// established later; every query first takes in what the sockets have for us
// (accepted connections, received bytes, closed or failed links) with a
// zero-timeout poll, so the game, which asks once per frame, sees the state as
// of that frame. Handles count up from 1 and are never reused; -1 is failure.
// Sends are queued in order and written as the socket takes them.
// Connections get TCP keep-alive, so a peer that vanished is noticed within
// about a minute even while nothing is being sent.
//
// Another transport can take the sockets' place behind the same calls
// (network_internal.h): the tests' in-memory network is one.
#pragma once

#include <cstdint>
#include <vector>

// Starts a connection to an IPv4 address (first byte first) and port:
// the handle (state 0 until it is established), or -1 at once when no socket
// could be made.
int ConnectNetWork(const uint8_t ip[4], int port);
// Listens on `port` on every local address: 0, or -1 when the port can't be
// taken. A second call replaces the first listener.
int PreparePortListenNetWork(int port);
// Stops listening: 0. Connections already accepted stay open.
int StopListenNetWork();
// The port being listened on, or -1 when nothing listens.
int NetListenPort();
// The next newly accepted connection's handle, or -1 when none is waiting.
int GetNewAcceptNetWork();
// The next connection that was closed by the peer or failed (each reported
// once), or -1.
int GetLostNetWork();
// 1 established, 0 not (still connecting, failed or closed), -1 no such
// handle.
int GetNetWorkAcceptState(int handle);
// Why a lost connection was lost: the system's error number (ECONNREFUSED,
// ETIMEDOUT, ECONNRESET...); 0 while it stands or still connects, when the
// peer closed it, or for an unknown handle.
int GetNetWorkError(int handle);
// Bytes received and not yet taken (also after the link was lost); -1 for an
// unknown handle.
int GetNetWorkDataLength(int handle);
// Takes `length` bytes into `buffer`: 0, or -1 (nothing taken) when fewer are
// waiting or the handle is unknown.
int NetWorkRecv(int handle, void* buffer, int length);
// Queues `length` bytes to go out after everything queued before: 0, or -1
// for an unknown or closed handle.
int NetWorkSend(int handle, const void* buffer, int length);
// Closes a connection (queued bytes are still tried once); 0, or -1 for an
// unknown handle. The handle is gone afterwards.
int CloseNetWork(int handle);
// The peer's IPv4 address: 0, or -1 for an unknown handle.
int GetNetWorkIP(int handle, uint8_t ip[4]);
// Closes everything and stops listening (program end, tests).
void ResetNetwork();
// A local TCP port that nobody listens on now (the system's choice), for a
// host that was asked for any port; -1 when none can be had.
int PickFreeTcpPort();

