// Message-list files of the screens, in code page 932 with CR LF lines
// (ConfigMessage.txt comes with the framework's files), in English; "\p" is
// the player's name, "\t" a place, species or entered text, "\n" a line break.
#include <iterator>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "demo_writer.h"
#include "framework/message_list.h"
#include "platform/text.h"

namespace {

void WriteList(DemoWriter& out, const char* name, const std::vector<std::string>& utf8Lines) {
    std::string text;
    for (const std::string& line : utf8Lines) text += Utf8ToCp932(line) + "\r\n";
    out.WriteText(std::string(kMessageFolder) + "\\" + name, text);
}

}  // namespace

void WriteTextDemoData(DemoWriter& out) {
    WriteList(out, "SexSelectMessage.txt", {"Are you a girl or a boy?\\nChoose with Left and Right."});
    // In the menu's own order: Party, Bag, Profile, encyclopedia, Save, Options.
    WriteList(out, "PauseMessage.txt",
              {
                  "See how \\p's puppets are doing.",
                  "Look through the bag.",
                  "See \\p's profile.",
                  "Open the puppet encyclopedia.",
                  "Record the journey so far.",
                  "Change the settings.",
              });
    // Where a doll was met, by its place code: 0, a map (its name for
    // "\t"), 512, 513, 514. The status page wraps at any letter: the lines
    // keep a map name on one line.
    WriteList(out, "DollSealMapMessage.txt",
              {
                  "Met where the journey began.",
                  "Met at \\t.",
                  "Met in a trade.",
                  "Met at a tournament.",
                  "Met far away.",
              });
    WriteList(out, "TextInputMessage.txt",
              {
                  "Enter your name.",
                  "Name the puppet.",
                  "Name the box.",
                  "That name can't be used.",
              });
    WriteList(out, "TextInputCaption.txt", {"Your name", "Name for \\t", "Box name"});
    WriteList(out, "TextInputCheckMessage.txt", {"Is \"\\t\" all right?\\nEnter: yes  Backspace: no"});
    // The names of the stand pictures a player shows in network battles, line
    // n naming picture n: the player's own two (1000 and 1001) and the
    // others a player can choose; the other lines are empty, which keeps the
    // game's default names.
    std::vector<std::string> standNames(1002);
    standNames[1000] = "Girl traveller";
    standNames[1001] = "Boy traveller";
    const char* const kChoosable[] = {
        "Alder",  "Briar",  "Cedar",   "Dell",   "Elm",    "Fennel", "Glen",    "Hazel",  "Iris",   "Juniper",
        "Kestrel", "Linden", "Moss",   "Nettle", "Oakley", "Pine",   "Quill",   "Sage",   "Thistle", "Umber",
        "Vale",   "Willow", "Yarrow",  "Zinnia", "Aster",  "Bramble", "Clover", "Daisy",  "Ember",  "Heath",
        "Ivy",    "Lark",   "Maple",   "Olive",  "Poppy",  "Reed",   "Sorrel",  "Tansy",  "Wren",
    };
    const int kChoosableNumbers[] = {300, 303, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 317,
                                     318, 319, 320, 321, 322, 324, 325, 326, 327, 328, 329, 330, 331,
                                     332, 340, 341, 342, 334, 343, 344, 353, 354, 355, 356, 357, 358};
    static_assert(std::size(kChoosable) == std::size(kChoosableNumbers));
    for (size_t i = 0; i < std::size(kChoosable); ++i) standNames[size_t(kChoosableNumbers[i])] = kChoosable[i];
    std::string names;
    for (const std::string& name : standNames) names += name + "\r\n";
    out.WriteText(DataFilePath(kNameFolder, kStandNameFile), names);
}
