#include "menus/menus_pending.h"

#include <cstring>

#include "archive/data_file.h"
#include "data/scrambler.h"
#include "framework/scenes.h"
#include "framework/title_scene.h"
#include "menus/party_menu.h"

namespace {

// Scenes that are not built yet go straight back to the title.
void BackToTitle() {
    TitleState.step = 0;
    CurrentScene = TitleScene;
}

}  // namespace

void RegisterPendingMenuScenes() {
    for (uint8_t scene : {EndingScene})
        SetSceneUpdate(scene, BackToTitle);
}

int LoadEndingData() {
    UseGameArchiveSettings();
    return 0;
}
