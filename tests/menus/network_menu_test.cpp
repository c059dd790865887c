// The network battle menu (scene 22) driven frame by frame with scripted
// buttons, typed text, the fake clock and the fake network: its pages, the
// direct connection through the party pick to the battle, a pick that runs
// out of time, a lost peer, and a replay chosen from the list.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "battle_scene/network_battle_links.h"
#include "framework/loader_files.h"
#include "battle/battle_phase.h"
#include "battle_scene/battle_scene.h"
#include "battle/battle_state.h"
#include "battle_net/battle_records.h"
#include "battle_net/command_exchange.h"
#include "battle_net/network_session.h"
#include "battle_net/party_rules.h"
#include "battle_net/replay_files.h"
#include "data/progress.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "field/field_module.h"
#include "field/field_objects.h"
#include "field/map_files.h"
#include "field/player_images.h"
#include "field/player_move.h"
#include "framework/fonts.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "menus/network_menu.h"
#include "menus/network_menu_images.h"
#include "menus/party_pick.h"
#include "menu_fixture.h"
#include "data/data_paths.h"
#include "support/pixels.h"
#include "support/network_fixture.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/network.h"
#include "platform/input.h"
#include "support/fake_network.h"
#include "platform/text.h"
#include "platform/text_input.h"
#include "support/demo_game.h"
#include "support/draw_lists.h"
#include "support/scene_frames.h"
#include "draw_compare.h"
#include "framework/sound.h"

#include <thread>

namespace {

const uint8_t kPeerIp[4] = {10, 0, 0, 2};

std::vector<uint16_t> Species(const BattlePartyRecord& r) {
    std::vector<uint16_t> out;
    for (const StoredPuppet& s : r.puppets) {
        PuppetRecord p{};
        DecodePuppetRecord(&s, &p);
        out.push_back(p.species);
    }
    return out;
}

class NetworkMenuTest : public RuleSpeciesTest {
protected:
    std::string savedFolder;

    void SetUp() override {
        RuleSpeciesTest::SetUp();
        if (HasFatalFailure()) return;
        savedFolder = GetGameFolder();
        SetGameFolder(folder.path);
        for (uint32_t i = 0; i < 6; ++i) {
            PuppetRecord r = ValidPuppet(uint16_t(i + 1));
            SetPartyPuppet(i, i < 3 ? &r : nullptr);
        }
        Progress.listenPort = 10800;
        Progress.netStandPicture = -1;
        Progress.networkTeam = 0;
        Progress.netStatistics = 1;
        Settings.networkRules = 0;
        NetworkSession = NetworkSessionRecord{};
        OpenNetworkMenu(FieldScene);
        CurrentScene = NetworkScene;
        ASSERT_GT(FramesUntil([] { return NetworkMenu.state == NetStateMenu; }, 200), 0);
    }
    void TearDown() override {
        CloseReplayFile();
        TearDownNetworkSession();
        InputState.textInputLock = 0;
        SetGameFolder(savedFolder);
        RuleSpeciesTest::TearDown();
    }

    // Frames that also end a fake-network frame each.
    void NetFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Frames(1);
            AdvanceFakeNetwork();
        }
    }
    // A press whose frame's sound requests are answered.
    std::vector<int> PressHeard(Button button) {
        SetScriptedKey(LiveKeyConfig.keyCodes[button], true);
        Frames(1);
        const std::vector<int> heard = Effects();
        SetScriptedKey(LiveKeyConfig.keyCodes[button], false);
        Frames(1);
        return heard;
    }
    // From the main page: the replay list, holding one file, and its
    // replay chosen, until the battle scene plays it.
    void ChooseTheOnlyReplay() {
        ToItem(8);
        Press(ButtonConfirm);
        ASSERT_EQ(NetworkMenu.logicPage, NetPageReplays);
        ASSERT_EQ(ReplayList.count, 1);
        Press(ButtonConfirm);
        ASSERT_GT(FramesUntil([] { return CurrentScene == BattleScene; }, 100), 0);
        ASSERT_EQ(GetBattleState().battleType, BattleReplay);
    }
    // The peer drops out: frames, the network moving on, until the menu
    // shows the "Disconnected." page.
    void DropThePeerUntilDisconnected(int peer) {
        FakeNetPeerClose(peer);
        UntilDisconnected();
    }
    void UntilDisconnected() {
        ASSERT_GT(FramesUntil([] {
                      AdvanceFakeNetwork();
                      return NetworkMenu.state == NetStateMenu;
                  }, 200), 0);
        EXPECT_EQ(NetworkMenu.logicPage, NetPageError);
        EXPECT_EQ(NetworkMenu.errorCode, NetErrorDisconnected);
    }
    void ToItem(int item) {
        while (NetworkMenu.cursor != item || NetworkMenu.onReturn) Press(ButtonDown);
    }
    // Types `text` into the page's input and presses Enter.
    void Type(const char* text) {
        ASSERT_GT(NetworkMenu.textInput, 0);
        EXPECT_EQ(InputState.textInputLock, 1);
        SubmitTextInput(NetworkMenu.textInput, text);
        Frames(2);
        EXPECT_EQ(InputState.textInputLock, 0);
    }
    // Main page to the connecting state of a direct connection to 10.0.0.2.
    int DirectConnect() {
        AddFakeNetHost(kPeerIp, 10800, 1);
        ToItem(6);
        Press(ButtonConfirm);
        Frames(1);
        Type("10.0.0.2:10800");
        EXPECT_EQ(NetworkMenu.logicPage, NetPageAddressConfirm);
        Press(ButtonConfirm);
        EXPECT_EQ(NetworkMenu.state, NetStateConnecting);
        const int peer = TakeFakeNetPeer();
        NetFrames(3);
        EXPECT_EQ(FakeNetPeerTake(peer).size(), sizeof(BattlePartyRecord));
        const BattlePartyRecord full = PeerRecord(1);
        FakeNetPeerSend(peer, &full, sizeof full);
        NetFrames(2);
        return peer;
    }
    void UntilPicking() {
        ASSERT_GT(FramesUntil([] { return NetworkMenu.state == NetStatePick; }, 100), 0);
    }
};

TEST_F(NetworkMenuTest, RefusalsShowTheirErrorPageAndLeadBackToTheMenu) {
    // Random matching needs the see-6/pick-3 rules.
    Settings.networkRules = 1;
    ToItem(3);
    EXPECT_EQ(PressHeard(ButtonConfirm), std::vector<int>{5});
    EXPECT_EQ(NetworkMenu.logicPage, NetPageError);
    EXPECT_EQ(NetworkMenu.errorCode, NetErrorRandomRules);
    const char* lines[3];
    ASSERT_EQ(NetworkErrorLines(NetworkMenu.errorCode, lines), 2);
    EXPECT_STREQ(lines[1], "Must select See 6/Pick 3 Rules!");
    Press(ButtonConfirm);
    EXPECT_EQ(NetworkMenu.logicPage, NetPageMain);

    // A party the rules refuse is named by its rule.
    Settings.networkRules = 0;
    PuppetRecord twin = ValidPuppet(1);
    SetPartyPuppet(1, &twin);
    ToItem(5);
    Press(ButtonConfirm);
    EXPECT_EQ(NetworkMenu.errorCode, 2);
    Press(ButtonCancel);

    // No replay in the folder.
    ToItem(8);
    Press(ButtonConfirm);
    EXPECT_EQ(NetworkMenu.errorCode, NetErrorNoReplay);
}

