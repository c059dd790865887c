/*
 * Runs the field as a scene in stages: FieldSceneUpdate queues a map's files, reads them, queues
 * its chip sets, sets the map up and then calls UpdateField once per frame. Loading goes through a
 * queue, so a stage waits for the pending count to reach zero before the next one uses what it
 * asked for. Image handles and surfaces live in global records kept from map to map, while the
 * chip atlas is redrawn for each one. RegisterFieldModule connects this to the framework's hooks
 * and gives the battle scene and the save code their access to the field.
 */
#include "field/field_module.h"

#include <cstdio>
#include <vector>

#include "battle_scene/menu_field_links.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "data/town_map_data.h"
#include "data/save_file.h"
#include "field/field_draw.h"
#include "field/camera_queue.h"
#include "field/event_program.h"
#include "field/field_objects.h"
#include "field/map_transfer.h"
#include "field/object_loop.h"
#include "field/pause_menu.h"
#include "field/player_control.h"
#include "field/player_move.h"
#include "field/sex_chooser.h"
#include "field/step_events.h"
#include "field/talk_script.h"
#include "field/weather.h"
#include "field/map_files.h"
#include "field/player_images.h"
#include "framework/frame_loop.h"
#include "framework/game_hooks.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/message_box.h"
#include "platform/window.h"

FieldSceneRecord FieldSceneState;
ObjectDrawRowsRecord ObjectDrawRows;
FieldSurfacesRecord FieldSurfaces;
FieldCommonImagesRecord FieldCommonImages;
// The 144 slots are four sheets of 36 frames; pictures with a single sheet use the first 12.
int ObjectImages[990][144];
int ObjectImage990[4];
int ObjectImage991[24];
int PlayerObjectImages[2][12];

namespace {

// The name goes into the format first, then the folder in front of the result. The callers pass
// fields of a global record, so the handle's address outlives the queued load.
void QueueImageIn(const char* folder, const char* format, const char* name, int* handle) {
    char path[128];
    char inner[96];
    std::snprintf(inner, sizeof inner, format, name);
    std::snprintf(path, sizeof path, "%s\\%s", folder, inner);
    QueueImageLoad(path, handle);
}

// The map cannot be shown: the program ends with the error's caption.
void RefuseMap(int error) {
    char caption[16];
    std::snprintf(caption, sizeof caption, "Error %d", error);
    ShowMessageBox("No Map exists", caption);
    CurrentScene = ErrorExitScene;
}

// Whether everything the field queued has arrived. A negative count (the
// kit cannot say what it still loads) waits like a pending load only for the
// load queue's grace frames; after them the queue alone decides, so the field
// never stalls on it.
bool FieldLoadsDone() { return CountPendingLoads() == 0; }

int ResetFieldForGameStart() {
    ResetField();
    // The field may still stand in a later state from the game before; going back to the first
    // state makes it load the new game's map.
    FieldSceneState.state = FieldLoadFiles;
    return 0;
}

// The event system's static records at the program's start: the event
// command buffer zeroed, the event scripts' doll record empty.
int InitEventRecords() {
    ClearEventBuffer();
    InitPuppetRecord(EventDollRecord);
    return 0;
}

int QueueFieldCommonImagesHook() {
    QueueFieldCommonImages();
    return 0;
}

int InitTalkImagesHook() {
    InitTalkImages();
    LoadSexSelectMessage();
    return 0;
}

// What a save keeps of the field: the map, the player's place, floor and
// facing, every map object's place, floor and facing, and the step timer.
void StoreFieldState(ProgressRecord& record) {
    const PlayerMoveStateRecord& p = PlayerMoveState;
    record.currentMap = CurrentMap;
    // Through int16_t first, because converting a negative float straight to an unsigned type is
    // undefined; -1 is stored as 65535.
    record.playerX = uint16_t(int16_t(p.x));
    record.playerY = uint16_t(int16_t(p.y));
    record.playerDirection = p.facing;
    // Entry 0 of the object state arrays holds the player, which is why the loop below begins at
    // 1.
    record.objectState1[0] = p.floor;
    record.objectState2[0] = p.facing;
    for (int id = 1; id < kObjectCount; ++id) {
        const FieldObjectStateRecord& o = FieldObjectState[id];
        record.objectX[id] = uint16_t(int16_t(o.x));
        record.objectY[id] = uint16_t(int16_t(o.y));
        record.objectState1[id] = o.floor;
        record.objectState2[id] = o.facing;
    }
    record.fieldStateA = uint32_t(p.stepTimer);
    record.fieldStateB = p.stepTimerEvent;
}

}  // namespace

