/*
 * Runs the network menu scene as a state machine: reset, load, fade, menu input, connecting,
 * opponent pick, battle and free. Within the menu state, the logic page chooses which input
 * handler runs, while a separately kept drawn page goes with it for the drawing. Handlers move
 * between pages with SetPage, start a session with StartSession or fade out. Typed values pass
 * through a text page, are parsed, and land in Progress or NetworkSession before a confirm page
 * uses them. NetworkMenu holds the menu's state and is rebuilt on each reset; choices that must
 * last are kept in Progress and Settings.
 */
#include "menus/network_menu.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "archive/data_file.h"
#include "battle_scene/network_battle_links.h"
#include "battle_net/network_session.h"
#include "battle_net/party_rules.h"
#include "battle_net/replay_files.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "framework/constants.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/update_check.h"
#include "menus/menu_screen.h"
#include "menus/party_pick.h"
#include "platform/log.h"
#include "platform/text_input.h"

// Tests one bit of the story flags: flag 2 lies in byte 2 / 8 = 0 at bit 2 % 8 = 2. While it is
// clear, a left or right on the party item puts the team back to 0.
static bool NetworkBoxOpen();

static bool ParseTypedCode(const char* text, int32_t& code);

static bool ParseTypedPort(const char* text, uint32_t& port);

static bool ParseTypedAddress(const char* text, uint8_t address[4], uint32_t& port);

static void BuildNetworkParty();

static void ShowNetworkError(int32_t code);

static void StartNetworkMenuFade(NetworkSceneState next, bool out);

// NetworkSceneReset replaces the whole record and carries over only `returnScene`, so a new field
// starts at its default on each entry.
NetworkMenuRecord NetworkMenu;
// A working copy filled by BuildNetworkParty, on reset and after each left or right on the party
// item. It has to be rebuilt whenever Progress.networkTeam changes.
StoredPuppet NetworkParty[6];

const char* const kRecordingNames[3] = {"Ask to Record", "Do Not Record", "Always Record"};
const char* const kNicknameOptionNames[4] = {"Type A", "Type B", "Type C", "Type D"};
// SettingsInput wraps Progress.netTitle over 45, written there as a plain number. Adding or
// removing a title means changing that number too.
const char* const kNetworkTitles[45] = {
    "Novice Puppeteer", "Puppeteer",        "Elite Puppeteer", "Veteran Puppeteer", "Puppet Liberation Front",
    "Reporter",         "Insane",           "Puppet Master",   "Champion",          "Incident Resolver",
    "The Strongest",    "Hero",             "Villager",        "Lackey",            "Bird",
    "Outsider",         "Dream Chaser",     "Idol",            "Gentleman",         "Unknown",
    "Unidentified",     "Attack on",        "Merchant",        "Fugitive",          "Legendary",
    "Righteous",        "Rushed",           "Lonely",          "Treacherous",       "Amanojaku",
    "Shikigami",        "Pounding",         "Descending",      "Ghost",             "Possessed",
    "Damned",           "Duelist",          "Wanderer",        "Guided",            "Undisciplined",
    "Hot Blooded",      "Vengeful",         "Drunkard",        "Production Model",  "Mastermind",
};

// Each row pairs a shown name with a music number. Progress.netBattleMusic holds the row, not the
// music number: row 1 is "Battle Theme 2" and plays music 98. Reordering rows therefore changes
// what a stored choice means.
const BattleMusicRow BattleMusicTable[kBattleMusicRows] = {
    {"Battle Theme 1", 80},  {"Battle Theme 2", 98},  {"Battle Theme 3", 71},  {"Battle Theme 4", 92},
    {"Battle Theme 5", 93},  {"Battle Theme 6", 94},  {"Battle Theme 7", 81},  {"Battle Theme 8", 72},
    {"Battle Theme 9", 82},  {"Battle Theme 10", 83}, {"Battle Theme 11", 84}, {"Battle Theme 12", 85},
    {"Battle Theme 13", 86}, {"Battle Theme 14", 87}, {"Battle Theme 15", 88}, {"Battle Theme 16", 89},
    {"Battle Theme 17", 90}, {"Battle Theme 18", 91}, {"Battle Theme 19", 63}, {"Battle Theme 20", 73},
    {"Battle Theme 21", 97}, {"Battle Theme 22", 74}, {"Battle Theme 23", 99}, {"Battle Theme 24", 96},
};