TEST_F(NetworkMenuTest, TypedAddressesArePortsAndBytesInRange) {
    struct Case {
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {"10.0.0.2", false},       {"256.0.0.1:10800", false}, {"10.0.0.-1:10800", false},
        {"10.0.0.2:0", false},     {"10.0.0.2:70000", false},  {"hello", false},
        {"10.0.0.2:9000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ToItem(6);
        Press(ButtonConfirm);
        Frames(1);
        Type(c.text);
        if (c.taken) {
            EXPECT_EQ(NetworkMenu.logicPage, NetPageAddressConfirm);
            EXPECT_EQ(std::vector<uint8_t>(NetworkSession.targetAddress, NetworkSession.targetAddress + 4),
                      (std::vector<uint8_t>{10, 0, 0, 2}));
            EXPECT_EQ(+Progress.listenPort, 9000u);
            Press(ButtonRight);  // "No"
            Press(ButtonConfirm);
        } else {
            EXPECT_EQ(NetworkMenu.logicPage, NetPageError);
            EXPECT_EQ(NetworkMenu.errorCode, NetErrorBadValue);
            EXPECT_EQ(+Progress.listenPort, 10800u);
            Press(ButtonConfirm);
        }
        EXPECT_EQ(NetworkMenu.logicPage, NetPageMain);
    }
    // The stored address and port come back as the next prefill.
    ToItem(6);
    Press(ButtonConfirm);
    Frames(1);
    char text[33] = {};
    GetTextInputString(text, NetworkMenu.textInput);
    EXPECT_STREQ(text, "10.0.0.2:9000");
}

TEST_F(NetworkMenuTest, SettingsTakeAPortInRangeAndTheDefaultsRowResetsAllButSourceAndMusic) {
    ToItem(7);
    Press(ButtonConfirm);
    ASSERT_EQ(NetworkMenu.logicPage, NetPageSettings);
    for (int i = 0; i < 5; ++i) Press(ButtonDown);
    EXPECT_EQ(NetworkMenu.settingsRow, 5);
    Press(ButtonConfirm);
    Frames(1);
    Type("70000");
    EXPECT_EQ(NetworkMenu.logicPage, NetPageSettingsError);
    Press(ButtonConfirm);
    EXPECT_EQ(NetworkMenu.logicPage, NetPageSettings);
    Press(ButtonConfirm);
    Frames(1);
    Type("12345");
    EXPECT_EQ(+Progress.listenPort, 12345u);
    EXPECT_EQ(NetworkMenu.logicPage, NetPageSettings);

    Settings.networkRules = 2;
    Progress.netTitle = 7;
    Progress.netShowName = 0;
    Progress.netStatistics = 1;
    Progress.netSaveReplays = 1;
    Progress.netNicknameOption = 3;
    Progress.networkTeam = 2;
    Progress.netBattleMusic = 0;
    Progress.sex = 1;
    for (int i = 0; i < 4; ++i) Press(ButtonDown);  // row 9
    Press(ButtonRight);
    EXPECT_EQ(NetworkMenu.settingsRow, 10);
    Press(ButtonConfirm);
    EXPECT_EQ(int(Settings.networkRules), 0);
    EXPECT_EQ(+Progress.netTitle, 0u);
    EXPECT_EQ(+Progress.netShowName, 1);
    EXPECT_EQ(+Progress.netStatistics, 0);
    EXPECT_EQ(+Progress.netSaveReplays, 0);
    EXPECT_EQ(+Progress.netNicknameOption, 0);
    EXPECT_EQ(+Progress.netStandPicture, 1);
    EXPECT_EQ(+Progress.listenPort, 10800u);
    EXPECT_EQ(+Progress.networkTeam, 2);
    Press(ButtonCancel);
    EXPECT_EQ(NetworkMenu.logicPage, NetPageMain);
}

// The glyph quads (picture, left edge) of `text` drawn as a value of the
// settings page's row `row`.
std::vector<std::pair<int, float>> SettingsValueGlyphs(const char* text, int row) {
    ResetDrawTrace();
    SetDrawTarget(MainScreen);
    DrawTextCenteredScaled(628, 26 + 54 * row + 14, MakeColor(0, 0, 0), 1.0, 1.0, text, FontHandles.medium);
    std::vector<std::pair<int, float>> out;
    for (const DrawCommand& c : GetDrawTrace())
        if (c.kind == DrawKind::Quad) out.push_back({c.image, c.x[0]});
    return out;
}

bool TraceHolds(const std::vector<std::pair<int, float>>& glyphs) {
    std::vector<std::pair<int, float>> drawn;
    for (const DrawCommand& c : GetDrawTrace())
        if (c.kind == DrawKind::Quad) drawn.push_back({c.image, c.x[0]});
    return std::search(drawn.begin(), drawn.end(), glyphs.begin(), glyphs.end()) != drawn.end();
}

// The menu on the offscreen window with the keyboard as SDL reports it: keys
// and characters come through SDL's event queue, many between two frames.
class NetworkMenuTypingTest : public NetworkMenuTest {
protected:
    NetworkMenuTypingTest() { graphics = true; }
    static std::string Field() {
        char text[33] = {};
        GetTextInputString(text, NetworkMenu.textInput);
        return text;
    }
};

TEST_F(NetworkMenuTypingTest, EveryKeyTypedBetweenTwoFramesReachesTheFieldInOrder) {
    NetworkMenu.cursor = 7;
    Press(ButtonConfirm);
    ASSERT_EQ(NetworkMenu.logicPage, NetPageSettings);
    NetworkMenu.settingsRow = 5;
    SetScriptedInput(false);
    // Before one frame: the key that opens the port field, the old port
    // erased, a new one begun (the same digit twice).
    QueueTyping("z");
    for (int i = 0; i < 5; ++i) QueueKeyTap(SDL_SCANCODE_BACKSPACE);
    QueueTyping("22");
    ASSERT_TRUE(RunSceneFrameWithMessages());
    ASSERT_EQ(NetworkMenu.logicPage, NetPagePortWait);
    EXPECT_EQ(Field(), "22");
    // Before the next: the rest and Enter.
    QueueTyping("001");
    QueueKeyTap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(RunSceneFrameWithMessages());
    EXPECT_EQ(NetworkMenu.logicPage, NetPageSettings);
    EXPECT_EQ(+Progress.listenPort, 22001u);

    // The address field takes any character: the key that opens it (Z) is
    // the game's and stays out, while what follows it goes in.
    QueueTyping("x");
    ASSERT_TRUE(RunSceneFrameWithMessages());
    ASSERT_EQ(NetworkMenu.logicPage, NetPageMain);
    ASSERT_EQ(NetworkMenu.cursor, 7);
    QueueKeyTap(SDL_SCANCODE_UP);
    ASSERT_TRUE(RunSceneFrameWithMessages());
    ASSERT_TRUE(RunSceneFrameWithMessages());
    ASSERT_EQ(NetworkMenu.cursor, 6);
    QueueTyping("z10.0");
    ASSERT_TRUE(RunSceneFrameWithMessages());
    ASSERT_EQ(NetworkMenu.logicPage, NetPageAddressOpen);  // the field opens on the next frame
    QueueTyping(".0.2");
    ASSERT_TRUE(RunSceneFrameWithMessages());
    ASSERT_EQ(NetworkMenu.logicPage, NetPageAddressWait);
    EXPECT_EQ(Field(), "10.0.0.2");
    QueueTyping(":9000");
    QueueKeyTap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(RunSceneFrameWithMessages());
    EXPECT_EQ(NetworkMenu.logicPage, NetPageAddressConfirm);
    EXPECT_EQ(std::vector<uint8_t>(NetworkSession.targetAddress, NetworkSession.targetAddress + 4),
              (std::vector<uint8_t>{10, 0, 0, 2}));
    EXPECT_EQ(+Progress.listenPort, 9000u);
}

TEST_F(NetworkMenuTest, TheSettingsPageNamesTitlesFromItsOwnTable) {
    ToItem(7);
    Press(ButtonConfirm);
    ASSERT_EQ(NetworkMenu.logicPage, NetPageSettings);
    const struct {
        uint32_t title;
        const char* shown;
        const char* introTitle;  // the battle intro's name for the same row
    } cases[] = {{0, "Novice Puppeteer", "Newbie Puppeteer"}, {44, "Mastermind", nullptr}, {43, "Production Model", "Mass-produced"}};
    for (const auto& c : cases) {
        Progress.netTitle = c.title;
        // New glyphs re-cut the glyph pictures: draw everything once first.
        SettingsValueGlyphs(c.shown, 3);
        if (c.introTitle) SettingsValueGlyphs(c.introTitle, 3);
        Frames(1);
        const auto shown = SettingsValueGlyphs(c.shown, 3);
        Frames(1);
        EXPECT_TRUE(TraceHolds(shown)) << c.shown;
        if (c.introTitle) {
            const auto intro = SettingsValueGlyphs(c.introTitle, 3);
            Frames(1);
            EXPECT_FALSE(TraceHolds(intro)) << c.introTitle;
        }
    }
}

TEST_F(NetworkMenuTest, TheRuleHelpStartsEachOfItsSentencesOnItsOwnLine) {
    ToItem(7);
    Press(ButtonConfirm);
    ASSERT_EQ(NetworkMenu.logicPage, NetPageSettings);
    ASSERT_EQ(NetworkMenu.settingsRow, 0);
    const auto atLeft = [](const char* text) {
        ResetDrawTrace();
        SetDrawTarget(MainScreen);
        DrawText(30, 600, text, MakeColor(0, 0, 0), FontHandles.medium);
        std::vector<std::pair<int, float>> out;
        for (const DrawCommand& c : GetDrawTrace())
            if (c.kind == DrawKind::Quad) out.push_back({c.image, c.x[0]});
        return out;
    };
    for (const char* line : {"3+ Puppets. Puppets are maxed to level 50.", "No repeat Puppets. No repeat items.",
                             "Can choose 3 puppets."}) {
        atLeft(line);  // new glyphs re-cut the glyph pictures: draw everything once first
        Frames(1);
        const auto glyphs = atLeft(line);
        Frames(1);
        EXPECT_TRUE(TraceHolds(glyphs)) << line;
    }
}

// The pictures drawn at twice their size with their top-left corner at (x, y)
// in the last frame.
std::vector<int> PicturesDrawnAt(float x, float y) {
    std::vector<int> out;
    for (const DrawCommand& c : GetDrawTrace()) {
        int w = 0, h = 0;
        if (c.kind == DrawKind::Quad && c.x[0] == x && c.y[0] == y && GetImageSize(c.image, &w, &h) == 0 &&
            c.x[2] - c.x[0] == 2.0f * float(w) && c.y[2] - c.y[0] == 2.0f * float(h))
            out.push_back(c.image);
    }
    return out;
}

// The main page on the offscreen window with the demo's pictures.
class NetworkMenuPictureTest : public NetworkMenuTest {
protected:
    NetworkMenuPictureTest() { graphics = true; }
    void TearDown() override {
        ForgetSharedPictures();
        CommonImages.itemIcon = 0;
        NetworkMenuTest::TearDown();
    }
};

// Each doll of the party shows its style's mark over its icon and, when it
// holds an item, the held-item mark at the icon's lower right.
TEST_F(NetworkMenuPictureTest, TheMainPageMarksEachDollsStyleAndHeldItem) {
    SetGameFolder(DemoGameFolder());
    LoadSharedPictures();
    CommonImages.itemIcon = LoadImage(std::string(kCommonGraphicFolder) + "\\itemIcon.png");
    ASSERT_GT(CommonImages.itemIcon, 0);
    const uint8_t kinds[3] = {1, 3, 5};
    for (uint32_t i = 0; i < 3; ++i) {
        EditDollSpeciesForTest(uint16_t(i + 1)).styles[0].kind = kinds[i];
        PuppetRecord r = ValidPuppet(uint16_t(i + 1));
        r.heldItem = i == 1 ? 129 : 0;
        SetPartyPuppet(i, &r);
    }
    FreeNetworkImages();  // loaded at set-up from the test's own folder
    OpenNetworkMenu(FieldScene);
    CurrentScene = NetworkScene;
    ASSERT_GT(FramesUntil([] { return NetworkMenu.state == NetStateMenu && NetworkMenu.alpha == 0; }, 200), 0);
    SetDrawTarget(MainScreen);  // as the frame loop leaves it
    Frames(1);
    for (int i = 0; i < 3; ++i) {
        const int x = 232 + 88 * i;
        EXPECT_EQ(PicturesDrawnAt(float(x - 3), 160), std::vector<int>{CommonImages.styleIcon[kinds[i]]}) << i;
        const std::vector<int> item = PicturesDrawnAt(float(x + 36), 196);
        EXPECT_EQ(item, i == 1 ? std::vector<int>{CommonImages.itemIcon} : std::vector<int>{}) << i;
    }
    KeepScreenshotIfAsked("network_main_marks");
}

// The pick page's grid pictures in draw order: (picture, x, y, blend mode,
// level; 0 for a plain draw) of the cursor's light, the dimming, the cursor and
// the OK button.
struct GridDraw {
    int image, x, y, blend, level;
    bool operator==(const GridDraw&) const = default;
};
void PrintTo(const GridDraw& d, std::ostream* os) {
    *os << "(" << d.image << " at " << d.x << "," << d.y << " blend " << d.blend << "@" << d.level << ")";
}
std::vector<GridDraw> PickGridDraws() {
    const PickImages& im = NetworkImages.pick;
    std::vector<GridDraw> out;
    for (const DrawCommand& c : GetDrawTrace())
        if (c.kind == DrawKind::Quad && c.image > 0 &&
            (((c.image == im.selectBase || c.image == im.selectBlack) && c.blendLevel < 255) ||
             c.image == im.selectCsr || c.image == im.okCommand))
            out.push_back({c.image, int(c.x[0]), int(c.y[0]), c.blendLevel < 255 ? c.blendMode : 0, c.blendLevel});
    return out;
}

// The pick draws the cursor's light on its slot first and the dimming of the
// picked slots over both parties; the OK button shows from the frame after
// the pick that allows it, and it stays, with the cursor on it, while the
// picked parties are exchanged.
TEST_F(NetworkMenuPictureTest, ThePickDimsPickedSlotsOverTheCursorAndKeepsTheOkButtonThroughTheExchange) {
    SetGameFolder(DemoGameFolder());
    LoadSharedPictures();
    FreeNetworkImages();
    OpenNetworkMenu(FieldScene);
    CurrentScene = NetworkScene;
    ASSERT_GT(FramesUntil([] { return NetworkMenu.state == NetStateMenu && NetworkMenu.alpha == 0; }, 200), 0);
    SetDrawTarget(MainScreen);
    const int peer = DirectConnect();
    ASSERT_GT(FramesUntil([] { return NetworkMenu.state == NetStatePick && NetworkPick.alpha == 0; }, 100), 0);
    const PickImages& im = NetworkImages.pick;
    ASSERT_GT(im.selectBlack, 0);
    ASSERT_GT(im.okCommand, 0);
    Press(ButtonConfirm);  // slot 0, under the cursor
    const GridDraw lit{im.selectBase, 34, 190, kBlendAdd, 128}, dimmed{im.selectBlack, 34, 190, kBlendAlpha, 128};
    EXPECT_EQ(PickGridDraws(), (std::vector<GridDraw>{lit, dimmed, {im.selectCsr, 30, 186, 0, 255}}));
    Press(ButtonRight);
    Press(ButtonConfirm);  // slot 1
    Press(ButtonLeft);
    Press(ButtonDown);
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonConfirm], true);
    Frames(1);             // slot 2: the cursor goes to OK, the button shows next frame
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonConfirm], false);
    EXPECT_EQ(NetworkPick.grid.onOk, 1);
    EXPECT_EQ(NetworkPick.grid.canConfirm, 0);
    const GridDraw onOk{im.selectCsr, 814, 636, 0, 255}, okButton{im.okCommand, 816, 638, 0, 255};
    const std::vector<GridDraw> picked = {{im.selectBlack, 34, 190, kBlendAlpha, 128},
                                          {im.selectBlack, 242, 190, kBlendAlpha, 128},
                                          {im.selectBlack, 34, 314, kBlendAlpha, 128}};
    std::vector<GridDraw> expected = picked;
    expected.push_back(onOk);
    EXPECT_EQ(PickGridDraws(), expected);
    Frames(1);
    EXPECT_EQ(NetworkPick.grid.canConfirm, 1);
    expected = picked;
    expected.push_back(okButton);
    expected.push_back(onOk);
    EXPECT_EQ(PickGridDraws(), expected);
    Press(ButtonConfirm);  // the exchange: "Standby..." under the same grid
    ASSERT_EQ(NetworkPick.step, PickExchanging);
    NetFrames(3);
    ASSERT_EQ(NetworkPick.step, PickExchanging);
    EXPECT_EQ(PickGridDraws(), expected);
    KeepScreenshotIfAsked("network_pick_exchange");
    FakeNetPeerTake(peer);
    const BattlePartyRecord peerPicked = PeerRecord(2, {5, 4, 1});
    FakeNetPeerSend(peer, &peerPicked, sizeof peerPicked);
    ASSERT_GT(FramesUntil([] {
                  AdvanceFakeNetwork();
                  return NetworkMenu.state == NetStatePickFade;
              }, 100), 0);
    EXPECT_EQ(PickGridDraws(), expected);  // and through the fade out
}