void AddObjectToDrawRow(int32_t halfRow, uint16_t object) {
    if (halfRow < 0 || halfRow >= 1024) return;
    int32_t& count = ObjectDrawRows.count[halfRow];
    // The count is also the index of the next free slot, so it is checked at both ends: with a
    // count of 3 the id goes to slot 3 and the count becomes 4.
    if (count < 0 || count >= 1024) return;
    ObjectDrawRows.ids[halfRow][count++] = object;
}

// The derived images are windows onto the surfaces, cut once here. Later drawing changes the
// surfaces' contents and keeps these handles, so a surface created anew would need its pieces
// derived again.
int CreateFieldSurfaces() {
    FieldSurfacesRecord& s = FieldSurfaces;
    s.mapSurface = MakeRenderTarget(256, 256, 1);
    s.waterSurface = MakeRenderTarget(1024, 1024, 0);
    s.reflection = MakeRenderTarget(1024, 1024, 1);
    s.weather = MakeRenderTarget(1024, 1024, 1);
    s.composed = MakeRenderTarget(1024, 1024, 1);
    s.chipAtlas = MakeRenderTarget(128, 2048, 1);
    // Eight chips of 16 pixels fill the atlas's width of 128: chip 10 lies in column 2 of row 1,
    // at (32, 16).
    for (int k = 0; k < 1024; ++k) s.chipImages[k] = DeriveImage((k % 8) * 16, (k / 8) * 16, 16, 16, s.chipAtlas);
    for (int k = 0; k < 1024; ++k) s.waterPieces[k] = DeriveImage((k % 32) * 32, (k / 32) * 32, 32, 32, s.waterSurface);
    for (int k = 0; k < 4096; ++k) s.composedPieces[k] = DeriveImage((k % 64) * 16, (k / 64) * 16, 16, 16, s.composed);
    for (int i = 0; i < 2; ++i) {
        const IntRect rows = FieldWaterRows(i == 1);
        s.reflectionRows[i] = DeriveImage(0, rows.top, 1024, rows.bottom - rows.top, s.reflection);
        s.waterRows[i] = DeriveImage(0, rows.top, 1024, rows.bottom - rows.top, s.waterSurface);
    }
    if (s.waterSurface == -1 || s.reflection == -1) return -1;
    EventInputLock = 0;
    LoadObjectImageFlags();
    return 0;
}

// Gives up at the first load the queue does not accept, leaving the rest unqueued. The picture
// flags must be filled before the call, since an id whose flag is 0 is passed over and its handles
// stay as they were.
void QueueObjectImages() {
    char path[128];
    const char* objFolder = kMapObjectImageFolder;
    std::snprintf(path, sizeof path, "%s\\%03d.png", objFolder, 990);
    if (QueueDividedImageLoad(path, ObjectImage990, 4, 2, 2, 96, 64) != 0) return;
    std::snprintf(path, sizeof path, "%s\\%03d.png", objFolder, 991);
    if (QueueDividedImageLoad(path, ObjectImage991, 24, 3, 8, 32, 32) != 0) return;
    for (int id = 0; id < 990; ++id) {
        if (ObjectPictureFlags[id] == 0) continue;
        // Ids 0 to 400 and 900 to 989 have one sheet of 12 frames, those between have four sheets
        // of 36. ObjectFrameHandle relies on the same split, so both must change together.
        if (id <= 400 || id >= 900) {
            std::snprintf(path, sizeof path, "%s\\%03d.png", objFolder, id);
            if (QueueDividedImageLoad(path, ObjectImages[id], 12, 3, 4, 32, 32) != 0) return;
            continue;
        }
        for (int sheet = 0; sheet < 4; ++sheet) {
            std::snprintf(path, sizeof path, "%s\\%03d_%03d.png", objFolder, id, sheet);
            if (QueueDividedImageLoad(path, &ObjectImages[id][sheet * 36], 36, 3, 12, 32, 32) != 0) return;
        }
    }
    const char* folder = CustomPlayerImages ? kPlayerImageFolder : kPlayerImageSubFolder;
    std::snprintf(path, sizeof path, "%s\\GirlChip.png", folder);
    if (QueueDividedImageLoad(path, PlayerObjectImages[0], 12, 3, 4, 32, 32) != 0) return;
    std::snprintf(path, sizeof path, "%s\\BoyChip.png", folder);
    QueueDividedImageLoad(path, PlayerObjectImages[1], 12, 3, 4, 32, 32);
}

