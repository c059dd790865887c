// The two party picks' steps beside a model written from their rules: the
// network pick (its grid under the time limit and the connection check, the
// exchange and the way back from the status view) and the tournament pick
// (its grid, the confirmed pick and the status view's fades). Every start
// state of the grid and the OK button, under every set of the buttons the
// picks read (pressed, and with the moves repeating), one frame each, over two
// visits; the whole pick record, the scene's state, the sounds and the
// frame's draw list must be the model's.
#include <cstring>
#include <string>
#include <vector>

#include "battle_net/battle_records.h"
#include "battle_net/command_exchange.h"
#include "battle_net/network_session.h"
#include "data/doll_operator.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "draw_compare.h"
#include "key_set_runs.h"
#include "framework/frame_loop.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "menus/network_menu.h"
#include "menus/party_pick.h"
#include "menus/tournament_pick.h"
#include "platform/draw.h"
#include "platform/network.h"
#include "support/network_fixture.h"

namespace party_pick_model_test {

// Bit b of a button mask stands for entry b here, so the order is shared with the names in Subset
// and with kMoveMask, which needs the four moves in the lowest bits. Reordering one means
// reordering the others.
constexpr Button kPickButtons[] = {ButtonDown, ButtonLeft, ButtonRight, ButtonUp, ButtonMenu, ButtonConfirm, ButtonCancel};
constexpr int kPickButtonCount = int(sizeof kPickButtons / sizeof kPickButtons[0]);
constexpr int kMoveMask = 0xF;  // down, left, right, up

// Names a mask for failure messages. Mask 0x21 with `repeat` gives "down+confirm (the moves
// repeating at 17)".
std::string Subset(int mask, bool repeat) {
    static const char* names[] = {"down", "left", "right", "up", "S", "confirm", "cancel"};
    std::string out;
    for (int b = 0; b < kPickButtonCount; ++b)
        if (mask & (1 << b)) out += std::string(out.empty() ? "" : "+") + names[b];
    return (out.empty() ? std::string("nothing") : out) + (repeat ? " (the moves repeating at 17)" : "");
}

// Holds the subset's buttons (the moves at 17 when `repeat`) and answers
// their counts by button.
void Hold(int mask, bool repeat, int32_t held[kButtonCount]) {
    std::memset(held, 0, sizeof(int32_t) * kButtonCount);
    for (int b = 0; b < kButtonCount; ++b) InputState.keyCounters[LiveKeyConfig.keyCodes[b]] = 0;
    for (int b = 0; b < kPickButtonCount; ++b) {
        if (!(mask & (1 << b))) continue;
        // A count of 1 is a fresh press and satisfies both Press and Repeat, while 17 satisfies
        // Repeat alone. Confirm, cancel and menu therefore stay at 1 in the repeating pass, and
        // only the moves go to 17.
        held[kPickButtons[b]] = repeat && (kMoveMask & (1 << b)) ? 17 : 1;
        InputState.keyCounters[LiveKeyConfig.keyCodes[kPickButtons[b]]] = held[kPickButtons[b]];
    }
}

void ReleaseAll() {
    for (int b = 0; b < kButtonCount; ++b) InputState.keyCounters[LiveKeyConfig.keyCodes[b]] = 0;
}

// The per-id counts are cleared together with the length, so that sounds from an earlier run do
// not count towards the next one.
void ClearSounds() {
    SoundRequestQueue.length = 0;
    std::memset(SoundRequestQueue.perIdCount, 0, sizeof SoundRequestQueue.perIdCount);
}

// The grid's rules, in their order, each on what the earlier ones left.
// Kept where the code keeps a sound behaviour (the report names them): a key
// that acted on the OK button is not read again in the grid, and an empty slot
// is never picked.
struct GridModel {
    explicit GridModel(const int32_t* counts) : held(counts) {}
    const int32_t* held;
    std::vector<int> sounds;
    enum Action { None, Confirm, Status };

