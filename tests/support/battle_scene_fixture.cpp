/*
 * Prepares a demo game with a two-doll party and drives battles through it by scripted keys and
 * whole scene frames, as a player would. Helpers wait for a state in the global scene, phase and
 * menu records before they press on, and read results from the sound queue, draw trace and message
 * window. Those globals outlive each test, so TearDown releases the images and resets the services
 * and network session.
 */
#include "support/battle_scene_fixture.h"

#include <algorithm>
#include <cstring>

#include "archive/data_file.h"
#include "battle/battle_phase.h"
#include "battle/battle_services.h"
#include "battle_scene/aftermath.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/menu_field_links.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/command_menu.h"
#include "battle_net/network_session.h"
#include "battle_net/replay_files.h"
#include "data/doll_operator.h"
#include "platform/network.h"
#include "support/fake_network.h"
#include "battle_scene/doll_pictures.h"
#include "data/progress.h"
#include "data/tables.h"
#include "data/puppet_make.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/loader_files.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/typewriter.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "game_modules.h"
#include "platform/draw.h"
#include "skill_rules/skill_rules.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "menus/items.h"
#include "support/demo_game.h"
#include "support/harness.h"
#include "support/scene_frames.h"

void BattleSceneTest::SetUp() {
    StartDemoSceneKit(graphics);
    // A fatal assertion inside StartDemoSceneKit leaves only that function, so SetUp must stop
    // here itself.
    if (HasFatalFailure()) return;
    RegisterSkillRules();  // as start-up fills the skill rule tables
    SetUpMessageWindow();
    LoadLocationBGFlags();  // as start-up does
    LoadDollImageFlags();
    // The defaults overwrite the whole record, so the keys and the values below have to be set
    // after them.
    Settings = SettingsDefaults;
    SetDefaultKeyConfig(&Settings.keys);
    Settings.drawingRate = 0;
    Settings.messageSpeed = 3;  // Normal
    InitProgressRecord(Progress);
    std::strcpy(Progress.playerName, "Aki");
    GivePartyDoll(0, 1, 10);
    GivePartyDoll(1, 2, 8);
    StartNetworkTimer(90000);
    DollOperator = {};
    // Frames before a battle starts run no scene (23 has none), so nothing
    // but the load queue and the dispatcher's common tail acts on them.
    CurrentScene = NoScene;
}

void BattleSceneTest::TearDown() {
    // The next test starts with nothing loaded.
    ReleaseBattleResources();
    MarkAllDollImagesForRelease();
    ReleaseMarkedDollImages();
    ClearLoadQueue();
    ResetBattleSceneServices();
    CloseReplayFile();
    UseFakeNetwork(false);
    NetworkSession = NetworkSessionRecord{};
    StopKitForTest();
    SoundShutdown();
    SetGameFolder(".");
    SetLogEcho(true);
}

// Returns how many frames ran to the end: if the fourth of ten answers false, the result is 3.
int BattleSceneTest::Frames(int count) {
    for (int i = 0; i < count; ++i)
        if (!RunSceneFrame()) return i;
    return count;
}

// Holds the key for one frame and leaves it up for another, so two presses of the same button are
// seen as two. Each press therefore costs two frames.
void BattleSceneTest::Press(Button button) {
    SetScriptedKey(LiveKeyConfig.keyCodes[button], true);
    Frames(1);
    SetScriptedKey(LiveKeyConfig.keyCodes[button], false);
    Frames(1);
}

std::vector<int> BattleSceneTest::Effects() const {
    return std::vector<int>(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
}

// The two search loops are bounded and end quietly when they find nothing; the assertion after
// each one catches that. A failed assertion returns from this helper alone, so the calling test
// carries on unless it checks for the failure.
void BattleSceneTest::UseItemFromCommandMenu(uint16_t item) {
    ASSERT_GT(GetItemCount(item), 0);
    Press(ButtonRight);
    Press(ButtonRight);  // Item
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == ItemScene && ItemMenu.life.state == MenuInput; }, 200), 0);
    for (int i = 0; i < 7 && ItemScreenMemory.pocket != GetItemCategory(item); ++i) Press(ButtonPageDown);
    ASSERT_EQ(ItemScreenMemory.pocket, GetItemCategory(item));
    for (int i = 0; i < 64 && ItemEntryAt(ItemScreenMemory.cursor[ItemScreenMemory.pocket]) != item; ++i) Press(ButtonDown);
    ASSERT_EQ(ItemEntryAt(ItemScreenMemory.cursor[ItemScreenMemory.pocket]), item);
    Press(ButtonConfirm);  // its commands: Use first
    Press(ButtonConfirm);
    ASSERT_GT(FramesUntil([] { return CurrentScene == BattleScene; }, 200), 0);
}

