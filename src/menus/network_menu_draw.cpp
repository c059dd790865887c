// The network menu's pages, drawn into the main target at twice the size of
// their pictures.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle_scene/doll_pictures.h"
#include "battle_scene/network_battle_links.h"
#include "battle_net/network_session.h"
#include "battle_net/replay_files.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "field/field_objects.h"
#include "framework/fonts.h"
#include "framework/scenes.h"
#include "framework/screen_images.h"
#include "framework/settings.h"
#include "framework/text_draw.h"
#include "menus/network_menu.h"
#include "menus/network_menu_images.h"
#include "menus/party_menu.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/text_input.h"

// Draws the page that the menu record's drawnPage names, at twice the size of its pictures, and
// lays the fade over it. The page functions hold no state of their own: on each call they read the
// menu, session, progress, settings and replay records and leave the changes to other code. One
// table ties the picture files to the handles in NetworkImages and serves both queueing and
// freeing, so the pictures have to be queued before the pages can show them. Freeing them also
// hands control back to the scene the menu was opened from.
NetworkImagesRecord NetworkImages;

namespace {

NetworkImagesRecord& img = NetworkImages;
// Const, so page code cannot change the menu state through this name.
const NetworkMenuRecord& m = NetworkMenu;

// Each row pairs a file with the address that receives its handle. A picture added here is both
// queued and freed. csr.png is divided and fills csr[0] and csr[1], so the array must keep room
// for both.
const ScreenImage kNetworkImages[] = {
    {"menuBase.png", &img.menuBase},
    {"footer.png", &img.footer},
    {"header.png", &img.header},
    {"header2.png", &img.header2},
    {"return.png", &img.ret},
    {"returnCsr.png", &img.retCsr},
    {"csr.png", &img.csr[0], ScreenImageKind::Divided, 2, 2, 1, 10, 29},
    {"inputBox.png", &img.inputBox},
    {"mBox.png", &img.mBox},
    {"bgmBase.png", &img.bgmBase},
    {"settingBack.png", &img.settingBack},
    {"settingCsr.png", &img.settingCsr},
    {"selectBack.png", &img.pick.selectBack},
    {"selectBase.png", &img.pick.selectBase},
    {"selectBlack.png", &img.pick.selectBlack},
    {"selectCsr.png", &img.pick.selectCsr},
    {"okCommand.png", &img.pick.okCommand},
    {"dollBase.png", &img.dollBase},
    {"repBack.png", &img.repBack},
    {"repBase.png", &img.repBase},
    {"elmIcon.png", &img.pick.elmIcon[0], ScreenImageKind::Divided, 18, 18, 1, 12, 8},
    {"matchCodeBase.png", &img.matchCodeBase},
};

// Serves as the default-colour mark that Centred tests for; the colour really drawn comes from
// Black().
const uint32_t kBlack = 0x000000;

uint32_t Black() { return MakeColor(0, 0, 0); }
int Font() { return FontHandles.medium; }

// A picture at twice its size with its top-left corner at (x, y).
void Draw2(int x, int y, int image) {
    // A handle of 0 or less has no picture, so nothing is measured or drawn. This lets pages pass
    // handles without testing them first.
    if (image <= 0) return;
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    DrawImageStretched(x, y, x + w * 2, y + h * 2, image, 1);
}

// x is the middle of the text, not its left edge, and defaults to the page's centre line at 480.
// Passing kBlack, or no colour, gives Black(); another colour is used unchanged.
void Centred(int y, const char* text, uint32_t colour = kBlack, int x = 480) {
    DrawTextCenteredScaled(x, y, colour == kBlack ? Black() : colour, 1.0, 1.0, text, Font());
}

void DrawMainPage() {
    Draw2(0, 0, img.menuBase);
    DrawTextCenteredScaled(480, 40, MakeColor(255, 255, 255), 2.0, 2.0, "Network Battle", Font());
    // A saved rule set outside 0 to 2 is shown as rule set 0, which keeps the table index in
    // range.
    const int32_t rules = Settings.networkRules >= 0 && Settings.networkRules < 3 ? Settings.networkRules : 0;
    Centred(116, kNetworkRuleNames[rules]);
    for (int i = 0; i < 6; ++i) {
        PuppetRecord p{};
        // The party is stored encoded, so each slot is decoded into a temporary record on every
        // draw. Species 0 marks an empty slot; it is skipped, yet the later slots keep their own
        // places.
        DecodePuppetRecord(&NetworkParty[i], &p);
        if (p.species == 0) continue;
        // Icons are 80 wide and start 88 apart, leaving a gap of 8: slot 0 covers 232 to 312 and
        // slot 1 starts at 320.
        const int x = 232 + 88 * i;
        DrawImageStretched(x, 160, x + 80, 240, GetDollIconHandle(p.species), 1);
        DrawDollMarks(p, x + 36, 196, x - 3, 160, 2);
    }
    Draw2(0, 256, img.bgmBase);
    const int32_t music = Progress.netBattleMusic >= 0 && Progress.netBattleMusic < kBattleMusicRows
                              ? Progress.netBattleMusic : 0;
    Centred(274, BattleMusicTable[music].title);
    // The sine is scaled to 0.25 and halved again below, so the arrows tilt by at most 0.125
    // either way. One full swing takes about 63 counts of frameCounter.
    const double angle = std::sin(m.frameCounter * 0.1) * 0.25;
    const int rowsY[3] = {132, 208, 288};
    for (int r = 0; r < 3; ++r) {
        if (img.csr[1] > 0) {
            // Both side arrows come from csr[1]; the opposite signs of the angles make the pair
            // swing as mirror images.
            DrawImageRotated(206, rowsY[r], 2.0, angle * 0.5, img.csr[1], 1, 1);
            DrawImageRotated(754, rowsY[r], 2.0, -angle * 0.5, img.csr[1], 1);
        }
    }
    // Entry i belongs to main item i + 3, so the order must follow NetworkMainItem from
    // NetItemRandomMatch on. Random Match is written at 330 and See Replay at 610.
    static const char* const kItems[6] = {"Random Match", "Match Code", "Host", "Direct Connection", "Settings",
                                          "See Replay"};
    // Each item's name at the height of the cursor's arrows beside it.
    for (int i = 0; i < 6; ++i) Centred(150 + 56 * (i + 3) + 12, kItems[i]);
    // The return button and the item arrows exclude each other: while the button has the cursor,
    // no row is marked, though m.cursor keeps its value.
    if (m.onReturn) {
        Draw2(814, 626, img.retCsr);
    } else {
        Draw2(814, 626, img.ret);
        // The first three items stand at uneven heights and are placed by hand; the others are 56
        // apart, so item 3 lies at 318 and item 8 at 598. These are top edges: the arrow is 58
        // tall when doubled, so 102 puts its middle at 131, beside the swinging arrow at 132.
        const int y = m.cursor < NetItemRandomMatch
                          ? (m.cursor == NetItemRules ? 102 : m.cursor == NetItemParty ? 180 : 258)
                          : 150 + 56 * m.cursor;
        Draw2(178, y, img.csr[0]);
        Draw2(762, y, img.csr[1]);
    }
}

// Shared by the address, port and match code pages. The typed field is drawn only while a text
// input handle above 0 is open, and the address flag adds the example line.
void DrawTextPage(const char* prompt, bool address) {
    if (img.inputBox > 0) {
        int w = 0, h = 0;
        GetImageSize(img.inputBox, &w, &h);
        // The picture is drawn doubled, so its own width and height are half of what it covers.
        // Subtracting them once centres it on (480, 360): a width of 200 would run from 280 to
        // 680.
        Draw2(480 - w, 360 - h, img.inputBox);
    }
    // The typed text from the left end of the box's field, which lies
    // centred under the page's centred lines (x 320 to 640).
    if (m.textInput > 0) DrawTextInput(330, 200, m.textInput);
    Centred(132, prompt);
    Centred(152, "Press Enter");
    Centred(174, "Ctrl+V can be used to paste from clipboard.");
    if (address) Centred(250, "e.g. 123.456.789.0:10800");
}

// The message box the error page stands on; the confirmation and connecting
// pages stand on it too, so that their black text never lies on the black
// screen.
void DrawMessageBox() { Draw2(480 - 200, 120, img.mBox); }

void DrawConfirmPage(const char* subject) {
    DrawMessageBox();
    Centred(142, subject);
    Centred(162, "Is this correct?");
    Centred(202, "Yes", kBlack, 430);
    Centred(202, "No", kBlack, 530);
    // The arrow starts 40 to the left of the middle of the chosen word: 390 for Yes at 430, 490
    // for No at 530.
    Draw2(m.choice == 0 ? 390 : 490, 196, img.csr[0]);
}

// The session's kind chooses the text and, for the matching kinds, its step refines it. A kind
// without a case shows the empty message box.
void DrawConnectingPage() {
    DrawMessageBox();
    const NetworkSessionRecord& s = NetworkSession;
    char line[96];
    const uint8_t* a = s.targetAddress;
    switch (s.kind) {
    case NetworkDirect:
        std::snprintf(line, sizeof line, "Connecting to %03d.%03d.%03d.%03d:%u", a[0], a[1], a[2], a[3],
                      unsigned(Progress.listenPort));
        Centred(170, line);
        break;
    case NetworkHost:
        std::snprintf(line, sizeof line, "Waiting on port %u", unsigned(Progress.listenPort));
        Centred(170, line);
        break;
    case NetworkRandomMatch:
        // This compares the order of the steps: each step numbered before MatchAwaitPartner counts
        // as standby. A new step must be placed on the right side of that value. The two code
        // kinds below rely on the same order.
        if (s.step < MatchAwaitPartner) {
            Centred(170, "Standby...");
            break;
        }
        Centred(144, "Waiting for match");
        std::snprintf(line, sizeof line, "Players in the past 20 minutes: %d", s.playersRecent);
        Centred(170, line);
        std::snprintf(line, sizeof line, "Players in the last hour: %d", s.playersHour);
        Centred(196, line);
        break;
    case NetworkCodeHost:
        if (s.step < MatchAwaitPartner) {
            Centred(170, "Standby...");
            break;
        }
        std::snprintf(line, sizeof line, "Waiting with code %d", s.matchCode);
        Centred(144, line);
        // While the counter is above 0, the notice takes the place of the key hint on the same
        // line.
        if (s.clipboardCounter > 0) {
            Centred(170, "Copied to the clipboard!");
        } else {
            FormatKeyHint(line, sizeof line, ButtonConfirm, "to copy to the clipboard.");
            Centred(170, line);
        }
        break;
    case NetworkCodeJoin:
        if (s.step < MatchAwaitPartner) {
            Centred(170, "Standby...");
            break;
        }
        std::snprintf(line, sizeof line, "Connecting to code %d", s.matchCode);
        Centred(170, line);
        break;
    default: break;
    }
}

void DrawSettingsPage() {
    Draw2(0, 0, img.settingBack);
    const int32_t rules = Settings.networkRules >= 0 && Settings.networkRules < 3 ? Settings.networkRules : 0;
    const char* const* names = GetStandNameTable();
    // The saved value is turned into a picture number once, and that number selects both the name
    // and the figure, so the two agree.
    const int picture = StandPictureNumber(Progress.netStandPicture);
    char port[16];
    std::snprintf(port, sizeof port, "%u", unsigned(Progress.listenPort));
    char title[40];
    // The remainder keeps the index within the 45 titles: a saved 45 shows title 0. Titles longer
    // than 39 bytes are cut to fit.
    std::snprintf(title, sizeof title, "%s", kNetworkTitles[Progress.netTitle % 45]);
    // The order must match NetworkSettingsRow from NetRowRules to NetRowStatistics, as the row
    // number is the index. A nonzero netStatistics means that nothing is sent.
    const char* values[9] = {
        kNetworkRuleNames[rules],
        kRecordingNames[Progress.netRecording % 3],
        names[picture % 1024],
        title,
        Progress.netShowName ? Progress.playerName : "Nameless",
        port,
        kNicknameOptionNames[Progress.netNicknameOption & 3],
        Progress.netSaveReplays ? "Save replays." : "Don't save.",
        Progress.netStatistics ? "Don't send to server." : "Send to server.",
    };
    // Rows are 54 apart, so row 0 is written at 40 and row 8 at 472. Row 2 is moved right from 628
    // to 650 to leave room for the figure beside its name.
    for (int r = 0; r < 9; ++r) Centred(26 + 54 * r + 14, values[r], kBlack, r == 2 ? 650 : 628);
    // The chosen figure beside its name, as the field shows it standing and
    // facing down (a picture the data lacks shows nothing).
    Draw2(380, 112, GetObjectImageHandle(picture));
    // The Defaults button stands beside Back, not below it, and needs its own place. Back follows
    // the row formula: 24 + 54 * 9 = 510, the same height.
    if (m.settingsRow == NetRowDefaults) Draw2(354, 510, img.settingCsr);
    else Draw2(54, 24 + 54 * m.settingsRow, img.settingCsr);
    // The help texts break their lines with the two characters backslash
    // and n, where the wrapped drawing starts a new line.
    static const char* const kRuleHelp[3] = {
        "3+ Puppets. Puppets are maxed to level 50.\\nNo repeat Puppets. No repeat items.\\nCan choose 3 puppets.",
        "3+ Puppets. Can choose 3-6 Puppets.\\nNo other restrictions",
        "3+ Puppets. Puppets are maxed to level 50.\\nNo repeat Puppets. No repeat items.\\nCan choose 3-6 puppets.",
    };
    static const char* const kRecordingHelp[3] = {
        "Will ask to record replays after a match.\\nCan battle anyone in Random Match.",
        "Will not record replays after a match.\\n\"!\" appears next to your nickname.\\nCannot battle \"@\" users in "
        "Random Match.",
        "Will always record replays after a match.\\n\"@\" appears next to your nickname.\\nCannot battle \"!\" users in "
        "Random Match.",
    };
    // The option is a plain index, not one bit for sharing and one for showing: 0 does neither, 1
    // does both, 2 only shares and 3 only shows.
    static const char* const kNicknameHelp[4] = {
        "Don't share Puppets' nicknames with the\\nopponent. Hide opponent's nicknames.",
        "Share Puppets' nicknames with the opponent.\\nShow opponent's nicknames.",
        "Share Puppets' nicknames with the opponent.\\nHide opponent's nicknames.",
        "Don't share Puppets' nicknames with the\\nopponent. Show opponent's nicknames.",
    };
    // Stays empty for rows without a help text, and for the name row while the name is shown; the
    // test at the end then draws nothing.
    char help[256] = "";
    switch (m.settingsRow) {
    case NetRowRules: std::snprintf(help, sizeof help, "%s", kRuleHelp[rules]); break;
    case NetRowRecording: std::snprintf(help, sizeof help, "%s", kRecordingHelp[Progress.netRecording % 3]); break;
    case NetRowName:
        if (!Progress.netShowName)
            std::snprintf(help, sizeof help, "%s",
                          "Your opponent cannot see your nickname\\nduring Puppet Selection or during a match.\\nBut, "
                          "can see it during the result screen.");
        break;
    case NetRowNicknames: std::snprintf(help, sizeof help, "%s", kNicknameHelp[Progress.netNicknameOption & 3]); break;
    case NetRowStatistics:
        if (Progress.netStatistics)
            std::snprintf(help, sizeof help, "%s", "Don't send information about used Puppets to\\nthe server.");
        else
            std::snprintf(help, sizeof help,
                          "Send information about used Puppets to the\\nserver. Information can be viewed at\\n%s",
                          "the statistics site of the game's server.");
        break;
    default: break;
    }
    if (help[0]) DrawWrappedText(30, 580, 950, help, Black(), Font());
}

void DrawErrorPage() {
    DrawMessageBox();
    const char* lines[3];
    const int n = NetworkErrorLines(m.errorCode, lines);
    // The row is chosen by the line count less one: two lines stand at 144 and 170. The count must
    // stay within 1 to 3, and only that many entries of lines are read, since the rest are never
    // set here.
    static const int kY[3][3] = {{170}, {144, 170}, {144, 170, 196}};
    for (int i = 0; i < n; ++i) Centred(kY[n - 1][i], lines[i]);
}

void DrawReplayPage() {
    Draw2(0, 0, img.repBack);
    DrawTextCenteredScaled(480, 40, Black(), 2.0, 2.0, "See Replay", Font());
    const ReplayListRecord& list = ReplayList;
    char line[300];
    for (int i = 0; i < list.entriesOnPage && i < 10; ++i) {
        // Names are indexed over the whole list, while versions and the playable test go by the
        // row on the page. Row 3 of page 2 uses name 23 but version 3.
        const size_t index = size_t(list.page * 10 + i);
        // Ends the page early if the list of names is shorter than the page's entry count says.
        if (index >= list.names.size()) break;
        std::snprintf(line, sizeof line, "ver%3.2f %s", list.versions[i], list.names[index].c_str());
        // Rows that cannot be played stay in the list but are written in red.
        const uint32_t colour = IsReplayRowPlayable(i) ? Black() : MakeColor(255, 0, 0);
        // Positions are given in the picture's own pixels and doubled, so row 1 is written at
        // (100, 174).
        DrawText(50 * 2, (60 + 27 * i) * 2, line, colour, Font());
    }
    std::snprintf(line, sizeof line, "Page %d/%d", list.page + 1, list.pageCount);
    DrawTextRightAligned(440 * 2, Font(), line, 330 * 2, Black());
    Draw2(30 * 2, (59 + 27 * list.cursor) * 2, img.csr[0]);
}

}  // namespace

