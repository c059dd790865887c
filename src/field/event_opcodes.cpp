/*
 * Event page commands are carried out here, by one handler per opcode, looked up through the
 * EventOps table. A handler reads its arguments from a1 to a5, with a0 choosing in the movement
 * commands whether to wait, and answers how the program proceeds: wait, go on, go to another page
 * or continue in a newly loaded event file. Commands that last several frames start their work on
 * the first one and afterwards poll shared state such as CameraBusyCount, MapTransfer or the talk
 * window. The bottom of the file ties the handlers to their opcode numbers and checks that order
 * at compile time.
 */
#include "field/event_opcodes.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "battle_scene/menu_field_links.h"
#include "battle_net/party_rules.h"
#include "data/data_paths.h"
#include "data/import.h"
#include "data/new_game.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/town_map_data.h"
#include "data/skill_doll.h"
#include "field/camera_queue.h"
#include "field/field_objects.h"
#include "field/encounters.h"
#include "field/event_program.h"
#include "field/event_screens.h"
#include "field/map_transfer.h"
#include "field/player_move.h"
#include "field/talk_script.h"
#include "field/weather.h"
#include "field/map_files.h"
#include "field/party_script.h"
#include "framework/geometry.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/typewriter.h"
#include "platform/draw.h"
#include "platform/random.h"

static int StepOverlayToward(int32_t target, int32_t step);

static uint16_t EventObjectArgument(uint16_t object);

