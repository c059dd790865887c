/*
 * Runs the choice of puppets before a network battle, from the first fade-in to the battle's start
 * and the return to the network menu. NetworkPick holds the progress and NetworkMenu.state the
 * current stage: BeginNetworkPartyPick resets both, NetworkPickUpdate turns input, timeout and the
 * exchange's result into the next stage, and NetworkPickFade hands over to nextState once alpha
 * reaches its end. StartNetworkBattle is entered twice, first to start the battle and then, with
 * battleStep changed, to return to the menu. The drawing functions only read the pick state.
 */
#include "menus/party_pick.h"

#include <cstdio>
#include <cstring>

#include "battle/battle_state.h"
#include "battle_net/battle_records.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/menu_field_links.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/doll_pictures.h"
#include "battle_scene/network_battle_links.h"
#include "battle_net/network_session.h"
#include "battle_net/replay_files.h"
#include "data/progress.h"
#include "data/puppet.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "framework/fonts.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/text_draw.h"
#include "menus/menu_screen.h"
#include "menus/status_screen.h"
#include "menus/network_menu.h"
#include "menus/network_menu_images.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/network.h"
#include "platform/random.h"
#include "platform/text.h"

NetworkPickRecord NetworkPick;

const uint8_t NetworkBattleBackgrounds[kNetworkBackgroundCount] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 18, 21, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 38, 39, 40, 41, 42, 43, 44,
};

namespace {

bool Empty(const StoredPuppet puppets[6], int slot) {
    PuppetRecord p{};
    DecodePuppetRecord(&puppets[slot], &p);
    return p.species == 0;
}

// The first non-empty slot met from `slot` going by `step` (at most `tries`
// steps); `slot` itself when none is.
int SkipEmpty(const StoredPuppet puppets[6], int slot, int step, int tries) {
    int s = slot;
    for (int i = 0; i < tries; ++i) {
        // Adding 6 before the second remainder keeps a backward step in range: slot 0 with step -1
        // gives -1, then 5. The starting slot is tested only when the steps wrap back to it, so
        // step 2 from slot 1 tries 3, 5, 1.
        s = ((s + step) % 6 + 6) % 6;
        if (!Empty(puppets, s)) return s;
    }
    return slot;
}

// Closes the gap so that the picks stay packed at the front in pick order: removing position 0
// from 4, 1, 3 leaves 1, 3 and a free 255. The position must be below picked, since the count
// drops by one unconditionally.
void RemovePosition(PickGridRecord& g, int position) {
    for (int i = position; i < 5; ++i) g.positions[i] = g.positions[i + 1];
    g.positions[5] = 255;
    --g.picked;
}

// The own full record's six puppets as slots for the status view.
PuppetSlot g_statusSlots[6];

}  // namespace

void ResetPickGrid(PickGridRecord& grid, int32_t pickCount) {
    grid = PickGridRecord{};
    // The fresh record leaves zeros here, and 0 is a real slot, so each position has to be marked
    // free explicitly.
    for (int32_t& p : grid.positions) p = 255;
    grid.pickCount = pickCount;
}

// The pick position (0-5) of `slot`, or -1.
static int PickPositionOf(const PickGridRecord& grid, int slot) {
    for (int i = 0; i < grid.picked && i < 6; ++i)
        if (grid.positions[i] == slot) return i;
    return -1;
}

// The column's other slot, or the nearest non-empty one below it (the cursor
// stays when that column is empty).
static int OtherColumn(const StoredPuppet puppets[6], int c) {
    const int other = c % 2 == 0 ? c + 1 : c - 1;
    if (!Empty(puppets, other)) return other;
    // Two steps of 2 cover the rest of that column, wrapping at the bottom: from slot 4 the
    // neighbour is 5, then 1 and 3 are tried. Getting the neighbour itself back means that none
    // was filled.
    const int below = SkipEmpty(puppets, other, 2, 2);
    return below == other ? c : below;
}