TEST_F(NetworkMenuTest, TheSettingsPageShowsTheChosenFigureBesideItsNameAsLeftAndRightChangeIt) {
    // The field's object pictures and the player's walking chips, loaded from
    // the demo as start-up loads them (and forgotten after: their handles
    // mean nothing to the next test's kit).
    struct ForgetFieldPictures {
        ~ForgetFieldPictures() {
            for (auto& image : ObjectImages) std::fill(std::begin(image), std::end(image), 0);
            PlayerImages = {};
            std::fill(std::begin(ObjectPictureFlags), std::end(ObjectPictureFlags), 0);
        }
    } forget;
    SetGameFolder(DemoGameFolder());
    CustomPlayerImages = 0;
    LoadObjectImageFlags();
    QueuePlayerChipImages();
    QueueObjectImages();
    ASSERT_GT(FramesUntil([] { return CountPendingLoads() == 0; }, 600), 0);
    ToItem(7);
    Press(ButtonConfirm);
    ASSERT_EQ(NetworkMenu.logicPage, NetPageSettings);
    Press(ButtonDown);
    Press(ButtonDown);
    ASSERT_EQ(NetworkMenu.settingsRow, 2);

    // From the figure the menu chose on entry, right through every picture a
    // player can choose and round to it again, then one left: each frame
    // shows the figure of the index chosen, a picture the demo holds.
    const int first = Progress.netStandPicture;
    std::vector<int> shown;
    for (int step = 0; step <= kStandPictureCount; ++step) {
        const int index = (first + step) % kStandPictureCount;
        ASSERT_EQ(Progress.netStandPicture, index);
        Frames(1);
        const int figure = GetObjectImageHandle(StandPictureNumber(index));
        EXPECT_TRUE(IsImageValid(figure)) << "picture " << StandPictureNumber(index);
        EXPECT_EQ(PicturesDrawnAt(380, 112), std::vector<int>{figure}) << "index " << index;
        shown.push_back(figure);
        if (step < kStandPictureCount) Press(ButtonRight);
    }
    EXPECT_EQ(shown.front(), shown.back());
    std::sort(shown.begin(), shown.end() - 1);
    EXPECT_EQ(std::unique(shown.begin(), shown.end() - 1), shown.end() - 1) << "a figure of its own for each index";
    Press(ButtonLeft);
    Frames(1);
    const int before = (first + kStandPictureCount - 1) % kStandPictureCount;
    EXPECT_EQ(Progress.netStandPicture, before);
    EXPECT_EQ(PicturesDrawnAt(380, 112), std::vector<int>{GetObjectImageHandle(StandPictureNumber(before))});
}

TEST(NetworkMenuDemo, TheDemoNamesEveryStandPictureAPlayerCanChoose) {
    const std::string saved = GetGameFolder();
    SetGameFolder(DemoGameFolder());
    InstallFileFunctions();
    UseGameArchiveSettings();
    LoadStandNames();
    EXPECT_STREQ(GetStandNameTable()[StandPictureNumber(0)], "Girl traveller");
    EXPECT_STREQ(GetStandNameTable()[StandPictureNumber(1)], "Boy traveller");
    // Every picture a player can choose has a name of its own; the others keep
    // the default.
    for (int index = 2; index < kStandPictureCount; ++index)
        EXPECT_STRNE(GetStandNameTable()[StandPictureNumber(index)], ("Chara" + std::to_string(StandPictureNumber(index))).c_str())
            << index;
    EXPECT_STREQ(GetStandNameTable()[301], "Chara301") << "no name in the file: the default";
    SetGameFolder(saved);
    LoadStandNames();
}

TEST_F(NetworkMenuTest, WithoutTheBoxFlagThePartySourceStaysTheParty) {
    ToItem(1);
    Press(ButtonRight);
    EXPECT_EQ(+Progress.networkTeam, 0);
    Progress.storyFlags[0] |= 4;
    Press(ButtonRight);
    EXPECT_EQ(+Progress.networkTeam, 1);
    Press(ButtonLeft);
    Press(ButtonLeft);
    EXPECT_EQ(+Progress.networkTeam, 5);
}

TEST_F(NetworkMenuTest, ADirectConnectionPicksUnderTheTimeLimitAndStartsTheBattle) {
    const int peer = DirectConnect();
    UntilPicking();
    EXPECT_STREQ(NetworkPick.peerName, "Rin");
    EXPECT_EQ(NetworkPick.grid.pickCount, 3);
    Press(ButtonRight);
    Press(ButtonConfirm);  // slot 1 first
    // The three minutes run out with one pick: the two lowest other slots follow.
    StartNetworkTimer(0);
    NetFrames(3);
    EXPECT_EQ(NetworkPick.step, PickExchanging);
    EXPECT_EQ(std::vector<int>(NetworkPick.grid.positions, NetworkPick.grid.positions + 3),
              (std::vector<int>{1, 0, 2}));
    const std::vector<uint8_t> sent = FakeNetPeerTake(peer);
    ASSERT_EQ(sent.size(), sizeof(BattlePartyRecord));
    BattlePartyRecord picked{};
    std::memcpy(&picked, sent.data(), sizeof picked);
    EXPECT_EQ(picked.recordKind, 2u);
    EXPECT_EQ(Species(picked), (std::vector<uint16_t>{2, 1, 3, 0, 0, 0}));

    const BattlePartyRecord peerPicked = PeerRecord(2, {5, 4, 1});
    FakeNetPeerSend(peer, &peerPicked, sizeof peerPicked);
    ASSERT_GT(FramesUntil([] {
                  AdvanceFakeNetwork();
                  return CurrentScene == BattleScene;
              }, 200), 0);
    EXPECT_EQ(GetBattleState().battleType, BattleNetwork);
    EXPECT_EQ(NetworkPick.battleStep, BattleStartBack);
    EXPECT_EQ(Species(BattlePartyRecords.peerPicked), (std::vector<uint16_t>{5, 4, 1, 0, 0, 0}));
}