namespace {

NetworkMenuRecord& m = NetworkMenu;

constexpr uint32_t kDefaultPort = 10800;
// Story flag whose bit opens box 50's teams to network play.
constexpr int kNetworkBoxFlag = 2;

// The latest-version check of the matching options runs on a worker thread:
// the menu waits for it frame by frame.
struct VersionFetch {
    // Joined before each new start and in the destructor, because assigning to or destroying a
    // joinable std::thread ends the program.
    std::thread thread;
    // Written by the worker after `version`, so once the menu reads true here the version is
    // complete and can be read without a lock.
    std::atomic<bool> done{true};
    double version = 0.0;
    ~VersionFetch() {
        if (thread.joinable()) thread.join();
    }
};
VersionFetch& Fetch() {
    static VersionFetch fetch;
    return fetch;
}

void StartVersionFetch() {
    // Waits for an earlier worker first, then clears `done` before the new one starts. Clearing it
    // afterwards could wipe out a quick worker's true, and the menu would wait forever.
    VersionFetch& f = Fetch();
    if (f.thread.joinable()) f.thread.join();
    f.done = false;
    f.thread = std::thread([&f] {
        f.version = FetchLatestVersion();
        f.done = true;
    });
}

// The two numbers differ where one picture serves several logic pages, as with a text page's open
// and wait steps, so both are set together.
void SetPage(int32_t logic, int32_t drawn) {
    m.logicPage = logic;
    m.drawnPage = drawn;
}

void ToMainPage() { SetPage(NetPageMain, NetPageMain); }

int32_t Rules() { return Settings.networkRules; }

// Steps over rows whose music has not been heard yet. The double remainder keeps the row from
// going negative: from row 0 with delta -1 it lands on the last row. The loop is bounded by the
// row count, so with no heard music it makes one full circle and ends where it began.
void MoveMusic(int delta) {
    int32_t choice = Progress.netBattleMusic;
    for (int i = 0; i < kBattleMusicRows; ++i) {
        choice = ((choice + delta) % kBattleMusicRows + kBattleMusicRows) % kBattleMusicRows;
        if (IsBgmHeard(BattleMusicTable[choice].music)) break;
    }
    Progress.netBattleMusic = choice;
}

// A text page: a single-byte input of at most 32 bytes that can't be
// cancelled, prefilled and active, with the buttons locked meanwhile.
void OpenTextPage(int32_t logic, int32_t drawn, const char* prefill, bool digitsOnly) {
    // Frees an input left over from an earlier page before its handle is overwritten.
    if (m.textInput > 0) DeleteTextInput(m.textInput);
    m.textInput = MakeTextInput(32, 0, 1, digitsOnly ? 1 : 0, 0);
    SetTextInputString(prefill, m.textInput);
    SetActiveTextInput(m.textInput);
    InputState.textInputLock = 1;
    // Moves straight on to the wait page. This relies on each open page's value being followed
    // directly by its wait page, where TextPageConfirmed is polled.
    SetPage(logic + 1, drawn);
}

// Waits for Enter; then the text is in `typed` and true is answered.
bool TextPageConfirmed() {
    if (m.textInput <= 0 || CheckTextInput(m.textInput) != TextInputConfirmed) return false;
    // Cleared first so that nothing of a longer earlier entry remains behind a shorter one. The
    // text must be fetched before the input is deleted.
    std::memset(m.typed, 0, sizeof m.typed);
    GetTextInputString(m.typed, m.textInput);
    DeleteTextInput(m.textInput);
    SetActiveTextInput(-1);
    m.textInput = -1;
    // Gives the buttons back. The lock was set by OpenTextPage, so each way out of a text page has
    // to clear it.
    InputState.textInputLock = 0;
    return true;
}

// Hands the scene over to ConnectingStep, which polls the session from the next frame. The logic
// page is left alone because menu input doesn't run while connecting.
void StartSession(NetworkKind kind) {
    PlaySoundEffect(SoundConfirm);
    StartNetworkSession(kind);
    m.drawnPage = NetDrawnConnecting;
    m.state = NetStateConnecting;
}

// Item 3 and 4 after the version check has answered.
void FinishMatchItem(double latest) {
    // The checks run from the program to the server to the party, and the first failure decides
    // the error shown. Only a strictly newer version is refused; an equal one goes on.
    if (latest > ProgramVersion) return ShowNetworkError(NetErrorOldVersion);
    if (!GetMatchServer().available) return ShowNetworkError(NetErrorNoServer);
    if (const int code = CheckNetworkParty()) return ShowNetworkError(code);
    PlaySoundEffect(SoundConfirm);
    // Uses the item remembered when the check began, which tells the random match from the match
    // code.
    if (m.versionItem == NetItemRandomMatch) {
        SetPage(NetPageRandomConfirm, NetDrawnRandomConfirm);
        m.choice = 0;
    } else {
        SetPage(NetPageCodeChoice, NetDrawnCodeChoice);
        m.codeChoice = 0;
    }
}

void ConfirmMainItem() {
    switch (m.cursor) {
    case NetItemRandomMatch:
        // Random matches are only possible under rule set 0. After this test both matching items
        // share the version check below.
        if (Rules() != 0) return ShowNetworkError(NetErrorRandomRules);
        [[fallthrough]];
    case NetItemMatchCode:
        // The party and server are not tested yet: FinishMatchItem does that once the worker has
        // answered.
        m.versionItem = m.cursor;
        m.versionCheck = 1;
        StartVersionFetch();
        return;
    case NetItemHost:
        // Hosting needs no matching server, so only the party is checked and the session starts at
        // once.
        if (const int code = CheckNetworkParty()) return ShowNetworkError(code);
        return StartSession(NetworkHost);
    case NetItemDirectConnection:
        if (const int code = CheckNetworkParty()) return ShowNetworkError(code);
        PlaySoundEffect(SoundConfirm);
        return SetPage(NetPageAddressOpen, NetDrawnAddress);
    case NetItemSettings:
        PlaySoundEffect(SoundConfirm);
        SetPage(NetPageSettings, NetPageSettings);
        m.settingsRow = NetRowRules;
        return;
    case NetItemSeeReplay:
        // A non-zero answer counts as having no list to show and leads to the error page, so the
        // replay page opens only after a successful listing.
        if (ListReplayFiles() != 0) return ShowNetworkError(NetErrorNoReplay);
        PlaySoundEffect(SoundConfirm);
        return SetPage(NetPageReplays, NetPageReplays);
    default: return;
    }
}

void MainPageInput() {
    // While the version check runs, no button is read, cancel included. The join returns at once
    // in practice, because the worker sets `done` as its last step.
    if (m.versionCheck) {
        if (!Fetch().done) return;
        Fetch().thread.join();
        m.versionCheck = 0;
        return FinishMatchItem(Fetch().version);
    }
    // Every key of the frame takes its turn: up, down, left and right each
    // act with their sound, on the item the earlier ones left the cursor on.
    if (MenuCursorRepeat(ButtonUp)) {
        PlaySoundEffect(SoundCursor);
        // The return row sits between the last item and the first in the circle: up from the rules
        // item reaches it, and a further up goes on to the replay item. It is a separate flag, so
        // `cursor` always stays on a real item.
        if (m.onReturn) {
            m.onReturn = 0;
            m.cursor = NetItemSeeReplay;
        } else if (m.cursor == NetItemRules) {
            m.onReturn = 1;
        } else {
            --m.cursor;
        }
    }
    if (MenuCursorRepeat(ButtonDown)) {
        PlaySoundEffect(SoundCursor);
        if (m.onReturn) {
            m.onReturn = 0;
            m.cursor = NetItemRules;
        } else if (m.cursor == NetItemSeeReplay) {
            m.onReturn = 1;
        } else {
            ++m.cursor;
        }
    }
    if (!m.onReturn) {
        // Both kinds of test are read up front, since the rules item answers to single presses
        // only while the party and music items also repeat on a hold.
        const bool press[2] = {MenuPress(ButtonLeft), MenuPress(ButtonRight)};
        const bool repeat[2] = {MenuCursorRepeat(ButtonLeft), MenuCursorRepeat(ButtonRight)};
        for (int side = 0; side < 2; ++side) {  // left, then right
            const bool left = side == 0;
            if (m.cursor == NetItemRules && press[side]) {
                // Adding 2 modulo 3 is one step down without a negative value: rule 0 with left
                // gives 2, and with right gives 1.
                Settings.networkRules = (Rules() + (left ? 2 : 1)) % 3;
                PlaySoundEffect(SoundCursor);
            } else if (m.cursor == NetItemParty && repeat[side]) {
                // With the box closed there is only team 0, so the value is forced back without a
                // sound. The party is rebuilt in both cases.
                if (NetworkBoxOpen()) {
                    Progress.networkTeam = uint8_t((Progress.networkTeam + (left ? 5 : 1)) % 6);
                    PlaySoundEffect(SoundCursor);
                } else {
                    Progress.networkTeam = 0;
                }
                BuildNetworkParty();
            } else if (m.cursor == NetItemMusic && repeat[side]) {
                PlaySoundEffect(SoundCursor);
                MoveMusic(left ? -1 : 1);
            }
        }
    }
    // Confirm on one of the ways to a battle, the settings or the replays
    // decides it (its page, its session or its error): nothing else of the
    // frame acts after that. On the first three items it does nothing.
    if (!m.onReturn && m.cursor >= NetItemRandomMatch && MenuPress(ButtonConfirm)) return ConfirmMainItem();
    if (MenuPress(ButtonCancel) || (m.onReturn && MenuPress(ButtonConfirm))) {
        PlaySoundEffect(SoundCancel);
        // Leaving goes through the fade to the free state, so the pictures are still loaded while
        // the menu darkens.
        StartNetworkMenuFade(NetStateFree, true);
    }
}

// Left and right toggle yes and no: pressed together they toggle once. An
// answer (confirm, or cancel) ends the frame.
void ConfirmPageInput(NetworkKind kind) {
    if (MenuPress(ButtonLeft) || MenuPress(ButtonRight)) {
        m.choice ^= 1;
        PlaySoundEffect(SoundCursor);
    }
    if (MenuPress(ButtonConfirm)) {
        // Choice 0 is yes and starts the session of the given kind; 1 is no and acts like cancel.
        if (m.choice == 0) return StartSession(kind);
        PlaySoundEffect(SoundCancel);
        return ToMainPage();
    }
    if (MenuPress(ButtonCancel)) {
        PlaySoundEffect(SoundCancel);
        ToMainPage();
    }
}

// Up and down toggle between waiting with a code and entering one: pressed
// together they toggle once.
void CodeChoiceInput() {
    if (MenuPress(ButtonUp) || MenuPress(ButtonDown)) {
        m.codeChoice ^= 1;
        PlaySoundEffect(SoundCursor);
    }
    if (MenuPress(ButtonConfirm)) {
        // Choice 0 waits for an opponent with a code at once; choice 1 first asks for a code,
        // digits only, and joins after the confirm page.
        if (m.codeChoice == 0) return StartSession(NetworkCodeHost);
        PlaySoundEffect(SoundConfirm);
        return OpenTextPage(NetPageCodeOpen, NetPageCodeWait, "", true);
    }
    if (MenuPress(ButtonCancel)) {
        PlaySoundEffect(SoundCancel);
        ToMainPage();
    }
}

// Resets the rows of the settings page only. The battle music and the chosen team, which are set
// on the main page, keep their values.
void ApplyDefaults() {
    Settings.networkRules = 0;
    Progress.netRecording = 0;
    Progress.netStandPicture = Progress.sex ? 1 : 0;
    Progress.netTitle = 0;
    Progress.netShowName = 1;
    Progress.listenPort = kDefaultPort;
    Progress.netNicknameOption = 0;
    Progress.netSaveReplays = 0;
    Progress.netStatistics = 0;
}

void SettingsInput() {
    int32_t& row = m.settingsRow;
    if (MenuCursorRepeat(ButtonUp)) {
        PlaySoundEffect(SoundCursor);
        // Up and down walk a ring of ten rows, so up from row 0 gives (0 + 9) % 10 = 9. The
        // defaults row has its own exits: up to the statistics row, down to the rules row.
        row = row == NetRowDefaults ? NetRowStatistics : (row + 9) % 10;
    }
    if (MenuCursorRepeat(ButtonDown)) {
        PlaySoundEffect(SoundCursor);
        row = row == NetRowDefaults ? NetRowRules : (row + 1) % 10;
    }
    // Left and right on the row the moves left: a value that goes down with
    // left and up with right takes each key in turn; a toggle, and the step
    // between the back and defaults rows, act once for both keys.
    const bool fast = row == NetRowPicture || row == NetRowTitle;
    // Read once for the row the cursor is on now. Pictures and titles are long lists, so they
    // repeat faster on a hold, while the other rows need a new press for each change.
    const bool side[2] = {fast ? ButtonRepeat8(ButtonLeft) : MenuPress(ButtonLeft),
                          fast ? ButtonRepeat8(ButtonRight) : MenuPress(ButtonRight)};
    for (const int step : {-1, 1}) {  // left, then right
        if (!side[step > 0]) continue;
        // The second remainder keeps the result in 0 to count - 1 even for a step down: value 0 of
        // 3 with step -1 gives (-1 + 3) % 3 = 2.
        auto cycle = [step](int value, int count) { return ((value + step) % count + count) % count; };
        bool moved = true;
        switch (row) {
        case NetRowRules: Settings.networkRules = cycle(Rules(), 3); break;
        case NetRowRecording: Progress.netRecording = uint8_t(cycle(Progress.netRecording, 3)); break;
        case NetRowPicture: Progress.netStandPicture = cycle(Progress.netStandPicture, kStandPictureCount); break;
        // The stored title is unsigned, so it is brought below 45 before the signed step. Without
        // that, a large stored value could turn negative in the cast.
        case NetRowTitle: Progress.netTitle = uint32_t(cycle(int(Progress.netTitle % 45), 45)); break;
        case NetRowNicknames: Progress.netNicknameOption = uint8_t(cycle(Progress.netNicknameOption & 3, 4)); break;
        default: moved = false; break;
        }
        if (moved) PlaySoundEffect(SoundCursor);
    }
    // Handles the rows the loop above leaves alone. The port row is in neither switch, so left and
    // right do nothing there and its value changes only by typing.
    if (side[0] || side[1]) {
        bool moved = true;
        switch (row) {
        case NetRowName: Progress.netShowName = Progress.netShowName ? 0 : 1; break;
        case NetRowReplays: Progress.netSaveReplays = Progress.netSaveReplays ? 0 : 1; break;
        case NetRowStatistics: Progress.netStatistics = Progress.netStatistics ? 0 : 1; break;
        case NetRowBack: row = NetRowDefaults; break;
        case NetRowDefaults: row = NetRowBack; break;
        default: moved = false; break;
        }
        if (moved) PlaySoundEffect(SoundCursor);
    }
    if (MenuPress(ButtonConfirm)) {
        if (row == NetRowPort) {
            PlaySoundEffect(SoundConfirm);
            char prefill[16] = "";
            // A port of 0 counts as unset and leaves the input empty rather than offering a value
            // that ParseTypedPort would refuse.
            if (Progress.listenPort) std::snprintf(prefill, sizeof prefill, "%u", unsigned(Progress.listenPort));
            return OpenTextPage(NetPagePortOpen, NetDrawnPort, prefill, true);
        }
        if (row == NetRowBack) {
            PlaySoundEffect(SoundConfirm);
            m.errorCode = 0;
            return ToMainPage();
        }
        // The defaults stay on the page: cancel in the same frame still leaves it.
        if (row == NetRowDefaults) {
            PlaySoundEffect(SoundConfirm);
            ApplyDefaults();
        }
    }
    if (MenuPress(ButtonCancel)) {
        PlaySoundEffect(SoundCancel);
        ToMainPage();
    }
}

void ReplayListInput() {
    ReplayListRecord& list = ReplayList;
    // Adds a faster rhythm for long holds: past 32 frames the list also moves on every 8th frame,
    // at 40, 48, 56 and so on.
    auto repeat = [](Button b) { return ButtonRepeat16From32(b) || (GetButtonCount(b) > 32 && GetButtonCount(b) % 8 == 0); };
    if (list.entriesOnPage > 0) {
        if (repeat(ButtonUp)) {
            list.cursor = WrapCursor(list.cursor, -1, list.entriesOnPage);
            PlaySoundEffect(SoundCursor);
        }
        if (repeat(ButtonDown)) {
            list.cursor = WrapCursor(list.cursor, 1, list.entriesOnPage);
            PlaySoundEffect(SoundCursor);
        }
    }
    for (Button b : {ButtonLeft, ButtonRight}) {
        // With no pages there is nothing to turn to, so the key is ignored without a sound.
        if (list.pageCount <= 0 || !repeat(b)) continue;
        ShowReplayPage(WrapCursor(list.page, b == ButtonLeft ? -1 : 1, list.pageCount));
        PlaySoundEffect(SoundCursor);
    }
    if (MenuPress(ButtonConfirm)) {
        // Pages hold ten rows: page 2 with cursor 3 is entry 23 of the whole list. The names are
        // indexed by this number, but the versions only by the row on the page.
        const int index = list.page * 10 + list.cursor;
        // The bounds are tested before the version is read, so an empty page never reaches the
        // arrays. Replays of a version that IsGameVersion doesn't accept are refused like missing
        // ones.
        const bool playable = list.cursor < list.entriesOnPage && index < list.count &&
                              IsGameVersion(list.versions[list.cursor]);
        if (playable && OpenReplayFile(list.names[size_t(index)].c_str(), ReplayPlayback) == 1) {
            PlaySoundEffect(SoundConfirm);
            // Set before the fade, because the battle state that follows it calls
            // StartNetworkBattle without any further choice here.
            NetworkPick.battleStep = BattleStartReplay;
            return StartNetworkMenuFade(NetStateBattle, true);
        }
        PlaySoundEffect(SoundRefusal);  // a refusal: cancel still counts
    }
    if (MenuPress(ButtonCancel)) {
        PlaySoundEffect(SoundCancel);
        ToMainPage();
    }
}

// Polled once per frame while connecting. Any result other than the three named ones means the
// session is still under way, and the state stays as it is.
void ConnectingStep() {
    switch (NetworkSessionStep()) {
    case NetworkSucceeded: break;  // the pick has taken over the scene state
    case NetworkCancelled:
        ToMainPage();
        m.state = NetStateMenu;
        break;
    case NetworkFailed:
        // Choosing the error page isn't enough: the state must go back to the menu too, or the
        // page would be drawn but never take the key that closes it.
        ShowNetworkError(NetworkSession.errorCode);
        m.state = NetStateMenu;
        break;
    default: break;
    }
}

// Developer trace: a line whenever the menu's state, page, cursors, port,
// replay setting, typed text, the session's step or the pick changes.
void TraceNetworkMenu() {
    if (!TraceOn()) return;
    // Room for the 32 bytes a text page accepts plus the terminator.
    char text[33] = "";
    if (m.textInput > 0) GetTextInputString(text, m.textInput);
    const PickGridRecord& g = NetworkPick.grid;
    static std::string last;
    TraceOnChange(last,
                  "net state %d page %d cursor %d return %d row %d choice %d port %u replays %d session %d "
                  "pick %d %d %d %d text '%s'",
                  int(m.state), int(m.logicPage), int(m.cursor), int(m.onReturn), int(m.settingsRow), int(m.choice),
                  unsigned(Progress.listenPort), int(Progress.netSaveReplays), int(NetworkSession.step),
                  int(NetworkPick.step), int(g.cursor), int(g.picked), int(g.onOk), text);
}

}  // namespace

