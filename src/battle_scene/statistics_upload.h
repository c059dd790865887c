// The statistics upload after a network battle: the six puppets the player
// brought, which of them were picked and how the battle ended, posted as one
// HTTP/1.0 request to the statistics server. The request is built on the
// main thread and sent on a worker thread with time limits, so the frame loop
// never waits for the network; no answer is read and a failure is only
// logged.
//
// The server is a build setting (cmake -DGAME_STATISTICS_HOST=host[:port]);
// without one nothing is sent. The player's statistics switch of the network
// settings (1: "Don't send to server.") is honoured here as well.
#pragma once

#include <cstdint>
#include <string>

#include "battle_net/battle_records.h"
#include "platform/http.h"

inline constexpr const char* kStatisticsPath = "correct/resp2.php";
inline constexpr const char* kStatisticsAgent = "OstranwelderAP";
inline constexpr int kStatisticsRequestLimit = 2048;

// The host text in use ("name" or "name:port"); empty: no upload.
const std::string& GetStatisticsHost();
// Tests and tools: another host (checked as the build setting is; a host with
// characters other than letters, digits, '.', '-' and one ":port" is refused
// and leaves no host). Answers whether the host was taken.
bool SetStatisticsHost(const std::string& host);
void SetStatisticsLimits(const HttpLimits& limits);

// After a network battle (result 1 won, 2 lost, 0 draw): builds the request
// from the kept copy of the own full record and the session's picked flags
// and hands it to the worker. 0 when the request was handed on; -1 without a
// host, with the player's opt-out, while an earlier upload still runs, or when
// the request can't be built.
int SendBattleStatistics(uint8_t result);
// Waits for the running upload (if any): 0 when its bytes were all sent, -1
// when it failed, 1 when none was started since the last wait.
int WaitForStatisticsUpload();