TEST_F(NetworkMenuTest, ALostPeerDuringThePickLeadsToTheDisconnectedPage) {
    const int peer = DirectConnect();
    UntilPicking();
    // The frame that finds the connection gone still draws the pick.
    FakeNetPeerClose(peer);
    ASSERT_GT(FramesUntil([] {
                  AdvanceFakeNetwork();
                  return NetworkMenu.state == NetStateBattle;
              }, 200), 0);
    EXPECT_FALSE(GetDrawTrace().empty());
    UntilDisconnected();
    EXPECT_EQ(NetworkSession.connection, 0);
    Press(ButtonConfirm);
    EXPECT_EQ(NetworkMenu.logicPage, NetPageMain);
}

// The status key on the very frame that finds the connection gone: the pick
// still ends on the "Disconnected." page, not in the status view.
TEST_F(NetworkMenuTest, ALostPeerFoundOnTheFrameOfTheStatusKeyStillEndsThePick) {
    const int peer = DirectConnect();
    UntilPicking();
    FakeNetPeerClose(peer);
    AdvanceFakeNetwork();
    ASSERT_NE(GetNetWorkAcceptState(NetworkSession.connection), 1);
    ASSERT_EQ(NetworkMenu.state, NetStatePick);
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonMenu], true);
    Frames(1);
    SetScriptedKey(LiveKeyConfig.keyCodes[ButtonMenu], false);
    EXPECT_EQ(NetworkMenu.state, NetStateBattle);
    EXPECT_EQ(NetworkPick.errorFlag, 1);
    UntilDisconnected();
    EXPECT_NE(CurrentScene, StatusScene);
}

TEST_F(NetworkMenuTest, TheGridRefusesAFourthPickAndRenumbersAfterARemoval) {
    PuppetRecord fourth = ValidPuppet(4);
    SetPartyPuppet(3, &fourth);
    DirectConnect();
    UntilPicking();
    Press(ButtonConfirm);  // slot 0
    Press(ButtonRight);
    Press(ButtonConfirm);  // slot 1
    Press(ButtonLeft);
    Press(ButtonDown);
    Press(ButtonConfirm);  // slot 2: three of three, the cursor goes to OK
    EXPECT_EQ(NetworkPick.grid.onOk, 1);
    EXPECT_EQ(NetworkPick.grid.canConfirm, 1);
    Press(ButtonDown);     // from OK to the first slot
    EXPECT_EQ(NetworkPick.grid.cursor, 0);
    Press(ButtonDown);
    Press(ButtonRight);
    EXPECT_EQ(NetworkPick.grid.cursor, 3);
    EXPECT_EQ(PressHeard(ButtonConfirm), std::vector<int>{5});  // a fourth pick
    Press(ButtonUp);
    EXPECT_EQ(NetworkPick.grid.cursor, 1);
    EXPECT_EQ(PressHeard(ButtonConfirm), std::vector<int>{4});  // slot 1 again: removed
    EXPECT_EQ(std::vector<int>(NetworkPick.grid.positions, NetworkPick.grid.positions + 3),
              (std::vector<int>{0, 2, 255}));
    EXPECT_EQ(PressHeard(ButtonCancel), std::vector<int>{4});   // the last pick goes
    EXPECT_EQ(NetworkPick.grid.picked, 1);
    Press(ButtonCancel);
    EXPECT_EQ(PressHeard(ButtonCancel), std::vector<int>{5});   // nothing left to take back
}

TEST_F(NetworkMenuTest, AReplayChosenFromTheListStartsItsPlayback) {
    BattlePartyRecord own = PeerRecord(2, {1, 2, 3});
    own.sharedSeed = 99;
    const BattlePartyRecord peer = PeerRecord(2, {4, 5, 1});
    ASSERT_EQ(OpenReplayFile(nullptr, ReplayRecording), 1);
    WriteReplay(&own, sizeof own);
    WriteReplay(&peer, sizeof peer);
    CloseReplayFile();

    ASSERT_NO_FATAL_FAILURE(ChooseTheOnlyReplay());
    EXPECT_EQ(BattlePartyRecords.ownPicked.sharedSeed, 99u);
    EXPECT_EQ(Species(BattlePartyRecords.peerPicked), (std::vector<uint16_t>{4, 5, 1, 0, 0, 0}));
}

// The glyph quads of a replay row drawn in `colour` (picture, corner, place in
// the picture: a colour of its own is a place of its own).
std::vector<std::vector<float>> ReplayRowGlyphs(const char* text, int row, uint32_t colour) {
    ResetDrawTrace();
    SetDrawTarget(MainScreen);
    DrawText(50 * 2, (60 + 27 * row) * 2, text, colour, FontHandles.medium);
    std::vector<std::vector<float>> out;
    for (const DrawCommand& c : GetDrawTrace())
        if (c.kind == DrawKind::Quad) out.push_back({float(c.image), c.x[0], c.y[0], c.u[0], c.v[0]});
    return out;
}

bool TraceHoldsGlyphs(const std::vector<std::vector<float>>& glyphs) {
    std::vector<std::vector<float>> drawn;
    for (const DrawCommand& c : GetDrawTrace())
        if (c.kind == DrawKind::Quad) drawn.push_back({float(c.image), c.x[0], c.y[0], c.u[0], c.v[0]});
    return std::search(drawn.begin(), drawn.end(), glyphs.begin(), glyphs.end()) != drawn.end();
}

// A replay file in the game folder's replay folder that holds only its
// header: the version and the game-id text.
void WriteReplayHeader(const std::string& folder, const char* name, double version, const char* gameId) {
    char header[40] = {};
    std::memcpy(header, &version, 8);
    std::strncpy(header + 8, gameId, 31);
    std::FILE* f = std::fopen((folder + "/save/replay/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(header, 1, sizeof header, f);
    std::fclose(f);
}

TEST_F(NetworkMenuTest, TheReplayListShowsAFileOfAnotherVersionOrGameInRed) {
    CreateGameFolder("save");
    CreateGameFolder(kReplayFolder);
    const struct {
        const char* name;
        double version;
        const char* gameId;
        bool black;
    } rows[] = {{"1.rep", 1.103, kBattleGameId, true},
                {"2.rep", 1.102, kBattleGameId, false},
                {"3.rep", 1.103, "OstranwelderAQ", false},
                {"4.rep", 1.103, "", false}};
    for (const auto& r : rows) ASSERT_NO_FATAL_FAILURE(WriteReplayHeader(folder.path, r.name, r.version, r.gameId));
    ToItem(8);
    Press(ButtonConfirm);
    ASSERT_EQ(NetworkMenu.logicPage, NetPageReplays);
    ASSERT_EQ(ReplayList.entriesOnPage, 4);
    const uint32_t black = MakeColor(0, 0, 0), red = MakeColor(255, 0, 0);
    for (int i = 0; i < 4; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "ver%3.2f %s", rows[i].version, rows[i].name);
        // New glyphs re-cut the glyph pictures: draw both colours once first.
        ReplayRowGlyphs(line, i, black);
        ReplayRowGlyphs(line, i, red);
        Frames(1);
        const auto shown = ReplayRowGlyphs(line, i, rows[i].black ? black : red);
        const auto other = ReplayRowGlyphs(line, i, rows[i].black ? red : black);
        Frames(1);
        EXPECT_TRUE(TraceHoldsGlyphs(shown)) << line;
        EXPECT_FALSE(TraceHoldsGlyphs(other)) << line;
    }
    // Only the black row plays; the others are refused.
    ReplayList.cursor = 2;
    EXPECT_EQ(PressHeard(ButtonConfirm), std::vector<int>{5});
    EXPECT_EQ(NetworkMenu.logicPage, NetPageReplays);
}

// With a single page of replays, left and right still turn the page: it
// wraps to itself, the cursor goes back to the top and the page's headers are
// read again, so a file rewritten meanwhile shows what it now holds. The
// frames of the press and after it draw the page as it is drawn when freshly
// listed.
TEST_F(NetworkMenuTest, LeftAndRightTurnASinglePageOfReplaysToo) {
    CreateGameFolder("save");
    CreateGameFolder(kReplayFolder);
    const char* const names[] = {"1.rep", "2.rep", "3.rep"};
    for (const char* name : names) ASSERT_NO_FATAL_FAILURE(WriteReplayHeader(folder.path, name, 1.103, kBattleGameId));
    // New glyphs re-cut the glyph pictures: draw every row in both colours once first.
    for (int i = 0; i < 3; ++i)
        for (uint32_t colour : {MakeColor(0, 0, 0), MakeColor(255, 0, 0)})
            ReplayRowGlyphs((std::string("ver1.10 ") + names[i]).c_str(), i, colour);
    ToItem(8);
    Press(ButtonConfirm);
    ASSERT_EQ(NetworkMenu.logicPage, NetPageReplays);
    ASSERT_EQ(ReplayList.pageCount, 1);
    const struct {
        Button button;
        double version;  // 2.rep's, rewritten before the press
    } turns[] = {{ButtonLeft, 1.102}, {ButtonRight, 1.103}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.button == ButtonLeft ? "left" : "right");
        Press(ButtonDown);
        Press(ButtonDown);
        ASSERT_EQ(ReplayList.cursor, 2);
        ASSERT_NO_FATAL_FAILURE(WriteReplayHeader(folder.path, "2.rep", turn.version, kBattleGameId));
        ReplayListRecord model = ReplayList;
        model.page = 0;
        model.cursor = 0;
        model.entriesOnPage = 3;
        model.versions[1] = turn.version;
        SetScriptedKey(LiveKeyConfig.keyCodes[turn.button], true);
        Frames(1);
        const std::vector<DrawCommand> pressed = GetDrawTrace();
        SetScriptedKey(LiveKeyConfig.keyCodes[turn.button], false);
        Frames(1);
        const std::vector<DrawCommand> after = GetDrawTrace();
        const ReplayListRecord& list = ReplayList;
        EXPECT_EQ(list.names, model.names);
        EXPECT_EQ(list.count, model.count);
        EXPECT_EQ(list.pageCount, model.pageCount);
        EXPECT_EQ(list.page, model.page);
        EXPECT_EQ(list.cursor, model.cursor);
        EXPECT_EQ(list.entriesOnPage, model.entriesOnPage);
        EXPECT_EQ(std::vector<double>(list.versions, list.versions + 10),
                  std::vector<double>(model.versions, model.versions + 10));
        EXPECT_EQ(std::vector<bool>(list.ownGameIds, list.ownGameIds + 10),
                  std::vector<bool>(model.ownGameIds, model.ownGameIds + 10));
        // The page as freshly listed: back to the main page and in again.
        Press(ButtonCancel);
        Press(ButtonConfirm);
        ASSERT_EQ(NetworkMenu.logicPage, NetPageReplays);
        Frames(1);
        const std::vector<DrawCommand> fresh = GetDrawTrace();
        EXPECT_TRUE(SameDrawList(fresh, pressed));
        EXPECT_TRUE(SameDrawList(fresh, after));
    }
}