// Applies one frame's keys to the record and reports only what the caller must act on, a confirmed
// pick or a request for the status view. Confirming takes three picks, not pickCount: with a
// pickCount of 6 the player may also stop at three, four or five, and the remaining positions stay
// 255.
PickGridAction PickGridInput(PickGridRecord& g, const StoredPuppet puppets[6]) {
    // Taken from the picks the frame starts with: the OK button shows from the
    // frame after the pick that allows it, and goes the frame after a removal.
    g.canConfirm = g.picked > 2 ? 1 : 0;
    // Every rule of the frame has its turn, each where the earlier ones left
    // the cursor: first the keys of the OK button, then those of the grid.
    // Left and right share one rule (switch the column): together they switch
    // it once. A key that left the OK button has acted and is not read again
    // in the grid; a cursor that lands on the OK button leaves the grid's
    // later keys for another frame. The exchange and the status view end the
    // frame.
    bool downActed = false, upActed = false, cancelActed = false;
    if (g.onOk && MenuCursorRepeat(ButtonDown)) {
        g.onOk = 0;
        g.cursor = Empty(puppets, 0) ? SkipEmpty(puppets, 0, 1, 5) : 0;
        PlaySoundEffect(SoundCursor);
        downActed = true;
    }
    if (g.onOk && MenuCursorRepeat(ButtonUp)) {
        g.onOk = 0;
        g.cursor = Empty(puppets, 5) ? SkipEmpty(puppets, 5, -1, 5) : 5;
        PlaySoundEffect(SoundCursor);
        upActed = true;
    }
    if (g.onOk && MenuPress(ButtonCancel)) {
        g.onOk = 0;
        if (g.picked > 0) {
            // The slot is read before RemovePosition overwrites its entry, so that the cursor
            // returns to the puppet just taken back.
            g.cursor = g.positions[g.picked - 1];
            RemovePosition(g, g.picked - 1);
        }
        PlaySoundEffect(SoundCancel);
        // onOk is 0 from here on, so without this mark the grid's own Cancel rule could take back
        // a second pick in the same frame.
        cancelActed = true;
    }
    if (g.onOk && MenuPress(ButtonConfirm) && g.canConfirm) {
        PlaySoundEffect(SoundConfirm);
        return PickGridConfirm;
    }
    if (!g.onOk && !downActed && MenuCursorRepeat(ButtonDown)) {
        const int c = g.cursor;
        const int below = (c + 2) % 6;
        // Once OK is available, Down moves on only to a filled slot directly beneath and otherwise
        // goes to OK. Before that it stays in the column and wraps, so from slot 4 it tries 0,
        // then 2.
        if ((!Empty(puppets, below) && c + 2 < 6) || !g.canConfirm) g.cursor = SkipEmpty(puppets, c, 2, 3);
        else g.onOk = 1;
        PlaySoundEffect(SoundCursor);
    }
    if (!g.onOk && !upActed && MenuCursorRepeat(ButtonUp)) {
        const int c = g.cursor;
        // From the top row Up reaches OK when three are picked. Otherwise a step of 4 is two slots
        // back modulo 6, which keeps the column: from slot 0 it tries 4, then 2.
        if (c < 2 && g.picked > 2) g.onOk = 1;
        else g.cursor = SkipEmpty(puppets, c, 4, 3);
        PlaySoundEffect(SoundCursor);
    }
    if (!g.onOk && (MenuCursorRepeat(ButtonLeft) || MenuCursorRepeat(ButtonRight))) {
        g.cursor = OtherColumn(puppets, g.cursor);
        PlaySoundEffect(SoundCursor);
    }
    if (!g.onOk && MenuPress(ButtonConfirm)) {
        const int position = PickPositionOf(g, g.cursor);
        if (position >= 0) {
            RemovePosition(g, position);
            PlaySoundEffect(SoundCancel);
        } else if (g.picked < g.pickCount && !Empty(puppets, g.cursor)) {
            g.positions[g.picked++] = g.cursor;
            PlaySoundEffect(SoundConfirm);
            // A complete pick jumps to OK, which also makes the Cancel and Menu rules below skip
            // this frame.
            if (g.picked == g.pickCount) g.onOk = 1;
        } else {
            PlaySoundEffect(SoundRefusal);
        }
    }
    if (!g.onOk && !cancelActed && MenuPress(ButtonCancel)) {
        if (g.picked > 0) {
            RemovePosition(g, g.picked - 1);
            PlaySoundEffect(SoundCancel);
        } else {
            PlaySoundEffect(SoundRefusal);
        }
    }
    if (!g.onOk && MenuPress(ButtonMenu)) {
        PlaySoundEffect(SoundConfirm);
        return PickGridStatus;
    }
    return PickGridNone;
}