// The limit counts turns of the loop, not frames: choosing Fight and the first skill takes at
// least four frames in a single turn. The condition is asked before each turn and once more after
// the last.
bool BattleSceneTest::FightUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        // The phase alone would also match the submenus, so the step must be the top one. The
        // cursor may still stand on another command, hence the presses to the left until it is
        // back on 0, Fight.
        if (CurrentScene == BattleScene && GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand) &&
            CommandMenuState.step == CommandStepTop) {
            while (GetCommandPacket(0).menuCommand != 0) Press(ButtonLeft);
            Press(ButtonConfirm);  // Fight
            Press(ButtonConfirm);  // the first skill
        } else if (Aftermath.lastTypewriter == 2 || Aftermath.lastTypewriter == 3) {
            Press(ButtonConfirm);
        } else {
            Frames(1);
        }
    }
    return done();
}

namespace {

// Identifies a glyph by its image and first corner. The exact float comparison works because both
// sides come from the same drawing code; size and colour are not compared.
struct GlyphQuad {
    int image;
    float x, y;
    bool operator==(const GlyphQuad& o) const { return image == o.image && x == o.x && y == o.y; }
};

std::vector<GlyphQuad> FrameQuads() {
    std::vector<GlyphQuad> out;
    for (const DrawCommand& c : GetDrawTrace())
        if (c.kind == DrawKind::Quad) out.push_back({c.image, c.x[0], c.y[0]});
    return out;
}

std::vector<GlyphQuad> QuadsOf(const std::function<void()>& draw) {
    ResetDrawTrace();
    SetDrawTarget(MainScreen);
    draw();
    return FrameQuads();
}

}  // namespace

// Looks for the text's quads as one unbroken run: B, C is found in A, B, C, D but not in B, A, C.
// The callback must draw at the same place as the scene does. An empty text is refused, since an
// empty run would match any frame that has quads. Uses up two frames.
bool BattleSceneTest::NextFrameDrawsText(const std::function<void()>& draw) {
    QuadsOf(draw);  // new glyphs re-cut the glyph pictures: draw the text once first
    Frames(1);
    const std::vector<GlyphQuad> text = QuadsOf(draw);
    Frames(1);
    const std::vector<GlyphQuad> drawn = FrameQuads();
    return !text.empty() && std::search(drawn.begin(), drawn.end(), text.begin(), text.end()) != drawn.end();
}

void BattleSceneTest::ToCommandMenu() {
    ASSERT_GT(FramesUntil([] {
                  return GetBattlePhaseQueue()[0] == uint8_t(BattlePhase::PhaseCommand) &&
                         CommandMenuState.step == CommandStepTop;
              }),
              0);
}

void BattleSceneTest::StartWildBattleAtCommandMenu(uint32_t seed) {
    SetWildBattleParams(5, 0, 3);
    StartBattle(FieldScene, BattleWild, 3, seed, 0);
    CurrentScene = BattleScene;
    ToCommandMenu();
}

// The host must be known to the fake network before the connect, under the same address and port.
// The session is cleared first, as clearing it later would wipe the new connection. Returns the
// peer's end of the link.
int BattleSceneTest::ConnectFakePeer() {
    UseFakeNetwork(true);
    const uint8_t ip[4] = {10, 0, 0, 2};
    AddFakeNetHost(ip, 10800, 0);
    NetworkSession = NetworkSessionRecord{};
    NetworkSession.connection = ConnectNetWork(ip, 10800);
    AdvanceFakeNetwork();
    return TakeFakeNetPeer();
}

// The record is completed locally, with the held item written after MakePuppet has filled it, and
// handed to the party last.
void BattleSceneTest::GivePartyDoll(int slot, uint16_t species, uint8_t level, uint16_t heldItem) {
    PuppetRecord record{};
    MakePuppet(0, &record, species, level);
    StampPuppetOwner(1, &record, 1);
    record.heldItem = heldItem;
    SetPartyPuppet(uint32_t(slot), &record);
}

// Repeats in a row are folded: phases 4, 4, 7, 7, 4 give 4, 7, 4. The phase is read before each
// frame, so the one reached by the last frame is not listed.
std::vector<int> PhaseTrace(BattleSceneTest& test, int frames) {
    std::vector<int> trace;
    for (int i = 0; i < frames && CurrentScene == BattleScene; ++i) {
        const int phase = GetBattlePhaseQueue()[0];
        if (trace.empty() || trace.back() != phase) trace.push_back(phase);
        test.Frames(1);
    }
    return trace;
}

std::string ShownMessageLines() {
    std::string shown;
    for (int line = 0; line < MessageWindow.lineCount; ++line) {
        if (line) shown += "|";
        shown += MessageWindow.text + line * MessageWindow.lineLength;
    }
    return shown;
}
