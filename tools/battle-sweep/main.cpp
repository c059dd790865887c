// battle-sweep: fights battles of random parties and reports every battle that
// does not end.
//
//   battle-sweep --data GAME_FOLDER [--seed N] [--battles M] [--keep DIR] [--list] [--any-ability]
//              [--trace]
//   battle-sweep --help
//
// Battle n (n = 0 .. M-1, default 1000) uses seed N + n (default 1): its two
// parties are drawn from that seed (six dolls each: a species and style that
// the species table holds, an ability slot, a level 1-100, a held item that
// the item table names or none, four skills that the skill table names), and
// its AI levels are S % 3 for side A and (S / 3) % 3 for side B (S its seed),
// so every pairing comes round. The parties are loaded as battle-sim loads
// party files, and the battle is started as battle-sim starts one.
//
// A battle that does not end is one of two kinds, each reported on a line of
// its own that gives the command that fights it again:
//   "loop: COMMAND (turns N-M repeat)": the battle repeats itself for ever:
//     the turns N to M were played twice in a row, each turn starting from
//     the same state as the turn M - N + 1 turns later (the state the battle
//     goes on from: both sides' bytes, which the per-turn hash covers, the
//     field, the battle's working values, the position in the random table
//     and the generator the AI draws from; BattleLoopWatch in
//     battle/battle_runner.h says exactly which state and why this proves the
//     repeat), N being at least 33. Such a battle is stopped there.
//   "unfinished: COMMAND": the battle ran past the frame cap (500000 frames)
//     without repeating itself.
// With --keep DIR the parties of such a battle are written there
// (sweep-SEED-a.pts, sweep-SEED-b.pts) and COMMAND is the battle-sim command
// that fights it again (battle-sim plays a loop to its frame cap). --list
// prints one line per battle as battle-sim --quiet does, with the AI levels
// (a battle that did not end reads "result unfinished", a loop's line ends
// with "(turns N-M repeat)"). The last line counts the battles, those that
// ended and the loops. Exit 0 when every battle ended, 1 when one did not, 2
// for bad arguments or a game folder whose battle tables can't be read (the
// check battle-sim makes, CheckBattleTables) or that holds no dolls or no
// skills. Party files that --keep can't write (a full disk) are not left cut:
// the line says why they are missing. A repeated option keeps its last value.
//
// Ctrl-C, SIGTERM or SIGHUP stops the sweep, also inside a battle (whose
// --list line then reads "result stopped"): the last line counts the battles
// done as ever, a line on standard error says that it stopped and after how
// many, and the exit code is 128 + the signal (130 for Ctrl-C).
//
// --trace prints every battle's messages as battle-sim does (UTF-8, one line
// each) and, after each turn, "turn T draws D".
//
// --any-ability reaches the abilities that the demo's species lack: before
// each battle every style's four abilities are drawn from ids 1-400 (in this
// program's copy of the species table only, so such a battle is fought again
// with battle-sweep --seed S --battles 1 --any-ability, not with battle-sim).
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "battle/battle_runner.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "data/battle_tables.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "battle_lines.h"
#include "party_file.h"
#include "platform/files.h"
#include "platform/log.h"
#include "skill_rules/skill_rules.h"
#include "tool_args.h"
#include "tool_stop.h"