// The progress flag that opens box 50's teams to network play.
static bool NetworkBoxOpen() { return Progress.storyFlags[kNetworkBoxFlag / 8] >> (kNetworkBoxFlag % 8) & 1; }

// Only notes where to return and asks for a reset; the actual set-up happens in the next
// NetworkSceneUpdate. It doesn't switch the current scene itself.
void OpenNetworkMenu(SceneId returnScene) {
    m.returnScene = returnScene;
    m.state = NetStateReset;
}

// Rebuilds the network party from the chosen source.
static void BuildNetworkParty() { GetNetworkPartyPuppets(NetworkParty); }

static void NetworkSceneReset() {
    // Saved across the assignment below, which would otherwise wipe out what OpenNetworkMenu has
    // just stored. An open text input is deleted first, since its handle is lost with the old
    // record.
    const SceneId returnScene = m.returnScene;
    if (m.textInput > 0) DeleteTextInput(m.textInput);
    m = NetworkMenuRecord{};
    m.returnScene = returnScene;
    NetworkPick = NetworkPickRecord{};
    // A picture of -1 means none was chosen yet and gets the default for the player's sex. A team
    // above 5 falls back to 0 before the party is built from it.
    if (Progress.netStandPicture == -1) Progress.netStandPicture = Progress.sex ? 1 : 0;
    if (Progress.networkTeam > 5) Progress.networkTeam = 0;
    BuildNetworkParty();
    int32_t choice = Progress.netBattleMusic;
    // Brings a stored row into range before it is used as an index.
    if (choice < 0 || choice >= kBattleMusicRows) choice = 0;
    for (int i = 0; i < kBattleMusicRows; ++i) {
        // Looks for music that has been heard, starting with the stored row and walking backwards.
        // Adding the row count less one is a step down by one with wrap-around. If no row
        // qualifies, a full circle leaves the choice where it started.
        if (BattleMusicTable[choice].music < 104 && IsBgmHeard(BattleMusicTable[choice].music)) break;
        choice = (choice + kBattleMusicRows - 1) % kBattleMusicRows;
    }
    Progress.netBattleMusic = choice;
}

