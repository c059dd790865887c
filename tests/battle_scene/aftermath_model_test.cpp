// The aftermath against a model written from its rules alone: the code runs a
// battle's aftermath, then, from the same start and with the same buttons on
// the same frames, the model does. After every frame the whole aftermath
// record (every field, the dolls' records byte for byte) must equal the
// model's, and so must the world it touches: both battle sides, the battle
// state, the phase queue, the progress record (party, boxes, items, caught
// bits, counters), the message window and its text, the frame's sounds, the
// scene, the music request and the text input's result. Each case runs the
// aftermath twice in a row, the second visit on what the first left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "battle/battle_phase.h"
#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle/command_packet.h"
#include "battle_net/battle_records.h"
#include "battle_net/command_exchange.h"
#include "battle_scene/aftermath.h"
#include "battle_scene/battle_message.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/menu_field_links.h"
#include "battle_scene/statistics_upload.h"
#include "data/doll_operator.h"
#include "data/progress.h"
#include "data/puppet.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "framework/typewriter.h"
#include "platform/random.h"
#include "support/battle_scene_fixture.h"

namespace {

// Mixes in one byte at a time by xor and then a multiplication, as FNV-1a does. Passing an earlier
// result as h chains several pieces into one hash, in which their order counts.
uint64_t Hash(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The world outside the aftermath's own record, as hashes, and the frame's
// sounds.
struct Outside {
    uint64_t sides, state, queue, progress, window, text, music, input;
    int scene;
    std::vector<int> sounds;
    bool operator==(const Outside&) const = default;
};

// Called after each frame of either run, so the two worlds can be compared later without keeping
// whole copies of them.
Outside TakeOutside() {
    Outside o{};
    o.sides = Hash(&GetBattleSide(0), sizeof(BattleSide), Hash(&GetBattleSide(1), sizeof(BattleSide)));
    o.state = Hash(&GetBattleState(), sizeof(BattleState));
    o.queue = Hash(GetBattlePhaseQueue(), 17);
    o.progress = Hash(&Progress, sizeof Progress);
    const MessageWindowRecord& w = MessageWindow;
    // Hashes chosen fields instead of the whole window record, which also holds the pointer to the
    // text. The text itself is hashed through that pointer, over the full buffer, or counts as 0
    // when there is none.
    o.window = Hash(&w.speed, 1, Hash(&w.state, 1, Hash(&w.readPos, 4, Hash(&w.line, 4, Hash(&w.column, 4,
                                                                         Hash(&w.paceCounter, 4))))));
    o.text = w.text ? Hash(w.text, size_t(w.bufferSize)) : 0;
    o.music = Hash(&MusicState.requestedBgm, 1, Hash(&MusicState.playFromTop, 4, Hash(&MusicState.loopMusic, 1)));
    o.input = Hash(TextInputResult, sizeof TextInputResult);
    o.scene = int(CurrentScene);
    // Kept as a list and not a hash, so both the order and the number of the frame's sounds count.
    o.sounds.assign(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
    return o;
}

// Names the first part that differs, or gives an empty string when the two worlds agree.
std::string OutsideDifference(const Outside& a, const Outside& b) {
    if (a.sides != b.sides) return "battle sides";
    if (a.state != b.state) return "battle state";
    if (a.queue != b.queue) return "phase queue";
    if (a.progress != b.progress) return "progress record";
    if (a.window != b.window) return "message window";
    if (a.text != b.text) return "message text";
    if (a.music != b.music) return "music request";
    if (a.input != b.input) return "text input result";
    if (a.scene != b.scene) return "scene";
    if (a.sounds != b.sounds) return "sounds";
    return "";
}

std::string RecordDifference(const AftermathStateRecord& a, const AftermathStateRecord& b) {
// Compares one field at a time and returns its name as text, so a failure says which field went
// wrong and padding between the fields doesn't count. A field added to the record has to be added
// to this list as well.
#define FIELD(f)                                                   \
    if (std::memcmp(&a.f, &b.f, sizeof a.f) != 0) return #f;
    FIELD(step) FIELD(defeated) FIELD(own) FIELD(levelBefore) FIELD(expGain) FIELD(ppGain) FIELD(pendingExp)
    FIELD(pendingPP) FIELD(newSkill) FIELD(styleChange) FIELD(levelUp) FIELD(takenByCaught) FIELD(rewardItem)
    FIELD(rewardQuantity) FIELD(sealed) FIELD(caught) FIELD(placement) FIELD(lastTypewriter) FIELD(nicknameCursor)
    FIELD(wait) FIELD(flash) FIELD(resultPanelShown) FIELD(resultsShown) FIELD(endCounter)
#undef FIELD
    return "";
}

// --- The model ----------------------------------------------------------------------------

struct Model {
    // The model keeps its own aftermath record but acts on the same global sides, progress and
    // window as the code. The two must therefore run one after the other from a restored world,
    // not side by side.
    AftermathStateRecord r{};
    // Planted mistakes, each off by default.
    bool plantHalfForFainted = false;

    static bool Skip() { return ButtonPressed(ButtonConfirm) || ButtonPressed(ButtonCancel); }
    static PuppetSlot& Own(int i) { return GetBattleSide(0).slots[i].puppet; }
    static std::string Safe(const char* s) { return TypewriterSafeName(s); }

    // Decodes the slot again, as experience and PP are added to the stored form, and compares it
    // with the level before the battle. A style 0 doll going from 29 to 30 gets both the style and
    // the level flag. Flags are set here but not taken back, and a slot given to the caught doll
    // is left out.
    void Flags(int i) {
        if (r.takenByCaught[i]) return;
        DecodePuppetRecord(&Own(i).stored, &r.own[i]);
        const int level = RefreshPuppetLevel(Own(i));
        if (level >= 30 && r.own[i].style == 0) r.styleChange[i] = 1;
        if (HasNewSkillBetweenLevels(r.levelBefore[i], r.own[i])) r.newSkill[i] = 1;
        if (r.levelBefore[i] < level) r.levelUp[i] = 1;
    }

    void Start() {
        BattleState& state = GetBattleState();
        const uint8_t type = state.battleType;
        if (type == BattleWild || type == BattleOperator) {
            // Puts back the items held at the start before anything is decoded, because the gains
            // below depend on the item in the decoded record.
            for (int i = 0; i < 6; ++i) {
                for (int s = 0; s < 2; ++s) {
                    BattleSlot& slot = GetBattleSide(s).slots[i];
                    SetPuppetHeldItem(slot.puppet, slot.startItem);
                }
                DecodePuppetRecord(&GetBattleSide(1).slots[i].puppet.stored, &r.defeated[i]);
                DecodePuppetRecord(&Own(i).stored, &r.own[i]);
                r.levelBefore[i] = uint8_t(GetPuppetLevel(r.own[i]));
            }
            // A lost battle, or one that either side left, goes straight to the end: no gains, no
            // catch and no reward.
            if (state.lastBattleResult == 2 || GetCommandPacket(0).leaveFlag || GetCommandPacket(1).leaveFlag) {
                r.step = AftermathLeave;
                return;
            }
            const bool op = type == BattleOperator, tournament = op && DollOperator.tournament;
            // The caught doll is the opponent's active one, stamped with its new owner. The
            // placement is -1 when there is no room, 0 for the party and another number for a box;
            // the later steps choose their text by it.
            if (GetBattler(1).sealTurns > 0) {
                r.caught = r.defeated[GetBattleSide(1).activeIndex];
                StampPuppetOwner(0, &r.caught, BattleFieldLink.currentMap());
                r.placement = FindFreeBoxSlot();
                SetCaughtBit(r.caught.species);
                r.sealed = 1;
            }
            for (int i = 0; i < 6; ++i) {
                r.expGain[i] = 0;
                r.ppGain[i] = 0;
                r.pendingExp[i] = r.pendingPP[i] = 0;
                r.newSkill[i] = r.styleChange[i] = r.levelUp[i] = r.takenByCaught[i] = 0;
                BattleSlot& slot = GetBattleSide(0).slots[i];
                const int level = RefreshPuppetLevel(slot.puppet);
                // A doll without HP moves its mark on by one, 0 to 1 or 1 to 2. The else keeps it
                // from moving twice, and this must come before the gains, which read the mark.
                if (slot.puppet.hp <= 0) {
                    if (slot.partyMark == 0) slot.partyMark = 1;
                    else if (slot.partyMark == 1) slot.partyMark = 2;
                }
                // Slots marked 3 and empty slots keep the zeros set above.
                if (slot.partyMark == 3 || r.own[i].species == 0) continue;
                uint32_t exp = 0;
                int pp = 0;
                for (int d = 0; d < 6; ++d) {
                    const PuppetRecord& foe = r.defeated[d];
                    // A doll at level 100 gains no experience but can still gain PP. Each opponent
                    // gives 3 PP, or 4 when its style isn't 0, unless the doll already has 999.
                    if (level < 100)
                        exp += CalcExperienceGain(foe.species, foe.style, uint8_t(GetPuppetLevel(foe)), uint8_t(level));
                    if (r.own[i].pp < 999) pp += foe.species == 0 ? 0 : foe.style != 0 ? 4 : 3;
                }
                const uint16_t item = r.own[i].heldItem;
                // Each factor cuts off the fraction before the next, so their order matters: 101
                // becomes 131 for an operator battle, 196 with item 335 and 98 when halved for
                // mark 1.
                if (op) exp = uint32_t(double(exp) * 1.3);
                if (item == 335) exp = uint32_t(double(exp) * 1.5);
                if (item == 334) pp *= 2;
                if (item == 338 || item == 357) exp *= 2, pp *= 2;
                if (slot.partyMark == (plantHalfForFainted ? 2 : 1)) exp /= 2;
                if (tournament) exp = 0, pp = 0;
                // The gain stays whole because it sets the size of the counting steps, while the
                // pending amount is what those steps use up.
                r.expGain[i] = exp;
                r.ppGain[i] = int16_t(pp);
                r.pendingExp[i] = int32_t(exp);
                r.pendingPP[i] = pp;
            }
            // Comes after the gains, so the caught doll, set into the first empty battle slot,
            // gets none from the battle it was caught in. The mark also keeps Flags away from that
            // slot.
            if (r.sealed)
                for (int i = 0; i < 6; ++i)
                    if (r.own[i].species == 0) {
                        CopyAndRefreshSlot(Own(i), &r.caught, 1);
                        r.own[i] = r.caught;
                        r.takenByCaught[i] = 1;
                        break;
                    }
            int n = 0;
            for (const PuppetRecord& d : r.defeated) n += d.species != 0;
            if (n > 0) {
                // The coin is drawn in operator battles too, though it decides nothing there.
                // Drawing it only for wild ones would shift the random sequence and change which
                // doll is picked for the drop.
                const int coin = GetRandom(1);
                if ((op && !tournament) || (!op && coin == 1)) {
                    r.rewardItem = PickDropItem(r.defeated[GetRandom(n - 1)]);
                    // One item for each defeated doll, or two with the double drop: three dolls
                    // give 3 or 6. Tournament battles give none.
                    r.rewardQuantity = uint8_t(state.doubleDrop ? 2 * n : n);
                    if (r.rewardItem != 0 && r.rewardQuantity != 0) AddItem(r.rewardQuantity, r.rewardItem);
                }
            }
            r.resultPanelShown = 1;
            r.step = AftermathFlashIn;
        } else if (type == BattleNetwork) {
            const uint8_t result = state.lastBattleResult;
            // A network battle gives item 37, six for result 1 and three for any other, and only
            // result 1 raises the win counter. The peer is sent the result, and the statistics go
            // out when their setting is 0.
            r.rewardItem = 37;
            r.rewardQuantity = result == 1 ? 6 : 3;
            if (result == 1) IncrementWinCounter();
            BattleResultMessage message{kBattleResultTag, result, {}};
            SendToBattlePeer(&message, 17);
            if (Progress.netStatistics == 0) SendBattleStatistics(result);
            AddItem(r.rewardQuantity, 37);
            r.resultPanelShown = 1;
            r.step = AftermathNetworkFlashIn;
        } else if (type == BattleReplay) {
            // A replay shows the same panel and flash as a network battle but adds no items,
            // counts no win and sends nothing.
            r.resultPanelShown = 1;
            r.step = AftermathNetworkFlashIn;
        } else {
            r.step = AftermathLeave;
        }
    }

    // Plays one frame and runs one step of it, except that the end of the pause goes on into the
    // counting within the same frame.
    void Frame() {
        BattleState& state = GetBattleState();
        switch (r.step) {
        case AftermathStart: Start(); break;
        case AftermathFlashIn:
            r.flash += 24;
            // At 24 a frame, ten frames reach 240 and the eleventh goes past 255 and is held
            // there. The way back also takes eleven frames, as 255 - 240 leaves 15.
            if (r.flash > 255) {
                r.flash = 255;
                r.resultsShown = 1;
                r.step = AftermathFlashOut;
                // After a tournament battle the slots get the real party back while the flash
                // covers the screen, and the levels to compare with are taken again from those
                // puppets.
                if (state.battleType == BattleOperator && DollOperator.tournament)
                    for (int i = 0; i < 6; ++i) {
                        Own(i) = *GetPartySlot(uint32_t(i));
                        DecodePuppetRecord(&Own(i).stored, &r.own[i]);
                        r.levelBefore[i] = uint8_t(GetPuppetLevel(r.own[i]));
                    }
            }
            break;
        case AftermathFlashOut:
            r.flash -= 24;
            if (r.flash < 0) r.flash = 0, r.step = AftermathPause;
            break;
        case AftermathPause:
            // The thirtieth frame of the pause doesn't break off but already counts in its first
            // share.
            if (++r.wait < 30) break;
            r.step = AftermathCountIn;
            [[fallthrough]];
        case AftermathCountIn: {
            for (int i = 0; i < 6; ++i) {
                if (r.pendingExp[i] > 0) {
                    // Each frame adds a sixtieth of the gain plus one, so the counting ends within
                    // 60 frames however large it is: a gain of 600 goes in by 11 a frame and takes
                    // 55. The minimum keeps the last share from adding too much.
                    const int32_t add = std::min<int64_t>(r.pendingExp[i], r.expGain[i] / 60 + 1);
                    AddExpToSlot(Own(i), uint32_t(add));
                    r.pendingExp[i] -= add;
                }
                if (r.pendingPP[i] > 0) {
                    const int32_t add = std::min<int32_t>(r.pendingPP[i], r.ppGain[i] / 60 + 1);
                    AddPuppetPP(Own(i), add);
                    r.pendingPP[i] -= add;
                }
                Flags(i);
            }
            bool pending = false;
            for (int i = 0; i < 6; ++i) pending = pending || r.pendingExp[i] > 0 || r.pendingPP[i] > 0;
            // Tested after the frame's share has been added. A button pressed now adds all that is
            // left at once.
            if (Skip() || !pending) {
                ClearMessageWindow();
                r.step = AftermathSealText;
                for (int i = 0; i < 6; ++i) {
                    if (r.pendingExp[i] > 0) AddExpToSlot(Own(i), uint32_t(r.pendingExp[i]));
                    if (r.pendingPP[i] > 0) AddPuppetPP(Own(i), r.pendingPP[i]);
                    r.pendingExp[i] = r.pendingPP[i] = 0;
                    // Looks again after the remainder went in, or levels and skills reached by
                    // skipping the count would go unmarked.
                    Flags(i);
                }
            }
            break;
        }
        case AftermathSealText: {
            if (!r.sealed) {
                r.step = AftermathAwaitConfirm;
                break;
            }
            const bool skip = Skip();
            // The sound depends on the state the typewriter reported on the frame before, so this
            // must stand ahead of the call that replaces it.
            if (skip && r.lastTypewriter == TypewriterWaitingButton) PlaySoundEffect(3);
            const std::string name = Safe(r.caught.nickname), player = Safe(Progress.playerName);
            // With no room the seal breaks, and the text has to be closed with a button before the
            // battle is left.
            if (r.placement == -1) {
                const std::string text = player + " can't own any more Puppets!\\b\\c" + player + "'s " + name +
                                         "'s seal was broken...";
                r.lastTypewriter = RunMessageTypewriter(text.c_str(), skip, skip);
                if (r.lastTypewriter == TypewriterClosed) {
                    ClearMessageWindow();
                    r.step = AftermathLeave;
                    PlaySoundEffect(3);
                }
            } else {
                const std::string text = name + " has joined the party!\\b\\c" + name + " should have a nickname, right?";
                r.lastTypewriter = RunMessageTypewriter(text.c_str(), skip, 1);
                // This text isn't closed: once it reaches its end the question appears beside it,
                // and the window stays until an answer clears it.
                if (r.lastTypewriter == TypewriterAtEnd) {
                    r.step = AftermathNicknameQuestion;
                    r.nicknameCursor = 0;
                }
            }
            break;
        }
        case AftermathNicknameQuestion:
            // With up and down on one frame both sounds play and down wins, being tested second.
            // Confirm reads the cursor after them, so down and confirm together answer no.
            if (ButtonPressed(ButtonUp)) r.nicknameCursor = 0, PlaySoundEffect(2);
            if (ButtonPressed(ButtonDown)) r.nicknameCursor = 1, PlaySoundEffect(2);
            if (ButtonPressed(ButtonConfirm)) {
                if (r.nicknameCursor == 0) {
                    state.fadeColour = 0;
                    ClearMessageWindow();
                    r.step = AftermathFadeToNickname;
                } else {
                    ClearMessageWindow();
                    r.step = AftermathPlaceCaught;
                }
                PlaySoundEffect(3);
                break;  // answered: the cancel of the frame is too late
            }
            // Cancel is the same as answering no, whatever the cursor shows, but with its own
            // sound.
            if (ButtonPressed(ButtonCancel)) {
                r.step = AftermathPlaceCaught;
                ClearMessageWindow();
                PlaySoundEffect(4);
            }
            break;
        case AftermathFadeToNickname:
            state.fadeLevel += 24;
            if (state.fadeLevel > 255) {
                state.fadeLevel = 255;
                r.step = AftermathFadeFromNickname;
                // The scene changes only when the fade is complete, and the level stays at 255 to
                // tell the next step that it is on its first frame.
                CurrentScene = TextInputScene;
                OpenTextInput(r.caught.nickname, BattleScene, TextInputNickname, &r.caught);
            }
            break;
        case AftermathFadeFromNickname:
            // True just once, on the first frame back, before the level is lowered. The old
            // nickname is wiped whole and at most 31 bytes are copied, so the 32 bytes still end
            // in a zero.
            if (state.fadeLevel == 255) {
                ClearMessageWindow();
                std::memset(r.caught.nickname, 0, 32);
                std::memcpy(r.caught.nickname, TextInputResult, std::min<size_t>(std::strlen(TextInputResult), 31));
            }
            state.fadeLevel -= 24;
            if (state.fadeLevel < 0) state.fadeLevel = 0, r.step = AftermathPlaceCaught;
            break;
        case AftermathPlaceCaught: {
            // (The placement found here is the one found at the start: nothing
            // fills the party or a box in between; the record keeps that one.)
            const int placement = FindFreeBoxSlot();
            // Adding the doll takes up the free place, so the placement has to be looked up in the
            // line before.
            const int slot = AddPuppetToPartyOrBox(&r.caught);
            // Slots 0 to 5 are the party. The battle slot was filled at the start, before the
            // nickname was given, and is copied again to carry it.
            if (slot >= 0 && slot <= 5) CopyAndRefreshSlot(Own(slot), &r.caught, 1);
            r.step = placement != 0 ? AftermathBoxText : AftermathAwaitConfirm;
            break;
        }
        case AftermathBoxText: {
            const bool skip = Skip();
            if (skip && r.lastTypewriter == TypewriterWaitingButton) PlaySoundEffect(3);
            const std::string text =
                Safe(Progress.playerName) + "'s " + Safe(r.caught.nickname) + " was put in the Puppet Box.";
            r.lastTypewriter = RunMessageTypewriter(text.c_str(), skip, skip);
            if (r.lastTypewriter == TypewriterClosed) {
                ClearMessageWindow();
                r.step = AftermathLeave;
                PlaySoundEffect(3);
            }
            break;
        }
        case AftermathAwaitConfirm:
            if (Skip()) r.step = AftermathLeave, PlaySoundEffect(3);
            break;
        case AftermathLeave:
            ClearMessageWindow();
            // Moves the battle on to phase 17. The runs in Compare go on while this entry is 16,
            // so this is also what ends a visit.
            GetBattlePhaseQueue()[0] = 17;
            break;
        case AftermathNetworkFlashIn:
            r.flash += 24;
            if (r.flash > 255) {
                r.flash = 255;
                r.step = AftermathNetworkFlashOut;
                // Asks for music 0 at the height of the flash, together with showing the results.
                MusicState.requestedBgm = 0;
                MusicState.playFromTop = 1;
                MusicState.loopMusic = 1;
                r.resultsShown = 1;
            }
            break;
        case AftermathNetworkFlashOut:
            r.flash -= 24;
            if (r.flash < 0) r.flash = 0, r.step = AftermathNetworkPause;
            break;
        case AftermathNetworkPause:
            // Sixty frames here against thirty after a wild battle, and no counting follows: the
            // sound plays and the result stays for 121 frames, as the counter must pass 120.
            if (++r.wait >= 60) r.step = AftermathNetworkResult, PlaySoundEffect(10);
            break;
        case AftermathNetworkResult:
            if (++r.endCounter > 120) r.step = AftermathLeave;
            break;
        }
    }
};

// What the set-up phase leaves in the aftermath's record for the next battle.
void SetUpReset(AftermathStateRecord& a) {
    a.step = AftermathStart;
    a.wait = a.flash = a.endCounter = 0;
    a.resultPanelShown = a.resultsShown = 0;
    a.sealed = 0;
    a.rewardItem = 0;
    a.rewardQuantity = 0;
    a.lastTypewriter = TypewriterNothing;
}

// The buttons of one frame, as a bit per button.
using Buttons = uint32_t;
// A counter of 1 stands for a key pressed on this very frame and 0 for one that is up. Bit i
// belongs to button i.
void SetButtons(Buttons b) {
    for (int i = 0; i < kButtonCount; ++i)
        InputState.keyCounters[LiveKeyConfig.keyCodes[i]] = (b >> i) & 1u ? 1 : 0;
}

struct Frame {
    AftermathStateRecord record{};
    Outside outside;
};

// Buttons for the next frame of the code's run, from what it shows.
using Player = std::function<Buttons(int frame)>;

class AftermathModel : public BattleSceneTest {
protected:
    // Both runs from the world as it stands: two visits each; answers the
    // first difference ("" when there is none).
    std::string Compare(const Player& player, Model model = Model{}) {
        const BattleSide sides[2] = {GetBattleSide(0), GetBattleSide(1)};
        BattleState state{};
        // Copied as raw bytes, since TakeOutside hashes the whole struct and padding that differed
        // would look like a difference.
        std::memcpy(&state, &GetBattleState(), sizeof state);
        uint8_t queue[17];
        std::memcpy(queue, GetBattlePhaseQueue(), 17);
        std::vector<uint8_t> progress(sizeof Progress);
        std::memcpy(progress.data(), &Progress, sizeof Progress);
        const AftermathStateRecord start = Aftermath;
        const MessageWindowRecord window = MessageWindow;
        const std::vector<char> text(MessageWindow.text, MessageWindow.text + MessageWindow.bufferSize);
        const SceneId scene = CurrentScene;
        const MusicStateRecord music = MusicState;
        char input[sizeof TextInputResult];
        std::memcpy(input, TextInputResult, sizeof input);
        auto restore = [&] {
            GetBattleSide(0) = sides[0];
            GetBattleSide(1) = sides[1];
            std::memcpy(&GetBattleState(), &state, sizeof state);
            std::memcpy(GetBattlePhaseQueue(), queue, 17);
            std::memcpy(&Progress, progress.data(), sizeof Progress);
            // The window record holds a pointer to its text. The buffer in use now is kept, and
            // the saved characters are copied into it.
            char* buffer = MessageWindow.text;
            MessageWindow = window;
            MessageWindow.text = buffer;
            std::copy(text.begin(), text.end(), MessageWindow.text);
            CurrentScene = scene;
            MusicState = music;
            std::memcpy(TextInputResult, input, sizeof input);
            // The same seed before both runs, so that the drops and other draws come out alike.
            SeedRandom(4321);
        };
        std::vector<Frame> code;
        std::vector<Buttons> pressed;
        restore();
        // Runs two visits of either side and keeps what each frame left. With play on, the player
        // chooses the buttons and they are written down; with it off, those buttons are pressed
        // again on the same frame numbers.
        auto run = [&](const std::function<void()>& step, const std::function<const AftermathStateRecord&()> record,
                       std::vector<Frame>& out, bool play) {
            int frame = 0;
            for (int visit = 0; visit < 2; ++visit) {
                // The limit of 3000 frames keeps a step that doesn't end from hanging the run. The
                // frame number goes on over both visits, to stay in line with the recorded
                // buttons.
                for (int n = 0; n < 3000 && GetBattlePhaseQueue()[0] == 16; ++n, ++frame) {
                    // Emptied before each frame, so that TakeOutside sees the sounds of this frame
                    // alone.
                    SoundRequestQueue.length = 0;
                    std::memset(SoundRequestQueue.perIdCount, 0, sizeof SoundRequestQueue.perIdCount);
                    const Buttons b = play ? player(frame) : (size_t(frame) < pressed.size() ? pressed[frame] : 0);
                    if (play) pressed.push_back(b);
                    SetButtons(b);
                    // Back from the text input: the scene is the battle again.
                    if (CurrentScene == TextInputScene) {
                        // The text input itself isn't run. Its result is put in place and the
                        // scene set back, so both runs receive the same nickname.
                        std::strcpy(TextInputResult, "Ripley");
                        CurrentScene = BattleScene;
                    }
                    step();
                    out.push_back({record(), TakeOutside()});
                }
                // Sets the phase back for the second visit, and also after the last one.
                GetBattlePhaseQueue()[0] = 16;
                if (visit == 0) {
                    if (play) SetUpReset(Aftermath);
                    else SetUpReset(model.r);
                }
            }
            SetButtons(0);
        };
        Aftermath = start;
        run(BattleAftermath, [] () -> const AftermathStateRecord& { return Aftermath; }, code, true);
        restore();
        Aftermath = start;
        model.r = start;
        std::vector<Frame> mine;
        run([&] { model.Frame(); }, [&]() -> const AftermathStateRecord& { return model.r; }, mine, false);
        // Leaves the world as it was found, so a test can change one value and compare again
        // without a new battle.
        restore();
        Aftermath = start;
        // Reports the earliest difference, with the record looked at before the world outside.
        // Later frames would mostly repeat it.
        for (size_t i = 0; i < code.size() && i < mine.size(); ++i) {
            if (std::string d = RecordDifference(mine[i].record, code[i].record); !d.empty())
                return "frame " + std::to_string(i) + " (step " + std::to_string(code[i].record.step) + "): " + d;
            if (std::string d = OutsideDifference(mine[i].outside, code[i].outside); !d.empty())
                return "frame " + std::to_string(i) + " (step " + std::to_string(code[i].record.step) + "): " + d;
        }
        if (code.size() != mine.size())
            return std::to_string(code.size()) + " frames run, the model ran " + std::to_string(mine.size());
        // Two empty runs have equal lengths, so without this line a start in the wrong phase would
        // pass.
        if (code.empty()) return "nothing ran";
        return "";
    }

    // A battle against a level-5 wild Ripplet (or an operator's), at its
    // first command menu, then put into the aftermath as won.
    void ToAftermath(BattleType type) {
        SetWildBattleParams(5, 0, 3);
        if (type == BattleOperator) {
            // Empties the operator's party before putting in two dolls, so nothing from an earlier
            // battle is left in the other slots.
            for (StoredPuppet& p : DollOperator.puppets) MakeEmptyPuppetSlot(p);
            for (int i = 0; i < 2; ++i) {
                PuppetRecord r{};
                MakePuppet(uint8_t(i), &r, uint16_t(3 + i), uint8_t(5 + 3 * i));
                EncodePuppetRecord(&DollOperator.puppets[i], &r);
            }
        }
        StartBattle(FieldScene, type, 3, 8, 0);
        CurrentScene = BattleScene;
        ToCommandMenu();
        // These values are set after the command menu is reached, because starting the battle
        // would write over them.
        GetBattleSide(0).slots[0].partyMark = 0;  // sent out
        GetBattleSide(1).slots[0].puppet.hp = 0;
        GetBattleState().lastBattleResult = 1;
        GetBattlePhaseQueue()[0] = uint8_t(BattlePhase::PhaseAftermath);
    }
    // The seal of the rules on the wild doll.
    static void Sealed() { GetBattler(1).sealTurns = 1; }
};

constexpr Buttons Bit(Button b) { return 1u << b; }

// Presses confirm whenever a text waits, and answers the nickname question
// with `answer` (its buttons held together on one frame).
Player Confirming(Buttons answer = Bit(ButtonDown), Buttons counting = 0) {
    // Reads the live Aftermath record, so this suits the code's run and not the model's. Starting
    // last at -10 allows a press on frame 0, and after one on frame 5 the next can come on frame
    // 7.
    return [answer, counting, last = -10](int frame) mutable -> Buttons {
        if (frame - last < 2) return 0;  // a key let go between presses
        Buttons b = 0;
        if (Aftermath.step == AftermathNicknameQuestion) b = answer;
        else if (Aftermath.step == AftermathCountIn || Aftermath.step == AftermathPause) b = counting;
        else if (Aftermath.step == AftermathAwaitConfirm ||
                 Aftermath.lastTypewriter == TypewriterWaitingButton || Aftermath.lastTypewriter == TypewriterAtEnd)
            b = Bit(ButtonConfirm);
        if (b) last = frame;
        return b;
    };
}

TEST_F(AftermathModel, AWonWildBattleMatchesTheModelFrameByFrame) {
    // Each doll meets another rule: slot 1 holds item 335 and faints from mark 0, which halves its
    // gain, slot 2 is at level 100 and gets no experience, and slot 3 holds item 357, which
    // doubles both gains.
    GivePartyDoll(1, 4, 31, 335);
    GivePartyDoll(2, 1, 100);
    GivePartyDoll(3, 2, 12, 357);
    ToAftermath(BattleWild);
    GetBattleSide(0).slots[1].puppet.hp = 0;  // fainted after being on the field
    GetBattleSide(0).slots[1].partyMark = 0;
    GetBattleState().doubleDrop = 1;
    EXPECT_EQ(Compare(Confirming()), "");
}

TEST_F(AftermathModel, ConfirmDuringTheCountingMatchesTheModel) {
    GivePartyDoll(1, 4, 20, 334);
    ToAftermath(BattleOperator);
    // Confirms during the pause and the counting, so the remaining gains are added at once. The
    // answer 0 presses nothing at a nickname question.
    EXPECT_EQ(Compare(Confirming(0, Bit(ButtonConfirm))), "");
}

TEST_F(AftermathModel, ASealedDollInEveryPlacementMatchesTheModel) {
    struct Case {
        const char* name;
        int partyDolls;
        bool boxesFull;
        Buttons answer;
    };
    for (const Case& c : {Case{"party room, no nickname", 1, false, Bit(ButtonDown) | Bit(ButtonConfirm)},
                          Case{"party room, up and down together", 1, false, Bit(ButtonUp) | Bit(ButtonDown)},
                          Case{"party room, a nickname", 1, false, Bit(ButtonConfirm)},
                          Case{"party full, cancel", 6, false, Bit(ButtonCancel)},
                          Case{"no room anywhere", 6, true, Bit(ButtonConfirm)}}) {
        SCOPED_TRACE(c.name);
        // Sets all the other party slots again for each case, as the case before may have left
        // them filled.
        for (int i = 1; i < 6; ++i) {
            if (i < c.partyDolls) GivePartyDoll(i, uint16_t(1 + i % 2), 6);
            else SetPartyPuppet(uint32_t(i), nullptr);
        }
        if (c.boxesFull) {
            PuppetRecord filler{};
            MakePuppet(0, &filler, 2, 5);
            StoredPuppet stored{};
            EncodePuppetRecord(&stored, &filler);
            // The number of boxes and slots isn't written out: each loop stops where GetBoxPuppet
            // answers null.
            for (uint32_t box = 0; GetBoxPuppet(box, 0); ++box)
                for (uint32_t slot = 0; GetBoxPuppet(box, slot); ++slot) *GetBoxPuppet(box, slot) = stored;
        }
        ToAftermath(BattleWild);
        Sealed();
        // Up and down alone never leave the question: confirm on the next press.
        Player player = Confirming(c.answer);
        if (c.answer == (Bit(ButtonUp) | Bit(ButtonDown)))
            player = [inner = Confirming(Bit(ButtonUp) | Bit(ButtonDown)), asked = 0](int frame) mutable -> Buttons {
                Buttons b = inner(frame);
                // The first time the question is met, both arrows are pressed, which leaves the
                // cursor on no. From the second time on, confirm takes their place.
                if (b == (Bit(ButtonUp) | Bit(ButtonDown)) && ++asked > 1) b = Bit(ButtonConfirm);
                return b;
            };
        EXPECT_EQ(Compare(player), "");
    }
}

TEST_F(AftermathModel, LostLeftNetworkReplayAndSpecialBattlesMatchTheModel) {
    ToAftermath(BattleWild);
    // Result 2 makes Start leave at once, though the opponent's doll has no HP.
    GetBattleState().lastBattleResult = 2;
    EXPECT_EQ(Compare(Confirming()), "") << "lost";
    GetBattleState().lastBattleResult = 1;
    GetCommandPacket(1).leaveFlag = 1;
    EXPECT_EQ(Compare(Confirming()), "") << "the opponent left";
    // Cleared again, since Compare doesn't save or restore the command packets.
    GetCommandPacket(1).leaveFlag = 0;
    // Any value but 0 keeps the network case from sending statistics, both from the code and from
    // the model.
    Progress.netStatistics = 1;  // no upload
    for (BattleType type : {BattleNetwork, BattleReplay, BattleSpecialWild})
        for (uint8_t result : {uint8_t(0), uint8_t(1), uint8_t(2)}) {
            GetBattleState().battleType = type;
            GetBattleState().lastBattleResult = result;
            EXPECT_EQ(Compare(Confirming()), "") << "type " << int(type) << ", result " << int(result);
        }
}

// The comparison sees a planted mistake: the model halving the experience of
// the wrong participation mark.
TEST_F(AftermathModel, APlantedMistakeInTheModelIsCaught) {
    GivePartyDoll(1, 4, 20);
    ToAftermath(BattleWild);
    // The code halves this doll's gain, while the altered model halves mark 2 and gives it the
    // whole, so the two must part at the first frame.
    GetBattleSide(0).slots[1].partyMark = 1;  // alive, never sent out: half
    Model planted;
    planted.plantHalfForFainted = true;
    EXPECT_NE(Compare(Confirming(), planted), "");
}

namespace aftermath_steps {

// Everything a frame of the aftermath reads and writes, to be put back.
struct Saved {
    // The random generator isn't part of this, so whoever restores a world has to seed it as well.
    AftermathStateRecord record{};
    BattleSide sides[2]{};
    BattleState state{};
    uint8_t queue[17];
    std::vector<uint8_t> progress;
    MessageWindowRecord window{};
    std::vector<char> text;
    SceneId scene;
    MusicStateRecord music{};
    std::vector<char> input;
};

Saved Save() {
    Saved v;
    std::memcpy(&v.record, &Aftermath, sizeof v.record);
    for (int s = 0; s < 2; ++s) std::memcpy(&v.sides[s], &GetBattleSide(s), sizeof(BattleSide));
    std::memcpy(&v.state, &GetBattleState(), sizeof v.state);
    std::memcpy(v.queue, GetBattlePhaseQueue(), 17);
    v.progress.assign(reinterpret_cast<const uint8_t*>(&Progress), reinterpret_cast<const uint8_t*>(&Progress) + sizeof Progress);
    v.window = MessageWindow;
    v.text.assign(MessageWindow.text, MessageWindow.text + MessageWindow.bufferSize);
    v.scene = CurrentScene;
    v.music = MusicState;
    v.input.assign(TextInputResult, TextInputResult + sizeof TextInputResult);
    return v;
}

// Also empties the sound queue, which Save doesn't keep, so a frame run after this starts without
// sounds.
void Restore(const Saved& v) {
    std::memcpy(&Aftermath, &v.record, sizeof v.record);
    for (int s = 0; s < 2; ++s) std::memcpy(&GetBattleSide(s), &v.sides[s], sizeof(BattleSide));
    std::memcpy(&GetBattleState(), &v.state, sizeof v.state);
    std::memcpy(GetBattlePhaseQueue(), v.queue, 17);
    std::memcpy(&Progress, v.progress.data(), sizeof Progress);
    char* buffer = MessageWindow.text;
    MessageWindow = v.window;
    MessageWindow.text = buffer;
    std::copy(v.text.begin(), v.text.end(), MessageWindow.text);
    CurrentScene = v.scene;
    MusicState = v.music;
    std::memcpy(TextInputResult, v.input.data(), sizeof TextInputResult);
    SoundRequestQueue.length = 0;
    std::memset(SoundRequestQueue.perIdCount, 0, sizeof SoundRequestQueue.perIdCount);
}

// The order gives the bits of a subset: 1 is up, 2 down, 4 confirm and 8 cancel. These aren't the
// bits of the button numbers used by the other SetButtons.
constexpr Button kButtons[] = {ButtonUp, ButtonDown, ButtonConfirm, ButtonCancel};

// Lets go of all keys first and then gives the chosen ones the same counter: 1 for a key just
// pressed, a higher number for one held that long.
void SetButtons(unsigned subset, int count) {
    for (int i = 0; i < kButtonCount; ++i) InputState.keyCounters[LiveKeyConfig.keyCodes[i]] = 0;
    for (size_t i = 0; i < std::size(kButtons); ++i)
        if (subset >> i & 1u) InputState.keyCounters[LiveKeyConfig.keyCodes[kButtons[i]]] = count;
}

// A start of one input step: the world as the aftermath left it there, and
// the step's own fields, set again at each visit.
struct Start {
    // The function enter runs before each visit, after the world is restored or carried over, to
    // set again the fields that the first visit moved on.
    std::string name;
    Saved world;
    std::function<void()> enter;
};

}  // namespace aftermath_steps

// Every step of the aftermath that reads a button (the pause's last frame
// that counts in at once, the counting, both seal texts while they type and
// wait, the wait for a confirm, the nickname question on either answer, the
// box text typing and at its end) under every set of up, down, confirm and
// cancel pressed in one frame (and held), beside the model: its record and
// the world it touches must match, over two visits in a row, the second on
// what the first left.
TEST_F(AftermathModel, EveryInputStepMatchesTheModelUnderEveryButtonSet) {
    using namespace aftermath_steps;
    std::vector<Start> starts;
    // Runs the code without a button (where `confirming`, confirm on every
    // other frame while a text waits, cancel at the nickname question) until
    // `reached` holds; a start there.
    auto reach = [&](const std::string& name, const std::function<bool()>& reached, bool confirming,
                     std::function<void()> enter, int extraFrames = 0) {
        bool pressed = false;
        // If the state already holds, no frame is run, so several starts can be taken one after
        // another from the same world.
        for (int n = 0; n < 3000 && !reached(); ++n) {
            const bool question = Aftermath.step == AftermathNicknameQuestion;
            // Never presses on two frames in a row, so the button is let go in between.
            const bool press = confirming && !pressed &&
                               (question || Aftermath.lastTypewriter == TypewriterWaitingButton ||
                                Aftermath.step == AftermathAwaitConfirm);
            SetButtons(press ? (question ? 1u << 3 : 1u << 2) : 0, 1);  // the question answered with cancel
            pressed = press;
            BattleAftermath();
        }
        SetButtons(0, 0);
        // A failed assertion ends only this lambda. The test itself stops later, where
        // HasFatalFailure is asked.
        ASSERT_TRUE(reached()) << name;
        for (int i = 0; i < extraFrames; ++i) BattleAftermath();
        SoundRequestQueue.length = 0;
        starts.push_back({name, Save(), std::move(enter)});
    };
    auto at = [](AftermathStep step) { return [step] { return Aftermath.step == step; }; };
    // For steps that are tried as saved: the second visit then goes on from the frame the first
    // one ended on.
    auto keep = [] {};

    GivePartyDoll(1, 4, 20, 334);
    ToAftermath(BattleWild);
    const Saved wild = Save();
    reach("the pause's last frame", at(AftermathPause), false, [] {
        // With wait at 29 the next frame is the thirtieth, which ends the pause and counts in at
        // once, so its buttons matter.
        Aftermath.step = AftermathPause;
        Aftermath.wait = 29;
    });
    reach("counting in", at(AftermathCountIn), false, [] { Aftermath.step = AftermathCountIn; }, 3);
    reach("the wait for a confirm", at(AftermathAwaitConfirm), false, [] { Aftermath.step = AftermathAwaitConfirm; });

    Restore(wild);
    Sealed();
    reach("the joining text's first frame", at(AftermathSealText), false, keep);
    reach("the joining text typing", at(AftermathSealText), false, keep, 3);
    reach("the joining text waiting", [] { return Aftermath.lastTypewriter == TypewriterWaitingButton; }, false, keep);
    // The second cursor finds the question already open and needs no more frames. Only the cursor
    // that enter sets is different.
    for (int cursor : {0, 1})
        reach("the nickname question on " + std::to_string(cursor), at(AftermathNicknameQuestion), true, [cursor] {
            Aftermath.step = AftermathNicknameQuestion;
            Aftermath.nicknameCursor = cursor;
        });
    Restore(wild);
    // A full party sends the caught doll to a box, and that is what leads to the box text.
    for (int i = 1; i < 6; ++i) GivePartyDoll(i, uint16_t(1 + i % 2), 6);
    ToAftermath(BattleWild);
    Sealed();
    reach("the box text's first frame", at(AftermathBoxText), true, keep);
    reach("the box text typing", at(AftermathBoxText), true, keep, 3);
    reach("the box text at its end", [] { return Aftermath.lastTypewriter == TypewriterAtEnd &&
                                                 Aftermath.step == AftermathBoxText; }, true, keep);
    // No room anywhere: the seal breaks.
    Restore(wild);
    // Both the party and the boxes are filled before the battle starts, so the placement found by
    // the aftermath is -1.
    for (int i = 1; i < 6; ++i) GivePartyDoll(i, uint16_t(1 + i % 2), 6);
    {
        PuppetRecord filler{};
        MakePuppet(0, &filler, 2, 5);
        StoredPuppet stored{};
        EncodePuppetRecord(&stored, &filler);
        for (uint32_t box = 0; GetBoxPuppet(box, 0); ++box)
            for (uint32_t slot = 0; GetBoxPuppet(box, slot); ++slot) *GetBoxPuppet(box, slot) = stored;
    }
    ToAftermath(BattleWild);
    Sealed();
    reach("the broken seal's first frame", at(AftermathSealText), false, keep);
    reach("the broken seal waiting", [] { return Aftermath.lastTypewriter == TypewriterWaitingButton; }, false, keep);
    reach("the broken seal at its end", [] { return Aftermath.lastTypewriter == TypewriterAtEnd; }, true, keep);
    // Asked after the last start has been gathered, because a start that wasn't reached is missing
    // from the list and the loop below would pass over it in silence.
    ASSERT_FALSE(HasFatalFailure());

    int failures = 0;
    for (const Start& start : starts)
        for (unsigned subset = 0; subset < (1u << std::size(kButtons)); ++subset)
            for (int count : {1, 17}) {
                // With no button chosen the count changes nothing, so each start has 16 + 15 = 31
                // tries of two visits.
                if (subset == 0 && count == 17) continue;
                Restore(start.world);
                // Stops after five failures, so that one wrong rule doesn't fill the output with
                // every subset.
                for (int visit = 0; visit < 2 && failures < 5; ++visit) {
                    start.enter();
                    // Taken after enter, so the model starts from exactly what the code was given,
                    // its record included.
                    const Saved before = Save();
                    SetButtons(subset, count);
                    SeedRandom(4321);
                    BattleAftermath();
                    // The code's record and world are kept before the restore wipes them, and its
                    // full state is saved too, for the next visit.
                    const AftermathStateRecord code = Aftermath;
                    const Outside codeOutside = TakeOutside();
                    const Saved after = Save();
                    Restore(before);
                    Model model;
                    model.r = before.record;
                    // Seeded again with the same number, as the code's frame may have drawn from
                    // the generator.
                    SeedRandom(4321);
                    model.Frame();
                    const Outside modelOutside = TakeOutside();
                    SetButtons(0, 0);
                    std::string d = RecordDifference(model.r, code);
                    if (d.empty()) d = OutsideDifference(modelOutside, codeOutside);
                    if (!d.empty()) {
                        ADD_FAILURE() << start.name << ", buttons " << subset << " held " << count << ", visit "
                                      << visit << ": " << d;
                        ++failures;
                    }
                    Restore(after);  // the next visit goes on from what the code left
                }
            }
    SetButtons(0, 0);
}

}  // namespace
