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

static void DrawTournamentPick();

TournamentPickRecord TournamentPick;

namespace {

TournamentPickRecord& t = TournamentPick;
PickImages g_images;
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

void FadeTo(int32_t next, bool out) {
    t.state = 2;
    t.nextState = next;
    t.fadeOut = out ? 1 : 0;
}

void OpenStatusView() {
    ClearStatusSelection();
    for (int i = 0; i < 6; ++i) {
        CopySlotRecord(&BattlePartyRecords.tournament.puppets[i], g_statusSlots[i], 1);
        AddStatusEntry(uint8_t(i), &g_statusSlots[i]);
    }
    OpenStatusScreen(uint8_t(t.grid.cursor), TournamentPickScene, 2, 0);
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

static void FreeTournamentPickImages() {
    FreeScreenImages(kTournamentImages);
    CurrentScene = BattleScene;
    MusicState.requestedBgm = DollOperator.battleMusic ? DollOperator.battleMusic : 81;
    BattlePartyRecord& record = BattlePartyRecords.tournament;
    BattlePartyRecord copy;
    std::memcpy(&copy, &record, sizeof copy);
    for (StoredPuppet& p : record.puppets) p = EmptyStoredPuppet();
    for (int i = 0; i < t.grid.pickCount && i < 6; ++i)
        if (i < t.grid.picked && t.grid.positions[i] < 6) record.puppets[i] = copy.puppets[t.grid.positions[i]];
    if (DollOperator.copyParty) {
        for (int i = 0; i < 6; ++i) {
            StoredPuppet stored = record.puppets[i];
            PuppetRecord p;
            DecodePuppetRecord(&stored, &p);
            if (p.heldItem == kTrainedBoostItem) {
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
    case 0: {
        const PickGridAction action = PickGridInput(t.grid, BattlePartyRecords.tournament.puppets);
        if (action == PickGridConfirm) {
            t.step = 1;
        } else if (action == PickGridStatus) {
            FadeTo(3, true);
            t.step = 2;
        }
        return;
    }
    case 1:
        PlaySoundEffect(1);
        FadeTo(4, true);
        return;
    case 2:
        OpenStatusView();
        t.step = 3;
        return;
    case 3:
        FadeTo(3, false);
        t.step = 0;
        return;
    default: t.step = 0; return;
    }
}

void TournamentPickSceneUpdate() {
    switch (t.state) {
    case 0:
        ResetPickGrid(t.grid, TournamentPickState.pickCount > 0 && TournamentPickState.pickCount <= 6
                                  ? TournamentPickState.pickCount : 3);
        t.step = 0;
        t.alpha = 255;
        t.state = 1;
        break;
    case 1:
        QueueTournamentPickImages();
        if (LoadsPending()) break;
        FadeTo(3, false);
        break;
    case 2:
        TournamentPickFade();
        DrawTournamentPick();
        break;
    case 3:
        TournamentPickInput();
        DrawTournamentPick();
        break;
    case 4:
        FreeTournamentPickImages();
        t.state = 0;
        break;
    default: t.state = 0; break;
    }
}

// Frees the pictures and starts the battle.
static void DrawTournamentPick() {
    Draw2(0, 0, g_images.selectBack);
    const uint32_t white = MakeColor(255, 255, 255);
    DrawTextCenteredScaled(480, 32, white, 1.0, 1.0, "Puppet Dorudaz", FontHandles.medium);
    char name[33] = {};
    std::memcpy(name, Progress.playerName, 32);
    DrawTextCenteredScaled(234, 118, white, 1.0, 1.0, name, FontHandles.medium);
    std::memcpy(name, DollOperator.name, 32);
    DrawTextCenteredScaled(722, 118, white, 1.0, 1.0, name, FontHandles.medium);
    DrawPickParty(g_images, BattlePartyRecords.tournament.puppets, 34, &t.grid);
    DrawPickParty(g_images, DollOperator.puppets, 526, nullptr);
    DrawPickCursor(g_images, t.grid);
    DrawTextCenteredScaled(406, 630, white, 1.0, 1.0, "Choose Puppets to battle.", FontHandles.medium);
    char hint[64];
    FormatKeyHint(hint, sizeof hint, ButtonMenu, "to see a Puppet's stats.");
    DrawTextCenteredScaled(406, 676, white, 1.0, 1.0, hint, FontHandles.medium);
    DrawFadeOverlay(t.alpha);
}
