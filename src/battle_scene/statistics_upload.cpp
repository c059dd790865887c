/*
 * Turns a kept party record, the picked flags and the result into a text body, wraps it in an HTTP
 * request and sends it from a worker thread. The worker gets its own copies of the host, request
 * and limits, so changed settings apply from the next upload on. One shared worker record holds
 * the thread, its done flag and its result; sending is refused while done is false, and waiting
 * joins the thread and takes the result. The settings and the thread object have no lock, so these
 * functions belong on one thread.
 */
#include "battle_scene/statistics_upload.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "battle_net/network_session.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "platform/log.h"
#include "statistics_host_setting.h"

namespace {

struct HostSetting {
    std::string text;  // as it goes into the request line and Host header
    std::string name;
    int port = 80;
};

// Clears out first and fills it only after every check has passed, so a refused text leaves an
// empty host and port 80. A second colon ends up among the port digits and is refused there.
bool ParseHost(const std::string& text, HostSetting& out) {
    out = {};
    if (text.empty() || text.size() > 253) return false;
    const size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    int port = 80;
    if (colon != std::string::npos) {
        const std::string digits = text.substr(colon + 1);
        // Five digits at most keep atoi within int; 99999 gets this far and fails the range check
        // below.
        if (digits.empty() || digits.size() > 5) return false;
        for (char c : digits)
            if (c < '0' || c > '9') return false;
        port = std::atoi(digits.c_str());
        if (port < 1 || port > 65535) return false;
    }
    out.text = text;
    out.name = name;
    out.port = port;
    return true;
}

HostSetting& Host() {
    // Initialised on first use only, so the build setting is parsed, and a bad one logged, at most
    // once.
    static HostSetting host = [] {
        HostSetting h;
        const std::string text = GAME_STATISTICS_HOST_TEXT;
        if (!text.empty() && !ParseHost(text, h)) LogPrintf("The statistics host \"%s\" is not usable\n", text.c_str());
        return h;
    }();
    return host;
}

HttpLimits& Limits() {
    static HttpLimits limits{5000, 10000, 0};
    return limits;
}

// One upload at a time; the worker is joined before the next starts and at
// program end (its time limits bound the wait).
struct UploadWorker {
    std::thread thread;
    // Starts true so that the first upload is not taken for one still running.
    std::atomic<bool> done{true};
    std::atomic<int> result{1};
    ~UploadWorker() {
        // Destroying a std::thread that is still joinable would terminate the program.
        if (thread.joinable()) thread.join();
    }
};
UploadWorker& Worker() {
    static UploadWorker worker;
    return worker;
}

}  // namespace

const std::string& GetStatisticsHost() { return Host().text; }

bool SetStatisticsHost(const std::string& host) { return ParseHost(host, Host()); }

void SetStatisticsLimits(const HttpLimits& limits) { Limits() = limits; }

// The body: one record per slot of `record`'s six puppets (an empty slot's
// puppet values are 0), each ending in ";<>".
static std::string BuildStatisticsBody(const BattlePartyRecord& record, const uint8_t picked[6], uint8_t result) {
    std::string body;
    for (int i = 0; i < 6; ++i) {
        PuppetRecord p{};
        DecodePuppetRecord(&record.puppets[i], &p);
        unsigned v[21] = {};
        // An empty or out-of-range species skips the lookup and leaves the values 0, yet the slot
        // still gets its record, so there are always six.
        if (p.species != 0 && p.species < kSpeciesCount) {
            const DollStyle& style = GetDollSpecies(p.species).styles[p.style & 3];
            v[0] = p.species;
            v[1] = style.kind;
            v[2] = style.abilities[p.abilitySlot & 3];
            // Six values are packed four bits each, lowest first: potentials 0x21 gives 1, then 2,
            // then zeros.
            for (int k = 0; k < 6; ++k) v[3 + k] = (p.potentials >> (4 * k)) & 15;
            for (int k = 0; k < 6; ++k) v[9 + k] = p.effort[k];
            v[15] = p.heldItem;
            for (int k = 0; k < 4; ++k) v[16 + k] = p.skills[k];
            v[20] = p.mark;
        }
        char line[256];
        std::snprintf(line, sizeof line, "%u;%u;%u;%u,%u,%u,%u,%u,%u;%u,%u,%u,%u,%u,%u;%u;%u,%u,%u,%u;%u;%d;%d;<>", v[0],
                      v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15],
                      v[16], v[17], v[18], v[19], v[20], int(picked[i]), int(result));
        body += line;
    }
    return body;
}

// The whole request for `host`; empty when it would exceed the 2048-byte limit.
static std::string BuildStatisticsRequest(const std::string& host, const std::string& body) {
    char head[1024];
    const int n = std::snprintf(head, sizeof head,
                                "POST http://%s/%s HTTP/1.0\r\nHost: %s\r\nUser-Agent: %s\r\nContent-Length: %d\r\n\r\n",
                                host.c_str(), kStatisticsPath, host.c_str(), kStatisticsAgent, int(body.size()));
    // snprintf returns the length it needed, so a value at or above the buffer size means the head
    // was cut.
    if (n < 0 || size_t(n) >= sizeof head) return {};
    std::string request = std::string(head) + body;
    // A cut request would reach the server as a damaged record: none is sent.
    if (request.size() >= size_t(kStatisticsRequestLimit)) return {};
    return request;
}

int SendBattleStatistics(uint8_t result) {
    if (Progress.netStatistics != 0) return -1;
    const HostSetting host = Host();
    if (host.text.empty()) return -1;
    UploadWorker& worker = Worker();
    if (!worker.done) {
        LogPrintf("The previous statistics upload still runs; this one is skipped\n");
        return -1;
    }
    // A finished thread stays joinable until it is joined, and assigning a new one over it would
    // terminate the program. With done already true this wait is short.
    if (worker.thread.joinable()) worker.thread.join();
    // The body is built before the thread starts, so the worker never reads the battle records
    // while the game changes them.
    const std::string body = BuildStatisticsBody(BattlePartyRecords.statisticsCopy, NetworkSession.pickedFlags, result);
    std::string request = BuildStatisticsRequest(host.text, body);
    if (request.empty()) return -1;
    const HttpLimits limits = Limits();
    // Must come before the thread starts: set afterwards, it could overwrite the worker's own true
    // and block every later upload.
    worker.done = false;
    worker.thread = std::thread([&worker, host, request = std::move(request), limits] {
        const int sent = HttpSendRawRequest(host.name, host.port, request, limits);
        if (sent != 0) LogPrintf("The battle statistics could not be sent to %s\n", host.text.c_str());
        // Stored before done, so whoever sees done as true also finds this upload's result.
        worker.result = sent;
        worker.done = true;
    });
    return 0;
}

int WaitForStatisticsUpload() {
    UploadWorker& worker = Worker();
    if (!worker.thread.joinable()) return 1;
    // Joining first makes sure the result read next is the worker's final one. A result nobody
    // waits for is replaced by the next upload's.
    worker.thread.join();
    const int result = worker.result;
    worker.result = 1;
    return result;
}