namespace {

// battle-sim's frame cap for one battle.
constexpr int kFrameCap = 500000;

struct Kind {
    uint16_t species;
    uint8_t style;
};

// What the tables offer to draw from.
struct Pool {
    std::vector<Kind> kinds;
    std::vector<uint16_t> items;
    std::vector<uint16_t> skills;
};

Pool ReadPool() {
    Pool pool;
    for (uint32_t s = 1; s < kSpeciesCount; ++s)
        for (uint8_t style = 0; style < 4; ++style)
            if (GetDollSpecies(s).styles[style].kind != 0) pool.kinds.push_back({uint16_t(s), style});
    const ItemTable& items = GetItemTable();
    for (uint16_t id = 1; id < kItemCount; ++id)
        if (TableStringAt(items.names, id)[0] != 0) pool.items.push_back(id);
    const SkillNameTable& skills = GetSkillNameTable();
    for (uint16_t id = 1; id < kSkillCount; ++id)
        if (TableStringAt(skills.names, id)[0] != 0) pool.skills.push_back(id);
    return pool;
}

// A number below `bound` from the generator (bound > 0).
uint32_t Below(std::mt19937& random, size_t bound) { return uint32_t(random() % uint32_t(bound)); }

// Every style of the drawable kinds gets four abilities from ids 1-400.
void DrawAbilities(std::mt19937& random, const Pool& pool) {
    constexpr uint32_t kHighestAbility = 400;
    for (const Kind& kind : pool.kinds) {
        // The record the battle reads its species from.
        DollStyle& style = GetDollSpeciesForCardMarks(kind.species).styles[kind.style];
        for (int i = 0; i < 4; ++i) style.abilities[i] = uint16_t(1 + Below(random, kHighestAbility));
    }
}

// Six random puppets as a party file's bytes.
std::vector<uint8_t> RandomParty(std::mt19937& random, const Pool& pool, const char* owner) {
    const ExpTable& exp = BuildExpTables();
    std::vector<uint8_t> bytes(kPartyFileBytes);
    for (int k = 0; k < 6; ++k) {
        PuppetRecord record;
        std::memset(&record, 0, sizeof record);
        InitPuppetRecord(record);
        const Kind kind = pool.kinds[Below(random, pool.kinds.size())];
        record.species = kind.species;
        record.style = kind.style;
        record.abilitySlot = uint8_t(Below(random, 4));
        std::snprintf(record.nickname, sizeof record.nickname, "Doll%d", k + 1);
        std::snprintf(record.ownerName, sizeof record.ownerName, "%s", owner);
        const int level = 1 + int(Below(random, 100));
        const uint8_t curve = GetDollSpecies(kind.species).growthCurve;
        record.exp = curve < kGrowthCurveCount ? exp.threshold[curve][level] : 0;
        record.potentials = uint32_t(random()) & 0xffffffu;
        record.heldItem = Below(random, 2) && !pool.items.empty() ? pool.items[Below(random, pool.items.size())] : 0;
        for (int i = 0; i < 4; ++i) record.skills[i] = pool.skills[Below(random, pool.skills.size())];
        StoredPuppet stored;
        EncodePuppetRecord(&stored, &record);
        std::memcpy(bytes.data() + size_t(k) * sizeof stored, &stored, sizeof stored);
    }
    return bytes;
}

// Whole or not at all; false with the reason in `error`.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    return ReplaceHostFileAtomically(path, bytes.data(), bytes.size(), &error, nullptr, false);
}

const char* const kUsage =
    "usage: battle-sweep --data GAME_FOLDER [--seed N] [--battles M] [--keep DIR] [--list] [--any-ability] "
    "[--trace]\n"
    "Fights M battles (default 1000) of random parties with seeds N, N+1, ... (default 1) and reports each\n"
    "battle that does not end (a loop or one past the frame cap) with the command that fights it again;\n"
    "--keep DIR keeps their parties, --list prints a line per battle, --trace every message,\n"
    "--any-ability draws every style's abilities from ids 1-400 too. A repeated option keeps its last value.\n";