// --- The network pick ------------------------------------------------------------------

namespace {

NetworkPickRecord& k = NetworkPick;

// alpha is left as it stands, so for a full fade it has to be at the far end: 0 before a fade out,
// 255 before a fade in.
void PickFadeTo(NetworkSceneState nextState, bool out) {
    k.fadeOut = out ? 1 : 0;
    NetworkMenu.state = NetStatePickFade;
    NetworkMenu.nextState = nextState;
}

// The pick has ended with a failure: back to the menu's "Disconnected." page.
void PickFailed() {
    NetworkMenu.state = NetStateBattle;
    // Sends StartNetworkBattle into its return branch, where errorFlag selects the error page.
    // Called after a PickFadeTo in the same frame, this function replaces the fade's state.
    k.battleStep = BattleStartBack;
    k.errorFlag = 1;
}

// Copies the grid into the session and moves on to the exchange step. The count stored is the
// rule's pickCount and not the number picked, so four picks out of 6 go as four slots followed by
// two 255s.
void BeginExchange() {
    NetworkSessionRecord& s = NetworkSession;
    for (int i = 0; i < 6; ++i) s.picks[i] = uint8_t(k.grid.positions[i] < 6 ? k.grid.positions[i] : 255);
    s.pickCount = k.grid.pickCount;
    s.picksSent = 0;
    k.step = PickExchanging;
}

// The slots are rebuilt on each opening. They live at file scope because the status list is given
// their addresses, and its scene runs after this call has returned.
void OpenPickStatusView() {
    ClearStatusSelection();
    for (int i = 0; i < 6; ++i) {
        CopySlotRecord(&BattlePartyRecords.ownFull.puppets[i], g_statusSlots[i], 1);
        AddStatusEntry(uint8_t(i), &g_statusSlots[i]);
    }
    OpenStatusScreen(uint8_t(k.grid.cursor), NetworkScene, StatusModeBattleReview, 1);
    CurrentScene = StatusScene;
}

void PickBackground() { PickedBattleBackground = NetworkBattleBackgrounds[GetRandom(kNetworkBackgroundCount - 1)]; }

}  // namespace

// Expects both full party records to be filled, since the names shown are taken from them here.
// The time limit starts before the fade-in, so the fade's frames count against it.
void BeginNetworkPartyPick() {
    k.alpha = 255;
    NetworkMenu.state = NetStatePickFade;
    NetworkMenu.nextState = NetStatePick;
    k.fadeOut = 0;
    k.step = PickChoosing;
    ResetPickGrid(k.grid, Settings.networkRules == 0 ? 3 : 6);
    MusicState.requestedBgm = 95;
    StartNetworkTimer(kPickTimeLimitMs);
    PartyRecordShownName(BattlePartyRecords.ownFull, k.ownName);
    PartyRecordShownName(BattlePartyRecords.peerFull, k.peerName);
}