void QueueNetworkImages() { QueueScreenImages(kNetworkImageFolder, kNetworkImages); }

// More than a release of pictures: it also switches the current scene to the recorded return
// scene, so calling it ends the menu.
void FreeNetworkImages() {
    FreeScreenImages(kNetworkImages);
    CurrentScene = NetworkMenu.returnScene;
}

// The cases mix both page enums, whose numbers overlap: 3 is the connecting page here but the
// address confirmation as a logic page. drawnPage must therefore be set from NetworkDrawnPage
// wherever that enum has its own value.
void DrawNetworkMenu() {
    switch (m.drawnPage) {
    case NetPageMain: DrawMainPage(); break;
    case NetDrawnAddress: DrawTextPage("Insert IP Address", true); break;
    case NetDrawnAddressConfirm: {
        char subject[64];
        const uint8_t* a = NetworkSession.targetAddress;
        std::snprintf(subject, sizeof subject, "%03d.%03d.%03d.%03d:%u", a[0], a[1], a[2], a[3],
                      unsigned(Progress.listenPort));
        DrawConfirmPage(subject);
        break;
    }
    case NetDrawnConnecting: DrawConnectingPage(); break;
    case NetDrawnPort: DrawTextPage("Insert Port Number", false); break;
    case NetPageSettings: DrawSettingsPage(); break;
    case NetPageError: DrawErrorPage(); break;
    case NetPageReplays: DrawReplayPage(); break;
    case NetDrawnRandomConfirm: DrawConfirmPage("Random Match Server"); break;
    case NetDrawnCodeChoice:
        Draw2(280, 120, img.matchCodeBase);
        Centred(144, "Wait with a code", kBlack, 480);
        Centred(196, "Enter a code", kBlack, 480);
        // Each position is 6 above the line it marks: 138 for the text at 144, 190 for the one at
        // 196.
        Draw2(360, m.codeChoice == 0 ? 138 : 190, img.csr[0]);
        break;
    case NetPageCodeWait: DrawTextPage("Insert Match Code", false); break;
    case NetPageCodeConfirm: {
        char subject[48];
        std::snprintf(subject, sizeof subject, "Match code: %d", NetworkSession.matchCode);
        DrawConfirmPage(subject);
        break;
    }
    default: break;
    }
    // Comes last so that the fade covers the whole page; it is drawn even when drawnPage matches
    // no case.
    DrawFadeOverlay(m.alpha);
}