    bool Press(Button b) const { return held[b] == 1; }
    // True on counts 1, 17, 33 and so on: the first frame of a hold and every sixteenth after it.
    bool Repeat(Button b) const { return held[b] > 0 && held[b] % 16 == 1; }
    // Keeps at most two of one id per frame. With nothing picked and the cursor on 0, down, up and
    // left together move 0 to 2 to 0 to 1 and ask for sound 2 three times, but only two are noted.
    void Sound(int id) {
        int n = 0;
        for (int s : sounds) n += s == id;
        if (n < 2) sounds.push_back(id);
    }
    static bool Empty(const StoredPuppet* p, int s) {
        PuppetRecord r{};
        DecodePuppetRecord(&p[s], &r);
        return r.species == 0;
    }
    // From `from` on by `step`, at most `tries` steps: the first non-empty slot, else `from`.
    static int Skip(const StoredPuppet* p, int from, int step, int tries) {
        int s = from;
        for (int i = 0; i < tries; ++i)
            if (!Empty(p, s = ((s + step) % 6 + 6) % 6)) return s;
        return from;
    }
    // Closes the gap so that the picks stay in the order they were made, with 255 behind them:
    // removing position 1 from 0, 2, 3 leaves 0, 3, 255. `position` must be below `picked`, or the
    // count would drop without a pick leaving.
    static void Remove(PickGridRecord& g, int position) {
        for (int i = position; i < 5; ++i) g.positions[i] = g.positions[i + 1];
        g.positions[5] = 255;
        --g.picked;
    }

