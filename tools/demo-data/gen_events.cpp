// The demo world's scripts: event pages, talk texts, choice lists and a
// party script for Birchwood Village (map 23): a sign, a talker with a stand
// picture that changes expression, a villager who gives a gift once, and
// Trainer Ida, whose choice list offers a practice battle or a borrowed party,
// and the village's services (a shop and its buy list, the puppet box, a
// tailor, a shrine and a traveller with the town map); Mimsy, who asks for
// the player's favourite, an old doll that can't be run from, and a bench
// past Mira where the ending is watched.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "demo_paint.h"
#include "demo_writer.h"
#include "field/event_ops.h"

namespace {

const std::string kScript = "dat\\rv_dat5\\script\\";

struct Command {
    EventOp opcode;
    uint16_t a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0;
    uint8_t a0 = 0;
};

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); }

void WriteEvent(DemoWriter& out, int file, const std::vector<Command>& commands) {
    std::vector<uint8_t> page(640, 0);
    size_t at = 0;
    for (const Command& c : commands) {
        page[at] = uint8_t(c.opcode);
        page[at + 1] = c.a0;
        Put16(page, at + 2, c.a1), Put16(page, at + 4, c.a2), Put16(page, at + 6, c.a3);
        Put16(page, at + 8, c.a4), Put16(page, at + 10, c.a5);
        at += 20;
    }
    char path[64];
    std::snprintf(path, sizeof path, "event\\%03d\\%05d.evs", file / 100, file);
    out.WriteFile(kScript + path, page);
}

void WriteTalk(DemoWriter& out, int talk, const std::string& text) {
    char path[64];
    std::snprintf(path, sizeof path, "talk\\%03d\\%05d.txt", talk / 100, talk);
    out.WriteText(kScript + path, text);
}

StoredPuppet Doll(uint16_t species, uint8_t level) { return DemoPreparedDoll(species, level); }

// One of Trainer Ida's dolls, with her name, ID and where and when she met it.
StoredPuppet IdasDoll(uint16_t species, uint8_t level) {
    const StoredPuppet prepared = DemoPreparedDoll(species, level);
    PuppetRecord record;
    DecodePuppetRecord(&prepared, &record);
    StampDemoTrainer(record, kDemoIda);
    StoredPuppet stored;
    EncodePuppetRecord(&stored, &record);
    return stored;
}

// Event picture 1, shown while a lost battle's words run: the screen gone
// dark, a last faint light in the middle and the party's empty place.
Canvas DefeatPicture() {
    Canvas c(960, 720);
    for (int y = 0; y < c.height; ++y) c.Fill(0, y, c.width, 1, {uint8_t(10 + y / 40), 8, uint8_t(24 + y / 24), 255});
    c.Glow(480, 330, 260, {90, 70, 130, 255});
    c.Glow(480, 330, 90, {200, 180, 230, 255});
    for (int i = 0; i < 6; ++i) c.Ellipse(330 + i * 60.0f, 520, 18, 6, {60, 50, 90, 255});
    return c;
}

// What a new game starts with: enough for a few of the village shop's
// tags and tonics, or one of its seals.
constexpr uint16_t kDemoStartMoney = 3000;