// Starts a fade of the menu towards `next` (out: true fades to black).
static void StartNetworkMenuFade(NetworkSceneState next, bool out) {
    m.state = NetStateFade;
    m.nextState = next;
    m.fadeOut = out ? 1 : 0;
    // A fade to black starts from the present darkness, so it doesn't jump when the overlay is
    // already partly up. A fade-in starts from full black.
    m.alpha = out ? (m.alpha < 0 ? 0 : m.alpha) : 255;
}

// Moves the overlay by 24 a frame and switches state in the frame it arrives. From 255 that takes
// 11 frames: ten leave 15, and the eleventh would give -9 and is held at 0.
static void NetworkMenuFade() {
    if (m.fadeOut) {
        m.alpha += 24;
        if (m.alpha >= 255) {
            m.alpha = 255;
            m.state = m.nextState;
        }
    } else {
        m.alpha -= 24;
        if (m.alpha <= 0) {
            m.alpha = 0;
            m.state = m.nextState;
        }
    }
}

// Shows the error page (main-page errors) with `code`.
static void ShowNetworkError(int32_t code) {
    // Leads back to the main page once closed. A caller that wants another way back must call
    // SetPage after this, as the port page does.
    PlaySoundEffect(SoundRefusal);
    m.errorCode = code;
    SetPage(NetPageError, NetPageError);
}

