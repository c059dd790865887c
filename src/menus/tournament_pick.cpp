/*
 * Lets the player choose puppets for a tournament battle and then starts it.
 * TournamentPickSceneUpdate moves from setup and loading through a fade to input, and from there
 * through another fade to the start of the battle. The state says what a frame does, while the
 * step inside the input state survives the fades and the trip to the status screen, and so decides
 * what happens when input resumes. On leaving, the tournament record is rewritten to hold the
 * picked puppets alone.
 */
#include "menus/tournament_pick.h"

#include <cstring>

#include "battle/battle_state.h"
#include "battle_net/battle_records.h"
#include "battle_scene/battle_scene.h"
#include "data/data_paths.h"
#include "data/doll_operator.h"
#include "data/item_ids.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/sound_ids.h"
#include "framework/fonts.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/screen_images.h"
#include "framework/sound.h"
#include "framework/text_draw.h"
#include "menus/status_screen.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/system.h"

TournamentPickRecord TournamentPick;

namespace {

TournamentPickRecord& t = TournamentPick;
PickImages g_images;
// Kept at file level because the status screen's entries are given pointers to these slots, which
// must outlive OpenStatusView.
PuppetSlot g_statusSlots[6];

const ScreenImage kTournamentImages[] = {
    {"header2.png", &g_images.header2},
    {"return.png", &g_images.ret},
    {"returnCsr.png", &g_images.retCsr},
    {"selectBack.png", &g_images.selectBack},
    {"selectBase.png", &g_images.selectBase},
    {"selectBlack.png", &g_images.selectBlack},
    {"selectCsr.png", &g_images.selectCsr},
    {"okCommand.png", &g_images.okCommand},
    {"elmIcon.png", &g_images.elmIcon[0], ScreenImageKind::Divided, 18, 18, 1, 12, 8},
};

// Leaves alpha as it is, so a fade starts from the present darkness. Callers may set the step
// right after, since it is not looked at until the input state is reached.
void FadeTo(TournamentPickSceneState next, bool out) {
    t.state = TournamentPickFading;
    t.nextState = next;
    t.fadeOut = out ? 1 : 0;
}

void OpenStatusView() {
    ClearStatusSelection();
    for (int i = 0; i < 6; ++i) {
        CopySlotRecord(&BattlePartyRecords.tournament.puppets[i], g_statusSlots[i], 1);
        AddStatusEntry(uint8_t(i), &g_statusSlots[i]);
    }
    OpenStatusScreen(uint8_t(t.grid.cursor), TournamentPickScene, StatusModeBattleReview, 0);
    CurrentScene = StatusScene;
}

void Draw2(int x, int y, int image) {
    if (image <= 0) return;
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    DrawImageStretched(x, y, x + w * 2, y + h * 2, image, 1);
}

}  // namespace

static void QueueTournamentPickImages() { QueueScreenImages(kNetworkImageFolder, kTournamentImages); }

// Frees the pictures and starts the battle.
static void FreeTournamentPickImages() {
    FreeScreenImages(kTournamentImages);
    CurrentScene = BattleScene;
    // An operator with battle music 0 gets track 81.
    MusicState.requestedBgm = DollOperator.battleMusic ? DollOperator.battleMusic : 81;
    BattlePartyRecord& record = BattlePartyRecords.tournament;
    BattlePartyRecord copy{};
    // The picks are positions in the original order, and the record is about to be emptied and
    // refilled, so they must be read from a copy.
    std::memcpy(&copy, &record, sizeof copy);
    for (StoredPuppet& p : record.puppets) p = EmptyStoredPuppet();
    // Puppets move to the front in the order of picking: positions 4, 0, 2 fill slots 0, 1, 2 and
    // slots 3 to 5 stay empty. Places not picked also stay empty.
    for (int i = 0; i < t.grid.pickCount && i < 6; ++i)
        if (i < t.grid.picked && t.grid.positions[i] < 6) record.puppets[i] = copy.puppets[t.grid.positions[i]];
    // Has to follow the rebuilding above, so that the operator receives the chosen puppets in
    // their new order and not the full party.
    if (DollOperator.copyParty) {
        for (int i = 0; i < 6; ++i) {
            StoredPuppet stored = record.puppets[i];
            PuppetRecord p{};
            DecodePuppetRecord(&stored, &p);
            if (p.heldItem == kTrainedBoostItem) {
                // Only the operator's copy loses this item; the player's record keeps it. A puppet
                // without it is passed on in its stored form, with no new encoding.
                p.heldItem = 0;
                EncodePuppetRecord(&stored, &p);
            }
            DollOperator.puppets[i] = stored;
        }
    }
    ArrangeOperatorParty();
    StartBattle(FieldScene, BattleOperator, TournamentPickState.argument, uint32_t(GetMicrosecondCount()), 0);
}

