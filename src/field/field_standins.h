// Stand-ins for the field's parts still to come: the player's movement and
// control, the map objects, the camera queue, the event interpreter, talks,
// the pause menu, the map transfer, the event layers, the weather and the
// town-map tables. Each has the name its callers use and does the least the
// field needs: the player stands at the map's start marker and walks tile by
// tile with the direction buttons, objects stand at their start positions, and
// nothing else moves.
#pragma once

#include <cstdint>

// --- Player --------------------------------------------------------------------
enum MoveFormId : uint8_t { MoveFormWalk = 0, MoveFormDoll = 1, MoveFormBoat = 2 };
struct PlayerMoveStateRecord {
    float x, y;            // tile position
    float pixelX, pixelY;  // drawn centre
    uint8_t facing;        // 1 down, 2 left, 3 right, 4 up
    uint8_t floor;
    uint8_t moveForm;
    uint8_t hidden;
    uint16_t arrivalObject;
    int32_t stepCounter;   // frames left of the current step
};
extern PlayerMoveStateRecord PlayerMoveState;
// The player's walking chips (girl, boy), boat sheet and flash picture.
struct PlayerImagesRecord {
    int chips[2][48];
    int boat[16];
    int flash;
};
extern PlayerImagesRecord PlayerImages;

void ResetPlayerMovement();
void PlacePlayerOnMapEntry();
void UpdatePlayerControl();
int32_t UpdatePlayerMovement();
void DrawPlayer(int pass, float cameraX, float cameraY);
void DrawPlayerOverlay(float cameraX, float cameraY);

// --- Objects -------------------------------------------------------------------
struct FieldObjectStateRecord {
    uint8_t active;
    uint8_t floor;
    float x, y;          // tile position
    uint16_t tileLink;   // the object it stands on
    uint8_t stacked;     // another object stands on it
};
extern FieldObjectStateRecord FieldObjectState[1024];
void ResetFieldObjects();
void UpdateFieldObjects();
void DrawFieldObject(uint16_t object, int pass, float cameraX, float cameraY);
void DrawObjectEmote(uint16_t object, float cameraX, float cameraY);

// --- Camera --------------------------------------------------------------------
extern float CameraOffset[2];  // scripted scroll in map pixels
void ResetCameraQueue();
void StepCameraQueue();

// --- Events, talks, pause menu ------------------------------------------------------
extern uint8_t EventInputLock;
void ResetEventSystem();
void RunEventCommands();
void ResetTalkWindow();
void DrawTalkWindow();
void ResetPauseMenu();
void UpdatePauseMenu();
void DrawPauseMenu();

// --- Map transfer and screen layers ---------------------------------------------------
struct MapTransferRecord {
    uint8_t active;
    int32_t counter;
    uint8_t state;
};
extern MapTransferRecord MapTransfer;
void StepMapTransfer();
void DrawMapTransferFade();
void DrawEventOverlay();
void DrawEventLayer();
void DrawMoneyWindow();
void DrawBattleTransition();

// --- Weather -------------------------------------------------------------------
struct WeatherStateRecord {
    uint8_t baseWeather;
    uint8_t phase;
};
extern WeatherStateRecord WeatherState;
// The map's weather override (0-9), or 255 for none.
uint8_t GetMapWeatherOverride(uint16_t map);
void InitWeatherParticles();
void DrawWeather();
void ComposeWeatherLayer();
// Weather 6 draws the composed field in shimmering pieces.
void DrawHeatShimmer(int composed);

// --- Town map --------------------------------------------------------------------
void LoadTownMapData();
// The town-map location of a map; 255 for none.
uint8_t GetTownMapLocation(uint16_t map);