// Runs exactly one handler per frame. A page chosen by that handler gets its first input in the
// next frame, so one press can't confirm two pages in a row.
static void NetworkMenuInput() {
    ++m.frameCounter;
    switch (m.logicPage) {
    case NetPageMain: return MainPageInput();
    case NetPageAddressWait: {
        if (!TextPageConfirmed()) return;
        uint32_t port = 0;
        // The target address is written only when the whole text is valid, so a mistyped entry
        // keeps the previous one.
        if (ParseTypedAddress(m.typed, NetworkSession.targetAddress, port)) {
            // The typed port goes into the same field as the port on the settings page, so
            // entering an address changes that setting too.
            Progress.listenPort = port;
            SetPage(NetPageAddressConfirm, NetDrawnAddressConfirm);
            m.choice = 0;
        } else {
            ShowNetworkError(NetErrorBadValue);
        }
        return;
    }
    case NetPageAddressConfirm: return ConfirmPageInput(NetworkDirect);
    case NetPagePortWait: {
        if (!TextPageConfirmed()) return;
        uint32_t port = 0;
        if (ParseTypedPort(m.typed, port)) {
            Progress.listenPort = port;
            SetPage(NetPageSettings, NetPageSettings);
        } else {
            ShowNetworkError(NetErrorBadValue);
            // Must come after ShowNetworkError, which sets the ordinary error page. This keeps the
            // same picture but makes closing it return to the settings instead of the main page.
            SetPage(NetPageSettingsError, NetPageError);
        }
        return;
    }
    case NetPageSettings: return SettingsInput();
    case NetPageRandomConfirm: return ConfirmPageInput(NetworkRandomMatch);
    case NetPageCodeChoice: return CodeChoiceInput();
    case NetPageError:
    case NetPageSettingsError:
        if (MenuPress(ButtonConfirm) || MenuPress(ButtonCancel)) {
            PlaySoundEffect(SoundCancel);
            // The drawn page is the same for both error pages, so the logic page decides where
            // closing leads.
            if (m.logicPage == NetPageError) ToMainPage();
            else SetPage(NetPageSettings, NetPageSettings);
        }
        return;
    case NetPageReplays: return ReplayListInput();
    case NetPageCodeWait: {
        if (!TextPageConfirmed()) return;
        int32_t code = 0;
        if (ParseTypedCode(m.typed, code)) {
            NetworkSession.matchCode = code;
            SetPage(NetPageCodeConfirm, NetPageCodeConfirm);
            m.choice = 0;
        } else {
            ShowNetworkError(NetErrorBadValue);
        }
        return;
    }
    case NetPageCodeConfirm: return ConfirmPageInput(NetworkCodeJoin);
    case NetPageAddressOpen: {
        char prefill[32] = "";
        const uint8_t* a = NetworkSession.targetAddress;
        if ((a[0] | a[1] | a[2] | a[3]) != 0 && Progress.listenPort != 0)
            std::snprintf(prefill, sizeof prefill, "%d.%d.%d.%d:%u", a[0], a[1], a[2], a[3],
                          unsigned(Progress.listenPort));
        return OpenTextPage(NetPageAddressOpen, NetDrawnAddress, prefill, false);
    }
    // A page without a handler returns to the main page, so the menu can't get stuck on it.
    default: ToMainPage(); return;
    }
}