// The village's services north of the path, each opening a screen of its
// own: the shop (event object 7, shop list 1), the puppet box (object 8),
// the tailor's costumes (object 9) and the shrine's reincarnation (object
// 10), and the traveller by the east gap (object 11), who gives the town map
// the bag opens. On Mistral Road the first step off the arrival marks the
// road visited (objects 2-4), so that the town map names it.
void WriteVillageServices(DemoWriter& out) {
    using enum EventOp;
    constexpr EventOp End = EndPage;
    constexpr uint16_t kShopList = 1;
    // The shop: its greeting's Buy, Sell or Leave, with the money shown.
    WriteEvent(out, 21, {{ToggleMoneyWindow}, {Shop, kShopList}, {ToggleMoneyWindow}});
    out.WriteText(kScript + "shop\\ItemBuyList001.csv",
                  "54,55,56\r\n43,FoAtk Seal\r\n44,FoDef Seal\r\n45,SpAtk Seal\r\n46,SpDef Seal\r\n"
                  "47,Speed Seal\r\n49,Keeping Charm\r\n56,Heir's Charm\r\n71,Doll Tonic\r\n79,Antidote Drop\r\n"
                  "148,Battle Orb\r\n149,Guard Orb\r\n531,Seal Tag\r\n532,Great Seal Tag\r\n");
    WriteTalk(out, 54, "Shopkeeper\r\n0\r\nWelcome! Seal tags, tonics and orbs, and\\n"
                       "seals and charms for the shrine. I buy\\nkeepsakes too. What'll it be?");
    WriteTalk(out, 55, "Shopkeeper\r\n0\r\nAnything else?");
    WriteTalk(out, 56, "Shopkeeper\r\n0\r\nThank you kindly. Come again!");
    // The puppet box: asked first, a No ends the page.
    WriteEvent(out, 22, {{Talk, 59, 1, 32}, {OpenPuppetBox}});
    WriteTalk(out, 59, "\r\n0\r\nThe village's puppet box. Puppets caught\\n"
                       "while the party is full are sent here.\\nOpen it?");
    // The tailor: a yes picks a party puppet and opens the costume screen;
    // a pick or a screen left without a change ends with her farewell.
    WriteEvent(out, 23, {{Talk, 60, 1, 5}, {PickPartyPuppet, 5}, {OpenCostume, 5}, {Talk, 61}, {End},
                         {Talk, 62}});
    WriteTalk(out, 60, "Tailor\r\n0\r\nI sew costumes for puppets: new colours,\\n"
                       "new outfits. Shall I dress one of yours?");
    WriteTalk(out, 61, "Tailor\r\n0\r\nThere! Doesn't it look splendid?");
    WriteTalk(out, 62, "Tailor\r\n0\r\nCome back whenever you fancy a change.");
    // The shrine keeper: the first time, what a rebirth is and what it
    // costs, and three Spirit Beads (flag 404); then, with a bead in the
    // bag, the question before the reincarnation screen, or without one
    // where more are won.
    WriteEvent(out, 24, {{JumpIfFlag, 404, 4}, {Talk, 63}, {GiveItem, kReincarnationItem, 3, 34}, {SetFlag, 404, 1},
                         {JumpIfItemBelow, kReincarnationItem, 1, 10}, {Talk, 64, 1, 8}, {OpenReincarnation}, {End},
                         {Talk, 65}, {End}, {Talk, 66}});
    WriteTalk(out, 63,
              "Shrine Keeper\r\n0\r\nPuppets reborn at this shrine start again\\n"
              "at level 1, with new talents: the small\\nfigures beside their stats.\\b\r\n"
              "\\x0\r\nTwo other puppets of your party may pass\\n"
              "on their talents, and a seal or a charm\\nfrom the shop shapes the rebirth.\\b\r\n"
              "\\x0\r\nEach rebirth costs one Spirit Bead. Take\\n"
              "these three; network battles win more.");
    WriteTalk(out, 64, "Shrine Keeper\r\n0\r\nOne Spirit Bead for each rebirth. Shall I\\nopen the circle for you?");
    WriteTalk(out, 65, "Shrine Keeper\r\n0\r\nThe circle will be here when you're ready.");
    WriteTalk(out, 66, "Shrine Keeper\r\n0\r\nYou have no Spirit Beads left. Network\\n"
                       "battles win more: the courier can help.");
    // The traveller: the town map once (flag 405), then how it is opened.
    WriteEvent(out, 25, {{JumpIfFlag, 405, 4}, {Talk, 57}, {GiveItem, kTownMapItem, 1, 34}, {SetFlag, 405, 1},
                         {Talk, 58}});
    WriteTalk(out, 57, "Traveller\r\n0\r\nSetting out? Take my old town map: it\\n"
                       "marks every place you've been. I know\\nthese parts by heart anyway.");
    WriteTalk(out, 58, "Traveller\r\n0\r\nOpen the Town Map from your bag: it's in\\n"
                       "the Key pocket. Choose it, then Use.");
    // The current map visited (Mistral Road, Dorudaz Hall): beside the
    // walking player (no wait), once per step onto one of the cells next to
    // the arrival.
    WriteEvent(out, 26, {{SetMapVisited, 0, 1, 0, 0, 0, 1}});
}

