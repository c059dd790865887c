#include "framework/standin_scenes.h"

#include <cstdio>

#include "archive/data_file.h"
#include "framework/constants.h"
#include "framework/frame_loop.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/input_counters.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/input.h"

namespace {

// The stand-in title: a plain screen that follows the menu life cycle.
struct TitleStandInState {
    uint8_t step;
    int32_t fadeLevel;
    uint8_t nextScene;
};
TitleStandInState TitleState;

// Scenes that are not built yet go straight back to the title.
void BackToTitle() {
    TitleState.step = 0;
    CurrentScene = TitleScene;
}

void DrawTitlePlaceholder() {
    if (DrawFrameFlag != 1) return;
    DrawRect(0, 0, 960, 720, MakeColor(32, 48, 96), 1);
    DrawRect(240, 300, 720, 420, MakeColor(200, 200, 230), 0);
    DrawFadeOverlay(TitleState.fadeLevel);
}

}  // namespace

uint8_t TitleSceneUpdate() {
    TitleStandInState& t = TitleState;
    switch (t.step) {
    case 0:
        t.fadeLevel = 255;
        t.step = 1;
        [[fallthrough]];
    case 1:
        QueueTitleImages();
        if (LoadsPending()) return TitleScene;
        t.step = 2;
        [[fallthrough]];
    case 2:
        if (StepFadeIn(t.fadeLevel)) t.step = 3;
        break;
    case 3:
        if (GetButtonCount(5) == 1 || GetButtonCount(12) == 1) {
            PlaySoundEffect(3);
            t.nextScene = FieldScene;
            t.step = 4;
        } else if (GetButtonCount(6) == 1 || GetKeyCount(KeyEscape) == 1) {
            PlaySoundEffect(4);
            t.nextScene = QuitScene;
            t.step = 4;
        }
        break;
    case 4:
        if (StepFadeOut(t.fadeLevel)) t.step = 5;
        break;
    default:
        t.step = 0;
        CurrentScene = t.nextScene;
        return t.nextScene == FieldScene ? FieldScene : TitleScene;
    }
    DrawTitlePlaceholder();
    return TitleScene;
}

void PrepareTitleScreen() { TitleState = {}; }
void QueueTitleImages() {}

OpeningStateRecord OpeningState;
void OpeningSceneUpdate() { BackToTitle(); }
void QueueOpeningMovie() {}

OptionsStateRecord OptionsState;
int OpenOptions(uint8_t returnScene) {
    OptionsState.returnScene = returnScene;
    OptionsState.phase = 0;
    return 0;
}
// No options page yet: leaving at once saves the settings and confirms them.
void OptionsSceneUpdate() { CloseOptionsAndSave(); }

uint8_t FieldStep = 0;
uint8_t ObjectPictureFlags[1024];
void FieldSceneUpdate() { BackToTitle(); }
int CreateFieldSurfaces() {
    // The loading screen's walking figures 401-531 are in every data set.
    for (int i = 401; i <= 531; ++i) ObjectPictureFlags[i] = 1;
    return 0;
}
void BuildChipAtlas() {}
void InitTalkImages() {}
void ResetField() {}
void QueueFieldCommonImages() {}

void TownMapSceneUpdate() { BackToTitle(); }
void TextInputSceneUpdate() { BackToTitle(); }
void EncyclopediaSceneUpdate() { BackToTitle(); }
void PartyMenuSceneUpdate() { BackToTitle(); }
void StatusSceneUpdate() { BackToTitle(); }
void ReinforceSceneUpdate() { BackToTitle(); }
void ReincarnationSceneUpdate() { BackToTitle(); }
void CostumeSceneUpdate() { BackToTitle(); }
void ItemSceneUpdate() { BackToTitle(); }
void PuppetBoxSceneUpdate() { BackToTitle(); }
void ProfileSceneUpdate() { BackToTitle(); }
void EndingSceneUpdate() { BackToTitle(); }
void ReleaseMarkedDollImages() {}
void LoadDollImageFlags() {}
void LoadDollSealMapMessages() {}
void InitTownMapScreen() {}
void LoadDollCaptions() {}
void LoadTournamentEntrants() {}
int LoadEndingData() {
    UseGameArchiveSettings();
    return 0;
}

ItemScreenMemoryRecord ItemScreenMemory;
EncyclopediaCursorRecord EncyclopediaCursor;
TournamentPickRecord TournamentPick;
uint16_t CurrentOperatorId = 0;
void ClearDollOperator() {}

void BattleSceneUpdate() { BackToTitle(); }
void TournamentPickSceneUpdate() { BackToTitle(); }
void NetworkSceneUpdate() { BackToTitle(); }
void ClearReplayStream() {}

namespace {
uint64_t PlayTimeFrames = 0;
}
void ResetNewGame() {}
void AddPlayTimeFrame() { PlayTimeFrames += 1; }
uint64_t GetPlayTimeFrames() { return PlayTimeFrames; }

void LoadMessageLines(const char* path, const char* prefix, char* lines, int count, int lineSize) {
    UseGameArchiveSettings();
    const int file = OpenDataFile(path, 0);
    for (int i = 0; i < count; ++i) {
        char line[256] = "";
        const bool read = file != 0 && DataFileAtEnd(file) == 0 && ReadDataFileLine(line, sizeof line, file) > 0;
        // A missing or empty line becomes the prefix and its number.
        if (!read) std::snprintf(line, sizeof line, "%s%03d", prefix, i);
        // Longer lines are cut to what the table holds.
        char* out = lines + static_cast<size_t>(i) * lineSize;
        std::snprintf(out, static_cast<size_t>(lineSize), "%s", line);
    }
    if (file != 0) CloseDataFile(file);
}

void RegisterSkillAnims() {}
void RegisterSkillRules() {}
// No update check yet: report the running version, so nothing is offered.
double FetchLatestVersion() { return ProgramVersion; }
int OfferUpdate(double latestVersion) { return 0; }

void DrawGameScreenToWindow() {
    if (DrawFrameFlag != 1) return;
    SetDrawTarget(kBackBuffer);
    DrawImage(0, 0, MainScreen, 0);
}

void InitBattleSides() {}
void InitCommandPackets() {}
void InitMenuRecords() {}
void InitTournamentPartyRecord() {}
void ClearEventBuffer() {}
void LoadSexSelectPrompt() {}
void InitProgressRecords() {}
void InitSaveHeader() {}
void InitNetworkPartyRecords() {}
void InitFieldMapValues() {}
