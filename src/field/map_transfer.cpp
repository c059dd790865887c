/*
 * Moves the player between maps behind a closing and an opening transition. StartMapTransfer fills
 * the shared MapTransfer record and queues the map files, StepMapTransfer then moves the record on
 * with each call, and DrawMapTransferFade only reads it. One counter drives both halves: it climbs
 * to 17 while closing, stays there during the load, and falls back to 0 while opening.
 */
#include "field/map_transfer.h"

#include <algorithm>

#include "field/event_program.h"
#include "field/field_cells.h"
#include "field/field_module.h"
#include "field/field_objects.h"
#include "field/map_files.h"
#include "field/player_move.h"
#include "framework/screenshot.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "platform/draw.h"
#include "platform/image.h"

MapTransferRecord MapTransfer;

namespace {

constexpr int32_t kClosingFrames = 16;  // the 17th closing frame loads the map
// Upper limit on the wait for a chip animation; after 30 counted frames the closing starts even if
// the animation still runs.
constexpr int32_t kWaitFrames = 30;

void SetSqueeze(int32_t counter) {
    PresentScale.x = 1.0f;
    // Counter 1 gives full height, 9 gives half and 17 gives 0. Counter 0 would give 17/16, which
    // the clamp brings back to 1.
    PresentScale.y = std::clamp(float(17 - counter) / 16.0f, 0.0f, 1.0f);
}

void Arrive() {
    MapTransferRecord& t = MapTransfer;
    PlayerMoveStateRecord& p = PlayerMoveState;
    p.arrivalObject = 0;
    if (t.facing >= 5) return;
    if (t.facing != 0) p.facing = t.facing;
    // After a wipe the player walks in with the follower restored; the other kinds leave the
    // player standing and switch the follower off. A full queue drops the action.
    if (t.kind == TransferWipe) {
        RestoreFollower();
        if (p.queueLength < kActionQueueLength) p.queue[p.queueLength++] = {ActWalk, t.facing, 0};
    } else {
        SetObjectActive(kObjectFollower, 0, 0, 1);
        if (p.queueLength < kActionQueueLength) p.queue[p.queueLength++] = {ActStand, t.facing, 0};
    }
}

}  // namespace

void StartMapTransfer(uint16_t map, uint16_t arrival, uint8_t facing, uint8_t kind, bool sound) {
    MapTransferRecord& t = MapTransfer;
    t.map = map == 0 ? CurrentMap : map;
    t.arrival = arrival;
    t.facing = facing;
    t.kind = kind;
    t.sound = sound ? 1 : 0;
    t.active = 1;
    t.state = TransferWaiting;
    t.counter = 0;
    MapLoad.requestedMap = t.map;
    PlayerMoveState.arrivalObject = facing < 5 ? arrival : 0;
    QueueMapFiles();
}

void StepMapTransfer() {
    MapTransferRecord& t = MapTransfer;
    switch (t.state) {
    case TransferWaiting:
        if (FieldSceneState.triggeredAnim && t.counter < kWaitFrames) {
            t.counter += 1;
            break;
        }
        // The closing has to count from 0, whatever the wait reached.
        t.counter = 0;
        t.state = TransferClosing;
        break;
    case TransferClosing:
        t.counter += 1;
        if (t.kind == TransferSqueeze) SetSqueeze(t.counter);
        if (t.counter > kClosingFrames) {
            FieldSceneState.state = FieldLoadFiles;
            t.state = TransferArriving;
            if (t.sound) PlaySoundEffect(SoundArrival);
        }
        break;
    case TransferArriving:
        Arrive();
        t.state = TransferOpening;
        break;
    default:
        // Seventeen calls bring the counter from 17 to 0, and one more call ends the transfer.
        if (t.counter != 0) {
            t.counter -= 1;
            if (t.kind == TransferSqueeze) SetSqueeze(t.counter);
            if (t.counter == 0) PresentScale = {1.0f, 1.0f};
        } else {
            t.active = 0;
        }
        break;
    }
}

void DrawMapTransferFade() {
    const MapTransferRecord& t = MapTransfer;
    if (t.counter == 0) return;
    // 17 * 15 is exactly 255, so the screen is fully covered when the load begins.
    const int alpha = std::min(255, int(t.counter) * 15);
    int r = 0, g = 0, b = 0;
    SplitColor(EventRun.fadeColour, &r, &g, &b);
    // The full-screen fade picture, in the fade colour.
    FillImage(FadeOverlay, r, g, b, 255);
    if (t.kind == TransferFade) {
        SetBlendMode(17, alpha);
        DrawImage(0, 0, FadeOverlay, 1);
        SetBlendMode(17, 255);
    } else if (t.kind == TransferWipe && t.state != TransferWaiting) {
        // The colour fade darkens while the transfer waits for a chip
        // animation; the wipe starts only with the closing.
        static const uint8_t kOpposite[5] = {0, 4, 3, 2, 1};
        uint8_t facing = PlayerMoveState.facing <= 4 ? PlayerMoveState.facing : 1;
        // Once closed, the wipe runs with the opposite mask: 1 swaps with 4, 2 with 3.
        if (t.state != TransferClosing) facing = kOpposite[facing];
        if (facing == 0) facing = 1;
        DrawImageWithWipe(0, 0, FieldCommonImages.black, 1, FieldCommonImages.wipeMasks[facing], 255 - alpha, 64);
    }
}