void NetworkSceneUpdate() {
    switch (m.state) {
    case NetStateReset:
        NetworkSceneReset();
        m.state = NetStateLoad;
        break;
    case NetStateLoad:
        // Called again on every frame until nothing is pending; only then does the fade-in start.
        QueueNetworkImages();
        if (LoadsPending()) break;
        StartNetworkMenuFade(NetStateMenu, false);
        // Set before the first fade frame, because the fade already draws the menu.
        ToMainPage();
        break;
    case NetStateMenu:
        NetworkMenuInput();
        DrawNetworkMenu();
        break;
    case NetStateConnecting:
        ConnectingStep();
        DrawNetworkMenu();
        break;
    case NetStatePick:
        // The pick keeps its own steps in NetworkPick, so the menu's pages play no part until the
        // state changes back.
        NetworkPickUpdate();
        DrawNetworkPick();
        break;
    case NetStatePickFade:
        NetworkPickFade();
        DrawNetworkPick();
        break;
    case NetStateBattle: StartNetworkBattle(); break;
    case NetStateFade:
        NetworkMenuFade();
        DrawNetworkMenu();
        break;
    case NetStateFree:
        FreeNetworkImages();
        // Back to reset, so the next update sets everything up afresh rather than using freed
        // pictures.
        m.state = NetStateReset;
        break;
    default: m.state = NetStateReset; break;
    }
    // Runs after the state's work, so the trace shows the values this frame ended with.
    TraceNetworkMenu();
}

