// battle-sim's network and replay modes: a whole network battle against
// another program (hosting, connecting directly or through a matching
// server), with this side's commands chosen by the AI, or the playback of a
// replay. They run the game's own session, exchange and replay code.
#pragma once

#include <cstdint>
#include <string>

#include "data/puppet.h"

struct NetModeOptions {
    enum Kind { None, Host, Connect, Match, Replay } kind = None;
    uint8_t address[4] = {};
    int port = 0;             // Host: 0 picks a free port
    bool keySet = false;
    uint32_t key = 0;         // the matching server's challenge key
    std::string recordDir;    // empty: no recording
    std::string replayFile;
    int aiLevel = 1;          // this side's AI (1 or 2)
    bool quiet = false;
};

// "a.b.c.d:port" (IPv4); false for anything else.
bool ParseAddressPort(const char* text, uint8_t address[4], int& port);

// Runs the mode with `party` as this side's party (unused in playback).
// Exit codes: 0 the battle ended (a surrender too), 1 past the frame cap,
// 2 unreadable input, 3 the session failed, the peer was lost or sent a bad
// packet, or the replay is short or damaged (the error is printed with its
// reason), 4 the battle ended but its replay could not be recorded (a cut
// replay is removed), 128 + the signal when a stop was asked for
// (CatchStopSignals) before the end.
int RunNetMode(const NetModeOptions& options, const PuppetSlot party[6]);
