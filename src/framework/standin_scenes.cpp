/*
 * Gives callers of the field, menu, battle and network code something to link against and run. A
 * scene update here does no work of its own: it resets the title's step and makes the title the
 * current scene, so the visit ends with that call. The set-up and loading functions are empty
 * except two, which mark the loading screen's pictures as present and select the archive settings.
 * The records are plain globals that start at zero.
 */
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

// Scenes that are not built yet go straight back to the title.
void BackToTitle() {
    // The step is reset along with the scene, so the title starts from its beginning and not from
    // the step it was left at.
    TitleState.step = 0;
    CurrentScene = TitleScene;
}

}  // namespace

uint8_t FieldStep = 0;
// Indexed by picture number; entries outside the range set in CreateFieldSurfaces stay 0, which
// reads as no such picture.
uint8_t ObjectPictureFlags[1024];
void FieldSceneUpdate() { BackToTitle(); }
int CreateFieldSurfaces() {
    // The loading screen's walking figures 401-531 are in every data set.
    for (int i = 401; i <= 531; ++i) ObjectPictureFlags[i] = 1;
    // No render target is made here, so the -1 answer cannot occur.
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
    // Only the loader's side effect is kept: the archive settings are in force afterwards, though
    // no ending data is read.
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

void RegisterSkillAnims() {}
void RegisterSkillRules() {}

void InitBattleSides() {}
void InitCommandPackets() {}
void InitMenuRecords() {}
void InitTournamentPartyRecord() {}
void ClearEventBuffer() {}
void LoadSexSelectPrompt() {}
void InitNetworkPartyRecords() {}
void InitFieldMapValues() {}