    // Runs one frame of the grid. The checks are sequential, not exclusive: each sees the cursor,
    // the picks and `onOk` as the checks before it left them, so several buttons in one frame can
    // act one after another. Reordering them changes the result for such sets.
    Action Step(PickGridRecord& g, const StoredPuppet* p) {
        // Taken before any key acts, so a third pick made in this frame opens the confirm from the
        // next frame on.
        g.canConfirm = g.picked > 2;
        bool down = false, up = false, cancel = false;  // acted on the OK button
        // Leaves OK for the first non-empty slot: the loop runs downwards, so the lowest one is
        // written last. `down` then keeps the same press from moving the cursor again in the grid.
        // Up is not blocked: with three picks, down and up together go to slot 0 and straight back
        // to OK.
        if (g.onOk && Repeat(ButtonDown)) {
            g.onOk = 0, g.cursor = 0, down = true, Sound(2);
            for (int s = 5; s >= 0; --s)
                if (!Empty(p, s)) g.cursor = s;
        }
        // The mirror of down: the loop runs upwards and leaves the highest non-empty slot, which
        // is 5 in the test party.
        if (g.onOk && Repeat(ButtonUp)) {
            g.onOk = 0, g.cursor = 5, up = true, Sound(2);
            for (int s = 0; s < 6; ++s)
                if (!Empty(p, s)) g.cursor = s;
        }
        // Takes back the latest pick and puts the cursor on it. The slot is read before Remove
        // overwrites it. With 0, 2, 3 picked of three, cancel and confirm together remove slot 3,
        // then pick it again in the grid below, which returns to OK.
        if (g.onOk && Press(ButtonCancel)) {
            g.onOk = 0, cancel = true;
            if (g.picked > 0) g.cursor = g.positions[g.picked - 1], Remove(g, g.picked - 1);
            Sound(4);
        }
        // Confirming ends the frame here. Without enough picks the press does nothing and makes no
        // sound, as the grid's own confirm needs the cursor off OK.
        if (g.onOk && Press(ButtonConfirm) && g.canConfirm) return Sound(3), Confirm;
        if (!g.onOk && !down && Repeat(ButtonDown)) {
            const int c = g.cursor, below = (c + 2) % 6;
            // Goes to OK when the slot below is missing or empty and the picks can be confirmed;
            // otherwise it moves within the column, wrapping round. From 2, with 4 empty, three
            // picks lead to OK and fewer lead to 0. From 5 it is OK or slot 1.
            if ((!Empty(p, below) && c + 2 < 6) || !g.canConfirm) g.cursor = Skip(p, c, 2, 3);
            else g.onOk = 1;
            Sound(2);
        }
        if (!g.onOk && !up && Repeat(ButtonUp)) {
            // Only the top row, slots 0 and 1, leads up to OK. Elsewhere a step of 4 in six slots
            // is two back: from 3 it reaches 1, and from 0 it tries 4, then 2.
            if (g.cursor < 2 && g.picked > 2) g.onOk = 1;
            else g.cursor = Skip(p, g.cursor, 4, 3);
            Sound(2);
        }
        // Buttons 1 and 2 switch the column: once, whichever of them are down.
        if (!g.onOk && (Repeat(ButtonLeft) || Repeat(ButtonRight))) {
            // Slots pair up as 0-1, 2-3 and 4-5. When the neighbour is empty, the other two slots
            // of its column are tried downwards with wrapping, so 5 goes past the empty 4 to 0.
            // Skip answering `other` means those were empty too, and the cursor stays.
            const int other = g.cursor % 2 == 0 ? g.cursor + 1 : g.cursor - 1;
            if (!Empty(p, other)) g.cursor = other;
            else if (Skip(p, other, 2, 2) != other) g.cursor = Skip(p, other, 2, 2);
            Sound(2);
        }
        // Confirm toggles the slot under the cursor: a picked slot is dropped, a free one is added
        // at the end. A full grid or an empty slot is refused with sound 5. The pick that fills
        // the grid moves to OK, which also shuts out the cancel and menu checks below for this
        // frame.
        if (!g.onOk && Press(ButtonConfirm)) {
            int position = -1;
            for (int i = 0; i < g.picked; ++i)
                if (g.positions[i] == g.cursor) position = i;
            if (position >= 0) {
                Remove(g, position), Sound(4);
            } else if (g.picked < g.pickCount && !Empty(p, g.cursor)) {
                g.positions[g.picked++] = g.cursor, Sound(3);
                if (g.picked == g.pickCount) g.onOk = 1;
            } else {
                Sound(5);
            }
        }
        // Runs after confirm, so both pressed on an unpicked slot add it and take it off again,
        // unless that pick filled the grid. `cancel` stops a press that already removed a pick on
        // OK from removing a second one.
        if (!g.onOk && !cancel && Press(ButtonCancel)) {
            if (g.picked > 0) Remove(g, g.picked - 1), Sound(4);
            else Sound(5);
        }
        if (!g.onOk && Press(ButtonMenu)) return Sound(3), Status;
        return None;
    }
};

// A grid start state: cursor, OK button, picks.
struct GridStart {
    int cursor, onOk, pickCount;
    std::vector<int> picks;
};

// Builds 46 starts: for each pick limit, four pick sets under five cursors plus two starts on OK,
// then two special ones. The two OK starts end in different slots, 3 and 0, so cancel's jump to
// the last pick is seen at both.
std::vector<GridStart> GridStarts() {
    std::vector<GridStart> out;
    const std::vector<std::vector<int>> pickSets = {{}, {1}, {0, 5}, {0, 2, 3}};
    for (int count : {3, 6}) {
        for (const std::vector<int>& picks : pickSets)
            for (int cursor : {0, 1, 2, 3, 5}) out.push_back({cursor, 0, count, picks});
        out.push_back({3, 1, count, {0, 2, 3}});
        out.push_back({0, 1, count, {5, 1, 0}});
    }
    // Every puppet is picked, yet the limit of 6 is not reached because slot 4 is empty.
    out.push_back({2, 0, 6, {0, 1, 2, 3, 5}});
    out.push_back({4, 0, 3, {}});  // on the empty slot, where no move leads
    return out;
}

void ApplyGrid(PickGridRecord& g, const GridStart& s) {
    ResetPickGrid(g, s.pickCount);
    g.cursor = s.cursor, g.onOk = s.onOk;
    for (int slot : s.picks) g.positions[g.picked++] = slot;
    // Left at 0 even for starts with three picks, so the frame itself has to work the flag out.
    g.canConfirm = 0;
}

std::string Describe(const GridStart& s) {
    std::string out = "cursor " + std::to_string(s.cursor) + (s.onOk ? " on OK" : "") + ", of " +
                      std::to_string(s.pickCount) + " picked:";
    for (int slot : s.picks) out += " " + std::to_string(slot);
    return out;
}

// Slots 0-3 and 5 hold puppets, slot 4 is empty.
void FillGridParty(StoredPuppet (&puppets)[6]) {
    for (int i = 0; i < 6; ++i) {
        if (i == 4) {
            puppets[i] = EmptyStoredPuppet();
            continue;
        }
        PuppetRecord r = ValidPuppet(uint16_t(i == 5 ? 5 : i + 1));
        EncodePuppetRecord(&puppets[i], &r);
    }
}

// --- The network pick ------------------------------------------------------------------

struct NetworkWorld {
    NetworkPickRecord pick{};
    NetworkMenuRecord menu{};
    NetworkSessionRecord session{};
    SceneId scene;
};
void Capture(NetworkWorld& w) {
    std::memcpy(&w.pick, &NetworkPick, sizeof w.pick);
    std::memcpy(&w.menu, &NetworkMenu, sizeof w.menu);
    std::memcpy(&w.session, &NetworkSession, sizeof w.session);
    w.scene = CurrentScene;
}
// Also empties the sound queue, so a run from a restored state starts with no sounds of an earlier
// one.
void Restore(const NetworkWorld& w) {
    std::memcpy(&NetworkPick, &w.pick, sizeof w.pick);
    std::memcpy(&NetworkMenu, &w.menu, sizeof w.menu);
    std::memcpy(&NetworkSession, &w.session, sizeof w.session);
    CurrentScene = w.scene;
    ClearSounds();
}
// Answers an empty string when the two worlds match, otherwise the first part that differs,
// looking at the pick, the menu, the session and the scene in that order.
std::string Difference(const NetworkWorld& a, const NetworkWorld& b) {
    if (std::memcmp(&a.pick, &b.pick, sizeof a.pick) != 0) {
        const PickGridRecord &x = a.pick.grid, &y = b.pick.grid;
        return "the pick record (code/model: step " + std::to_string(a.pick.step) + "/" + std::to_string(b.pick.step) +
               ", cursor " + std::to_string(x.cursor) + "/" + std::to_string(y.cursor) + ", on OK " +
               std::to_string(x.onOk) + "/" + std::to_string(y.onOk) + ", picked " + std::to_string(x.picked) + "/" +
               std::to_string(y.picked) + ", error " + std::to_string(a.pick.errorFlag) + "/" +
               std::to_string(b.pick.errorFlag) + ")";
    }
    if (std::memcmp(&a.menu, &b.menu, sizeof a.menu) != 0)
        return "the network menu (code/model: state " + std::to_string(a.menu.state) + "/" +
               std::to_string(b.menu.state) + ", next " + std::to_string(a.menu.nextState) + "/" +
               std::to_string(b.menu.nextState) + ")";
    if (std::memcmp(&a.session, &b.session, sizeof a.session) != 0) return "the session";
    if (a.scene != b.scene) return "the scene";
    return "";
}

// Scene states 4 and 5 of the network menu: the pick's steps and its fade.
struct NetworkPickModel : key_set_runs::KeyModel {
    using KeyModel::KeyModel;
    // A reference to the live record: the model writes the same globals as the code under test.
    // Each run has to begin from the restored start, and its result has to be captured before the
    // other one runs.
    NetworkPickRecord& k = NetworkPick;