TEST_F(NetworkMenuTest, KeyHintsNameTheKeyTheSettingsBindToTheButton) {
    char hint[64];
    FormatKeyHint(hint, sizeof hint, ButtonMenu, "to see a Puppet's stats.");
    EXPECT_STREQ(hint, "Press S to see a Puppet's stats.");
    FormatKeyHint(hint, sizeof hint, ButtonConfirm, "to copy to the clipboard.");
    EXPECT_STREQ(hint, "Press Z to copy to the clipboard.");
    LiveKeyConfig.keyCodes[ButtonConfirm] = 0x1E;
    FormatKeyHint(hint, sizeof hint, ButtonConfirm, "to copy to the clipboard.");
    EXPECT_STREQ(hint, "Press A to copy to the clipboard.");
    SetDefaultKeyConfig(&Settings.keys);
}

// Two network battles in a row, each on a session of its own: the first
// battle is recorded, its peer sends its turn word and drops out while the
// player is choosing; the second's peer drops out before its word. Each comes
// back to the main page; then the recording is watched twice in a row.
TEST_F(NetworkMenuTest, TwoBattlesInARowThenTheirReplayTwiceEachComeBackToTheMainPage) {
    auto untilMenu = [this] {
        return FramesUntil([] {
            AdvanceFakeNetwork();
            return CurrentScene == NetworkScene && NetworkMenu.state == NetStateMenu;
        }, 3000);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Progress.netSaveReplays = round == 0 ? 1 : 0;
        const int peer = DirectConnect();
        UntilPicking();
        EXPECT_EQ(NetworkPick.grid.picked, 0);
        EXPECT_EQ(NetworkPick.step, PickChoosing);
        StartNetworkTimer(0);
        NetFrames(3);
        ASSERT_EQ(NetworkPick.step, PickExchanging);
        const std::vector<uint8_t> sent = FakeNetPeerTake(peer);
        ASSERT_EQ(sent.size(), sizeof(BattlePartyRecord));  // this session's picked record, once
        const BattlePartyRecord peerPicked = PeerRecord(2, round == 0 ? std::vector<uint16_t>{5, 4, 1}
                                                                      : std::vector<uint16_t>{1, 5});
        FakeNetPeerSend(peer, &peerPicked, sizeof peerPicked);
        ASSERT_GT(FramesUntil([] {
                      AdvanceFakeNetwork();
                      return CurrentScene == BattleScene;
                  }, 200), 0);
        EXPECT_EQ(IsReplayRecording(), round == 0);
        ASSERT_GT(FramesUntil([] {
                      AdvanceFakeNetwork();
                      return CommandExchange.turnStep == TurnStepAwaitPeerWord;
                  }, 3000), 0);
        EXPECT_EQ(GetBattleState().turnCount, 1);
        EXPECT_EQ(FakeNetPeerTake(peer).size(), sizeof(TurnSyncWord));  // nothing of the first battle
        if (round == 0) {
            const TurnSyncWord word{int32_t(kBattleDataVersion)};
            FakeNetPeerSend(peer, &word, sizeof word);
            ASSERT_GT(FramesUntil([] {
                          AdvanceFakeNetwork();
                          return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand);
                      }, 200), 0);
            Frames(2);
            StartNetworkTimer(0);  // the clock chooses
        }
        FakeNetPeerClose(peer);
        ASSERT_GT(untilMenu(), 0);
        EXPECT_EQ(NetworkMenu.logicPage, NetPageMain);
        EXPECT_EQ(NetworkSession.connection, 0);
        EXPECT_FALSE(IsReplayOpen());
    }
    for (int watch = 0; watch < 2; ++watch) {
        SCOPED_TRACE(watch);
        ASSERT_NO_FATAL_FAILURE(ChooseTheOnlyReplay());
        EXPECT_EQ(Species(BattlePartyRecords.peerPicked), (std::vector<uint16_t>{5, 4, 1, 0, 0, 0}));
        // The recording ends after the own packet of turn 1: the playback
        // shows its turn, then its error, and ends.
        ASSERT_GT(FramesUntil([] { return CommandExchange.turnStep == TurnStepShowReplayTurn; }, 3000), 0);
        EXPECT_EQ(GetBattleState().turnCount, 1);
        ASSERT_GT(untilMenu(), 0);
        EXPECT_EQ(NetworkMenu.logicPage, NetPageMain);
        EXPECT_FALSE(IsReplayOpen());
    }
}

// A session cut while the picked parties are exchanged, then a new one: the
// new session sends its own picked party again and reaches the battle.
TEST_F(NetworkMenuTest, ASessionCutDuringThePickExchangeLeavesTheNextSessionWhole) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int peer = DirectConnect();
        UntilPicking();
        EXPECT_EQ(NetworkPick.grid.picked, 0);
        StartNetworkTimer(0);
        NetFrames(3);
        ASSERT_EQ(NetworkPick.step, PickExchanging);
        EXPECT_EQ(FakeNetPeerTake(peer).size(), sizeof(BattlePartyRecord));
        if (round == 0) {
            ASSERT_NO_FATAL_FAILURE(DropThePeerUntilDisconnected(peer));
            Press(ButtonConfirm);
            ASSERT_EQ(NetworkMenu.logicPage, NetPageMain);
            continue;
        }
        const BattlePartyRecord peerPicked = PeerRecord(2, {4, 5, 1});
        FakeNetPeerSend(peer, &peerPicked, sizeof peerPicked);
        ASSERT_GT(FramesUntil([] {
                      AdvanceFakeNetwork();
                      return CurrentScene == BattleScene;
                  }, 200), 0);
        EXPECT_EQ(Species(BattlePartyRecords.ownPicked), (std::vector<uint16_t>{1, 2, 3, 0, 0, 0}));
        EXPECT_EQ(Species(BattlePartyRecords.peerPicked), (std::vector<uint16_t>{4, 5, 1, 0, 0, 0}));
    }
}

TEST_F(NetworkMenuTest, TheReturnButtonLeavesForTheReturnScene) {
    Press(ButtonUp);
    EXPECT_EQ(NetworkMenu.onReturn, 1);
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == FieldScene; }, 100), 0);
}


// --- The menu's input steps beside a model of their rules ----------------------------------

namespace netmenu_model {

struct Keys {
    int32_t count[kButtonCount] = {};
    bool Press(Button b) const { return count[b] == 1; }
    bool Repeat16(Button b) const { return count[b] > 0 && count[b] % 16 == 1; }
    bool Repeat8(Button b) const { return count[b] == 1 || (count[b] > 16 && count[b] % 8 == 1); }
    // The replay list: the first frame, then every 8 frames from the 32nd.
    bool ReplayRepeat(Button b) const { return count[b] == 1 || (count[b] >= 32 && count[b] % 8 == 0); }
};

// Sound requests as the queue keeps them: at most two of one sound a frame.
struct Sounds {
    std::vector<int> ids;
    void Play(int id) {
        if (std::count(ids.begin(), ids.end(), id) < 2) ids.push_back(id);
    }
};

// Everything the menu's step writes, with the kit's handles that differ from
// run to run (text inputs, connections) reduced to "one" or "none".
struct Snapshot {
    std::vector<uint8_t> menu, settings, party, session, records;  // the progress record is held apart
    int list[5] = {};
    double versions[10] = {};
    uint8_t lock = 0, battleStep = 0;
    int scene = 0;
    std::vector<int> sounds;
};

template <class T>
std::vector<uint8_t> Bytes(const T& t) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&t);
    return std::vector<uint8_t>(b, b + sizeof t);
}
// Into `out`, whose room stays from one case to the next.
template <class T>
void CopyBytes(std::vector<uint8_t>& out, const T& t) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&t);
    out.assign(b, b + sizeof t);
}

