// The demo-data generator writes a small but complete game folder in the
// game's own formats. Each area of the game contributes one generator function
// (gen_<area>.cpp); WriteDemoData runs them in the order of the table in
// demo_writer.cpp and then writes the manifest of every file written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How the skill animations' pictures are drawn: as the effects they show
// (flames, orbs, beams, notes...), for players; or as labelled test
// patterns (each cell its own plain colour with its index, an up arrow whose
// barbs differ and an alpha ramp), the fixture on which tests and developers
// see which cell, flip, turn and offset an animation drew.
enum class DemoAnimPictures { Drawn, TestPatterns };

class ReplaceGate;

struct DemoWriter {
    std::string root;                 // host folder of the game
    std::vector<std::string> written; // game paths, as the game names them
    DemoAnimPictures animPictures = DemoAnimPictures::Drawn;
    ReplaceGate* gate = nullptr;      // once closed, no file more is put in place

    // Writes a file at a game path ("dat\rv_dat6\ver.bin"), creating folders.
    // The file is written whole beside its place and renamed over it, so one
    // that can't be written is left as it was (or absent), never cut short.
    // Throws std::runtime_error naming the file and the system's reason, or
    // DemoStopped when the gate was closed.
    void WriteFile(std::string_view gamePath, const void* data, size_t size);
    void WriteFile(std::string_view gamePath, const std::vector<uint8_t>& bytes) {
        WriteFile(gamePath, bytes.data(), bytes.size());
    }
    void WriteText(std::string_view gamePath, std::string_view text) {
        WriteFile(gamePath, text.data(), text.size());
    }
    // Writes straight RGBA pixels (row-major, 4 bytes a pixel) as a PNG.
    void WritePng(std::string_view gamePath, int width, int height, const std::vector<uint8_t>& rgba);
    // Host path of a game path inside this folder.
    std::string HostPath(std::string_view gamePath) const;
};

// Encodes straight RGBA pixels as PNG bytes.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

// A labelled test picture: each cell of `cols` x `rows` cells has its own
// colour, a number of dots giving its index, an up arrow and an alpha ramp
// along its bottom edge, so flips, rotations and cell offsets show.
std::vector<uint8_t> MakeTestSheet(int cellWidth, int cellHeight, int cols, int rows);

// The rows a demo species' picture (style 0) stands between in its 128 x 128
// cells, as its height table says; 0 and 127 for species without one.
struct DollHeights {
    int top, bottom;
};
DollHeights DemoDollHeights(int species);

// The demo world's maps, by number, and the name a player reads for each:
// on the banner when arriving, in the map-name table (where a doll was met)
// and on the town map.
struct DemoPlace {
    int number;
    const char* name;
};
inline constexpr DemoPlace kDemoMaps[] = {{23, "Birchwood Village"}, {24, "Mistral Road"}, {25, "Dorudaz Hall"}};
// The name of a demo map ("" for a number the demo has no map for).
const char* DemoMapName(int number);

// The talks of Mira, the trainer on Mistral Road (doll operator 1): before
// her battle, after the player wins it and after the player loses it.
inline constexpr uint16_t kMiraTalkBefore = 50, kMiraTalkWon = 51, kMiraTalkLost = 52;

// The entrants of the Puppet Dorudaz at Dorudaz Hall (map 25): doll operator
// files listed in the tournament's entrant list. Each fights with copies of
// the three puppets the player picks, at their own levels, so a new player's
// party meets its match, and only the play tells the two sides apart: an
// entrant who played as well as the player would leave each round to chance.
// So the first two rounds' entrants pick their skills at random (AI level 0)
// and only the champion plays a strategy (1, strategy A): a player who plays
// sensibly wins round one most times and all three in a fair share of tries.
// The picture is the entrant's stand picture in battle and the figure the
// hall's arena shows for the entrant picked. Its talks are `talk` (before the
// battle), `talk` + 1 (after the player won) and `talk` + 2 (after the player
// lost), with `words` in that order.
struct DemoEntrant {
    uint16_t id;
    const char* name;
    const char* title;
    uint8_t entrantClass;  // 0-4 by the round counter; 5 and above: fixed to round counter class - 1
    uint16_t picture;
    uint8_t aiLevel;
    uint16_t talk;
    const char* words[3];
};
inline constexpr DemoEntrant kDemoEntrants[] = {
    {20, "Wren", "Entrant", 0, 303, 0, 110,
     {"Copies of your own puppets! Let's see if\\nyou know them better than I do.",
      "You know your puppets, all right.", "Ha! Beaten by your own puppets!"}},
    {21, "Tamsin", "Entrant", 0, 306, 0, 113,
     {"My first tournament too! Don't go easy\\non me.", "Next time, I'll be ready for you.",
      "I won? I actually won!"}},
    {22, "Olly", "Entrant", 0, 307, 0, 116,
     {"Same puppets on both sides: only the\\ntrainers are different!", "Fair and square. Good luck up there!",
      "Better luck next time!"}},
    {23, "Hester", "Contender", 1, 308, 0, 119,
     {"You made it to the second round. Let's\\nsee what you've got!", "Well played. The champion awaits you.",
      "Train a little more, then come back."}},
    {24, "Bram", "Contender", 1, 309, 0, 122,
     {"Your puppets against your puppets!\\nMay the better trainer win.", "I didn't study hard enough...",
      "Just as I planned."}},
    // The champion: always the final round's opponent (round counter 20).
    {25, "Sable", "Champion", 21, 310, 1, 125,
     {"So you're the one who came this far.\\nShow me your best three!", "A new champion! The hall is yours today.",
      "The title stays with me. Come back\\nstronger!"}},
};