    void FadeTo(NetworkSceneState next, bool out) {
        k.fadeOut = out, NetworkMenu.state = NetStatePickFade, NetworkMenu.nextState = next;
    }
    // Jumps to the battle state at once, without a fade.
    void Fail() { NetworkMenu.state = NetStateBattle, k.battleStep = BattleStartBack, k.errorFlag = 1; }
    // Hands the picks to the session, with 255 for each unused place: 0, 2, 3 becomes 0, 2, 3,
    // 255, 255, 255. The count passed on is the grid's limit, not the number picked, so three
    // picks of six still send 6.
    void Exchange() {
        for (int i = 0; i < 6; ++i)
            NetworkSession.picks[i] = uint8_t(k.grid.positions[i] < 6 ? k.grid.positions[i] : 255);
        NetworkSession.pickCount = k.grid.pickCount, NetworkSession.picksSent = 0;
        k.step = PickExchanging;
    }
    void Pick() {
        switch (k.step) {
        case PickChoosing: {
            // The time limit comes before the keys and the connection check. The free places are
            // filled with the lowest slots not yet picked, behind the picks already made: slot 1
            // picked of three becomes 1, 0, 2.
            if (NetworkTimeLeft() < 1) {
                for (int slot = 0; slot < 6 && k.grid.picked < k.grid.pickCount; ++slot) {
                    bool taken = false;
                    for (int i = 0; i < k.grid.picked; ++i) taken |= k.grid.positions[i] == slot;
                    if (!taken) k.grid.positions[k.grid.picked++] = slot;
                }
                return Exchange();
            }
            GridModel grid(held);
            const GridModel::Action action = grid.Step(k.grid, BattlePartyRecords.ownFull.puppets);
            sounds = grid.sounds;
            // The connection check below still runs after this. A confirm on a lost connection
            // therefore leaves the step at exchanging and the picks in the session, while Fail
            // decides the menu's state.
            if (action == GridModel::Confirm) Exchange();
            if (action == GridModel::Status) FadeTo(NetStatePick, true), k.step = PickStatusOpen;
            // Kept: a connection found lost ends the pick whatever the keys did.
            if (GetNetWorkAcceptState(NetworkConnection()) != 1) Fail();
            return;
        }
        case PickExchanging: {
            // Zero means the exchange is done and the battle follows; a negative result fails the
            // pick. A positive one changes nothing here, and the step asks again next frame.
            const int result = ExchangePickedParty();
            if (result == 0) {
                sounds.push_back(1), FadeTo(NetStateBattle, true);
                k.battleStep = BattleStartNetwork, k.errorFlag = 0;
            } else if (result < 0) {
                Fail();
            }
            return;
        }
        case PickStatusBack: FadeTo(NetStatePick, false), k.step = PickChoosing; return;
        default: return;
        }
    }
    void Frame() {
        if (NetworkMenu.state == NetStatePick) {
            Pick();
        } else if (NetworkMenu.state == NetStatePickFade) {
            // Moves 12 per frame and is clamped at the end it reaches, where the waiting state
            // takes over. The fading-in start goes from 30 to 18 in its single frame and so stays
            // in the fade.
            k.alpha += k.fadeOut ? 12 : -12;
            if (k.fadeOut && k.alpha >= 255) k.alpha = 255, NetworkMenu.state = NetworkMenu.nextState;
            if (!k.fadeOut && k.alpha <= 0) k.alpha = 0, NetworkMenu.state = NetworkMenu.nextState;
        }
        // Drawn after the step, even when that step has just left the pick.
        DrawNetworkPick();
    }
};

using PickRules = RuleSpeciesTest;

TEST_F(PickRules, TheNetworkPickFollowsItsRulesUnderEveryButtonSet) {
    const uint8_t ip[4] = {10, 0, 0, 2};
    AddFakeNetHost(ip, 10800, 1);
    const int live = ConnectNetWork(ip, 10800);
    const int lost = ConnectNetWork(ip, 10800);
    for (int i = 0; i < 3; ++i) AdvanceFakeNetwork();
    const int lostPeer = TakeFakeNetPeer();
    FakeNetPeerClose(lostPeer);
    AdvanceFakeNetwork();
    // These two checks also make sure that the peer closed above belonged to `lost` and not to
    // `live`.
    ASSERT_EQ(GetNetWorkAcceptState(live), 1);
    ASSERT_EQ(GetNetWorkAcceptState(lost), 0);
    FillGridParty(BattlePartyRecords.ownFull.puppets);
    BattlePartyRecords.peerFull = PeerRecord(1);

    struct Start {
        std::string name;
        GridStart grid;
        NetworkPickStep step;
        NetworkSceneState state;
        int connection;
        int32_t timeLeft;
    };
    std::vector<Start> starts;
    for (const GridStart& g : GridStarts()) starts.push_back({Describe(g), g, PickChoosing, NetStatePick, live, 90000});
    const GridStart three{3, 1, 3, {0, 2, 3}}, one{1, 0, 3, {1}};
    starts.push_back({"the time is up", one, PickChoosing, NetStatePick, live, 0});
    starts.push_back({"the connection is lost", one, PickChoosing, NetStatePick, lost, 90000});
    starts.push_back({"the connection is lost on OK", three, PickChoosing, NetStatePick, lost, 90000});
    starts.push_back({"exchanging", three, PickExchanging, NetStatePick, live, 90000});
    starts.push_back({"back from the status view", one, PickStatusBack, NetStatePick, live, 90000});
    starts.push_back({"fading in", one, PickChoosing, NetStatePickFade, live, 90000});

    int32_t held[kButtonCount];
    NetworkWorld start{}, code{}, model{};
    int compared = 0;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit ? "second visit" : "first visit");
        Settings.networkRules = visit;  // three picks, then up to six
        NetworkSession.connection = live;
        StartNetworkTimer(kPickTimeLimitMs);
        BeginNetworkPartyPick();
        ASSERT_EQ(NetworkMenu.state, NetStatePickFade);
        // A whole fade at 12 per frame takes 22 frames, so 40 is enough; the assert after the loop
        // catches a fade that does not end.
        for (int i = 0; i < 40 && NetworkMenu.state != NetStatePick; ++i) NetworkSceneUpdate();
        ASSERT_EQ(NetworkMenu.state, NetStatePick);
        ASSERT_EQ(NetworkPick.grid.pickCount, visit ? 6 : 3);
        NetworkWorld opened{};
        // Every start is laid over this state, so the fields it does not set keep the values the
        // real opening gave them.
        Capture(opened);
        for (const Start& s : starts) {
            Restore(opened);
            ApplyGrid(NetworkPick.grid, s.grid);
            NetworkPick.step = s.step;
            NetworkMenu.state = s.state;
            NetworkMenu.nextState = NetStatePick;
            if (s.state == NetStatePickFade) NetworkPick.alpha = 30, NetworkPick.fadeOut = 0;
            // Set before the capture, since the connection belongs to the session record and both
            // runs have to begin with it.
            NetworkSession.connection = s.connection;
            StartNetworkTimer(s.timeLeft);
            Capture(start);
            for (int repeat = 0; repeat < 2; ++repeat) {
                for (int mask = 0; mask < (1 << kPickButtonCount); ++mask) {
                    // Without a move in the set, the repeating pass would only redo the first one.
                    // That leaves 128 + 120 = 248 sets for each start.
                    if (repeat && !(mask & kMoveMask)) continue;
                    Hold(mask, repeat, held);
                    DrawFrameFlag = 1;
                    NetworkPickModel rules(held);
                    const key_set_runs::FrameBothWays frame =
                        key_set_runs::RunFromStart(start, code, model, NetworkSceneUpdate, rules);
                    ++compared;
                    const std::string where = s.name + ", " + Subset(mask, repeat);
                    EXPECT_EQ(Difference(code, model), "") << where;
                    frame.ExpectSoundsAndDrawing(rules.sounds, where);
                    // HasFailure stays true once a check has failed, so each enclosing loop leaves
                    // as well and the log shows the first bad case instead of thousands.
                    if (HasFailure()) break;
                }
                if (HasFailure()) break;
            }
            if (HasFailure()) break;
        }
        ReleaseAll();
        Restore(opened);
        if (HasFailure()) break;
    }
    StartNetworkTimer(kPickTimeLimitMs);
    NetworkSession.connection = 0;
    CloseNetWork(live);
    CloseNetWork(lost);
    // Guards against loops that end early or lose their cases: 52 starts by 248 sets by two visits
    // is 25,792 frames.
    EXPECT_GT(compared, 20000);
}

