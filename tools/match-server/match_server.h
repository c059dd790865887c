// The matching server's state and its one poll-and-serve turn, apart from the
// command line so that tests and the fuzz target run it in their own process.
//
// Each client gets the 66-byte greeting (tag, the code it may wait under, a
// challenge, the player counts) and must answer within 30 seconds with the
// right answer and a request kind: 1 random match, 2 wait under the greeting's
// code, 3 join the player waiting under a code. Paired players both get the
// 57-byte match message (the game id, opposite connecting-side flags, one
// seed from the system's random source); from then on every byte is relayed
// between them. A random match never pairs a player who asked not to be
// recorded with one who always records. Buffers are bounded (a reader that
// falls behind slows its writer down), a waiting or relayed link that stays
// silent past its limit is closed, and when one side of a pair leaves, what it
// sent is still delivered before the other side is closed. One address may
// hold only so many connections, and only so many of them may wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace match_server {

enum class State { Greeted, Waiting, Relaying, Closing };

struct Client {
    int fd = -1;
    int id = 0;
    std::string address;
    State state = State::Greeted;
    int64_t deadline = 0;    // of the current state
    uint32_t challenge = 0;
    uint32_t code = 0;       // the code it may wait under
    uint8_t requestKind = 0;
    uint8_t recording = 0;
    std::vector<uint8_t> in;   // received and not yet used (greeted) or not yet forwarded
    std::vector<uint8_t> out;  // to send
    int partner = -1;          // fd of the partner while relaying
    bool eof = false;          // nothing more comes from it (it left, reset, or can't be written)
    bool hungUp = false;       // poll reported it hung up or failed; what is left is read as room opens
};

struct Limits {
    size_t maxClients = 256;
    size_t perAddress = 16;        // connections from one address
    size_t waitingPerAddress = 4;  // of those, waiting for a partner
};

struct Server {
    int listenFd = -1;
    uint32_t key = 0;
    Limits limits;
    int nextId = 1;
    std::map<int, std::unique_ptr<Client>> clients;  // by descriptor
    std::deque<int64_t> arrivals;  // times of greetings answered, for the counts
    bool quiet = false;            // no log lines (the fuzz target)

    ~Server();
    // Listens on the IPv4 address (host order; 0 any) and port (0 picks one).
    // Answers the port, or -1 with errno set.
    int Listen(uint32_t address, int port);
    // One turn: waits up to timeoutMs for something to do, then serves every
    // client. Answers what poll answered (the descriptors that were ready).
    int Turn(int timeoutMs);
    // Takes a connected socket as a new client from `address` and greets it,
    // or closes it when the server or that address is full. Null when refused.
    Client* Adopt(int fd, const std::string& address);
    // What arrived from a client: kept and served as if read from its socket.
    void Received(Client& c, const uint8_t* data, size_t size);
    // The client's socket ends: it sent all it will.
    void Ended(Client& c);
    Client* Find(int fd);

    void Accept();
    void Close(Client& c, const char* why);
    void Greet(Client& c);
    void TakeReply(Client& c);
    Client* FindPartner(const Client& c);
    void Pair(Client& first, Client& second);
    void Forward(Client& c);
    void Read(Client& c);
    void Write(Client& c);
    void Serve(Client& c);
    void Step(Client& c, short events);
    size_t FromAddress(const std::string& address, bool waitingOnly) const;
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

}  // namespace match_server