namespace {

EventRunStateRecord& R() { return EventRun; }
// A handler that answers EventWait runs again for the same command, so work that must happen once,
// such as queueing moves or opening a window, stands behind this test.
bool FirstFrame() { return EventRun.framesInCommand == 0; }

uint8_t Opposite(uint8_t facing) {
    // Directions run 1 down, 2 left, 3 right, 4 up, so the opposite of 1 is 4 and of 2 is 3.
    // Facing 0 and values above 4 give 0.
    static const uint8_t kOpposite[5] = {0, 4, 3, 2, 1};
    return facing <= 4 ? kOpposite[facing] : 0;
}

EventOutcome OpEndPage(const EventCommand&, uint8_t) { return EventEndPage(); }

EventOutcome OpMovePlayer(const EventCommand& c, uint8_t) {
    if (FirstFrame()) {
        PlayerMoveStateRecord& p = PlayerMoveState;
        uint8_t direction = uint8_t(c.a2);
        // A direction of 5 or more means away from the present facing. It is worked out once,
        // before the queued actions can turn the player, so all repeats go the same way.
        if (c.a2 >= 5) direction = Opposite(p.facing);
        if (c.a1 == ActFaceTarget) {
            // The turn is aimed from where the player stands as the command starts, not from where
            // moves still in the queue will end. With a full queue the turn is dropped.
            if (p.queueLength < kActionQueueLength) {
                const uint8_t d = DirectionToObject(c.a4, p.x, p.y);
                p.queue[p.queueLength++] = QueuedAction{ActTurn, d, 0};
            }
        } else if (c.a1 == ActEmote) {
            // An emote is queued once whatever a3 says, with a5 passed along as its value. Other
            // actions repeat a3 times, so a3 of 0 queues nothing.
            QueuePlayerAction(ActEmote, direction, uint8_t(c.a5));
        } else {
            for (int i = 0; i < c.a3; ++i) QueuePlayerAction(uint8_t(c.a1), direction, 0);
        }
    }
    // With a0 non-zero the page goes on while the player still moves, which lets several
    // characters move at once.
    if (c.a0 == 0 && IsPlayerBusy()) return EventWait();
    return EventGoOn();
}

EventOutcome OpMoveObject(const EventCommand& c, uint8_t) {
    // Resolved on every frame, because the busy test below needs the same object as the queueing.
    const uint16_t object = EventObjectArgument(c.a4);
    if (FirstFrame()) {
        uint8_t direction = uint8_t(c.a2);
        if (c.a2 >= 5) direction = Opposite(GetObjectFacing(object));
        if (c.a1 == ActEmote) QueueObjectAction(object, ActEmote, direction, uint8_t(c.a5));
        else
            for (int i = 0; i < c.a3; ++i) QueueObjectAction(object, uint8_t(c.a1), direction, 0);
    }
    if (c.a0 == 0 && IsObjectBusy(object)) return EventWait();
    return EventGoOn();
}

EventOutcome OpMoveCamera(const EventCommand& c, uint8_t) {
    if (FirstFrame())
        for (int i = 0; i < c.a3; ++i)
            QueueCameraMove(CameraMoveKind(c.a1), uint8_t(c.a2), EventObjectArgument(c.a4), c.a5);
    // The count covers the whole queue, so this also waits for moves left by earlier camera
    // commands that did not wait.
    if (c.a0 == 0 && CameraBusyCount > 0) return EventWait();
    return EventGoOn();
}

EventOutcome OpWarp(const EventCommand& c, uint8_t) {
    if (FirstFrame()) StartMapTransfer(c.a1, EventObjectArgument(c.a2), uint8_t(c.a3), uint8_t(c.a4), c.a5 != 1);
    // The flag is polled from the first frame on, so the page goes straight on if no transfer is
    // active after the start call.
    if (MapTransfer.active) return EventWait();
    return EventGoOn();
}

EventOutcome OpTalk(const EventCommand& c, uint8_t next) {
    if (FirstFrame()) {
        OpenEventTalk(c.a1, TalkWindowMode(c.a2));  // the page's byte as it is
        // This has to come after OpenEventTalk, which clears the field.
        TalkWindowState.directionDismissal = next == 0;
    }
    const TalkResult r = RunTalk(0, 0);
    // An answer of no leads to the page in a3, while a finished talk simply continues. Any other
    // result keeps the command running.
    if (r == TalkAnsweredNo) return EventJump(c.a3);
    if (r == TalkDone) return EventGoOn();
    return EventWait();
}

EventOutcome OpSetFlag(const EventCommand& c, uint8_t) {
    // Flags 0 and 1 cannot be written by a page, though the flag tests in this file accept them.
    // Numbers from 8192 up are ignored here and count as not set there.
    if (c.a1 >= 2 && c.a1 < 8192) SetStoryFlag(c.a1, c.a2 != 0);
    return EventGoOn();
}

EventOutcome OpCallFileIfFlag(const EventCommand& c, uint8_t) {
    if (c.a1 < 8192 && GetStoryFlag(c.a1)) {
        // The loaded file takes the place of the running program, hence EventReplace and not
        // EventGoOn. Passing eventObject on keeps the same object for the new program.
        LoadEventFile(EventRun.eventObject, nullptr, c.a2);
        return EventReplace();
    }
    return EventGoOn();
}

EventOutcome OpSetObjectActive(const EventCommand& c, uint8_t) {
    SetObjectActive(EventObjectArgument(c.a2), c.a1, c.a3 == 1, c.a4 != 0);
    return EventGoOn();
}

EventOutcome OpJumpIfFlag(const EventCommand& c, uint8_t) {
    if (c.a1 < 8192 && GetStoryFlag(c.a1)) return EventJump(c.a2);
    return EventGoOn();
}

EventOutcome OpFade(const EventCommand& c, uint8_t) {
    EventRun.overlay.colourKind = c.a1 == 0 ? 0 : 1;
    // The helper answers 1 when the alpha has arrived, so that case goes on and 0 waits. A step of
    // 0 becomes 1, since otherwise the page would wait for good.
    return StepOverlayToward(c.a2, c.a3 == 0 ? 1 : c.a3) ? EventGoOn() : EventWait();
}

EventOutcome OpPicture(const EventCommand& c, uint8_t) {
    PictureHandleRecord& pic = PictureHandle;
    const int32_t step = c.a2 == 0 ? 1 : c.a2;
    // A non-zero a1 names the picture to show and raises its alpha to a3; a1 of 0 lowers the alpha
    // of the picture already held.
    if (c.a1 != 0) {
        // A file is loaded only when no picture is held. If one is, the command changes just its
        // alpha, so a page must fade the old picture to 0 before showing a different one.
        if (FirstFrame() && (pic.handle == 0 || pic.handle == -1)) {
            char path[128];
            FormatPath128(path, "%s\\%04d.png", kEventPictureFolder, c.a1);
            QueueImageLoad(path, &pic.handle);
        }
        // The fade starts after the whole load queue is empty. With a step of 100 and a target of
        // 255 the alpha then goes 100, 200, 255, and the page continues on that third frame.
        if (CountPendingLoads() > 0) return EventWait();
        pic.alpha += step;
        if (pic.alpha < c.a3) return EventWait();
        pic.alpha = c.a3;
        return EventGoOn();
    }
    if (pic.alpha > c.a3) {
        pic.alpha -= step;
        if (pic.alpha > c.a3) return EventWait();
    }
    pic.alpha = c.a3;
    if (pic.alpha == 0 && pic.handle != 0 && pic.handle != -1) ReleaseImage(&pic.handle);
    // This also clears a handle of -1, so the next show command starts from an empty handle.
    if (pic.alpha == 0) pic.handle = 0;
    return EventGoOn();
}

EventOutcome OpSetOperatorDefeated(const EventCommand& c, uint8_t) {
    if (c.a1 < 2048) {
        // Eight operators share a byte: number 19 is bit 3 of byte 2, mask 8. The limit of 2048
        // keeps the index within 256 bytes.
        uint8_t& byte = Progress.operatorDefeatedBits[c.a1 / 8];
        const uint8_t bit = uint8_t(1u << (c.a1 % 8));
        byte = c.a2 != 0 ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
    }
    return EventGoOn();
}

EventOutcome OpTakeItem(const EventCommand& c, uint8_t) {
    RemoveItem(c.a2, c.a1);
    return EventGoOn();
}

EventOutcome OpJumpIfItemBelow(const EventCommand& c, uint8_t) {
    if (uint8_t(GetItemCount(c.a1)) < uint8_t(c.a2)) return EventJump(c.a3);
    return EventGoOn();
}

uint8_t BgmArgument(uint16_t music) { return music == 10000 ? MapAttributes.music : uint8_t(music); }

// The wait asks about the music number as the command gives it: the map's
// own music (10000) and numbers beyond the music list name no piece, so a
// page never waits on them (the map's music loops and would hold the page
// for good).
EventOutcome OpPlayBgm(const EventCommand& c, uint8_t) {
    if (FirstFrame()) {
        MusicState.requestedBgm = BgmArgument(c.a1);
        MusicState.playFromTop = 1;
        MusicState.loopMusic = c.a3 != 0 ? 0 : 1;
    }
    if (c.a2 != 0 && GetBgmPlayState(c.a1) != 0) return EventWait();
    return EventGoOn();
}

EventOutcome OpPlaySe(const EventCommand& c, uint8_t) {
    if (FirstFrame()) PlaySoundEffect(uint8_t(c.a1));
    if (c.a2 != 0 && GetSoundEffectPlayState(c.a1) != 0) return EventWait();
    return EventGoOn();
}

EventOutcome OpSetObjectMovement(const EventCommand& c, uint8_t) {
    SetObjectMovement(EventObjectArgument(c.a1), uint8_t(c.a2), c.a3);
    return EventGoOn();
}

EventOutcome OpBranchOnFacing(const EventCommand& c, uint8_t) {
    // An object number of kObjectCount or more stands for the player, as in OpPlaceObject. A
    // facing outside the four directions takes no branch.
    const uint8_t facing = c.a1 >= kObjectCount ? PlayerMoveState.facing : GetObjectFacing(EventObjectArgument(c.a1));
    switch (facing) {
    case DirDown: return EventBranch(c.a2);
    case DirLeft: return EventBranch(c.a3);
    case DirRight: return EventBranch(c.a4);
    case DirUp: return EventBranch(c.a5);
    default: return EventGoOn();
    }
}

EventOutcome OpHealParty(const EventCommand& c, uint8_t next) {
    // The jingle version is handed the command unchanged and its answer is returned, so it
    // controls the waiting and the healing below is not run for it.
    if (c.a1 == 2) return OpHealPartyWithJingle(c, next);
    // Kinds above 2 heal silently, as kind 1 does.
    if (c.a1 == 0) PlaySoundEffect(SoundHeal);
    CompactParty();
    HealParty();
    return EventGoOn();
}

EventOutcome OpSetFadeColour(const EventCommand& c, uint8_t) {
    // The clear colour and the event fade colour are changed together, black for 0 and white for
    // 1. Other values leave both as they were.
    if (c.a1 == 0 || c.a1 == 1) {
        const int v = c.a1 == 0 ? 0 : 255;
        SetClearColor(v, v, v);
        EventRun.fadeColour = MakeColor(v, v, v);
    }
    return EventGoOn();
}

EventOutcome OpJumpIfCaughtBelow(const EventCommand& c, uint8_t) {
    if (CountCaughtSpecies() < (c.a1 & 0xFF)) return EventJump(c.a2);
    return EventGoOn();
}

EventOutcome OpPlaceObject(const EventCommand& c, uint8_t) {
    if (c.a1 >= kObjectCount) PlacePlayer(float(c.a2), float(c.a3), uint8_t(c.a4));
    else PlaceObject(EventObjectArgument(c.a1), float(c.a2), float(c.a3), uint8_t(c.a4));
    return EventGoOn();
}

EventOutcome OpMessage(const EventCommand& c, uint8_t) {
    EventRunStateRecord& r = R();
    if (FirstFrame()) {
        LoadTalkText(c.a1);
        ResetMessageWindow(uint8_t(c.a2));
        r.messageShown = 1;
    }
    const int result = RunMessageTypewriter(TalkText, r.skip, r.skip);
    // DrawEventLayer reads this result to decide whether to show the blinking cursor, so it is
    // stored on every frame.
    r.messageResult = result;
    if (result == TypewriterClosed || result == TypewriterNothing) {
        // Without this the message would stay on screen, because DrawEventLayer draws it for as
        // long as messageShown is set.
        r.messageShown = 0;
        return EventGoOn();
    }
    return EventWait();
}

EventOutcome OpSetMapVisited(const EventCommand& c, uint8_t) {
    const uint16_t map = c.a1 == 0 ? CurrentMap : c.a1;
    if (map < 512) {
        SetMapVisited(map, c.a2 == 1);
        if (c.a2 == 1) {
            // Marking a map visited also marks its town when the location is below 32. Clearing a
            // map leaves the town mark alone.
            const uint8_t town = GetTownMapLocation(map);
            if (town < 32) MarkTownVisited(town);
        }
        // The respawn map is recorded independently of a2, so a page can set it while clearing the
        // visited mark.
        if (c.a3 == 1) RecordRespawnMap(map);
    }
    return EventGoOn();
}

EventOutcome OpPickFavourite(const EventCommand&, uint8_t) {
    PuppetRecord partner;
    DecodePuppetRecord(&Progress.partnerPuppet, &partner);
    // A partner puppet with a valid species settles the favourite, and the random search below is
    // skipped.
    if (partner.species != 0 && partner.species < 512) {
        Progress.favouriteSpecies = partner.species;
        return EventGoOn();
    }
    // The limit on tries keeps the game from hanging if draws keep missing. A draw counts when it
    // is not 511 and its first style has a kind.
    for (int i = 0; i < 2048; ++i) {
        const int s = GetRandom(511);
        Progress.favouriteSpecies = uint16_t(s);
        if (s != 511 && GetDollSpecies(uint32_t(s)).styles[0].kind != 0) break;
    }
    return EventGoOn();
}

EventOutcome OpReleasePartyPuppet(const EventCommand& c, uint8_t) {
    // The slot comes from shared state and not from the command, so the party choice has to be
    // made earlier in the program. If the removal fails, the program branches to a1.
    if (RemovePartyPuppet(PartyMenuResult)) return EventGoOn();
    return EventBranch(c.a1);
}

EventOutcome OpToggleMoneyWindow(const EventCommand&, uint8_t) {
    // The command flips the window, so a page that opens it needs a second one to close it.
    EventRun.moneyWindow = !EventRun.moneyWindow;
    return EventGoOn();
}

EventOutcome OpJumpIfMoneyBelow(const EventCommand& c, uint8_t) {
    if (Progress.money < c.a1) return EventBranch(c.a2);
    return EventGoOn();
}

EventOutcome OpChangeMoney(const EventCommand& c, uint8_t) {
    // Any a2 other than 1 takes money away. The comparison comes first so that taking 500 from 300
    // leaves 0 and does not wrap.
    if (c.a2 == 1) AddMoney(c.a1);
    else Progress.money = Progress.money > c.a1 ? Progress.money - c.a1 : 0;
    return EventGoOn();
}

EventOutcome OpJumpRandom(const EventCommand& c, uint8_t) {
    // GetRandom includes its upper bound, so the chance is one in a1 + 1: a1 of 3 branches one
    // time in four, and a1 of 0 never does.
    if (GetRandom(c.a1) == 1) return EventBranch(c.a2);
    return EventGoOn();
}

EventOutcome OpTalkChoiceList(const EventCommand& c, uint8_t) {
    if (FirstFrame()) {
        LoadTalkList(c.a2, c.a4);
        OpenEventTalk(c.a1, TalkList);
    }
    if (RunTalk(0, 0) != TalkDone) return EventWait();
    // The value of the chosen entry is used as the number of the event file that takes over, so
    // each choice continues in its own file.
    LoadEventFile(EventRun.eventObject, nullptr, uint16_t(TalkWindowState.chosenValue));
    return EventReplace();
}

EventOutcome OpFreezeFollowers(const EventCommand& c, uint8_t) {
    PlayerMoveState.followersFrozen = c.a1 == 1;
    return EventGoOn();
}

EventOutcome OpLoadPartyScript(const EventCommand& c, uint8_t) {
    LoadPartyScript(c.a1);
    return EventGoOn();
}

EventOutcome OpStartStepTimer(const EventCommand& c, uint8_t) {
    PlayerMoveState.stepTimer = c.a1;
    PlayerMoveState.stepTimerEvent = c.a2;
    return EventGoOn();
}

EventOutcome OpCancelStepTimer(const EventCommand&, uint8_t) {
    PlayerMoveState.stepTimerEvent = 0;
    PlayerMoveState.stepTimer = -1;
    return EventGoOn();
}

EventOutcome OpPickTournamentOpponent(const EventCommand&, uint8_t) {
    // The opponent depends on the stored round, so a page must advance the round before it picks.
    PickTournamentOpponentForRound(GetTournamentRound());
    return EventGoOn();
}

EventOutcome OpResetTournament(const EventCommand&, uint8_t) {
    ResetTournament();
    return EventGoOn();
}

EventOutcome OpNextTournamentRound(const EventCommand&, uint8_t) {
    SetTournamentRound(GetTournamentRound() + 1);
    return EventGoOn();
}

EventOutcome OpBranchOnRound(const EventCommand& c, uint8_t) {
    const int32_t round = GetTournamentRound();
    // With a3 of 0 the round must have reached a1, otherwise it must equal it: in round 3, an a1
    // of 2 hits with a3 of 0 and misses with a3 of 1.
    const bool hit = c.a3 == 0 ? round >= c.a1 : round == c.a1;
    return hit ? EventBranch(c.a2) : EventGoOn();
}

EventOutcome OpJumpIfEarlierCleared(const EventCommand& c, uint8_t) {
    return EarlierClearedFlag ? EventBranch(c.a1) : EventGoOn();
}

EventOutcome OpImportEarlierPuppets(const EventCommand&, uint8_t) {
    if (FirstFrame()) ImportEarlierSavePuppets();
    return EventGoOn();
}

EventOutcome OpSetMapWeather(const EventCommand& c, uint8_t) {
    if (FirstFrame()) {
        const uint16_t map = c.a1 == 0 ? CurrentMap : c.a1;
        // Kinds 0 to 9 set an override for the map, and 10 or more removes it, in which case a3
        // plays no part.
        if (c.a2 < 10) SetMapWeatherOverride(map, uint8_t(c.a2), c.a3 != 0);
        else ClearMapWeatherOverride(map);
    }
    return EventGoOn();
}

EventOutcome OpChangeCounter(const EventCommand& c, uint8_t) {
    if (FirstFrame()) ChangeCounter(c.a1, int16_t(c.a3 != 0 ? -int32_t(c.a2) : int32_t(c.a2)));
    return EventGoOn();
}

EventOutcome OpBranchOnCounter(const EventCommand& c, uint8_t) {
    // A target of kEventNext means there is nowhere to jump, so the comparison is skipped.
    if (c.a4 == kEventNext) return EventGoOn();
    const int16_t value = int16_t(GetEventCounter(c.a1));
    // Both sides are compared as signed 16-bit numbers, so an a2 of 65535 means -1 and a counter
    // holding -3 is below it.
    const int16_t against = int16_t(c.a2);
    const bool hit = c.a3 == 0 ? value >= against : value < against;
    return hit ? EventJump(c.a4) : EventGoOn();
}

EventOutcome OpClearCounter(const EventCommand& c, uint8_t) {
    if (FirstFrame()) SetEventCounter(c.a1, 0);
    return EventGoOn();
}

EventOutcome OpRoundToText(const EventCommand&, uint8_t) {
    // The round is left as decimal text for a later talk to insert, so this command has to come
    // before that talk.
    std::snprintf(TalkTextParameter, sizeof TalkTextParameter, "%d", GetTournamentRound());
    return EventGoOn();
}

EventOutcome OpJumpIfPartyInvalid(const EventCommand& c, uint8_t) {
    return CheckPartyRules() != 0 ? EventBranch(c.a1) : EventGoOn();
}

EventOutcome OpJumpIfPartnerIsFavourite(const EventCommand& c, uint8_t) {
    return IsPartnerPuppetFavourite() ? EventBranch(c.a1) : EventGoOn();
}

EventOutcome OpPreparePartnerGift(const EventCommand&, uint8_t) {
    MakePartnerGiftPuppet();
    if (!IsPartnerPuppetFavourite()) MovePartnerPuppetToBox();
    // Cleared last, because the favourite test and the move to the box still need the partner
    // puppet.
    ClearPartnerPuppet();
    return EventGoOn();
}

EventOutcome OpNoOperation(const EventCommand&, uint8_t) { return {EventStep::Skip, 0}; }

EventOutcome OpUseFieldItem(const EventCommand& c, uint8_t) {
    // Only a request is left in the player state. The page goes on at once and does not wait for
    // the item's effect.
    PlayerMoveState.fieldItemRequest = 1;
    PlayerMoveState.fieldItem = c.a1;
    return EventGoOn();
}

EventOutcome OpOpenSellScreen(const EventCommand&, uint8_t) {
    CurrentScene = ItemScene;
    OpenItemMenu(FieldScene, ItemModeSell, 0);
    return EventGoOn();
}

}  // namespace