void QueueFieldCommonImages() {
    FieldCommonImagesRecord& c = FieldCommonImages;
    const char* map = kMapDataFolder;
    const char* talk = kTalkImageFolder;
    QueueImageIn(talk, "box\\%s.png", "nameBox1", &c.nameBox[0]);
    QueueImageIn(talk, "box\\%s.png", "nameBox2", &c.nameBox[1]);
    QueueImageIn(map, "mapEfct\\%s.png", "mapNameBase", &c.mapNameBase);
    QueuePlayerChipImages();
    QueuePauseImages();
    QueueObjectImages();
    // Index 0 stays empty because the sheets are numbered from 1. The four tables are read side by
    // side, so a new sheet needs an entry in each.
    static const char* const kSheets[10] = {nullptr, "grass", "cherry", "pCherry", "ripple", "footPrint",
                                            "footPrintS", "dust", "orangeBright", "orangeBright"};
    static const int kCells[10] = {0, 4, 4, 4, 4, 48, 48, 4, 1, 1};
    static const int kColumns[10] = {0, 4, 4, 4, 4, 4, 4, 4, 1, 1};
    static const int kSize[10] = {0, 32, 32, 32, 32, 16, 16, 32, 64, 64};
    char path[128];
    for (int k = 1; k <= 9; ++k) {
        std::snprintf(path, sizeof path, "%s\\chipEfct\\%s.png", map, kSheets[k]);
        QueueDividedImageLoad(path, c.chipEffects[k], kCells[k], kColumns[k], kCells[k] / kColumns[k], kSize[k],
                              kSize[k]);
    }
    // A name's position is the icon number that an emote action carries as its parameter;
    // EmoteIconFrame treats number 11, anger here, in its own way.
    static const char* const kEmotes[19] = {"excl", "ques", "smile", "sweat", "insp", "note", "heart",
                                            "shy", "sleep", "silence", "moja", "anger", "excl", "kirakira",
                                            "mgmg", "mugmug", "q", "jitome", "wa"};
    for (int e = 0; e < 19; ++e) {
        std::snprintf(path, sizeof path, "%s\\chipEfct\\%s.png", map, kEmotes[e]);
        QueueDividedImageLoad(path, c.emotes[e], 4, 4, 1, 16, 16);
    }
    QueueImageIn(map, "mapEfct\\%s.png", "petal", &c.petal);
    QueueImageIn(map, "mapEfct\\%s.png", "snow", &c.snow);
    QueueImageIn(map, "mapEfct\\%s.png", "sphere", &c.sphere);
    std::snprintf(path, sizeof path, "%s\\mapEfct\\soul.png", map);
    QueueDividedImageLoad(path, c.soul, 4, 4, 1, 32, 32);
    std::snprintf(path, sizeof path, "%s\\mapEfct\\rain.png", map);
    QueueDividedImageLoad(path, c.rain, 16, 16, 1, 64, 192);
    QueueImageIn(map, "mapEfct\\%s.png", "fog", &c.fog);
    QueueImageIn(map, "mapEfct\\%s.png", "redFog", &c.redFog);
    static const char* const kWipes[5] = {nullptr, "downFade", "leftFade", "rightFade", "upFade"};
    for (int w = 1; w <= 4; ++w) {
        std::snprintf(path, sizeof path, "%s\\mapEfct\\%s.png", map, kWipes[w]);
        QueueMaskImageLoad(path, &c.wipeMasks[w]);
    }
    QueueImageIn(map, "mapEfct\\%s.png", "black", &c.black);
    QueueImageIn(map, "back\\%s.png", "cloud", &c.sky[0]);
    QueueImageIn(map, "back\\%s.png", "genmu", &c.sky[1]);
    QueueImageIn(map, "back\\%s.png", "mugen", &c.sky[2]);
}

void ResetField() {
    MapLoad.requestedMap = Progress.currentMap;
    // A nameless map keeps the name of the map before it in the same game
    // only: the game before this one leaves none.
    MapLoad.bannerText[0] = 0;
    MapTransfer = {};
    ResetEventSystem();
    ResetPlayerMovement();
    ResetFieldObjects();
    ResetTalkWindow();
    ResetPauseMenu();
}

void BuildChipAtlas() {
    const int previous = GetDrawTarget();
    if (SetDrawTarget(FieldSurfaces.chipAtlas) == 0) {
        ClearDrawTarget();
        // Each picture gets 512 rows of the atlas, which is 256 chips, so chip 256 is the first of
        // the second picture.
        for (int s = 0; s < 4; ++s) DrawImage(0, s * 512, MapLoad.chipPicture[s], 1);
    }
    SetDrawTarget(previous);
    // Which chips hide whatever lies below them (the field leaves out the
    // water that they hide): read off the atlas, so nothing without graphics.
    std::bitset<1024>& opaque = FieldSurfaces.opaqueChips;
    // Cleared before the read, so that a failed read leaves no chip marked opaque from the map
    // before.
    opaque.reset();
    std::vector<uint8_t> rgba;
    if (!ReadImagePixels(FieldSurfaces.chipAtlas, rgba, true) || rgba.size() != size_t(128 * 2048 * 4)) return;
    for (int k = 0; k < 1024; ++k) {
        bool all = true;
        // Both loops stop at the first pixel whose alpha is not 255. Chip 9 starts at (16, 16), so
        // its first alpha byte is at (16 * 128 + 16) * 4 + 3 = 8259.
        for (int y = (k / 8) * 16; all && y < (k / 8) * 16 + 16; ++y)
            for (int x = (k % 8) * 16; all && x < (k % 8) * 16 + 16; ++x) all = rgba[size_t(y * 128 + x) * 4 + 3] == 255;
        opaque[size_t(k)] = all;
    }
}