// --- The tournament pick --------------------------------------------------------------

// Scene states 2 and 3 of the tournament pick, each with its drawing.
struct TournamentPickModel : key_set_runs::KeyModel {
    using KeyModel::KeyModel;
    TournamentPickRecord& t = TournamentPick;

    void FadeTo(TournamentPickSceneState next, bool out) {
        t.state = TournamentPickFading, t.nextState = next, t.fadeOut = out;
    }
    void Frame() {
        if (t.state == TournamentPickFading) {
            t.alpha += t.fadeOut ? 12 : -12;
            if (t.fadeOut && t.alpha >= 255) t.alpha = 255, t.state = t.nextState;
            if (!t.fadeOut && t.alpha <= 0) t.alpha = 0, t.state = t.nextState;
            return DrawTournamentPick();
        }
        // Other states neither read keys nor draw, unlike the two handled here, which both draw
        // after their step.
        if (t.state != TournamentPickInputState) return;
        Input();
        DrawTournamentPick();
    }
    void Input() {
        switch (t.step) {
        case TournamentPickPicking: {
            GridModel grid(held);
            const GridModel::Action action = grid.Step(t.grid, BattlePartyRecords.tournament.puppets);
            sounds = grid.sounds;
            // Confirming changes the step alone. The leaving sound and the fade come a frame
            // later, from the confirmed step, which is why that step is a start of its own.
            if (action == GridModel::Confirm) t.step = TournamentPickConfirmed;
            if (action == GridModel::Status) FadeTo(TournamentPickInputState, true), t.step = TournamentPickOpeningStatus;
            return;
        }
        case TournamentPickConfirmed: sounds.push_back(1), FadeTo(TournamentPickLeaving, true); return;
        case TournamentPickBackFromStatus: FadeTo(TournamentPickInputState, false), t.step = TournamentPickPicking; return;
        default: return;
        }
    }
};

