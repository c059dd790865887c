#include "field/field_standins.h"

#include "data/progress.h"
#include "field/field_module.h"
#include "field/map_cells.h"
#include "field/map_files.h"
#include "field/player_images.h"
#include "framework/input_counters.h"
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
    p.stepCounter = 0;
    MarkPlayerCell(p.x, p.y, 1);
    MarkCellTile(p.floor, 1, p.x, p.y);
    MarkCellSprite(p.floor, 1, p.x, p.y);
}

// A plain walk: a held direction button moves the player one tile in 8
// frames when the tile may be entered, else only turns the player.
void UpdatePlayerControl() {
    PlayerMoveStateRecord& p = PlayerMoveState;
    if (p.stepCounter != 0 || EventInputLock != 0) return;
    static const struct {
        Button button;
        uint8_t facing;
    } kDirections[4] = {{ButtonDown, 1}, {ButtonLeft, 2}, {ButtonRight, 3}, {ButtonUp, 4}};
    for (const auto& d : kDirections) {
        if (GetButtonCount(d.button) <= 0) continue;
        p.facing = d.facing;
        const float dx = p.facing == 2 ? -1.0f : p.facing == 3 ? 1.0f : 0.0f;
        const float dy = p.facing == 1 ? 1.0f : p.facing == 4 ? -1.0f : 0.0f;
        if (!CanPlayerEnter(p.x + dx, p.y + dy, p.x, p.y)) return;
        MarkPlayerCell(p.x, p.y, 0);
        p.x += dx;
        p.y += dy;
        MarkPlayerCell(p.x, p.y, 1);
        p.stepCounter = 8;
        return;
    }
}

int32_t UpdatePlayerMovement() {
    PlayerMoveStateRecord& p = PlayerMoveState;
    if (p.stepCounter > 0) {
        p.pixelX += (p.x * 16 + 8 - p.pixelX) / float(p.stepCounter);
        p.pixelY += (p.y * 16 + 8 - p.pixelY) / float(p.stepCounter);
        p.stepCounter -= 1;
    }
    MarkCellTile(p.floor, 0, p.x, p.y);
    MarkCellSprite(p.floor, 0, (p.pixelX - 8) / 16, (p.pixelY - 8) / 16);
    return p.stepCounter;
}

void DrawPlayer(int pass, float cameraX, float cameraY) {
    const PlayerMoveStateRecord& p = PlayerMoveState;
    if (pass != 0 || p.hidden) return;
    const int set = Progress.sex > 1 ? 0 : Progress.sex;
    const int stepping = p.stepCounter > 4 ? 1 + int(p.x + p.y) % 2 : 0;
    const int frame = (p.facing >= 1 && p.facing <= 4 ? p.facing - 1 : 0) * 3 + stepping;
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
void ResetTalkWindow() { FreeStandImages(); }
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