static bool ParseTypedAddress(const char* text, uint8_t address[4], uint32_t& port) {
    int a, b, c, d, p;
    if (std::sscanf(text, "%d.%d.%d.%d:%d", &a, &b, &c, &d, &p) != 5) return false;
    // Checked as int before narrowing, since 256 cast to a byte would silently become 0. Nothing
    // is written to the outputs until every part has passed.
    for (int v : {a, b, c, d})
        if (v < 0 || v > 255) return false;
    if (p < 1 || p > 65535) return false;
    address[0] = uint8_t(a);
    address[1] = uint8_t(b);
    address[2] = uint8_t(c);
    address[3] = uint8_t(d);
    port = uint32_t(p);
    return true;
}

static bool ParseTypedPort(const char* text, uint32_t& port) {
    int p;
    // Text without a leading number, an empty one included, reads no value and is refused. On
    // failure `port` keeps what the caller put in it.
    if (std::sscanf(text, "%d", &p) != 1 || p < 1 || p > 65535) return false;
    port = uint32_t(p);
    return true;
}

// Parses a typed "a.b.c.d:port": true with each byte 0-255 and the port
// 1-65535. A port alone (digits) must lie in 1-65535; a match code is a
// number from 0 up.
static bool ParseTypedCode(const char* text, int32_t& code) {
    // Read wider than the result, so that a number above 2147483647 can be recognised and refused
    // instead of wrapping when it is narrowed.
    long long c;
    if (std::sscanf(text, "%lld", &c) != 1 || c < 0 || c > 0x7FFFFFFF) return false;
    code = int32_t(c);
    return true;
}

