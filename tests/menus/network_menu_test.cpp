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
#include "battle/battle_state.h"
#include "battle_net/battle_records.h"
#include "battle_net/command_exchange.h"
#include "battle_net/network_session.h"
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

}  // namespace