void NetworkPickUpdate() {
    const StoredPuppet* own = BattlePartyRecords.ownFull.puppets;
    switch (k.step) {
    case PickChoosing: {
        if (NetworkTimeLeft() < 1) {
            // Free positions are filled with the lowest unpicked slots: with a pickCount of 3 and
            // only slot 4 picked, the result is 4, 0, 1.
            for (int slot = 0; slot < 6 && k.grid.picked < k.grid.pickCount; ++slot)
                if (PickPositionOf(k.grid, slot) < 0) k.grid.positions[k.grid.picked++] = slot;
            BeginExchange();
            return;
        }
        const PickGridAction action = PickGridInput(k.grid, own);
        if (action == PickGridConfirm) {
            BeginExchange();
        } else if (action == PickGridStatus) {
            // The fade out ends in this same state, and the step set next then opens the view. The
            // time left is not checked again until the step is back at PickChoosing.
            PickFadeTo(NetStatePick, true);
            k.step = PickStatusOpen;
        }
        // A connection lost on this frame ends the pick whatever was pressed.
        if (GetNetWorkAcceptState(NetworkConnection()) != 1) PickFailed();
        return;
    }
    case PickExchanging: {
        // Zero means done and a negative result failure; a positive one changes nothing, so the
        // call is repeated on the next update.
        const int result = ExchangePickedParty();
        if (result == 0) {
            PlaySoundEffect(SoundStart);
            PickFadeTo(NetStateBattle, true);
            k.battleStep = BattleStartNetwork;
            k.errorFlag = 0;
        } else if (result < 0) {
            PickFailed();
        }
        return;
    }
    case PickStatusOpen:
        OpenPickStatusView();
        k.step = PickStatusBack;
        return;
    case PickStatusBack:
        PickFadeTo(NetStatePick, false);
        k.step = PickChoosing;
        return;
    default: k.step = PickChoosing; return;
    }
}

void NetworkPickFade() {
    // Steps of 12 do not divide 255, so a full fade takes 22 frames, the last one overshooting
    // (252 to 264, or 3 to -9) and being clamped. The state changes on that same frame.
    if (k.fadeOut) {
        k.alpha += 12;
        if (k.alpha >= 255) {
            k.alpha = 255;
            NetworkMenu.state = NetworkMenu.nextState;
        }
    } else {
        k.alpha -= 12;
        if (k.alpha <= 0) {
            k.alpha = 0;
            NetworkMenu.state = NetworkMenu.nextState;
        }
    }
}

// Handles both ends of the battle. A successful start leaves NetworkMenu.state alone and sets
// battleStep to BattleStartBack, so the next call, once the network scene runs again, takes the
// return branch.
void StartNetworkBattle() {
    switch (k.battleStep) {
    case BattleStartNetwork:
    case BattleStartReplay: {
        PickBackground();
        if (k.battleStep == BattleStartNetwork) {
            BeginReplayRecording();
            StartBattle(NetworkScene, BattleNetwork, 0, BattlePartyRecords.ownPicked.sharedSeed, 0);
        } else {
            // The replay's records have to be read before StartBattle, which takes its seed from
            // ownPicked.
            if (!ReadReplayRecords(BattlePartyRecords.ownPicked, BattlePartyRecords.peerPicked)) {
                // A damaged file plays nothing: back to the menu's error page.
                k.battleStep = BattleStartBack;
                k.errorFlag = 0;
                CloseReplayFile();
                NetworkMenu.errorCode = NetErrorVersion;
                NetworkMenu.state = NetStateFade;
                NetworkMenu.nextState = NetStateMenu;
                NetworkMenu.fadeOut = 0;
                NetworkMenu.alpha = 255;
                NetworkMenu.logicPage = NetPageError;
                NetworkMenu.drawnPage = NetPageError;
                PlaySoundEffect(SoundRefusal);
                return;
            }
            StartBattle(NetworkScene, BattleReplay, 0, BattlePartyRecords.ownPicked.sharedSeed, 0);
        }
        k.battleStep = BattleStartBack;
        k.errorFlag = 0;
        // A saved row outside the table falls back to row 0, which keeps the lookup below within
        // BattleMusicTable.
        const int32_t row = Progress.netBattleMusic >= 0 && Progress.netBattleMusic < kBattleMusicRows
                                ? Progress.netBattleMusic : 0;
        MusicState.requestedBgm = BattleMusicTable[row].music;
        CurrentScene = BattleScene;
        return;
    }
    case BattleStartBack:
    default: {
        k.battleStep = BattleStartNetwork;
        NetworkMenu.state = NetStateFade;
        NetworkMenu.nextState = NetStateMenu;
        NetworkMenu.fadeOut = 0;
        NetworkMenu.alpha = 255;
        // Set by PickFailed and cleared when a battle starts, so a finished battle comes back to
        // the main page and a lost pick to the error page.
        if (k.errorFlag) {
            NetworkMenu.errorCode = NetErrorDisconnected;
            NetworkMenu.logicPage = NetPageError;
            NetworkMenu.drawnPage = NetPageError;
        } else {
            NetworkMenu.logicPage = NetPageMain;
            NetworkMenu.drawnPage = NetPageMain;
        }
        TearDownNetworkSession();
        MusicState.requestedBgm = BattleFieldLink.mapMusic();
        CloseReplayFile();
        NetworkSession.connection = 0;
        return;
    }
    }
}