static void TournamentPickFade() {
    if (t.fadeOut) {
        // A full fade takes 22 frames: 21 steps of 12 reach 252, and the next is cut to 255. The
        // state changes in that same frame, so the new state first runs on the following one.
        t.alpha += 12;
        if (t.alpha >= 255) {
            t.alpha = 255;
            t.state = t.nextState;
        }
    } else {
        t.alpha -= 12;
        if (t.alpha <= 0) {
            t.alpha = 0;
            t.state = t.nextState;
        }
    }
}

static void TournamentPickInput() {
    switch (t.step) {
    case TournamentPickPicking: {
        const PickGridAction action = PickGridInput(t.grid, BattlePartyRecords.tournament.puppets);
        if (action == PickGridConfirm) {
            t.step = TournamentPickConfirmed;
        } else if (action == PickGridStatus) {
            // Fades out and comes back to this same input state, where the step set below opens
            // the status screen once the picture is dark.
            FadeTo(TournamentPickInputState, true);
            t.step = TournamentPickOpeningStatus;
        }
        return;
    }
    case TournamentPickConfirmed:
        PlaySoundEffect(SoundStart);
        FadeTo(TournamentPickLeaving, true);
        return;
    case TournamentPickOpeningStatus:
        OpenStatusView();
        // Set before this scene runs again, so its first input frame after the status screen
        // starts the fade-in. The grid is not reset, and the picks made so far remain.
        t.step = TournamentPickBackFromStatus;
        return;
    case TournamentPickBackFromStatus:
        FadeTo(TournamentPickInputState, false);
        t.step = TournamentPickPicking;
        return;
    default: t.step = TournamentPickPicking; return;
    }
}

void TournamentPickSceneUpdate() {
    switch (t.state) {
    case TournamentPickSettingUp:
        // A requested count outside 1 to 6 becomes 3.
        ResetPickGrid(t.grid, TournamentPickState.pickCount > 0 && TournamentPickState.pickCount <= 6
                                  ? TournamentPickState.pickCount : 3);
        t.step = TournamentPickPicking;
        t.alpha = 255;
        t.state = TournamentPickLoading;
        break;
    case TournamentPickLoading:
        QueueTournamentPickImages();
        // Nothing is drawn while loads are pending; the pictures are queued again on each of these
        // frames. Alpha is still 255 here, so the fade-in starts from full cover.
        if (LoadsPending()) break;
        FadeTo(TournamentPickInputState, false);
        break;
    case TournamentPickFading:
        TournamentPickFade();
        DrawTournamentPick();
        break;
    case TournamentPickInputState:
        TournamentPickInput();
        DrawTournamentPick();
        break;
    case TournamentPickLeaving:
        FreeTournamentPickImages();
        // Makes the next visit start from setup, which it needs because the pictures were freed
        // and the old picks no longer apply.
        t.state = TournamentPickSettingUp;
        break;
    default: t.state = TournamentPickSettingUp; break;
    }
}

void DrawTournamentPick() {
    Draw2(0, 0, g_images.selectBack);
    const uint32_t white = MakeColor(255, 255, 255);
    DrawTextCenteredScaled(480, 32, white, 1.0, 1.0, "Puppet Dorudaz", FontHandles.medium);
    // The extra byte stays zero through both 32-byte copies, so a name that fills its field is
    // still terminated.
    char name[33] = {};
    std::memcpy(name, Progress.playerName, 32);
    DrawTextCenteredScaled(234, 118, white, 1.0, 1.0, name, FontHandles.medium);
    std::memcpy(name, DollOperator.name, 32);
    DrawTextCenteredScaled(722, 118, white, 1.0, 1.0, name, FontHandles.medium);
    DrawPickParty(g_images, BattlePartyRecords.tournament.puppets, 34, &t.grid);
    // The opponent's party gets no grid, as the picks belong to the player's side alone.
    DrawPickParty(g_images, DollOperator.puppets, 526, nullptr);
    DrawPickedSlots(g_images, t.grid);
    DrawPickCursor(g_images, t.grid);
    DrawTextCenteredScaled(406, 630, white, 1.0, 1.0, "Choose Puppets to battle.", FontHandles.medium);
    char hint[64];
    FormatKeyHint(hint, sizeof hint, ButtonMenu, "to see a Puppet's stats.");
    DrawTextCenteredScaled(406, 676, white, 1.0, 1.0, hint, FontHandles.medium);
    DrawFadeOverlay(t.alpha);
}