bool OpaqueChip(int32_t image) {
    const FieldSurfacesRecord& s = FieldSurfaces;
    // The place is worked out from the distance to the first handle and then confirmed against the
    // table. If the handles are not numbered in a row, a chip can only count as not opaque, which
    // costs some drawing but hides nothing.
    const int32_t k = image - s.chipImages[0];
    return image > 0 && k >= 0 && k < 1024 && s.chipImages[k] == image && s.opaqueChips[size_t(k)];
}

// Needs the map's contents read and its chip pictures loaded, since BuildChipAtlas draws from
// those pictures. The caller runs it once for a map.
void SetUpField() {
    TakeChipAttributeFiles();
    if (!FieldSceneState.townTablesBuilt) {
        LoadTownMapData();
        FieldSceneState.townTablesBuilt = 1;
    }
    const uint8_t town = GetTownMapLocation(CurrentMap);
    if (town < 32) MarkTownVisited(town);
    ResetFieldObjects();
    PlacePlayerOnMapEntry();
    ResetCameraQueue();
    SetUpMapWeather();
    RequestMusic(MapAttributes.music, 1);
    BuildChipAtlas();
}

void UpdateField() {
    FieldSceneRecord& f = FieldSceneState;
    // Two half-rows belong to a cell row: a view with top 10 and bottom 25 empties half-rows 20 to
    // 49. Zeroing the counts is enough, as new ids overwrite the old ones from slot 0. It comes
    // before the updates, or objects would be listed again behind last frame's entries.
    for (int32_t row = 2 * f.view.top; row < 2 * f.view.bottom; ++row)
        if (row >= 0 && row < 1024) ObjectDrawRows.count[row] = 0;
    UpdatePlayerControl();
    UpdatePlayerMovement();
    UpdateFieldObjects();
    StepCameraQueue();
    RunEventCommands();
    PauseMenuUpdate();
    f.redraw = 1;
    f.triggeredAnim = 0;
    RunChipPass();
    f.chipTimer = (f.chipTimer + 1) % 384;
    StepMapTransfer();
}

void FieldSceneUpdate() {
    FieldSceneRecord& f = FieldSceneState;
    switch (f.state) {
    case FieldLoadFiles: {
        // This stage is entered again on every frame until the loads are done, so the queueing
        // call is repeated and has to bear that.
        QueueMapFiles();
        if (!FieldLoadsDone()) break;
        const int error = CheckMapFiles();
        if (error != MapFileOk) {
            RefuseMap(error);
            return;
        }
        f.state = FieldBuildMap;
        [[fallthrough]];
    }
    case FieldBuildMap:
        LoadMapContents();
        f.state = FieldLoadChips;
        break;
    case FieldLoadChips:
        QueueChipSets();
        if (!FieldLoadsDone()) break;
        SetUpField();
        // Falls into the running state, so the map gets its first update in this same frame, ahead
        // of the drawing below.
        f.state = FieldRunning;
        [[fallthrough]];
    case FieldRunning:
        UpdateField();
        break;
    default:
        f.state = FieldLoadFiles;
        break;
    }
    // Drawing is not tied to the running state: DrawField is also called on frames spent loading.
    // A refused map returns before it.
    if ((GetWindowActiveFlag() == 1 || GetWindowModeFlag() == 1) && DrawFrameFlag == 1) DrawField();
}

void RegisterFieldModule() {
    SetSceneUpdate(FieldScene, FieldSceneUpdate);
    AddGameHook(HookStaticRecords, InitEventRecords);
    AddGameHook(HookCreateSurfaces, CreateFieldSurfaces);
    AddGameHook(HookLoadStartupTables, InitTalkImagesHook);
    AddGameHook(HookQueueCommonResources, QueueFieldCommonImagesHook);
    AddGameHook(HookGameStart, ResetFieldForGameStart);
    AddGameHook(HookFrameDrawReset, ResetFieldOverlayColour);
    SetObjectPictureCheck(HasObjectPicture);
    StoreFieldSaveState = StoreFieldState;
    // What the battle scene reads of the current map: its number, the battle
    // background (its location), its music, and the encounter steps rolled
    // again after a battle.
    BattleFieldLink.currentMap = [] { return CurrentMap; };
    BattleFieldLink.rollEncounterSteps = RollEncounterSteps;
    BattleFieldLink.battleBackground = [] { return MapAttributes.location; };
    BattleFieldLink.mapMusic = [] { return MapAttributes.music; };
}