int Usage(const char* why) {
    std::fprintf(stderr, "battle-sweep: %s\n%s", why, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* data = nullptr;
    const char* keep = nullptr;
    long long seed = 1, battles = 1000;
    bool list = false, anyAbility = false, trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--list" || arg == "--any-ability" || arg == "--trace") {
            (arg == "--list" ? list : arg == "--trace" ? trace : anyAbility) = true;
            continue;
        }
        if (arg != "--data" && arg != "--keep" && arg != "--seed" && arg != "--battles")
            return Usage(("unknown argument " + arg).c_str());
        const char* value = i + 1 < argc ? argv[++i] : nullptr;
        if (!value) return Usage((arg + " needs a value").c_str());
        if (arg == "--data") data = value;
        else if (arg == "--keep") keep = value;
        else if (arg == "--seed") {
            if (!ParseInt(value, 0, UINT32_MAX, seed)) return Usage("--seed needs a number 0-4294967295");
        } else if (!ParseInt(value, 1, 100000000, battles)) {
            return Usage("--battles needs a number 1-100000000");
        }
    }
    if (!data) return Usage("--data GAME_FOLDER is required");
    if (const std::string fault = FolderFault(data); !fault.empty()) {
        std::fprintf(stderr, "battle-sweep: the game folder %s can't be read: %s\n", data, fault.c_str());
        return 2;
    }
    if (keep) {
        std::error_code ec;
        std::filesystem::create_directories(keep, ec);
        if (const std::string fault = ec ? ec.message() : FolderFault(keep); !fault.empty()) {
            std::fprintf(stderr, "battle-sweep: the folder %s (--keep) can't be made: %s\n", keep, fault.c_str());
            return 2;
        }
    }
    SetLogEcho(false);
    SetGameFolder(data);
    std::string fault;
    if (!CheckBattleTables(fault)) {
        std::fprintf(stderr, "battle-sweep: %s\n", fault.c_str());
        return 2;
    }
    const Pool pool = ReadPool();
    if (pool.kinds.empty() || pool.skills.empty()) {
        std::fprintf(stderr, "battle-sweep: the game folder %s holds no dolls or no skills\n", data);
        return 2;
    }
    RegisterSkillRules();
    UseFastHeadlessMessages(true);
    CatchStopSignals();

    long long ended = 0, loops = 0, done = 0;
    bool stopped = false;
    for (long long n = 0; n < battles && !stopped; ++n) {
        const uint32_t battleSeed = uint32_t(uint64_t(seed) + uint64_t(n));
        const int aiA = int(battleSeed % 3), aiB = int((battleSeed / 3) % 3);
        std::mt19937 random(battleSeed);
        if (anyAbility) DrawAbilities(random, pool);
        const std::vector<uint8_t> bytes[2] = {RandomParty(random, pool, "Player"),
                                               RandomParty(random, pool, "Opponent")};
        PuppetSlot parties[2][6];
        std::string error;
        for (int side = 0; side < 2; ++side)
            if (!ReadPartyBytes(bytes[side], parties[side], error)) {
                std::fprintf(stderr, "battle-sweep: seed %u: a drawn party is refused: %s\n", battleSeed,
                             error.c_str());
                return 2;
            }
        StartPartyBattle(parties, battleSeed, aiA, aiB);
        size_t printed = 0;
        int lastTurn = 0;
        BattleLoopWatch watch;
        bool loop = false;
        const BattleRunResult run = RunBattleWhile(kFrameCap, [&] {
            const BattleState& state = GetBattleState();
            if (trace) {
                const auto& messages = GetHeadlessBattleLog().messages;
                for (; printed < messages.size(); ++printed) PrintBattleLine(messages[printed]);
            }
            if (state.turnCount == lastTurn) return !StopRequested();
            if (trace && lastTurn > 0) std::printf("turn %d draws %d\n", lastTurn, state.randomDraws);
            lastTurn = state.turnCount;
            loop = watch.AtTurnStart(state.turnCount);
            return !loop && !StopRequested();
        });
        if (!run.finished && !loop && StopRequested()) {
            if (list)
                std::printf("seed %u ai %d %d turns %d draws %d result stopped hash %016" PRIx64 "\n", battleSeed,
                            aiA, aiB, run.turns, run.draws, HashBattleSides());
            stopped = true;
            break;
        }
        ++done;
        stopped = StopRequested() && done < battles;
        char repeat[64] = "";
        if (loop) std::snprintf(repeat, sizeof repeat, " (turns %d-%d repeat)", watch.firstTurn, watch.lastTurn);
        if (list)
            std::printf("seed %u ai %d %d turns %d draws %d result %s hash %016" PRIx64 "%s\n", battleSeed, aiA, aiB,
                        run.turns, run.draws, ResultField(run.finished, run.result).c_str(), HashBattleSides(), repeat);
        if (run.finished) {
            ++ended;
            continue;
        }
        if (loop) ++loops;
        const char* kind = loop ? "loop" : "unfinished";
        std::string where = "(its parties are kept with --keep)";
        if (keep) {
            const std::string base = std::string(keep) + "/sweep-" + std::to_string(battleSeed);
            std::string error;
            if (WriteFile(base + "-a.pts", bytes[0], error) && WriteFile(base + "-b.pts", bytes[1], error)) {
                where = base + "-a.pts --party-b " + base + "-b.pts";
            } else {
                where = "(its parties could not be written into " + std::string(keep) + ": " + error + ")";
                std::fflush(stdout);
                std::fprintf(stderr, "battle-sweep: the parties of seed %u can't be written into %s: %s\n",
                             battleSeed, keep, error.c_str());
            }
        }
        if (anyAbility) {
            std::printf("%s: battle-sweep --data %s --seed %u --battles 1 --any-ability%s\n", kind, data, battleSeed,
                        repeat);
            std::fflush(stdout);
            continue;
        }
        std::printf("%s: battle-sim --data %s --seed %u --ai-a %d --ai-b %d --party-a %s%s\n", kind, data, battleSeed,
                    aiA, aiB, where.c_str(), repeat);
        std::fflush(stdout);
    }
    std::printf("battles %lld ended %lld loops %lld\n", done, ended, loops);
    if (stopped) {
        std::fflush(stdout);
        std::fprintf(stderr, "battle-sweep: stopped by %s after %lld of %lld battles\n", StopSignalName(), done,
                     battles);
        return StopExitCode();
    }
    return ended == battles ? 0 : 1;
}