// Dorudaz Hall (map 25), north past Mira at the end of Mistral Road: the
// receptionist (event object 1) explains the Puppet Dorudaz the first time
// (flag 420, set from then on: the later pages' jumps on it always jump),
// asks, turns away a party that breaks the tournament's rules (fewer than
// three different puppets, or two holding the same item: the party pick
// could never be confirmed) and resets the tournament. Each round (event file
// 41) picks its opponent, who then stands in the arena, and fights it after
// the party pick; a round won (file 42) counts ten on the round counter, as
// the prizes come by tens of rounds, so the three rounds draw from classes 0
// and 1 and then the champion fixed to the counter's 20. Between rounds the
// game can be saved with the tournament reset in the file. Three wins, or a
// loss after one or two, bring the prize of the rounds won; every way out
// leaves the tournament reset. A tournament battle neither hurts nor
// changes the party: a lost one ends here in the hall, not at the respawn
// point.
void WriteTournament(DemoWriter& out) {
    using enum EventOp;
    constexpr EventOp End = EndPage;
    constexpr uint16_t kExplained = 420;
    constexpr uint16_t kRoundFile = 41, kRoundWonFile = 42;
    WriteEvent(out, 40, {{JumpIfFlag, kExplained, 4}, {Talk, 90}, {SetFlag, kExplained, 1}, {JumpIfFlag, kExplained, 5},
                         {Talk, 92}, {Talk, 91, 1, 10}, {JumpIfPartyInvalid, 12}, {ResetTournament},
                         {CallFileIfFlag, kExplained, kRoundFile}, {End}, {Talk, 93}, {End}, {Talk, 94}});
    WriteEvent(out, kRoundFile,
               {{PickTournamentOpponent}, {BranchOnRound, 10, 5, 1}, {BranchOnRound, 20, 7, 1}, {Talk, 95},
                {JumpIfFlag, kExplained, 8}, {Talk, 96}, {JumpIfFlag, kExplained, 8}, {Talk, 97},
                {TournamentBattle, 33, 10}, {CallFileIfFlag, kExplained, kRoundWonFile},
                // Lost: the prize of the rounds won before, if any.
                {BranchOnRound, 10, 14, 0}, {Talk, 98}, {ResetTournament}, {End}, {Talk, 99},
                {GiveTournamentPrize, 0, 0, 34}, {ResetTournament}});
    std::vector<Command> won(10, Command{NextTournamentRound});
    won.insert(won.end(), {{BranchOnRound, 30, 15, 0}, {Talk, 100, 1, 13}, {SaveDuringTournament},
                           {CallFileIfFlag, kExplained, kRoundFile}, {End}, {Talk, 101},
                           {GiveTournamentPrize, 0, 0, 34}, {ResetTournament}});
    WriteEvent(out, kRoundWonFile, won);
    // A signpost by the way in.
    WriteEvent(out, 43, {{Talk, 102}});

    WriteTalk(out, 90,
              "Receptionist\r\n0\r\nWelcome to Dorudaz Hall, home of the\\n"
              "Puppet Dorudaz: three rounds in a row\\nagainst the hall's entrants.\\b\r\n"
              "\\x0\r\nBefore each round, pick three of your\\n"
              "puppets. Our entrants fight with copies\\nof the three you pick, at their levels.\\b\r\n"
              "\\x0\r\nNo items in the arena, and no puppet of\\n"
              "yours gets hurt. The more rounds you win,\\nthe finer your prize!");
    WriteTalk(out, 91, "Receptionist\r\n0\r\nWill you enter the Puppet Dorudaz?");
    WriteTalk(out, 92, "Receptionist\r\n0\r\nWelcome back to Dorudaz Hall!");
    WriteTalk(out, 93, "Receptionist\r\n0\r\nCome back whenever you're ready.");
    WriteTalk(out, 94, "Receptionist\r\n0\r\nYour party can't enter: it needs three\\n"
                       "different puppets, and no two of them\\nmay hold the same item.");
    WriteTalk(out, 95, "Receptionist\r\n0\r\nRound one! Your opponent steps into the\\n"
                       "arena. Choose your three puppets.");
    WriteTalk(out, 96, "Receptionist\r\n0\r\nRound two! Your next opponent steps up.");
    WriteTalk(out, 97, "Receptionist\r\n0\r\nThe final round! Our champion steps up.");
    WriteTalk(out, 98, "Receptionist\r\n0\r\nOut in the first round... Train your\\n"
                       "puppets and try again!");
    WriteTalk(out, 99, "Receptionist\r\n0\r\nWell done getting this far! Here's the\\n"
                       "prize for the rounds you won.");
    // The save writes the game with the tournament reset while the running
    // game goes on: she says so before she asks.
    WriteTalk(out, 100, "Receptionist\r\n0\r\nYou won the round! I can save your game\\n"
                        "before the next one.\\b\r\n"
                        "\\x0\r\nMind you: in a game continued from that\\n"
                        "save, the tournament starts over from\\nround one. Shall I save?");
    WriteTalk(out, 101, "Receptionist\r\n0\r\nThree wins in a row: you're the Dorudaz\\n"
                        "champion! Here's your prize.");
    WriteTalk(out, 102, "\r\n0\r\nDorudaz Hall: the Puppet Dorudaz.\\nSouth: Mistral Road.");
    for (const DemoEntrant& e : kDemoEntrants)
        for (int i = 0; i < 3; ++i) WriteTalk(out, e.talk + i, std::string(e.name) + "\r\n0\r\n" + e.words[i]);
}