// --- Drawing -----------------------------------------------------------------------------

namespace {

// Draws an image at twice its size: one of 100 by 50 at (34, 190) reaches to (234, 290). A handle
// of 0 or below draws nothing.
void Draw2(int x, int y, int image) {
    if (image <= 0) return;
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    DrawImageStretched(x, y, x + w * 2, y + h * 2, image, 1);
}

uint32_t White() { return MakeColor(255, 255, 255); }

}  // namespace

void FormatKeyHint(char* out, int size, uint8_t button, const char* rest) {
    std::snprintf(out, size_t(size), "Press %s %s", KeyHintName(Button(button)), rest);
}

void DrawPickParty(const PickImages& images, const StoredPuppet puppets[6], int left, const PickGridRecord* grid) {
    for (int s = 0; s < 6; ++s) {
        PuppetRecord p{};
        DecodePuppetRecord(&puppets[s], &p);
        // Cells are 208 apart across and 124 down: slot 3 with left 34 lands at (242, 314).
        // DrawPickedSlots and DrawPickCursor repeat these numbers and have to change with them.
        const int x = left + 208 * (s % 2), y = 190 + 124 * (s / 2);
        Draw2(x, y, images.selectBase);
        if (p.species == 0) continue;
        DrawImageStretched(x + 8, y + 8, x + 88, y + 88, GetDollIconHandle(p.species), 1);
        const DollStyle& style = GetDollSpecies(p.species).styles[p.style & 3];
        for (int t = 0; t < 2; ++t) {
            // A second type of 0 means there is none. The range test keeps type - 1 within the 18
            // icons.
            const int type = t == 0 ? style.type1 : style.type2;
            if ((t == 0 || type != 0) && type >= 1 && type <= 18) Draw2(x + 100 + 28 * t, y + 12, images.elmIcon[type - 1]);
        }
        char level[32], digits[24];
        FormatFullWidthNumber(digits, sizeof digits, GetPuppetLevel(p), 1);
        std::snprintf(level, sizeof level, "Lv.%s", digits);
        // The level and the style mark stand below the line where a picked
        // slot's "- n -" is written (y + 30 to y + 46).
        DrawText(x + 100, y + 54, level, White(), FontHandles.medium);
        if (style.kind < 7) Draw2(x + 100, y + 80, CommonImages.styleIcon[style.kind]);
        if (p.heldItem) DrawRect(x + 170, y + 58, x + 182, y + 70, MakeColor(255, 200, 0), 1);
        if (grid && !grid->onOk && grid->cursor == s) {
            SetBlendMode(18, 128);
            Draw2(x, y, images.selectBase);
            SetBlendMode(17, 255);
        }
    }
}