// The ending's doll parade (endingDoll.csv) draws field characters:
// character n is object picture 400 + n. The demo's dolls walk in it as
// their species, Mira as character 132 (her picture, 532), and the demo's
// people as characters from kParadeFirstPerson on: person k is character
// kParadeFirstPerson + k, picture 900 + k, a copy of that person's walking
// sheet.
inline constexpr uint16_t kParadeMira = 132;
inline constexpr uint16_t kParadeFirstPerson = 500;
enum DemoParadePerson : uint16_t {
    ParadeYoungBren, ParadeIda, ParadeOldBren, ParadeGiftVillager, ParadeCourier, ParadeNeighbour,
    ParadeShopkeeper, ParadeTailor, ParadeShrineKeeper, ParadeTraveller, ParadeMimsy, ParadeReceptionist,
    kParadePeople,
};

// The ending's music (music 4), played once: its sample rate and how long it
// plays. The ending's timeline (endingState.csv) is laid out on it.
inline constexpr int kEndingMusicRate = 22050;
inline constexpr int kEndingMusicSeconds = 246;

// A prepared doll of a demo species for party scripts and opponents: its
// species' name as nickname, the experience of `level` on the species' growth
// curve, skill 1 and mark 1, stored form. Species 0 gives an empty record.
struct StoredPuppet;
StoredPuppet DemoPreparedDoll(uint16_t species, uint8_t level);

// The trainer a lent doll comes from, as the status page shows it: owner
// name, ID No., when (years from 1900) and where (a map number) it was met.
struct DemoTrainer {
    const char* name;
    uint32_t id, secondId;
    uint8_t year, month, day, hour, minute;
    uint16_t place;
};
// The courier's (party script 198) and Trainer Ida's (party script 1).
inline constexpr DemoTrainer kDemoCourier{"Courier", 480213, 31077, 124, 4, 12, 10, 30, 24};
inline constexpr DemoTrainer kDemoIda{"Ida", 305117, 52240, 125, 9, 3, 16, 20, 23};
struct PuppetRecord;
// Writes the trainer's owner and met fields into the record; nothing else.
void StampDemoTrainer(PuppetRecord& record, const DemoTrainer& trainer);

// A run whose gate was closed (the command was asked to stop): no file more
// is written.
struct DemoStopped {};

// Writes the whole demo game folder into `folder` (created when missing),
// its data folders packed into archives as the game's own are, or left as
// plain folders when `packArchives` is false, the skill animations' pictures
// drawn as `animPictures` says. Answers false and prints why when something
// could not be written; every file is then whole or absent. With a gate, a
// close of the gate stops the run between two files: it answers false, says
// nothing, and the file being written is not put in place.
bool WriteDemoData(const std::string& folder, bool packArchives = true,
                   DemoAnimPictures animPictures = DemoAnimPictures::Drawn, ReplaceGate* gate = nullptr);

// The generators, one per area.
void WriteFrameworkDemoData(DemoWriter& out);
void WritePlatformDemoData(DemoWriter& out);
void WriteDataDemoData(DemoWriter& out);
void WriteSoundDemoData(DemoWriter& out);
void WriteTitleDemoData(DemoWriter& out);
void WriteTextDemoData(DemoWriter& out);
void WriteFieldDemoData(DemoWriter& out);
void WriteEventsDemoData(DemoWriter& out);
void WriteBattleDemoData(DemoWriter& out);
void WriteSkillAnimsDemoData(DemoWriter& out);
void WriteMenusDemoData(DemoWriter& out);
void WriteTrainingDemoData(DemoWriter& out);
void WriteItemsDemoData(DemoWriter& out);
void WriteEndingDemoData(DemoWriter& out);
void WriteArchiveDemoData(DemoWriter& out);

// Sound files from 16-bit samples (interleaved when channels is 2).
std::vector<uint8_t> MakeWavBytes(const std::vector<int16_t>& samples, int channels, int rate);
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& samples, int channels, int rate);

// An Ogg Theora movie (sizes multiples of 16) of a changing colour with a
// block moving left to right, or of the pictures `scene` paints (frame,
// frames, width, height), with a Vorbis tone as its sound track when asked.
struct Canvas;
using MovieScene = Canvas (*)(int frame, int frames, int width, int height);
std::vector<uint8_t> EncodeTheoraMovie(int width, int height, int frames, int fps, bool withSound,
                                       MovieScene scene = nullptr);