// The demo's last screens and battles, each through a place of its own:
// Mimsy by the pond (event object 12) asks for the player's favourite and
// lends her Emberkit for a friendly match against it; an old doll in the
// shrine behind the house (object 13) fights to the end once touched; past
// Mira on Mistral Road, a bench (object 5 there) plays the ending.
void WriteStoryEvents(DemoWriter& out) {
    using enum EventOp;
    constexpr EventOp End = EndPage;
    // The old doll: the note's warning and a yes/no first, then a battle
    // nobody runs from (a Mistshade, level 7); a loss sends the player home
    // as every lost battle does, a win lays the doll to rest (flag 410).
    constexpr uint16_t kDollLaidToRest = 410;
    WriteEvent(out, 30, {{JumpIfFlag, kDollLaidToRest, 6}, {Talk, 70, 1, 32}, {SpecialWildBattle, 5, 33, 33, 0, 7},
                         {Talk, 71}, {SetFlag, kDollLaidToRest, 1}, {End}, {Talk, 72}});
    WriteTalk(out, 70, "\r\n0\r\nIn a little shrine sits an old puppet,\\n"
                       "veiled in a cold mist. A note is tied\\nto the shrine:\\b\r\n"
                       "\\x0\r\n\"It wakes at a touch. Once it is awake,\\n"
                       "there is no running from it, and no\\nseal will hold it.\"\\b\r\n"
                       "\\x0\r\nTouch the old puppet?");
    WriteTalk(out, 71, "\r\n0\r\nThe mist thins and is gone. The old\\n"
                       "puppet sits still in its shrine, at\\npeace at last.");
    WriteTalk(out, 72, "\r\n0\r\nThe old puppet sits quietly in its\\nshrine. The cold mist is gone.");
    // Mimsy: the favourite chooser (a cancel leaves no favourite: she waits
    // for the player to decide); then, asked, a friendly match against the
    // favourite as the game plays it: the player with her Emberkit (the
    // battle's own default doll) against a partner puppet of the favourite
    // species, after which that puppet joins the player as a partner, once
    // (flag 411). A box too full for it ends the page before the flag.
    constexpr uint16_t kPartnerGiven = 411;
    WriteEvent(out, 31, {{JumpIfFlag, kPartnerGiven, 14}, {Talk, 73}, {ChooseFavourite, 10}, {Talk, 74, 1, 12},
                         {PreparePartnerGift}, {FavouriteBattle}, {Talk, 75}, {GivePuppet, 0, 0, 0, 0, 16},
                         {SetFlag, kPartnerGiven, 1}, {End}, {Talk, 76}, {End}, {Talk, 77}, {End}, {Talk, 80}, {End},
                         {Talk, 81}});
    WriteTalk(out, 73, "Mimsy\r\n0\r\nEvery puppet stands for a hero of the old\\n"
                       "Lanternfall tales. I know them all!\\b\r\n"
                       "\\x0\r\nBut tell me: who's your favorite?");
    WriteTalk(out, 74, "Mimsy\r\n0\r\n\\f! Good pick. A wild \\q\\nplays by the pond. Want to meet it?\\n"
                       "Take my Emberkit for a friendly match!");
    WriteTalk(out, 75, "Mimsy\r\n0\r\nWhat a match! Look, \\q won't\\n"
                       "leave your side. I think it wants to\\ncome along with you!");
    WriteTalk(out, 76, "Mimsy\r\n0\r\nCan't pick just one? I know the feeling!\\n"
                       "Tell me when you've made up your mind.");
    WriteTalk(out, 77, "Mimsy\r\n0\r\nAww. Well, it's always by the pond if\\nyou change your mind!");
    WriteTalk(out, 80, "Mimsy\r\n0\r\nHow's your \\q getting on? Look\\n"
                       "after it: it chose you, you know!");
    WriteTalk(out, 81, "Mimsy\r\n0\r\nOh! You've no room for it, not even in\\n"
                       "the puppet box. Make some room first!");
    // The bench past Mira: asked, the ending with the doll parade, watched
    // to its end the first time; from then on the story counts as cleared,
    // so that Z skips it. The road's music comes back after it.
    WriteEvent(out, 32, {{Talk, 78, 1, 32}, {ShowEndingParade}, {SetFlag, uint16_t(kStoryClearedFlag), 1},
                         {PlayBgm, 10000}, {Talk, 79}});
    WriteTalk(out, 78, "\r\n0\r\nA bench where Mistral Road ends. From\\n"
                       "here the whole road lies behind you, all\\nthe way back to Birchwood.\\b\r\n"
                       "\\x0\r\nSit a while and look back on your\\njourney?");
    WriteTalk(out, 79, "\r\n0\r\nWhat a journey it has been. The road\\n"
                       "home to Birchwood is always open.");
}

}  // namespace