void DrawPickedSlots(const PickImages& images, const PickGridRecord& grid) {
    for (int position = 0; position < grid.picked && position < 6; ++position) {
        const int s = grid.positions[position];
        // A free position holds 255, which has no cell to draw on.
        if (s < 0 || s > 5) continue;
        SetBlendMode(17, 128);
        Draw2(34 + 208 * (s % 2), 190 + 124 * (s / 2), images.selectBlack);
        SetBlendMode(17, 255);
        char label[32], number[8];
        FormatFullWidthNumber(number, sizeof number, position + 1, 1);
        std::snprintf(label, sizeof label, "- %s -", number);
        DrawTextCenteredScaled(130 + 208 * (s % 2), 220 + 124 * (s / 2), White(), 1.0, 1.0, label, FontHandles.medium);
    }
}

void DrawPickCursor(const PickImages& images, const PickGridRecord& grid) {
    if (grid.canConfirm) Draw2(816, 638, images.okCommand);
    if (grid.onOk) Draw2(814, 636, images.selectCsr);
    else Draw2(30 + 208 * (grid.cursor % 2), 186 + 124 * (grid.cursor / 2), images.selectCsr);
}

void DrawNetworkPick() {
    const PickImages& images = NetworkImages.pick;
    Draw2(0, 0, images.selectBack);
    const int32_t rules = Settings.networkRules >= 0 && Settings.networkRules < 3 ? Settings.networkRules : 0;
    DrawTextCenteredScaled(480, 32, White(), 1.0, 1.0, kNetworkRuleNames[rules], FontHandles.medium);
    const BattlePartyRecord* records[2] = {&BattlePartyRecords.ownFull, &BattlePartyRecords.peerFull};
    const char* names[2] = {k.ownName, k.peerName};
    const int centres[2] = {234, 726}, marks[2] = {30, 522};
    for (int side = 0; side < 2; ++side) {
        // The extra zero byte ends a name that fills all 32 bytes.
        char name[33] = {};
        std::memcpy(name, names[side], 32);
        DrawTextCenteredScaled(centres[side], 118, White(), 1.0, 1.0, name, FontHandles.medium);
        const uint8_t pref = records[side]->recordingPreference;
        if (pref == 1) DrawText(marks[side], 118, "!", MakeColor(0, 0, 255), FontHandles.medium);
        if (pref == 2) DrawText(marks[side], 118, "@", MakeColor(255, 0, 0), FontHandles.medium);
    }
    DrawPickParty(images, records[0]->puppets, 34, &k.grid);
    DrawPickParty(images, records[1]->puppets, 526, nullptr);
    DrawPickedSlots(images, k.grid);
    DrawPickCursor(images, k.grid);
    if (k.step == PickExchanging) {
        DrawTextCenteredScaled(480, 652, White(), 1.0, 1.0, "Standby...", FontHandles.medium);
    } else {
        // Below zero the clock shows 0:00. Whole seconds are cut, not rounded: 95400 ms gives 95
        // and so 1:35.
        const int32_t left = NetworkTimeLeft() < 0 ? 0 : NetworkTimeLeft();
        const int seconds = int(left / 1000);
        char time[16];
        std::snprintf(time, sizeof time, "%d:%02d", seconds / 60, seconds % 60);
        const uint32_t colour = seconds >= 30 ? MakeColor(0, 0, 0)
                                : seconds >= 10 ? MakeColor(255, 128, 0) : MakeColor(255, 0, 0);
        DrawTextCenteredScaled(480, 566, colour, 1.0, 1.0, time, FontHandles.medium);
        DrawTextCenteredScaled(480, 630, White(), 1.0, 1.0, "Choose Puppets to battle.", FontHandles.medium);
        char hint[64];
        FormatKeyHint(hint, sizeof hint, ButtonMenu, "to see a Puppet's stats.");
        DrawTextCenteredScaled(480, 676, White(), 1.0, 1.0, hint, FontHandles.medium);
    }
    DrawFadeOverlay(k.alpha);
}
