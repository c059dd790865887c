#include "field/field_standins.h"

#include "data/progress.h"
#include "field/field_module.h"
#include "field/map_cells.h"
#include "field/map_files.h"
#include "platform/draw.h"

PlayerMoveStateRecord PlayerMoveState;
PlayerImagesRecord PlayerImages;
FieldObjectStateRecord FieldObjectState[1024];
float CameraOffset[2];
uint8_t EventInputLock = 0;
MapTransferRecord MapTransfer;
WeatherStateRecord WeatherState;

// --- Player --------------------------------------------------------------------

void ResetPlayerMovement() {
    PlayerMoveState = {};
    PlayerMoveState.x = Progress.playerX;
    PlayerMoveState.y = Progress.playerY;
    const uint8_t facing = Progress.objectState2[0];
    PlayerMoveState.facing = facing >= 1 && facing <= 4 ? facing : 1;
}

void PlacePlayerOnMapEntry() {
    PlayerMoveStateRecord& p = PlayerMoveState;
    const MapObjectRecord& start = MapObjects[895];
    if (p.x == 0 && p.y == 0 && start.startX != 0 && start.startY != 0) {
        p.x = float(start.startX);
        p.y = float(start.startY);
        p.floor = start.startFloor;
    }
    if (p.arrivalObject != 0) {
        const MapObjectRecord& a = MapObjects[p.arrivalObject < 1024 ? p.arrivalObject : 0];
        p.x = float(a.startX);
        p.y = float(a.startY);
        p.floor = a.startFloor;
    }
    p.pixelX = p.x * 16 + 8;
    p.pixelY = p.y * 16 + 8;
    MarkPlayerCell(p.x, p.y, 1);
    MarkCellTile(p.floor, 1, p.x, p.y);
    MarkCellSprite(p.floor, 1, p.x, p.y);
}

void UpdatePlayerControl() {}

int32_t UpdatePlayerMovement() {
    // The player stands: its cell counts as occupied every frame.
    const PlayerMoveStateRecord& p = PlayerMoveState;
    MarkCellTile(p.floor, 0, p.x, p.y);
    MarkCellSprite(p.floor, 0, (p.pixelX - 8) / 16, (p.pixelY - 8) / 16);
    return 0;
}

void DrawPlayer(int pass, float cameraX, float cameraY) {
    const PlayerMoveStateRecord& p = PlayerMoveState;
    if (pass != 0 || p.hidden) return;
    const int set = Progress.sex > 1 ? 0 : Progress.sex;
    const int frame = (p.facing >= 1 && p.facing <= 4 ? p.facing - 1 : 0) * 3;
    DrawImage(int(p.pixelX - 16 + int(cameraX)), int(p.pixelY - 24 + int(cameraY)), PlayerImages.chips[set][frame], 1);
}

void DrawPlayerOverlay(float, float) {}

// --- Objects -------------------------------------------------------------------

void ResetFieldObjects() {
    for (int id = 1; id < 1024; ++id) {
        FieldObjectStateRecord& o = FieldObjectState[id];
        const MapObjectRecord& r = MapObjects[id];
        o = {};
        o.floor = r.startFloor;
        o.x = float(r.startX);
        o.y = float(r.startY);
        o.active = (r.startX != 0 || r.startY != 0) && IsMapObjectActive(CurrentMap, id) ? 1 : 0;
        if (o.active && r.stepOn == 0) SetCellObject(o.floor, uint16_t(id), 0, o.x, o.y);
    }
}

void UpdateFieldObjects() {
    const CellRect view = GetViewRect(true);
    for (int id = 1; id < 1024; ++id) {
        const FieldObjectStateRecord& o = FieldObjectState[id];
        if (!o.active || o.x < view.left || o.x >= view.right || o.y < view.top || o.y >= view.bottom) continue;
        AddObjectToDrawRow(int32_t(o.y) * 2 + 1, uint16_t(id));
    }
}

void DrawFieldObject(uint16_t object, int pass, float cameraX, float cameraY) {
    if (object >= 1024 || pass != 0) return;
    const FieldObjectStateRecord& o = FieldObjectState[object];
    const uint16_t image = MapObjects[object].image;
    if (!o.active || image >= 990) return;
    const uint8_t move = MapObjects[object].movement;
    const int facing = move >= 2 && move <= 4 ? move - 1 : 0;
    DrawImage(int(o.x * 16 - 8 + int(cameraX)), int(o.y * 16 - 16 + int(cameraY)), ObjectImages[image][facing * 3], 1);
}

void DrawObjectEmote(uint16_t, float, float) {}

// --- Camera, events, talks, pause menu ------------------------------------------------

void ResetCameraQueue() { CameraOffset[0] = CameraOffset[1] = 0; }
void StepCameraQueue() {}
void ResetEventSystem() { EventInputLock = 0; }
void RunEventCommands() {}
void ResetTalkWindow() {}
void DrawTalkWindow() {}
void ResetPauseMenu() {}
void UpdatePauseMenu() {}
void DrawPauseMenu() {}

// --- Map transfer and layers ------------------------------------------------------------

void StepMapTransfer() {}
void DrawMapTransferFade() {}
void DrawEventOverlay() {}
void DrawEventLayer() {}
void DrawMoneyWindow() {}
void DrawBattleTransition() {}

// --- Weather -------------------------------------------------------------------

uint8_t GetMapWeatherOverride(uint16_t) { return 255; }
void InitWeatherParticles() {}
void DrawWeather() {}
void ComposeWeatherLayer() {}
void DrawHeatShimmer(int composed) { DrawImage(-32, -152, composed, 0); }

// --- Town map --------------------------------------------------------------------

void LoadTownMapData() {}
uint8_t GetTownMapLocation(uint16_t) { return 255; }