void WriteEventsDemoData(DemoWriter& out) {
    // Opcodes by name, with the short names the pages below use.
    using enum EventOp;
    constexpr EventOp End = EndPage, ChoiceList = TalkChoiceList, PartyScript = LoadPartyScript,
                      ChooseSex = ChoosePlayerSex;
    // The opening (a new game): the screen fades in, the player chooses a
    // girl or a boy, the village becomes the place to return to after a lost
    // battle, the player receives a first doll (a level-5 Sprigling, met
    // here), a first bag (sealing items and two orbs to hold, each
    // announced) and money for the village shop, the encyclopedia is opened
    // up (flag 3) and a welcome follows.
    WriteEvent(out, 103, {{Fade, 0, 0, 16}, {Talk, 43}, {ChooseSex}, {SetMapVisited, 0, 1, 1},
                          {GivePuppet, 1, 0, 5, 1, 33}, {SetFlag, 100, 1}, {GiveItem, 531, 10, 0, 0},
                          {GiveItem, 532, 5, 0, 0}, {GiveItem, kPinchFoAtkItem, 3, 0, 0},
                          {GiveItem, kPinchFoDefItem, 3, 0, 0}, {ChangeMoney, kDemoStartMoney, 1},
                          {SetFlag, 3, 1}, {Talk, 44}});
    // The sign (event object 4): a talk without a speaker.
    WriteEvent(out, 10, {{Talk, 31}});
    // The gift (event object 5): three Doll Tonics, once.
    WriteEvent(out, 11, {{JumpIfFlag, 401, 5}, {Talk, 32}, {GiveItem, 71, 3, 34}, {SetFlag, 401, 1}, {End},
                         {Talk, 33}});
    // The choice list (event object 3): its rows load event files 13-15.
    WriteEvent(out, 12, {{SetFlag, 402, 1}, {ChoiceList, 34, 1, 0, 0}});
    // A practice battle against a wild level-5 doll; a loss heals the party.
    // A battle won and one run from both go on to talk 36 (the event reads
    // no more of a wild battle's end than lost or not), which fits either.
    WriteEvent(out, 13, {{Talk, 35}, {WildBattle, 3, 33, 4, 0, 5}, {Talk, 36}, {End}, {Talk, 37}, {HealParty, 1}});
    // A borrowed party takes the place of the player's own dolls for good,
    // so it is never the answer under the cursor: the offer is a choice
    // list (list 2) whose first row keeps them, and whose last row, which
    // X answers too, keeps them as well. Only moving the cursor down to
    // "Take Ida's party" loads party script 1 (event file 18).
    WriteEvent(out, 14, {{SetFlag, 402, 1}, {ChoiceList, 38, 2, 0, 0}});
    WriteEvent(out, 15, {{Talk, 42}});
    WriteEvent(out, 18, {{PartyScript, 1}, {Talk, 39}});
    // The courier (event object 6): after a yes, a party that meets the
    // rules goes to the network menu as it is. Any other party he offers to
    // replace with the network-ready party of party script 198, saying that
    // the player's own dolls are then gone for good, in a choice list (list
    // 3, its rows shown by flag 403) laid out as Ida's: the first and last
    // rows keep the player's dolls (event file 19), only the middle one
    // replaces them and opens the network menu (event file 20).
    WriteEvent(out, 16, {{Talk, 47, 1, 32}, {JumpIfPartyInvalid, 4}, {OpenNetworkMenu}, {End},
                         {SetFlag, 403, 1}, {ChoiceList, 49, 3, 0, 0}});
    WriteEvent(out, 19, {{Talk, 53}});
    WriteEvent(out, 20, {{PartyScript, 198}, {OpenNetworkMenu}});
    // The villager walking about the square (event object 1).
    WriteEvent(out, 17, {{Talk, 48}});
    WriteVillageServices(out);
    WriteTournament(out);
    WriteStoryEvents(out);

    // The game's own built-in texts: a locked door, deep water (with the
    // boat, and without), rough ground, an item out of place, and a repel
    // used, worn off and offered again.
    WriteTalk(out, 1, "\r\n0\r\nIt's locked.");
    WriteTalk(out, 2, "\r\n0\r\nThe water is deep and still.\\nTake the boat out on it?");
    WriteTalk(out, 3, "\r\n0\r\nThe water is deep. There's no going out\\non it without a boat.");
    WriteTalk(out, 4, "\r\n0\r\nThe ground here is too rough to cross.");
    WriteTalk(out, 5, "\r\n0\r\nThat can't be used here.");
    WriteTalk(out, 6, "\r\n0\r\nWild puppets will keep away for a while.");
    WriteTalk(out, 7, "\r\n0\r\nThe \\t wore off.");
    WriteTalk(out, 8, "\r\n0\r\nUse another \\t?");
    // A doll given: its name is asked for (Yes names it); one stored in a box.
    WriteTalk(out, 10, "\r\n0\r\n\\p received \\t!\\nGive \\t a nickname?");
    WriteTalk(out, 11, "\r\n0\r\n\\t was sent to\\nthe puppet box.");
    WriteTalk(out, 20, "\r\n0\r\n\\p received \\t!");
    WriteTalk(out, 21, "\r\n0\r\nThe bag has no room for \\t.");
    WriteTalk(out, 30, "\r\n0\r\nIs this you?");
    WriteTalk(out, 43, "\r\n0\r\nWelcome to the world of puppets.");
    // The welcome after the first bag: a second page, Old Bren serious, on
    // how a seal is used (it holds a few turns only, so the doll is worn
    // down first and defeated while sealed).
    WriteTalk(out, 44,
              "Old Bren\r\n1_1\r\nLook after that puppet, \\p.\\nThe grass west of the path is wild.\\b\r\n"
              "\\x0\r\nSeal Tags catch wild puppets, but a seal\r\n"
              "holds for a few turns only. Wear one down,\r\nseal it, then defeat it while it's sealed!");
    // Mira watches the road up north, where it leads on to Dorudaz Hall.
    WriteTalk(out, 48, "Young Bren\r\n3_0\r\nMistral Road is east along the path.\\n"
                       "Mira keeps watch up north, on the way to\\nDorudaz Hall. Beat her if you can!");
    WriteTalk(out, 46, "Villager\r\n0\r\nWhat a fine day for a walk.");
    // Three pages, each waiting for the button (\b): Old Bren smiling, then
    // serious, then his grandson, whose own picture slides in (\s).
    WriteTalk(out, 45,
              "Old Bren\r\n1_1\r\nWelcome to Birchwood, \\p.\\b\r\n"
              "\\x0\r\nThe grass west of here is full of puppets.\\n"
              "Careful, careful. They bite when startled.\\b\r\n"
              "\\oYoung Bren\r\n\\s3_0\r\nGrandpa worries too much!");
    WriteTalk(out, 31, "\r\n0\r\nNorth: the old house.\\nEast: Mistral Road.");
    WriteTalk(out, 32, "Villager\r\n0\r\nYou look like you're heading out.\\nTake these along.");
    WriteTalk(out, 33, "Villager\r\n0\r\nUse those tonics well, \\p.");
    WriteTalk(out, 34, "Trainer Ida\r\n2_1\r\nWhat can I do for you?");
    WriteTalk(out, 35, "Trainer Ida\r\n2_0\r\nLet's see how your puppets fare!");
    WriteTalk(out, 36, "Trainer Ida\r\n2_1\r\nThat's practice done for today.\\nCome back whenever you like!");
    WriteTalk(out, 37, "Trainer Ida\r\n2_0\r\nDon't worry, I'll patch them up.");
    WriteTalk(out, 38,
              "Trainer Ida\r\n2_0\r\nI can lend you a party of mine, but it takes\\n"
              "your party's place: your own puppets\\nwould be gone for good!");
    WriteTalk(out, 39, "Trainer Ida\r\n2_1\r\nThere you go. Look after them.");
    WriteTalk(out, 40, "\r\n0\r\n\\p has no puppets left to fight...");
    WriteTalk(out, 41, "\r\n0\r\n\\p hurried back to safety.");
    WriteTalk(out, 42, "Trainer Ida\r\n2_0\r\nCome back any time.");
    // Mira, the trainer on Mistral Road (doll operator 1): before the battle,
    // after the player wins and after the player loses.
    WriteTalk(out, kMiraTalkBefore,
              "Mira\r\n4_0\r\nYou walked right into my sight!\\nLet's see what your puppets can do.");
    WriteTalk(out, kMiraTalkWon, "Mira\r\n4_0\r\nWell fought. The road is yours.");
    WriteTalk(out, kMiraTalkLost, "Mira\r\n4_0\r\nBetter luck next time!");
    WriteTalk(out, 47, "Courier\r\n0\r\nBattle someone over the network?");
    WriteTalk(out, 49,
              "Courier\r\n0\r\nYour party can't enter: it needs three\\n"
              "different puppets. I can lend you five of\\nmine, but yours would be gone for good!");
    WriteTalk(out, 53, "Courier\r\n0\r\nCome back with three different puppets,\\nthen. I'll be here.");

    const Canvas defeat = DefeatPicture();
    out.WritePng(std::string(kEventPictureFolder) + "\\0001.png", defeat.width, defeat.height, defeat.px);

    out.WriteText(kScript + "list\\0001.csv",
                  "flag,text,value\r\n402,Practice battle,13\r\n402,Borrow a party,14\r\n402,Never mind,15\r\n");
    // The loans' lists: keep (first row), replace, keep (last row, X).
    out.WriteText(kScript + "list\\0002.csv",
                  "flag,text,value\r\n402,Keep my own puppets,15\r\n402,Take Ida's party,18\r\n402,Never mind,15\r\n");
    out.WriteText(kScript + "list\\0003.csv", "flag,text,value\r\n403,Keep my own puppets,19\r\n"
                                              "403,Take his five,20\r\n403,Never mind,19\r\n");

    // Ida's three dolls with empty places between them: the party closes up.
    const StoredPuppet party[6] = {IdasDoll(1, 10), Doll(0, 0), IdasDoll(2, 12), Doll(0, 0), IdasDoll(4, 14), Doll(0, 0)};
    std::vector<uint8_t> bytes(sizeof party);
    std::memcpy(bytes.data(), party, sizeof party);
    out.WriteFile(kScript + "party\\001.pts", bytes);
}