void Capture(Snapshot& s) {
    NetworkMenuRecord menu{};
    std::memcpy(&menu, &NetworkMenu, sizeof menu);
    if (menu.textInput > 0) menu.textInput = 1;
    CopyBytes(s.menu, menu);
    CopyBytes(s.settings, Settings);
    CopyBytes(s.party, NetworkParty);
    NetworkSessionRecord session{};
    std::memcpy(&session, &NetworkSession, sizeof session);
    if (session.connection > 0) session.connection = 1;
    CopyBytes(s.session, session);
    CopyBytes(s.records, BattlePartyRecords);
    const ReplayListRecord& l = ReplayList;
    const int list[5] = {l.count, l.pageCount, l.page, l.cursor, l.entriesOnPage};
    std::memcpy(s.list, list, sizeof list);
    std::memcpy(s.versions, l.versions, sizeof s.versions);
    s.lock = InputState.textInputLock;
    s.battleStep = uint8_t(NetworkPick.battleStep);
    s.scene = int(CurrentScene);
    s.sounds.assign(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
}

// What differs between the program's frame and the model's ("" for nothing).
std::string Difference(const Snapshot& a, const Snapshot& b) {
    std::string out;
    auto bytes = [&](const char* name, const std::vector<uint8_t>& x, const std::vector<uint8_t>& y) {
        if (x == y) return;
        size_t i = 0;
        while (i < x.size() && x[i] == y[i]) ++i;
        out += std::string(name) + " at byte " + std::to_string(i) + " (" + std::to_string(x[i]) + " vs " +
               std::to_string(y[i]) + "); ";
    };
    bytes("menu record", a.menu, b.menu);
    bytes("settings", a.settings, b.settings);
    bytes("network party", a.party, b.party);
    bytes("session", a.session, b.session);
    bytes("party records", a.records, b.records);
    if (std::memcmp(a.list, b.list, sizeof a.list) != 0 || std::memcmp(a.versions, b.versions, sizeof a.versions) != 0)
        out += "replay list; ";
    if (a.lock != b.lock) out += "input lock; ";
    if (a.battleStep != b.battleStep) out += "battle start step; ";
    if (a.scene != b.scene) out += "scene; ";
    if (a.sounds != b.sounds) {
        out += "sounds";
        for (int id : a.sounds) out += " " + std::to_string(id);
        out += " vs";
        for (int id : b.sounds) out += " " + std::to_string(id);
        out += "; ";
    }
    return out;
}

NetworkMenuRecord& m = NetworkMenu;

void SetPage(int32_t logic, int32_t drawn) {
    m.logicPage = logic;
    m.drawnPage = drawn;
}
void Error(Sounds& snd, int32_t code) {
    snd.Play(5);
    m.errorCode = code;
    SetPage(NetPageError, NetPageError);
}
void FadeOut(NetworkSceneState next) {
    m.state = NetStateFade;
    m.nextState = next;
    m.fadeOut = 1;
    if (m.alpha < 0) m.alpha = 0;
}
void TextPage(int32_t waitPage, int32_t drawn, const char* prefill, int digits) {
    m.textInput = MakeTextInput(32, 0, 1, digits, 0);
    SetTextInputString(prefill, m.textInput);
    SetActiveTextInput(m.textInput);
    InputState.textInputLock = 1;
    SetPage(waitPage, drawn);
}
void Session(Sounds& snd, NetworkKind kind) {
    snd.Play(3);
    StartNetworkSession(kind);
    m.drawnPage = NetDrawnConnecting;
    m.state = NetStateConnecting;
}
bool BoxOpen() { return Progress.storyFlags[0] >> 2 & 1; }

// The main page: up, down, then left and right on the item, then confirm on
// the item, then cancel (or confirm on the return button).
void MainPage(const Keys& k, Sounds& snd) {
    if (k.Repeat16(ButtonUp)) {
        snd.Play(2);
        if (m.onReturn) m.onReturn = 0, m.cursor = 8;
        else if (m.cursor == 0) m.onReturn = 1;
        else --m.cursor;
    }
    if (k.Repeat16(ButtonDown)) {
        snd.Play(2);
        if (m.onReturn) m.onReturn = 0, m.cursor = 0;
        else if (m.cursor == 8) m.onReturn = 1;
        else ++m.cursor;
    }
    for (Button b : {ButtonLeft, ButtonRight}) {
        if (m.onReturn) break;
        const bool left = b == ButtonLeft;
        if (m.cursor == 0 && k.Press(b)) {
            Settings.networkRules = (Settings.networkRules + (left ? 2 : 1)) % 3;
            snd.Play(2);
        } else if (m.cursor == 1 && k.Repeat16(b)) {
            if (BoxOpen()) {
                Progress.networkTeam = uint8_t((Progress.networkTeam + (left ? 5 : 1)) % 6);
                snd.Play(2);
            } else {
                Progress.networkTeam = 0;
            }
            GetNetworkPartyPuppets(NetworkParty);
        } else if (m.cursor == 2 && k.Repeat16(b)) {
            snd.Play(2);
            int32_t row = Progress.netBattleMusic;
            for (int i = 0; i < 24; ++i) {
                row = (row + (left ? 23 : 1)) % 24;
                if (IsBgmHeard(BattleMusicTable[row].music)) break;
            }
            Progress.netBattleMusic = row;
        }
    }
    if (!m.onReturn && m.cursor >= 3 && k.Press(ButtonConfirm)) {
        switch (m.cursor) {
        case 3:
            if (Settings.networkRules != 0) return Error(snd, NetErrorRandomRules);
            m.versionItem = 3, m.versionCheck = 1;
            return;
        case 4: m.versionItem = 4, m.versionCheck = 1; return;
        case 5:
            if (const int code = CheckNetworkParty()) return Error(snd, code);
            return Session(snd, NetworkHost);
        case 6:
            if (const int code = CheckNetworkParty()) return Error(snd, code);
            snd.Play(3);
            return SetPage(NetPageAddressOpen, NetDrawnAddress);
        case 7:
            snd.Play(3);
            SetPage(NetPageSettings, NetPageSettings);
            m.settingsRow = 0;
            return;
        case 8:
            if (ListReplayFiles() != 0) return Error(snd, NetErrorNoReplay);
            snd.Play(3);
            return SetPage(NetPageReplays, NetPageReplays);
        default: return;
        }
    }
    if (k.Press(ButtonCancel) || (m.onReturn && k.Press(ButtonConfirm))) {
        snd.Play(4);
        FadeOut(NetStateFree);
    }
}

// Yes / no: left and right toggle (once, whichever of them are down);
// confirm on yes starts the session, on no goes back; cancel goes back.
void ConfirmPage(const Keys& k, Sounds& snd, NetworkKind kind) {
    if (k.Press(ButtonLeft) || k.Press(ButtonRight)) m.choice ^= 1, snd.Play(2);
    if (k.Press(ButtonConfirm)) {
        if (m.choice == 0) return Session(snd, kind);
        snd.Play(4);
        return SetPage(NetPageMain, NetPageMain);
    }
    if (k.Press(ButtonCancel)) snd.Play(4), SetPage(NetPageMain, NetPageMain);
}

// Up and down toggle the match-code choice (once, whichever of them are down).
void CodeChoice(const Keys& k, Sounds& snd) {
    if (k.Press(ButtonUp) || k.Press(ButtonDown)) m.codeChoice ^= 1, snd.Play(2);
    if (k.Press(ButtonConfirm)) {
        if (m.codeChoice == 0) return Session(snd, NetworkCodeHost);
        snd.Play(3);
        return TextPage(NetPageCodeWait, NetPageCodeWait, "", 1);
    }
    if (k.Press(ButtonCancel)) snd.Play(4), SetPage(NetPageMain, NetPageMain);
}

void SettingsPage(const Keys& k, Sounds& snd) {
    int32_t& row = m.settingsRow;
    if (k.Repeat16(ButtonUp)) snd.Play(2), row = row == 10 ? 8 : (row + 9) % 10;
    if (k.Repeat16(ButtonDown)) snd.Play(2), row = row == 10 ? 0 : (row + 1) % 10;
    // Rows 0-3 and 6: left one back, right one on, each key in turn. Rows 4,
    // 7 and 8 toggle, 9 and 10 lead to each other: once for either or both.
    const bool left = row == 2 || row == 3 ? k.Repeat8(ButtonLeft) : k.Press(ButtonLeft);
    const bool right = row == 2 || row == 3 ? k.Repeat8(ButtonRight) : k.Press(ButtonRight);
    if (row == 4 || row >= 7) {
        if (left || right) {
            if (row == 4) Progress.netShowName ^= 1;
            if (row == 7) Progress.netSaveReplays ^= 1;
            if (row == 8) Progress.netStatistics ^= 1;
            row = row == 9 ? 10 : row == 10 ? 9 : row;
            snd.Play(2);
        }
    } else if (row != 5) {
        for (const int d : {-1, 1}) {
            if (!(d < 0 ? left : right)) continue;
            auto cycle = [d](int v, int n) { return ((v + d) % n + n) % n; };
            switch (row) {
            case 0: Settings.networkRules = cycle(Settings.networkRules, 3); break;
            case 1: Progress.netRecording = uint8_t(cycle(Progress.netRecording, 3)); break;
            case 2: Progress.netStandPicture = cycle(Progress.netStandPicture, 41); break;
            case 3: Progress.netTitle = uint32_t(cycle(int(Progress.netTitle), 45)); break;
            case 6: Progress.netNicknameOption = uint8_t(cycle(Progress.netNicknameOption, 4)); break;
            }
            snd.Play(2);
        }
    }
    if (k.Press(ButtonConfirm)) {
        if (row == 5) {
            snd.Play(3);
            return TextPage(NetPagePortWait, NetDrawnPort, std::to_string(Progress.listenPort).c_str(), 1);
        }
        if (row == 9) {
            snd.Play(3);
            m.errorCode = 0;
            return SetPage(NetPageMain, NetPageMain);
        }
        if (row == 10) {
            snd.Play(3);
            Settings.networkRules = 0;
            Progress.netRecording = 0;
            Progress.netStandPicture = Progress.sex ? 1 : 0;
            Progress.netTitle = 0;
            Progress.netShowName = 1;
            Progress.listenPort = 10800;
            Progress.netNicknameOption = 0;
            Progress.netSaveReplays = 0;
            Progress.netStatistics = 0;
        }
    }
    if (k.Press(ButtonCancel)) snd.Play(4), SetPage(NetPageMain, NetPageMain);
}

void ReplayPage(const Keys& k, Sounds& snd) {
    ReplayListRecord& l = ReplayList;
    if (l.entriesOnPage > 0) {
        if (k.ReplayRepeat(ButtonUp)) l.cursor = (l.cursor + l.entriesOnPage - 1) % l.entriesOnPage, snd.Play(2);
        if (k.ReplayRepeat(ButtonDown)) l.cursor = (l.cursor + 1) % l.entriesOnPage, snd.Play(2);
    }
    for (Button b : {ButtonLeft, ButtonRight})
        if (k.ReplayRepeat(b))
            ShowReplayPage((l.page + (b == ButtonLeft ? l.pageCount - 1 : 1)) % l.pageCount), snd.Play(2);
    if (k.Press(ButtonConfirm)) {
        const int index = l.page * 10 + l.cursor;
        if (l.versions[l.cursor] == 1.103 && OpenReplayFile(l.names[size_t(index)].c_str(), ReplayPlayback) == 1) {
            snd.Play(3);
            NetworkPick.battleStep = BattleStartReplay;
            return FadeOut(NetStateBattle);
        }
        snd.Play(5);
    }
    if (k.Press(ButtonCancel)) snd.Play(4), SetPage(NetPageMain, NetPageMain);
}

// One frame of the menu's scene state 2 (input, then drawing) or 7 (the fade).
void Frame(const Keys& k, Sounds& snd) {
    if (m.state == NetStateFade) {
        m.alpha += m.fadeOut ? 24 : -24;
        if (m.alpha >= 255 || m.alpha <= 0) m.alpha = m.alpha >= 255 ? 255 : 0, m.state = m.nextState;
        return;
    }
    ++m.frameCounter;
    switch (m.logicPage) {
    case NetPageMain: return MainPage(k, snd);
    case NetPageAddressOpen: {
        // Prefilled with the stored address and port.
        const uint8_t* a = NetworkSession.targetAddress;
        char prefill[32] = "";
        if ((a[0] || a[1] || a[2] || a[3]) && Progress.listenPort)
            std::snprintf(prefill, sizeof prefill, "%d.%d.%d.%d:%d", a[0], a[1], a[2], a[3], int(Progress.listenPort));
        return TextPage(NetPageAddressWait, NetDrawnAddress, prefill, 0);
    }
    case NetPageAddressConfirm: return ConfirmPage(k, snd, NetworkDirect);
    case NetPageSettings: return SettingsPage(k, snd);
    case NetPageRandomConfirm: return ConfirmPage(k, snd, NetworkRandomMatch);
    case NetPageCodeChoice: return CodeChoice(k, snd);
    case NetPageError:
    case NetPageSettingsError:
        if (k.Press(ButtonConfirm) || k.Press(ButtonCancel)) {
            snd.Play(4);
            if (m.logicPage == NetPageError) SetPage(NetPageMain, NetPageMain);
            else SetPage(NetPageSettings, NetPageSettings);
        }
        return;
    case NetPageReplays: return ReplayPage(k, snd);
    case NetPageCodeConfirm: return ConfirmPage(k, snd, NetworkCodeJoin);
    default: return;  // the text pages wait for Enter: the buttons read nothing meanwhile
    }
}

// Text is drawn from glyph pictures that a new text may cut afresh: every
// picture that is not one of the menu's own reads as 0.
std::vector<DrawCommand> GlyphsAsZero(std::vector<DrawCommand> list) {
    const int* own = reinterpret_cast<const int*>(&NetworkImages);
    const int* end = own + sizeof NetworkImages / sizeof(int);
    for (DrawCommand& c : list)
        if (c.kind == DrawKind::Quad && std::find(own, end, c.image) == end) c.image = 0;
    return list;
}

struct StartState {
    const char* name = "";
    int32_t page = NetPageMain, drawn = NetPageMain;
    int32_t cursor = 0, onReturn = 0, row = 0, choice = 0;
    int32_t rules = 0, team = 0, box = 0;
    std::vector<Button> buttons;
    int replayPage = -1, replayCursor = 0;  // a listed replay page
    bool fade = false;
};
StartState State(const char* name, int32_t page, int32_t drawn, std::vector<Button> buttons) {
    StartState s;
    s.name = name, s.page = page, s.drawn = drawn, s.buttons = std::move(buttons);
    return s;
}

}  // namespace netmenu_model