// The object an opcode argument names: 0 means the program's EventObject.
static uint16_t EventObjectArgument(uint16_t object) { return object == 0 ? EventRun.eventObject : object; }

void OpenEventTalk(uint16_t talk, TalkWindowMode mode) {
    TalkWindowStateRecord& t = TalkWindowState;
    t.largeText = 0;
    t.directionDismissal = 0;
    t.windowMode = mode;
    // Talk 0 resets the window fields without preparing a new talk.
    if (talk != 0) PrepareTalk(talk);
}

// One frame of the screen-opening fade: answers 1 once the overlay is black.
static int StepOverlayToward(int32_t target, int32_t step) {
    int32_t& a = EventRun.overlay.alpha;
    // The target is clamped because the alpha has to equal it exactly to finish. From 250 toward
    // 300 by 10, the target becomes 255 and one call arrives there. The answer is the reverse of
    // StepFadeOverlay's, where 1 means still moving.
    if (target > 255) target = 255;
    if (target < 0) target = 0;
    if (a < target) a = a + step >= target ? target : a + step;
    else if (a > target) a = a - step <= target ? target : a - step;
    return a == target;
}

namespace {

// One row per opcode, in opcode order.
constexpr EventOpRow kEventOpRows[] = {
    {EventOp::EndPage, OpEndPage, "OpEndPage"},
    {EventOp::MovePlayer, OpMovePlayer, "OpMovePlayer"},
    {EventOp::MoveObject, OpMoveObject, "OpMoveObject"},
    {EventOp::MoveCamera, OpMoveCamera, "OpMoveCamera"},
    {EventOp::Warp, OpWarp, "OpWarp"},
    {EventOp::Talk, OpTalk, "OpTalk"},
    {EventOp::SetFlag, OpSetFlag, "OpSetFlag"},
    {EventOp::CallFileIfFlag, OpCallFileIfFlag, "OpCallFileIfFlag"},
    {EventOp::SetObjectActive, OpSetObjectActive, "OpSetObjectActive"},
    {EventOp::JumpIfFlag, OpJumpIfFlag, "OpJumpIfFlag"},
    {EventOp::Fade, OpFade, "OpFade"},
    {EventOp::Picture, OpPicture, "OpPicture"},
    {EventOp::WildBattle, OpWildBattle, "OpWildBattle"},
    {EventOp::OperatorBattle, OpOperatorBattle, "OpOperatorBattle"},
    {EventOp::FavouriteBattle, OpFavouriteBattle, "OpFavouriteBattle"},
    {EventOp::SetOperatorDefeated, OpSetOperatorDefeated, "OpSetOperatorDefeated"},
    {EventOp::TextInput, OpTextInput, "OpTextInput"},
    {EventOp::ChoosePlayerSex, OpChoosePlayerSex, "OpChoosePlayerSex"},
    {EventOp::PickPartyPuppet, OpPickPartyPuppet, "OpPickPartyPuppet"},
    {EventOp::GivePuppet, OpGivePuppet, "OpGivePuppet"},
    {EventOp::GiveItem, OpGiveItem, "OpGiveItem"},
    {EventOp::TakeItem, OpTakeItem, "OpTakeItem"},
    {EventOp::JumpIfItemBelow, OpJumpIfItemBelow, "OpJumpIfItemBelow"},
    {EventOp::PlayBgm, OpPlayBgm, "OpPlayBgm"},
    {EventOp::PlaySe, OpPlaySe, "OpPlaySe"},
    {EventOp::OpenPuppetBox, OpOpenPuppetBox, "OpOpenPuppetBox"},
    {EventOp::SetObjectMovement, OpSetObjectMovement, "OpSetObjectMovement"},
    {EventOp::BranchOnFacing, OpBranchOnFacing, "OpBranchOnFacing"},
    {EventOp::Shop, OpShop, "OpShop"},
    {EventOp::HealParty, OpHealParty, "OpHealParty"},
    {EventOp::SetFadeColour, OpSetFadeColour, "OpSetFadeColour"},
    {EventOp::JumpIfCaughtBelow, OpJumpIfCaughtBelow, "OpJumpIfCaughtBelow"},
    {EventOp::PlaceObject, OpPlaceObject, "OpPlaceObject"},
    {EventOp::Message, OpMessage, "OpMessage"},
    {EventOp::OpenNetworkMenu, OpOpenNetworkMenu, "OpOpenNetworkMenu"},
    {EventOp::OpenReincarnation, OpOpenReincarnation, "OpOpenReincarnation"},
    {EventOp::SetMapVisited, OpSetMapVisited, "OpSetMapVisited"},
    {EventOp::SaveGame, OpSaveGame, "OpSaveGame"},
    {EventOp::ChooseFavourite, OpChooseFavourite, "OpChooseFavourite"},
    {EventOp::PickFavourite, OpPickFavourite, "OpPickFavourite"},
    {EventOp::ShowEnding, OpShowEnding, "OpShowEnding"},
    {EventOp::ReleasePartyPuppet, OpReleasePartyPuppet, "OpReleasePartyPuppet"},
    {EventOp::OpenCostume, OpOpenCostume, "OpOpenCostume"},
    {EventOp::ToggleMoneyWindow, OpToggleMoneyWindow, "OpToggleMoneyWindow"},
    {EventOp::JumpIfMoneyBelow, OpJumpIfMoneyBelow, "OpJumpIfMoneyBelow"},
    {EventOp::ChangeMoney, OpChangeMoney, "OpChangeMoney"},
    {EventOp::JumpRandom, OpJumpRandom, "OpJumpRandom"},
    {EventOp::TalkChoiceList, OpTalkChoiceList, "OpTalkChoiceList"},
    {EventOp::FreezeFollowers, OpFreezeFollowers, "OpFreezeFollowers"},
    {EventOp::LoadPartyScript, OpLoadPartyScript, "OpLoadPartyScript"},
    {EventOp::StartStepTimer, OpStartStepTimer, "OpStartStepTimer"},
    {EventOp::CancelStepTimer, OpCancelStepTimer, "OpCancelStepTimer"},
    {EventOp::PickTournamentOpponent, OpPickTournamentOpponent, "OpPickTournamentOpponent"},
    {EventOp::ResetTournament, OpResetTournament, "OpResetTournament"},
    {EventOp::NextTournamentRound, OpNextTournamentRound, "OpNextTournamentRound"},
    {EventOp::BranchOnRound, OpBranchOnRound, "OpBranchOnRound"},
    {EventOp::TournamentBattle, OpTournamentBattle, "OpTournamentBattle"},
    {EventOp::JumpIfEarlierCleared, OpJumpIfEarlierCleared, "OpJumpIfEarlierCleared"},
    {EventOp::ImportEarlierPuppets, OpImportEarlierPuppets, "OpImportEarlierPuppets"},
    {EventOp::SetMapWeather, OpSetMapWeather, "OpSetMapWeather"},
    {EventOp::ChangeCounter, OpChangeCounter, "OpChangeCounter"},
    {EventOp::BranchOnCounter, OpBranchOnCounter, "OpBranchOnCounter"},
    {EventOp::ClearCounter, OpClearCounter, "OpClearCounter"},
    {EventOp::RoundToText, OpRoundToText, "OpRoundToText"},
    {EventOp::JumpIfPartyInvalid, OpJumpIfPartyInvalid, "OpJumpIfPartyInvalid"},
    {EventOp::SaveDuringTournament, OpSaveDuringTournament, "OpSaveDuringTournament"},
    {EventOp::GiveTournamentPrize, OpGiveTournamentPrize, "OpGiveTournamentPrize"},
    {EventOp::JumpIfPartnerIsFavourite, OpJumpIfPartnerIsFavourite, "OpJumpIfPartnerIsFavourite"},
    {EventOp::PreparePartnerGift, OpPreparePartnerGift, "OpPreparePartnerGift"},
    {EventOp::SpecialWildBattle, OpSpecialWildBattle, "OpSpecialWildBattle"},
    {EventOp::ShowEndingParade, OpShowEndingParade, "OpShowEndingParade"},
    {EventOp::NoOperation, OpNoOperation, "OpNoOperation"},
    {EventOp::UseFieldItem, OpUseFieldItem, "OpUseFieldItem"},
    {EventOp::OpenSellScreen, OpOpenSellScreen, "OpOpenSellScreen"},
};
// A missing or extra row stops the build. A new opcode needs its enumerator, a higher
// kEventOpcodes and a row here.
static_assert(std::size(kEventOpRows) == kEventOpcodes, "one row per opcode");

// EventOps is indexed by opcode number, so two swapped rows would run each other's handlers. The
// count check alone would not notice that, so the position of every row is compared as well.
constexpr bool RowsFollowOpcodes() {
    for (int i = 0; i < kEventOpcodes; ++i)
        if (kEventOpRows[i].op != EventOp(i)) return false;
    return true;
}
static_assert(RowsFollowOpcodes(), "row i is opcode i");

}  // namespace

// The rows have internal linkage, so other files reach them through this reference, which also
// keeps the array's size in its type.
const EventOpRow (&EventOps)[kEventOpcodes] = kEventOpRows;