// Fills `lines` from the front and answers how many were set, one to three; entries past that
// count are not touched. The pointers go to fixed strings, so the caller must not free them.
int NetworkErrorLines(int32_t code, const char* lines[3]) {
    // A rule number outside 0 to 2 falls back to the first name, so the lookup stays inside the
    // table.
    const char* rule = kNetworkRuleNames[Settings.networkRules >= 0 && Settings.networkRules < 3 ? Settings.networkRules : 0];
    // Does not check for room: a message may have at most three texts, the size of the caller's
    // array.
    auto set = [&](std::initializer_list<const char*> texts) {
        int n = 0;
        for (const char* t : texts) lines[n++] = t;
        return n;
    };
    switch (code) {
    case NetErrorBadValue: return set({"Cannot use entered value!"});
    case PartyRepeatsPuppets: return set({rule, "You have repeating Puppets!"});
    case PartyUnusablePuppet: return set({rule, "You have an unusable Puppet!"});
    case PartyTooFewPuppets: return set({rule, "Not enough Puppets in party!"});
    case PartyRepeatsHeldItem: return set({rule, "Puppets are holding the same item!"});
    case PartyUnusableHeldItem: return set({rule, "You have an unusable held item!"});
    case PartyUnusableSkill: return set({rule, " has a skill that cannot be used.", " Puppets are in your party!"});
    case NetErrorDisconnected: return set({"Disconnected."});
    case NetErrorVersion: return set({"Incorrect version!"});
    case NetErrorNoServer: return set({rule, "Server cannot be found!"});
    case NetErrorNoReplay: return set({"Replay does not exist!"});
    case NetErrorRules: return set({rule, "Opponent's rules don't match!"});
    case NetErrorTimedOut: return set({"Connection timed out."});
    case NetErrorNoOpponent: return set({"Opponent was not found."});
    case NetErrorRandomRules: return set({"Random Match", "Must select See 6/Pick 3 Rules!"});
    case NetErrorOldVersion: return set({"Matching Server", "Must use the latest version of the game"});
    default: return set({rule, "Unknown Error!"});
    }
}

// Finds the name of the key currently assigned to a button, so hints follow the player's key
// settings. The result is a fixed string and never null.
const char* KeyHintName(Button button) {
    struct Named {
        uint8_t code;
        const char* name;
    };
    static const Named kNames[] = {
        {0x01, "Esc"},   {0x02, "1"},     {0x03, "2"},      {0x04, "3"},     {0x05, "4"},     {0x06, "5"},
        {0x07, "6"},     {0x08, "7"},     {0x09, "8"},      {0x0A, "9"},     {0x0B, "0"},     {0x0E, "Backspace"},
        {0x0F, "Tab"},   {0x10, "Q"},     {0x11, "W"},      {0x12, "E"},     {0x13, "R"},     {0x14, "T"},
        {0x15, "Y"},     {0x16, "U"},     {0x17, "I"},      {0x18, "O"},     {0x19, "P"},     {0x1C, "Enter"},
        {0x1D, "Ctrl"},  {0x1E, "A"},     {0x1F, "S"},      {0x20, "D"},     {0x21, "F"},     {0x22, "G"},
        {0x23, "H"},     {0x24, "J"},     {0x25, "K"},      {0x26, "L"},     {0x2A, "Shift"}, {0x2C, "Z"},
        {0x2D, "X"},     {0x2E, "C"},     {0x2F, "V"},      {0x30, "B"},     {0x31, "N"},     {0x32, "M"},
        {0x36, "Right Shift"}, {0x38, "Alt"}, {0x39, "Space"}, {0x9C, "Enter"}, {0x9D, "Ctrl"}, {0xC8, "Up"},
        {0xCB, "Left"},  {0xCD, "Right"}, {0xD0, "Down"},
    };
    // A button outside the table is treated as button 0, which keeps the index in range.
    const uint8_t code = LiveKeyConfig.keyCodes[button < kButtonCount ? button : 0];
    for (const Named& n : kNames)
        if (n.code == code) return n.name;
    // Reached by keys not in the list; the wording still fits into a sentence of a hint.
    return "the key";
}

void LoadStandNames();

namespace {
// One name per picture number, each up to 31 bytes plus the terminator.
char g_standNames[1024][32];
bool g_standNamesLoaded = false;
// Points at the rows above, which never move, so a name replaced from the file shows through the
// same pointer.
const char* g_standNamePointers[1024];
}  // namespace

void LoadStandNames() {
    // Gives every number a default first, such as Chara007 or Chara1023, so a missing file, a
    // short file or a blank line still leaves a usable name.
    for (int n = 0; n < 1024; ++n) {
        std::snprintf(g_standNames[n], sizeof g_standNames[n], "Chara%03d", n);
        g_standNamePointers[n] = g_standNames[n];
    }
    UseGameArchiveSettings();
    const int file = OpenDataFile(DataFilePath(kNameFolder, kStandNameFile).c_str(), 0);
    if (file != 0) {
        char line[256];
        // The line number is the picture number: the first line names 0. Blank lines must
        // therefore stay in the file, or all later names shift by one.
        for (int n = 0; n < 1024 && !DataFileAtEnd(file); ++n) {
            if (ReadDataFileLine(line, sizeof line, file) < 0) break;
            // Cuts at the first carriage return or line feed, so both line-ending styles work, and
            // a last line without one is kept whole.
            line[strcspn(line, "\r\n")] = 0;
            if (line[0] != 0) std::snprintf(g_standNames[n], sizeof g_standNames[n], "%.31s", line);
        }
        CloseDataFile(file);
    }
    // Set even when the file could not be opened, so the defaults stand and the file isn't tried
    // again on each call.
    g_standNamesLoaded = true;
}

// Loads the names on the first call only. The returned table has 1024 entries and stays valid for
// the rest of the run.
const char* const* GetStandNameTable() {
    if (!g_standNamesLoaded) LoadStandNames();
    return g_standNamePointers;
}