// Every page of the menu takes every set of its buttons pressed together in
// one frame (held 1, 17 or 40 frames) as a model of its rules in their order
// does: each rule in turn with its sound, on what the earlier keys left (a
// rule for two keys whose effect follows the key acts per key, a toggle once);
// confirm on an item, an answer, a session, a fade or a page left ends the
// frame's keys. The whole record, the settings, the network party, the session, the
// sounds and the frame's drawing agree, in two visits of the menu.
TEST_F(NetworkMenuTest, EveryPageTakesEachKeyOfAFrameInTurnAsItsModel) {
    using namespace netmenu_model;
    CreateGameFolder("save");
    CreateGameFolder(kReplayFolder);
    for (int i = 0; i < 12; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.rep", i);
        ASSERT_NO_FATAL_FAILURE(WriteReplayHeader(folder.path, name, i == 3 ? 1.102 : 1.103, kBattleGameId));
    }
    AddFakeNetHost(kPeerIp, 10800, 1);
    std::memcpy(NetworkSession.targetAddress, kPeerIp, 4);
    for (int row : {0, 5, 23}) {
        const uint8_t music = BattleMusicTable[row].music;
        Progress.musicHeardBits[music / 8] |= uint8_t(1u << (music % 8));
    }
    Progress.netBattleMusic = 0;
    const std::vector<Button> six = {ButtonUp, ButtonDown, ButtonLeft, ButtonRight, ButtonConfirm, ButtonCancel};
    const std::vector<Button> yesNo = {ButtonLeft, ButtonRight, ButtonConfirm, ButtonCancel};
    const std::vector<Button> okBack = {ButtonConfirm, ButtonCancel};
    std::vector<StartState> states;
    for (int item = 0; item <= 8; ++item) {
        StartState s = State("main page", NetPageMain, NetPageMain, {});
        s.cursor = item;
        s.buttons = six;
        states.push_back(s);
    }
    {
        StartState s = State("main page, return button", NetPageMain, NetPageMain, {});
        s.onReturn = 1;
        s.buttons = six;
        states.push_back(s);
        s = State("main page, free rules on random match", NetPageMain, NetPageMain, {});
        s.cursor = 3, s.rules = 1, s.buttons = six;
        states.push_back(s);
        s = State("main page, party source with the box open", NetPageMain, NetPageMain, {});
        s.cursor = 1, s.box = 1, s.team = 2, s.buttons = six;
        states.push_back(s);
        s = State("main page, party source without the box", NetPageMain, NetPageMain, {});
        s.cursor = 1, s.team = 3, s.buttons = six;
        states.push_back(s);
    }
    for (int row = 0; row <= 10; ++row) {
        StartState s = State("settings", NetPageSettings, NetPageSettings, {});
        s.row = row, s.buttons = six;
        states.push_back(s);
    }
    for (int choice = 0; choice < 2; ++choice) {
        StartState s = State("address confirmation", NetPageAddressConfirm, NetDrawnAddressConfirm, {});
        s.choice = choice, s.buttons = yesNo;
        states.push_back(s);
        s = State("random match confirmation", NetPageRandomConfirm, NetDrawnRandomConfirm, {});
        s.choice = choice, s.buttons = yesNo;
        states.push_back(s);
        s = State("match code confirmation", NetPageCodeConfirm, NetPageCodeConfirm, {});
        s.choice = choice, s.buttons = yesNo;
        states.push_back(s);
        s = State("match code choice", NetPageCodeChoice, NetDrawnCodeChoice, {});
        s.choice = choice, s.buttons = {ButtonUp, ButtonDown, ButtonConfirm, ButtonCancel};
        states.push_back(s);
    }
    for (const auto& [page, cursor] : std::vector<std::pair<int, int>>{{0, 0}, {0, 3}, {0, 9}, {1, 1}}) {
        StartState s = State("replay list", NetPageReplays, NetPageReplays, {});
        s.replayPage = page, s.replayCursor = cursor, s.buttons = six;
        states.push_back(s);
    }
    states.push_back(State("error page", NetPageError, NetPageError, okBack));
    states.push_back(State("settings error page", NetPageSettingsError, NetPageError, okBack));
    states.push_back(State("address page opening", NetPageAddressOpen, NetDrawnAddress, six));
    states.push_back(State("address page waiting for Enter", NetPageAddressWait, NetDrawnAddress, six));
    states.push_back(State("port page waiting for Enter", NetPagePortWait, NetDrawnPort, six));
    states.push_back(State("match code page waiting for Enter", NetPageCodeWait, NetPageCodeWait, six));
    {
        StartState s = State("fading in", NetPageMain, NetPageMain, {});
        s.fade = true, s.buttons = six;
        states.push_back(s);
    }
    // What every case starts from: the menu as the visit left it, the
    // progress and settings records, the session and its party records.
    std::vector<uint8_t> base, baseProgress, baseSettings, baseSession, baseRecords;
    auto keepBase = [&] {
        base = Bytes(NetworkMenu);
        baseProgress = Bytes(Progress);
        baseSettings = Bytes(Settings);
        baseSession = Bytes(NetworkSession);
        baseRecords = Bytes(BattlePartyRecords);
    };
    auto restoreBase = [&] {
        SoundRequestQueue.length = 0;
        InputState.textInputLock = 0;
        std::memcpy(&Progress, baseProgress.data(), baseProgress.size());
        std::memcpy(&Settings, baseSettings.data(), baseSettings.size());
        std::memcpy(&NetworkSession, baseSession.data(), baseSession.size());
        std::memcpy(&BattlePartyRecords, baseRecords.data(), baseRecords.size());
    };
    auto start = [&](const StartState& st) {
        restoreBase();
        NetworkMenuRecord& r = NetworkMenu;
        std::memcpy(&r, base.data(), sizeof r);
        Settings.networkRules = st.rules;
        Progress.networkTeam = uint8_t(st.team);
        if (st.box) Progress.storyFlags[0] |= 4;
        else Progress.storyFlags[0] &= uint8_t(~4u);
        GetNetworkPartyPuppets(NetworkParty);
        NetworkPick.battleStep = BattleStartNetwork;
        r.logicPage = st.page, r.drawnPage = st.drawn;
        r.cursor = st.cursor, r.onReturn = uint8_t(st.onReturn), r.settingsRow = st.row;
        r.choice = r.codeChoice = st.choice;
        r.errorCode = st.page == NetPageError || st.page == NetPageSettingsError ? NetErrorBadValue : 0;
        if (st.fade) r.state = NetStateFade, r.nextState = NetStateMenu, r.fadeOut = 0, r.alpha = 40;
        if (st.page == NetPageAddressWait || st.page == NetPagePortWait || st.page == NetPageCodeWait) {
            r.textInput = MakeTextInput(32, 0, 1, st.page == NetPageAddressWait ? 0 : 1, 0);
            SetTextInputString("12", r.textInput);
            SetActiveTextInput(r.textInput);
            InputState.textInputLock = 1;
        }
        ReplayList = ReplayListRecord{};
        if (st.replayPage >= 0) {
            ASSERT_EQ(ListReplayFiles(), 0);
            ShowReplayPage(st.replayPage);
            ReplayList.cursor = st.replayCursor;
        }
        SoundRequestQueue.length = 0;
        std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
    };
    auto cleanUp = [&](bool program) {
        if (program)
            while (NetworkMenu.versionCheck && NetworkMenu.state == NetStateMenu) {
                std::memset(InputState.keyCounters, 0, sizeof InputState.keyCounters);
                NetworkSceneUpdate();
                std::this_thread::yield();
            }
        NetworkMenu.versionCheck = 0;
        if (NetworkMenu.textInput > 0) DeleteTextInput(NetworkMenu.textInput);
        SetActiveTextInput(-1);
        NetworkMenu.textInput = -1;
        TearDownNetworkSession();
        AdvanceFakeNetwork();
        CloseReplayFile();
    };
    Snapshot before, program, model;
    std::vector<uint8_t> programProgress, modelProgress;
    for (int visit = 0; visit < 2; ++visit) {
        if (visit == 1) {  // out of the menu and in again
            NetworkMenu.state = NetStateFree;
            Frames(1);
            ASSERT_EQ(CurrentScene, FieldScene);
            OpenNetworkMenu(FieldScene);
            CurrentScene = NetworkScene;
            ASSERT_GT(FramesUntil([] { return NetworkMenu.state == NetStateMenu; }, 200), 0);
        }
        keepBase();
        for (const StartState& st : states) {
            const int n = int(st.buttons.size());
            // The replay list repeats from the 32nd frame on.
            const std::vector<int32_t> counts =
                st.replayPage >= 0 ? std::vector<int32_t>{1, 17, 40} : std::vector<int32_t>{1, 17};
            for (int32_t count : counts)
                for (int mask = 0; mask < (1 << n); ++mask) {
                    Keys k;
                    for (int i = 0; i < n; ++i)
                        if (mask >> i & 1) k.count[st.buttons[size_t(i)]] = count;
                    auto setKeys = [&] {
                        std::memset(InputState.keyCounters, 0, sizeof InputState.keyCounters);
                        for (int b = 0; b < kButtonCount; ++b)
                            if (k.count[b]) InputState.keyCounters[LiveKeyConfig.keyCodes[b]] = k.count[b];
                    };
                    ASSERT_NO_FATAL_FAILURE(start(st));
                    Capture(before);
                    setKeys();
                    ResetDrawTrace();
                    NetworkSceneUpdate();
                    Capture(program);
                    CopyBytes(programProgress, Progress);
                    const std::vector<DrawCommand> drawn = GetDrawTrace();
                    cleanUp(true);

                    ASSERT_NO_FATAL_FAILURE(start(st));
                    Capture(model);
                    ASSERT_EQ(Difference(model, before), "") << st.name;
                    setKeys();
                    Sounds snd;
                    const bool locked = InputState.textInputLock;
                    Frame(locked ? Keys{} : k, snd);
                    SoundRequestQueue.length = 0;
                    for (int id : snd.ids) SoundRequestQueue.ids[SoundRequestQueue.length++] = uint8_t(id);
                    Capture(model);
                    CopyBytes(modelProgress, Progress);
                    const std::vector<DrawCommand> modelDrawn = ModelDrawList(DrawNetworkMenu);
                    cleanUp(false);

                    std::string keys;
                    for (int i = 0; i < n; ++i)
                        if (mask >> i & 1) keys += " " + std::to_string(int(st.buttons[size_t(i)]));
                    const std::string where = std::string(st.name) + " cursor " + std::to_string(st.cursor) +
                                              " row " + std::to_string(st.row) + " choice " +
                                              std::to_string(st.choice) + " replay " +
                                              std::to_string(st.replayPage) + "/" + std::to_string(st.replayCursor) +
                                              ", buttons" + keys + " held " + std::to_string(count) + ", visit " +
                                              std::to_string(visit + 1);
                    ASSERT_EQ(Difference(program, model), "") << where;
                    ASSERT_EQ(std::memcmp(programProgress.data(), modelProgress.data(), sizeof Progress), 0) << where;
                    ASSERT_EQ(DrawListDifference(GlyphsAsZero(drawn), GlyphsAsZero(modelDrawn)), "") << where;
                }
        }
    }
    std::memset(InputState.keyCounters, 0, sizeof InputState.keyCounters);
    restoreBase();
}