TEST_F(PickRules, TheTournamentPickFollowsItsRulesUnderEveryButtonSet) {
    for (uint32_t i = 0; i < 6; ++i) {
        PuppetRecord r = ValidPuppet(uint16_t(i + 1));
        SetPartyPuppet(i, &r);
    }
    DollOperator = {};
    DollOperator.tournament = 1;
    struct Start {
        std::string name;
        GridStart grid;
        TournamentPickStep step;
        TournamentPickSceneState state;
    };
    std::vector<Start> starts;
    for (const GridStart& g : GridStarts()) starts.push_back({Describe(g), g, TournamentPickPicking, TournamentPickInputState});
    const GridStart three{3, 1, 3, {0, 2, 3}};
    starts.push_back({"confirmed", three, TournamentPickConfirmed, TournamentPickInputState});
    starts.push_back({"back from the status view", three, TournamentPickBackFromStatus, TournamentPickInputState});
    starts.push_back({"fading out", three, TournamentPickPicking, TournamentPickFading});

    int32_t held[kButtonCount];
    TournamentPickRecord start{}, code{};
    int compared = 0;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit ? "second visit" : "first visit");
        BuildTournamentRecord(7);
        // Filled after the record is built, so that the grid party with its empty slot 4 is the
        // one that stays.
        FillGridParty(BattlePartyRecords.tournament.puppets);
        TournamentPick = {};
        CurrentScene = TournamentPickScene;
        ASSERT_GT(FramesUntil([] { return TournamentPick.state == TournamentPickInputState; }, 200), 0);
        for (const Start& s : starts) {
            TournamentPick.state = s.state;
            TournamentPick.nextState = TournamentPickInputState;
            TournamentPick.step = s.step;
            TournamentPick.fadeOut = 1;
            // Only the fading start needs a level in between: 200 rises to 212 in one frame, still
            // short of 255.
            TournamentPick.alpha = s.state == TournamentPickFading ? 200 : 0;
            ApplyGrid(TournamentPick.grid, s.grid);
            std::memcpy(&start, &TournamentPick, sizeof start);
            for (int repeat = 0; repeat < 2; ++repeat) {
                for (int mask = 0; mask < (1 << kPickButtonCount); ++mask) {
                    if (repeat && !(mask & kMoveMask)) continue;
                    Hold(mask, repeat, held);
                    DrawFrameFlag = 1;
                    // Puts the start back and clears sounds and draw trace by itself, because it
                    // serves twice: as the compared run and again for a redraw after the model has
                    // written to the record.
                    const auto codeFrame = [&] {
                        std::memcpy(&TournamentPick, &start, sizeof start);
                        ClearSounds();
                        ResetDrawTrace();
                        TournamentPickSceneUpdate();
                        return GetDrawTrace();
                    };
                    TournamentPickModel rules(held);
                    // The model's record stays in place to be compared: a redraw keeps it aside.
                    const key_set_runs::FrameBothWays frame = key_set_runs::RunBothWays(
                        codeFrame, [&] { std::memcpy(&code, &TournamentPick, sizeof code); },
                        [&] {
                            std::memcpy(&TournamentPick, &start, sizeof start);
                            return ModelDrawList([&] { rules.Frame(); });
                        },
                        [&] {
                            TournamentPickRecord model{};
                            std::memcpy(&model, &TournamentPick, sizeof model);
                            std::vector<DrawCommand> drawn = codeFrame();
                            std::memcpy(&TournamentPick, &model, sizeof model);
                            return drawn;
                        });
                    ++compared;
                    const std::string where = s.name + ", " + Subset(mask, repeat);
                    // By now the global record holds the model's result and `code` the saved one,
                    // which is the order the message prints them in.
                    EXPECT_EQ(std::memcmp(&code, &TournamentPick, sizeof code), 0)
                        << where << " (code/model: step " << code.step << "/" << TournamentPick.step << ", state "
                        << code.state << "/" << TournamentPick.state << ", cursor " << code.grid.cursor << "/"
                        << TournamentPick.grid.cursor << ", on OK " << code.grid.onOk << "/"
                        << TournamentPick.grid.onOk << ", picked " << code.grid.picked << "/"
                        << TournamentPick.grid.picked << ")";
                    frame.ExpectSoundsAndDrawing(rules.sounds, where);
                    // Leaving is a matter of the record's state within this one frame; the scene
                    // itself must not have changed yet.
                    EXPECT_EQ(CurrentScene, TournamentPickScene) << where;
                    if (HasFailure()) break;
                }
                if (HasFailure()) break;
            }
            if (HasFailure()) break;
        }
        ReleaseAll();
        // The visit ends as the battle's way back leaves it: the scene starts over.
        TournamentPick.state = TournamentPickSettingUp;
        if (HasFailure()) break;
    }
    CurrentScene = NoScene;
    // 49 starts by 248 sets by two visits is 24,304 frames.
    EXPECT_GT(compared, 20000);
}

}  // namespace party_pick_model_test