namespace replay_skip_model {

struct BattleFrame {
    std::vector<uint8_t> state, queue, scene, music;
    int current = 0;
    std::vector<int> sounds;
};

BattleFrame Capture() {
    BattleFrame f;
    f.state = netmenu_model::Bytes(GetBattleState());
    const uint8_t* q = GetBattlePhaseQueue();
    f.queue.assign(q, q + kPhaseQueueSize);
    f.scene = netmenu_model::Bytes(BattleSceneState);
    f.music = netmenu_model::Bytes(MusicState);
    f.current = int(CurrentScene);
    f.sounds.assign(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
    return f;
}

void Restore(const BattleFrame& f) {
    std::memcpy(&GetBattleState(), f.state.data(), f.state.size());
    std::memcpy(GetBattlePhaseQueue(), f.queue.data(), f.queue.size());
    std::memcpy(&BattleSceneState, f.scene.data(), f.scene.size());
    std::memcpy(&MusicState, f.music.data(), f.music.size());
    CurrentScene = SceneId(f.current);
    SoundRequestQueue.length = 0;
    std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
}

void RunFrame(int32_t cancelCount) {
    std::memset(InputState.keyCounters, 0, sizeof InputState.keyCounters);
    InputState.keyCounters[LiveKeyConfig.keyCodes[ButtonCancel]] = cancelCount;
    BattleSceneUpdate();
    std::memset(InputState.keyCounters, 0, sizeof InputState.keyCounters);
}

}  // namespace replay_skip_model

// In a replay, after the frame's phase, a press of cancel from the first turn
// on requests the cancel sound and makes the leave the current phase, also
// during the leave's fade; only the frame whose release has just run (phase
// 18 done) starts nothing over. The model: the same frame without the key,
// then the rule. Two replays in a row.
TEST_F(NetworkMenuTest, CancelEndsAReplayUntilItsLeaveHasBegun) {
    using namespace replay_skip_model;
    const uint8_t kWrap = uint8_t(BattlePhase::PhaseWrapUp), kExit = uint8_t(BattlePhase::PhaseExit),
                  kReturn = uint8_t(BattlePhase::PhaseReturnScene), kFade = uint8_t(BattlePhase::PhaseFade);
    const struct {
        const char* name;
        uint8_t queue[3];
    } phases[] = {
        {"a phase that does nothing", {20, 0, 0}},
        {"the leave begins this frame", {kWrap, 0, 0}},
        {"the leave's fade to black", {kFade, kExit, 0}},
        {"the release waits for the music", {kExit, kReturn, 0}},
        {"the return", {kReturn, 0, 0}},
    };
    for (int visit = 0; visit < 2; ++visit) {
        StartBattle(NetworkScene, BattleReplay, 0, 5, 0);
        CurrentScene = BattleScene;
        ASSERT_GT(FramesUntil([] { return GetBattleState().firstTurnStarted == 1; }), 0);
        for (const auto& p : phases)
            for (uint8_t firstTurn : {0, 1})
                for (int32_t count : {0, 1, 17}) {
                    std::memcpy(GetBattlePhaseQueue(), p.queue, 3);
                    GetBattleState().firstTurnStarted = firstTurn;
                    GetBattleState().fadeDirection = 0;
                    GetBattleState().fadeLevel = 100;
                    GetBattleState().fadeStep = 12;
                    MusicState.fadeLevel = 128.0f;
                    CurrentScene = BattleScene;
                    Restore(Capture());
                    const BattleFrame start = Capture();
                    RunFrame(count);
                    const BattleFrame program = Capture();
                    Restore(start);
                    RunFrame(0);
                    BattleFrame model = Capture();
                    const uint8_t* q = model.queue.data();
                    const bool released = p.queue[0] == kExit && q[0] == kReturn;
                    if (count == 1 && firstTurn && !released) {
                        model.sounds.push_back(4);
                        model.queue[0] = kWrap;
                    }
                    const std::string where = std::string(p.name) + ", first turn " + std::to_string(firstTurn) +
                                              ", cancel held " + std::to_string(count) + ", replay " +
                                              std::to_string(visit + 1);
                    EXPECT_EQ(program.queue, model.queue) << where;
                    EXPECT_EQ(program.sounds, model.sounds) << where;
                    EXPECT_EQ(program.state, model.state) << where;
                    EXPECT_EQ(program.scene, model.scene) << where;
                    EXPECT_EQ(program.music, model.music) << where;
                    EXPECT_EQ(program.current, model.current) << where;
                    Restore(start);
                }
        CurrentScene = NetworkScene;
    }
}

}  // namespace
