// The talk window and the shop's question beside models of their steps written
// from their rules: every step and window mode, every set of the keys they
// read pressed in one frame (and held for the list's repeat), two talks in a
// row; the window's record, the text, the message window, the stand pictures,
// the sounds, the shop's run state, the screen it opens and the drawing
// compared after every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "battle_scene/menu_field_links.h"
#include "field/event_screens.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "field/player_images.h"
#include "field/sex_chooser.h"
#include "framework/message_list.h"
#include "framework/fonts.h"
#include "framework/load_queue.h"
#include "framework/sound.h"
#include "framework/typewriter.h"
#include "../menus/draw_compare.h"
#include "event_fixture.h"
#include "key_set_models.h"

namespace talk_model_test {

std::vector<std::string> Opened;

// A count of 1 is the first frame of a press, so a key held longer does not act again.
bool Pressed(Button b) { return GetButtonCount(b) == 1; }
// True at counts 1, 33, 41, 49 and so on. At 17 a held key is silent: 17 is not above 32.
bool ListRepeat(Button b) {
    const int32_t n = GetButtonCount(b);
    return n == 1 || (n > 32 && (n - 33) % 8 == 0);
}
// Half of the way to the target; the target once within 1.
void Halve(float& v, float target) {
    // From 20 toward 0 the values are 10, 5, 2.5, 1.25 and then 0.625, which snaps to 0 on the
    // fifth call. From 0 toward 255 it takes eight calls. Without the snap the equality tests on
    // the alpha would hold much later.
    v += (target - v) / 2;
    if (std::fabs(target - v) <= 1) v = target;
}

// The talk window as its rules say, on a record of its own.
struct TalkModel {
    // Copied and compared as raw bytes, so a field that the rules do not mention must keep its old
    // value here too.
    TalkWindowStateRecord w{};

    // Once the table is used up it gives 0, which the steps treat as no stand picture; the reading
    // position then stays where it is.
    uint16_t NextStand() { return w.standRead < w.standCount ? w.standTable[w.standRead++] : 0; }
    int32_t NextExpression() { return w.expressionRead < w.expressionCount ? w.expressionTable[w.expressionRead++] : 0; }
    // LoadTalkText writes to the global record, so the model's record is swapped in for the call
    // and the window's own is put back after it. TalkText is shared and is not put back, which is
    // why the tests keep a copy of it to compare.
    int Prepare(uint16_t talk) {
        // The text's loader fills the window's tables.
        TalkWindowStateRecord* window = new TalkWindowStateRecord(TalkWindowState);
        std::memcpy(&TalkWindowState, &w, sizeof w);
        const int loaded = LoadTalkText(talk);
        std::memcpy(&w, &TalkWindowState, sizeof w);
        std::memcpy(&TalkWindowState, window, sizeof w);
        delete window;
        // On a failed load the record keeps what the loader left, and neither the step nor the
        // reading positions change.
        if (loaded < 0) return -1;
        w.standRead = w.expressionRead = w.nameRead = 0;
        ResetMessageWindow(Settings.messageSpeed);
        w.lastResult = 0, w.hideCounter = 0, w.state = TalkLoadPictures;
        return 0;
    }
    // Returns 1 while the talk goes on and 0 when it has ended. Yes/no gives 2 for No; the shop's
    // question gives 2 for Buy and 3 for Sell. A nonzero h stops the keys from closing, a nonzero
    // n stops them from advancing the text.
    int Run(uint8_t h, uint8_t n) {
        uint8_t advance = 0, close = 0;
        if (Pressed(ButtonConfirm) || Pressed(ButtonCancel)) advance = n == 0, close = h == 0;
        // The direction keys only set close, never advance, so they neither turn a page nor bring
        // the page sound.
        if (w.directionDismissal &&
            (Pressed(ButtonUp) || Pressed(ButtonDown) || Pressed(ButtonRight) || Pressed(ButtonLeft)))
            close = h == 0;
        w.hold = h;
        // The steps by number: 0 idle, 1 waiting for the pictures, 2 sliding in, 3 typing, 4
        // sliding out, 5 the question or list.
        switch (w.state) {
        case 0:
            FreeStandImages();
            w.nameRead = w.standRead = 0, w.entryCounter = 0;
            return 0;
        case 1:
            // Waits for the whole load queue, not just the stand picture. The first slide step
            // then falls in the same frame, from offset 20 and alpha 0 to 10 and 127.5.
            if (CountPendingLoads() != 0) return 1;
            w.state = TalkStandIn, w.standOffset = 20, w.standAlpha = 0;
            [[fallthrough]];
        case 2:
            // Counts the frames of the entry. The way from step 4 back to step 1 does not clear
            // it, so after a change of picture only the new picture's fade holds up the typing.
            w.entryCounter += 1;
            if (w.standCharacter != 0) {
                Halve(w.standOffset, 0), Halve(w.standAlpha, 255);
                // The alpha alone decides, since the offset gets there sooner: five calls from 20
                // against eight calls from 0 to 255.
                if (w.standAlpha != 255) return 1;
            }
            // Without a picture the typing step is set on the 11th frame. With one, the eight
            // frames of its fade are not enough by themselves and this count still has to be
            // reached.
            if (w.entryCounter >= 11) w.state = TalkTyping;
            return 1;
        case 3: {
            // Looks at the result of the frame before, so it must come before the typewriter's new
            // result is stored. Results 2 and 3 are the ones where a press turns the page and is
            // heard.
            if ((w.lastResult == 2 || w.lastResult == 3) && advance) PlaySoundEffect(9);
            const int r = RunMessageTypewriter(TalkText, advance, close);
            w.lastResult = r;
            // The end of the text clears switchPending, so the slide out ends in the question or
            // the end of the talk and not in another picture.
            if (r == 0 || r == -1) w.switchPending = 0, w.state = TalkStandOut;
            // Changes the picture on the spot: the step stays at typing, with no slide. The code
            // 's' below goes through the slide out and the load step instead.
            if (r == 'j') w.standCharacter = NextStand(), w.expression = NextExpression();
            if (r == 'l') w.largeText = !w.largeText;
            // With names left the whole field is copied; with none left only the first byte is
            // zeroed. The records are compared byte by byte, so the rest of the old name has to
            // stay.
            if (r == 'o') {
                // A code without a name left takes an empty name.
                if (w.nameRead < w.nameCount) std::memcpy(w.speakerName, w.nameTable[w.nameRead++], sizeof w.speakerName);
                else w.speakerName[0] = 0;
            }
            if (r == 's') w.switchPending = 1, w.state = TalkStandOut;
            if (r == 'x') w.expression = NextExpression();
            return 1;
        }
        case 4:
            if (w.standCharacter != 0) {
                // The reverse of the entry. An alpha of 64 goes 32, 16, 8, 4, 2 and then 1, which
                // snaps to 0, so the sixth frame moves on.
                Halve(w.standOffset, 20), Halve(w.standAlpha, 0);
                if (w.standAlpha != 0) return 1;
                w.standCharacter = 0, w.standAlpha = 0, w.expression = 0;
            }
            // Set first as the plain ending; a pending picture or a window mode with a question
            // replaces it below.
            w.state = TalkIdle;
            if (w.switchPending) {
                // The next picture is taken only after the old one has faded out. With the table
                // used up it is 0, and the talk goes on without a picture.
                w.standCharacter = NextStand(), w.expression = NextExpression(), w.state = TalkLoadPictures;
                return 1;
            }
            if (w.windowMode == 0) return FreeStandImages(), 0;
            // The cursor starts on the first row whatever it was before. The starts that slide out
            // with the cursor on 1 and 3 check this.
            w.state = TalkChoosing, w.cursor = 0;
            return 1;
        case 5: {
            const bool confirm = Pressed(ButtonConfirm), cancel = Pressed(ButtonCancel);
            // Yes is row 0 and No is row 1. Up and Down set the row and do not wrap, and they
            // sound even when the row stays the same. With both in one frame Down acts last, and a
            // Confirm in that frame then answers No.
            if (w.windowMode == 1) {
                if (Pressed(ButtonUp)) w.cursor = 0, PlaySoundEffect(2);
                if (Pressed(ButtonDown)) w.cursor = 1, PlaySoundEffect(2);
                if (confirm) {
                    PlaySoundEffect(3), w.state = TalkIdle;
                    // No keeps the stand pictures for the caller's next step; Yes ends the talk
                    // and frees them.
                    if (w.cursor == 1) return 2;
                    return FreeStandImages(), 0;
                }
                // Cancel counts as No wherever the cursor stands. Confirm returns before this, so
                // with both pressed Confirm wins.
                if (cancel) return PlaySoundEffect(4), w.state = TalkIdle, 2;
                return 1;
            }
            // Buy, Sell and Leave are rows 0, 1 and 2.
            if (w.windowMode == 2) {
                // Adding 2 and taking the rest by 3 is one row up without going below zero: row 0
                // goes to 2. Up and Down in one frame bring the cursor back where it was, with two
                // sounds.
                if (Pressed(ButtonUp)) w.cursor = uint8_t((w.cursor + 2) % 3), PlaySoundEffect(2);
                if (Pressed(ButtonDown)) w.cursor = uint8_t((w.cursor + 1) % 3), PlaySoundEffect(2);
                if (confirm) {
                    PlaySoundEffect(3), w.state = TalkIdle;
                    if (w.cursor == 0) return 2;
                    if (w.cursor == 1) return 3;
                    return FreeStandImages(), 0;
                }
                // Cancel leaves the shop with 0, unlike yes/no, where it answers 2. The comma
                // expression gives its last value, the 0.
                if (cancel) return PlaySoundEffect(4), w.state = TalkIdle, FreeStandImages(), 0;
                return 1;
            }
            if (w.windowMode == 3) {
                // The list stops at its ends and sounds only when the cursor moves. It is the one
                // mode here that repeats while a key is held.
                if (ListRepeat(ButtonUp) && w.cursor > 0) w.cursor -= 1, PlaySoundEffect(2);
                if (ListRepeat(ButtonDown) && w.cursor < w.rowCount - 1) w.cursor += 1, PlaySoundEffect(2);
                // Keeps the cursor inside five visible rows. From cursor 4 and top 0, Down gives
                // cursor 5; 5 - 0 is more than 4, so the top becomes 1 and rows 1 to 5 show. The
                // loop lets the top catch up over more than one row.
                for (int i = 0; i < w.rowCount; ++i) {
                    if (w.cursor - w.scrollTop > 4) w.scrollTop += 1;
                    if (w.cursor - w.scrollTop < 0) w.scrollTop -= 1;
                }
                // Confirm and Cancel both return 0, so the caller learns the outcome from
                // chosenValue alone: the row's value here, cancelValue below.
                if (confirm) {
                    PlaySoundEffect(3), w.state = TalkIdle, w.chosenValue = w.rows[w.cursor].value;
                    return FreeStandImages(), 0;
                }
                if (cancel) {
                    PlaySoundEffect(4), w.state = TalkIdle, w.chosenValue = w.cancelValue;
                    return FreeStandImages(), 0;
                }
                return 1;
            }
            // A plain talk has no question, so in this step it keeps returning 1 and no key ends
            // it.
            return 1;
        }
        default: return 1;
        }
    }
};

// The shop's steps as its rules say, with the talk window's model.
struct ShopModel {
    EventRunStateRecord r{};
    TalkModel talk;

    // Talk number 0 prepares nothing and leaves the window's step alone. If the after-deal talk is
    // 0, the window is still idle from the last answer, its next run returns 0, and the shop goes
    // to the farewell.
    void Talk(uint16_t id, TalkWindowMode mode) {
        talk.w.largeText = 0, talk.w.directionDismissal = 0, talk.w.windowMode = mode;
        if (id != 0) talk.Prepare(id);
    }
    // Toward the target by 24 a frame; true when there.
    bool Fade(int32_t target) {
        // Both directions stop at the target and never pass it. From 240 toward 255 the sum 264 is
        // cut to 255; a full fade from 0 takes eleven calls.
        int32_t& a = r.overlay.alpha;
        a = a < target ? (a + 24 > target ? target : a + 24) : (a - 24 < target ? target : a - 24);
        return a == target;
    }
    // One frame of the command. It returns Wait in every listed step and GoOn once the shop is
    // done. The frame count is not advanced here; at 0 the steps begin anew.
    EventStep Frame(const EventCommand& c) {
        if (r.framesInCommand == 0) r.subState = 0;
        switch (r.subState) {
        case 0:
            // Cleared before the header is read, so a talk that the header does not fill in counts
            // as none.
            r.shopTalks[0] = r.shopTalks[1] = r.shopTalks[2] = 0;
            FieldScreenLink.loadShopHeader(c.a1, r.shopTalks);
            Talk(r.shopTalks[0], TalkShop);
            r.subState = 1;
            return EventStep::Wait;
        case 1:
        case 6: {
            // The greeting and the after-deal question share this. Buy leads to step 2, Sell to
            // step 3 and Leave to the farewell at 10; an answer of 1 keeps the step.
            const int answer = talk.Run(0, 0);
            if (answer == 2) r.subState = 2, r.screenPending = 1;
            else if (answer == 3) r.subState = 3, r.screenPending = 1;
            else if (answer == 0) r.subState = 10;
            return EventStep::Wait;
        }
        case 2:
        case 3:
            r.overlay.colourKind = 0;
            // While the flag is set the overlay fades out; once the screen has been opened the
            // same step fades it back in.
            if (r.screenPending) {
                if (!Fade(255)) return EventStep::Wait;
                // Buying passes the shop's number from the command as the list; selling passes 0.
                OpenItemMenu(FieldScene, r.subState == 2 ? ItemModeBuy : ItemModeSell, r.subState == 2 ? c.a1 : 0);
                CurrentScene = ItemScene;
                // Must be cleared here, or the next frame would fade out again and open the screen
                // a second time.
                r.screenPending = 0;
                // The fade back in takes its first step in this frame.
                Fade(0);
                return EventStep::Wait;
            }
            // Ten more frames follow the first step of the fade in, from 231 down to 0, and the
            // last of them moves on to the after-deal talk.
            if (Fade(0)) r.subState = 5;
            return EventStep::Wait;
        // Asks the shop's question again with the second talk, so the player can go round through
        // buying and selling until Leave.
        case 5:
            Talk(r.shopTalks[1], TalkShop);
            r.subState = 6;
            return EventStep::Wait;
        // The farewell is prepared and gets its first run in the same frame, unlike the greeting
        // and the after-deal talk, which first run a frame later.
        case 10:
            Talk(r.shopTalks[2], TalkPlain);
            r.subState = 11;
            [[fallthrough]];
        case 11:
            // Any answer but 1 ends the farewell. Step 12 is set in a frame that still waits, so
            // GoOn comes one frame later.
            if (talk.Run(0, 0) == 1) return EventStep::Wait;
            r.subState = 12;
            return EventStep::Wait;
        default: return EventStep::GoOn;
        }
    }
};

// Everything a frame of the talk window or the shop may change.
struct Globals {
    TalkWindowStateRecord talk{};
    std::string text;
    MessageWindowRecord window{};
    char windowText[160];
    int stand;
    EventRunStateRecord run{};
    SceneId scene;
    std::vector<std::string> opened;
    std::vector<int> sounds;
    std::vector<DrawCommand> drawn;
    int result;

    // Takes the state as it stands after a run, with the run's result beside it. The model's state
    // has to be copied into the globals before this is called.
    static Globals Take(int result) {
        Globals g;
        std::memcpy(&g.talk, &TalkWindowState, sizeof g.talk);
        g.text = TalkText;
        std::memcpy(&g.window, &MessageWindow, sizeof g.window);
        std::memcpy(g.windowText, MessageWindowText, sizeof g.windowText);
        g.stand = StandImageTable[0][0];
        std::memcpy(&g.run, &EventRun, sizeof g.run);
        g.scene = CurrentScene;
        g.opened = Opened;
        // Only the entries up to the queue's length belong to this frame; older ids may lie behind
        // them.
        g.sounds.assign(SoundRequestQueue.ids, SoundRequestQueue.ids + SoundRequestQueue.length);
        // The drawing counts its own blink counters: drawn on a copy, twice
        // (the first places the glyphs the texts need, which gives their
        // atlas page a new picture, and sets the draw state).
        ModelDrawList([] { DrawTalkWindow(); });
        // The first drawing has moved the blink counters, so the record is put back before the
        // drawing that is kept. The second restore leaves no trace of either.
        std::memcpy(&TalkWindowState, &g.talk, sizeof g.talk);
        g.drawn = ModelDrawList([] { DrawTalkWindow(); });
        std::memcpy(&TalkWindowState, &g.talk, sizeof g.talk);
        g.result = result;
        return g;
    }
    // Puts back the state but not the sound queue, which the tests empty themselves before the
    // model runs.
    void Put() const {
        std::memcpy(&TalkWindowState, &talk, sizeof talk);
        std::snprintf(TalkText, sizeof TalkText, "%s", text.c_str());
        std::memcpy(&MessageWindow, &window, sizeof window);
        std::memcpy(MessageWindowText, windowText, sizeof windowText);
        StandImageTable[0][0] = stand;
        std::memcpy(&EventRun, &run, sizeof run);
        CurrentScene = scene;
        Opened = opened;
    }
    // Empty when the two agree. Otherwise it names each part that differs; in pairs of numbers the
    // first is this object's and the second the other's.
    std::string Difference(const Globals& o) const {
        std::string d;
        if (std::memcmp(&talk, &o.talk, sizeof talk) != 0)
            d += " talk record (state " + std::to_string(talk.state) + "/" + std::to_string(o.talk.state) + " cursor " +
                 std::to_string(talk.cursor) + "/" + std::to_string(o.talk.cursor) + " top " +
                 std::to_string(talk.scrollTop) + "/" + std::to_string(o.talk.scrollTop) + ")";
        if (text != o.text) d += " text";
        if (std::memcmp(&window, &o.window, sizeof window) != 0 || std::memcmp(windowText, o.windowText, 160) != 0)
            d += " message window";
        if (stand != o.stand) d += " stand pictures";
        if (std::memcmp(&run, &o.run, sizeof run) != 0)
            d += " run state (shop step " + std::to_string(run.subState) + "/" + std::to_string(o.run.subState) + ")";
        if (scene != o.scene) d += " scene";
        if (opened != o.opened) d += " screens opened";
        if (result != o.result) d += " result " + std::to_string(result) + "/" + std::to_string(o.result);
        d += key_set_models::SoundDifference(sounds, o.sounds);
        const std::string draw = DrawListDifference(drawn, o.drawn);
        if (!draw.empty()) d += " drawing: " + draw;
        return d;
    }
};

// Six keys make 64 sets, the empty one included; the frame totals at the end of the tests rest on
// this number.
const key_set_models::KeySet<6> kKeys{{ButtonUp, ButtonDown, ButtonLeft, ButtonRight, ButtonConfirm, ButtonCancel},
                                      {"up", "down", "left", "right", "confirm", "cancel"}};

// Where a frame starts: the window's step and mode and what the step reads.
struct TalkStart {
    // The tables of starts fill these fields by position, so a field added in the middle would
    // shift the values of every start that goes past it.
    const char* name;
    TalkWindowStep state;
    TalkWindowMode mode = TalkPlain;
    uint8_t cursor = 0, scrollTop = 0;
    int32_t rows = 3;
    uint16_t stand = 0;
    float alpha = 0;
    int32_t entry = 0;
    uint8_t switchPending = 0;
    int typed = 0;  // typewriter calls on the text before the frame
    uint8_t dismissal = 0, hold = 0, noAdvance = 0;
};

class TalkModelTest : public EventTest {
protected:
    // The saved values must be taken before the hooks and the speed are replaced, since TearDown
    // puts them back from there.
    void SetUp() override {
        EventTest::SetUp();
        saved = {ItemMenuOpener, FieldScreenLink, Settings.messageSpeed};
        ItemMenuOpener = [](SceneId back, ItemMenuMode mode, int32_t list) {
            Opened.push_back("items " + std::to_string(back) + " " + std::to_string(mode) + " " + std::to_string(list));
        };
        // Gives the three talks whose files are written below: 50 the greeting, 51 after a deal,
        // 52 the farewell.
        FieldScreenLink.loadShopHeader = [](uint16_t, uint16_t talks[3]) {
            talks[0] = 50, talks[1] = 51, talks[2] = 52;
            return true;
        };
        Settings.messageSpeed = 0;
        SetUpMessageWindow();
        // A greeting whose pages change the speaker, the expression and the
        // stand picture; the after-deal and the farewell talks.
        WriteFile("dat\\rv_dat5\\script\\talk\\000\\00050.txt",
                  std::string("Ann\r\n5_1\r\nWelcome!\\b\r\n\\oBob\r\n\\x2\r\nA page of Bob's.\r\n\\s6_3\r\n\\lLast.\r\n\\j7_2\r\nEnd"));
        WriteFile("dat\\rv_dat5\\script\\talk\\000\\00051.txt", std::string("Ann\r\n5\r\nAnything else?"));
        WriteFile("dat\\rv_dat5\\script\\talk\\000\\00052.txt", std::string("Ann\r\n0\r\nCome again."));
        Opened.clear();
    }
    // The hooks, settings and records are globals, so what stays changed here would reach the next
    // test.
    void TearDown() override {
        ItemMenuOpener = saved.items;
        FieldScreenLink = saved.links;
        Settings.messageSpeed = saved.speed;
        std::memset(&TalkWindowState, 0, sizeof TalkWindowState);
        ClearLoadQueue();
        EventTest::TearDown();
    }
    // Puts a record in the start state (the list's seven rows when it shows one).
    static void Apply(const TalkStart& s, TalkWindowStateRecord& w) {
        // Call it after PrepareTalk, which sets the step itself. lastResult is left alone; the
        // tests set it with their typewriter calls.
        w.state = s.state, w.windowMode = s.mode, w.cursor = s.cursor, w.scrollTop = s.scrollTop;
        // Seven rows have the values 100 to 106, and cancelling gives 106, the last row's. The -5
        // belongs to no row, so a choice written too early or not at all shows up.
        w.rowCount = s.rows, w.cancelValue = 100 + s.rows - 1, w.chosenValue = -5;
        for (int i = 0; i < s.rows; ++i) w.rows[i].value = 100 + i, std::snprintf(w.rows[i].text, 64, "Row %d", i);
        // Ties the offset to the alpha so that the start looks like a slide under way: alpha 128
        // gives offset 12, alpha 0 gives 20.
        w.standCharacter = s.stand, w.standAlpha = s.alpha, w.standOffset = 20 - s.alpha / 16;
        w.entryCounter = s.entry, w.switchPending = s.switchPending, w.directionDismissal = s.dismissal;
    }
    struct {
        void (*items)(SceneId, ItemMenuMode, int32_t);
        FieldScreenLinkRecord links{};
        uint8_t speed;
    } saved{};
};

TEST_F(TalkModelTest, EveryKeyOfAFrameActsInTurnInEveryStepAndBoxOfTheTalkWindowAsItsRulesSay) {
    const TalkStart starts[] = {
        {"idle", TalkIdle},
        {"pictures loaded", TalkLoadPictures, TalkPlain, 0, 0, 3, 5},
        {"sliding in", TalkStandIn, TalkPlain, 0, 0, 3, 5, 128, 4},
        {"slid in", TalkStandIn, TalkPlain, 0, 0, 3, 5, 255, 10},
        {"no stand picture, the last frame in", TalkStandIn, TalkPlain, 0, 0, 3, 0, 0, 10},
        {"typing the first page", TalkTyping, TalkPlain, 0, 0, 3, 5, 255, 11, 0, 0},
        {"waiting for a button", TalkTyping, TalkPlain, 0, 0, 3, 5, 255, 11, 0, 1},
        {"waiting, held", TalkTyping, TalkPlain, 0, 0, 3, 5, 255, 11, 0, 1, 0, 1},
        {"waiting, no advance", TalkTyping, TalkPlain, 0, 0, 3, 5, 255, 11, 0, 1, 0, 0, 1},
        {"waiting, keys of direction close", TalkTyping, TalkYesNo, 0, 0, 3, 5, 255, 11, 0, 1, 1},
        {"the second page", TalkTyping, TalkPlain, 0, 0, 3, 5, 255, 11, 0, 2},
        {"further on", TalkTyping, TalkShop, 0, 0, 3, 5, 255, 11, 0, 3, 1},
        {"at the end", TalkTyping, TalkList, 0, 0, 7, 5, 255, 11, 0, 6, 1},
        {"at the end, held", TalkTyping, TalkPlain, 0, 0, 3, 5, 255, 11, 0, 6, 1, 1},
        {"sliding out", TalkStandOut, TalkPlain, 0, 0, 3, 5, 64},
        {"slid out, a plain talk", TalkStandOut, TalkPlain, 0, 0, 3, 5, 1},
        {"slid out to yes/no", TalkStandOut, TalkYesNo, 1, 0, 3, 5, 1},
        {"slid out to the next picture", TalkStandOut, TalkShop, 0, 0, 3, 5, 1, 0, 1},
        {"no picture, out to the list", TalkStandOut, TalkList, 3, 0, 7},
        {"yes/no on Yes", TalkChoosing, TalkYesNo, 0},
        {"yes/no on No", TalkChoosing, TalkYesNo, 1},
        {"the shop on Buy", TalkChoosing, TalkShop, 0},
        {"the shop on Sell", TalkChoosing, TalkShop, 1},
        {"the shop on Leave", TalkChoosing, TalkShop, 2},
        {"the list's top row", TalkChoosing, TalkList, 0, 0, 7},
        {"the list's fifth row", TalkChoosing, TalkList, 4, 0, 7},
        {"the list scrolled", TalkChoosing, TalkList, 3, 2, 7},
        {"the list's last row", TalkChoosing, TalkList, 6, 2, 7},
        {"a list of one row", TalkChoosing, TalkList, 0, 0, 1},
        {"a plain talk choosing", TalkChoosing, TalkPlain, 0},
    };
    // Starts from the window's own bytes, so fields that preparing a talk does not touch agree
    // from the beginning.
    TalkModel model;
    std::memcpy(&model.w, &TalkWindowState, sizeof model.w);
    key_set_models::Tally tally;
    // Count 1 is a fresh press, 17 a held key that does nothing, 33 and 41 the list's first two
    // repeats. At 33 and 41 only the list may react.
    key_set_models::EveryKeySet(kKeys, starts, {1, 17, 33, 41}, [&](const TalkStart& s, unsigned set, int32_t count,
                                                                     int, const std::string& at) {
        kKeys.Release();
        // A talk is prepared (the model beside it), then put in the start state.
        for (TalkWindowStateRecord* w : {&TalkWindowState, &model.w})
            w->largeText = 0, w->directionDismissal = s.dismissal, w->windowMode = s.mode;
        ASSERT_EQ(PrepareTalk(50), 0);
        // The model's Prepare loads into the same TalkText and resets the same message window, so
        // the window's results are kept first and compared after it.
        const std::string prepared = TalkText;
        const MessageWindowRecord window = MessageWindow;
        ASSERT_EQ(model.Prepare(50), 0);
        ASSERT_EQ(std::memcmp(&model.w, &TalkWindowState, sizeof model.w), 0) << at << ": preparing";
        ASSERT_EQ(prepared, TalkText);
        ASSERT_EQ(std::memcmp(&window, &MessageWindow, sizeof window), 0);
        // Drops the pictures the talk asked for. The load step would otherwise wait for them, and
        // the frame would depend on the loading.
        ClearLoadQueue();
        Apply(s, TalkWindowState);
        Apply(s, model.w);
        // Brings the typewriter to the place the start names, with advance set so that it passes
        // the pages. It works on shared state, so it runs once and the model takes over the last
        // result.
        for (int i = 0; i < s.typed; ++i) TalkWindowState.lastResult = RunMessageTypewriter(TalkText, 1, 0);
        model.w.lastResult = TalkWindowState.lastResult;
        StandImageTable[0][0] = -1;  // freed pictures show as 0
        SoundRequestQueue.length = 0;
        const Globals before = Globals::Take(1);
        const auto frame = key_set_models::FrameBesideModel(
            kKeys, set, count, before, Globals::Take, [&] { return RunTalk(s.hold, s.noAdvance); },
            [&] {
                // Both runs begin from the same snapshot; whatever the model held from the set of
                // keys before is dropped.
                model.w = before.talk;
                SoundRequestQueue.length = 0;
                const int modelled = model.Run(s.hold, s.noAdvance);
                // The snapshot after the run reads the global record, so the model's result has to
                // be there by then.
                std::memcpy(&TalkWindowState, &model.w, sizeof model.w);
                return modelled;
            },
            tally);
        ASSERT_EQ(frame.difference, "") << at << " (the window / the model)";
    });
    // A failed ASSERT inside the lambda leaves only the lambda, so the test has to stop here
    // before the totals are checked.
    if (HasFatalFailure()) return;
    // Thirty starts by 64 sets, 4 counts and 2 visits make 15360 frames; a start or set that was
    // skipped would show here.
    EXPECT_EQ(tally.frames, int(std::size(starts)) * 64 * 4 * 2);
    // 2 is a cursor move, 3 a confirm, 4 a cancel and 9 a page turned. The set shows that the
    // starts reached all four.
    EXPECT_EQ(tally.heard, (std::set<int>{2, 3, 4, 9}));
}

TEST_F(TalkModelTest, EveryKeyOfAFrameActsInTurnInEveryStepOfTheShopAsItsRulesSay) {
    struct ShopStart {
        const char* name;
        uint8_t step;
        TalkStart talk;
        uint8_t pending = 0;
        int32_t alpha = 0;
    };
    // The fades stand on both sides of their ends: 240 reaches 255, opens the screen and ends the
    // frame at 231, while 120 only gets to 144. Going back, 24 reaches 0 and moves to step 5,
    // while 100 stays in its step at 76.
    const ShopStart starts[] = {
        {"the greeting's question", 1, {"", TalkChoosing, TalkShop, 0}},
        {"the greeting's question on Sell", 1, {"", TalkChoosing, TalkShop, 1}},
        {"the greeting's question on Leave", 1, {"", TalkChoosing, TalkShop, 2}},
        {"the greeting typing", 1, {"", TalkTyping, TalkShop, 0, 0, 3, 5, 255, 11, 0, 1}},
        {"the greeting at its end", 1, {"", TalkTyping, TalkShop, 0, 0, 3, 5, 255, 11, 0, 6}},
        {"the after-deal question", 6, {"", TalkChoosing, TalkShop, 0}},
        {"the after-deal question on Leave", 6, {"", TalkChoosing, TalkShop, 2}},
        {"fading toward buying", 2, {"", TalkIdle}, 1, 240},
        {"fading toward selling", 3, {"", TalkIdle}, 1, 120},
        {"back from buying", 2, {"", TalkIdle}, 0, 24},
        {"back from selling, fading in", 3, {"", TalkIdle}, 0, 100},
        {"after a deal", 5, {"", TalkIdle}},
        {"the farewell begins", 10, {"", TalkIdle}},
        {"the farewell typing", 11, {"", TalkTyping, TalkPlain, 0, 0, 3, 0, 0, 11, 0, 0}},
        {"the farewell at its end", 11, {"", TalkTyping, TalkPlain, 0, 0, 3, 0, 0, 11, 0, 1}},
        {"the farewell closed", 11, {"", TalkStandOut, TalkPlain}},
        {"done", 12, {"", TalkIdle}},
    };
    // The number 4 in a1 has to come back as the list in the opened screen's line when buying.
    EventCommand shop{};
    shop.opcode = uint8_t(EventOp::Shop);
    shop.a1 = 4;
    ShopModel model;
    std::memcpy(&model.r, &EventRun, sizeof model.r);
    std::memcpy(&model.talk.w, &TalkWindowState, sizeof model.talk.w);
    key_set_models::Tally tally;
    key_set_models::EveryKeySet(kKeys, starts, {1, 17}, [&](const ShopStart& s, unsigned set, int32_t count, int,
                                                             const std::string& at) {
        kKeys.Release();
        CurrentScene = FieldScene;
        Opened.clear();
        // The shop's first frame (the model beside it), then the start state.
        EventRun.framesInCommand = 0;
        // Zero makes both sides begin the command anew, whatever step the set of keys before left.
        model.r.framesInCommand = 0;
        const EventOutcome first = EventOps[shop.opcode].run(shop, 0);
        const std::string greeting = TalkText;
        ASSERT_EQ(int(model.Frame(shop)), int(first.step)) << at;
        ASSERT_EQ(std::memcmp(&model.r, &EventRun, sizeof model.r), 0) << at << ": the first frame";
        ASSERT_EQ(std::memcmp(&model.talk.w, &TalkWindowState, sizeof model.talk.w), 0) << at;
        ASSERT_EQ(greeting, TalkText);
        ClearLoadQueue();
        // A frame count other than 0 keeps the first-frame reset from overwriting the step. The
        // colour kind starts at 1 so that the fading steps' change to 0 can be seen.
        for (EventRunStateRecord* r : {&EventRun, &model.r})
            r->framesInCommand = 3, r->subState = s.step, r->screenPending = s.pending, r->overlay.alpha = s.alpha,
            r->overlay.colourKind = 1;
        // The first frame has loaded the greeting, so the farewell's text must be loaded before
        // its typing can be tested.
        if (s.step == 11) {
            ASSERT_EQ(PrepareTalk(52), 0);
            TalkWindowState.windowMode = TalkPlain;
            ClearLoadQueue();
        }
        // Only the real window is put in the start state; the model takes it over from the
        // snapshot below.
        Apply(s.talk, TalkWindowState);
        for (int i = 0; i < s.talk.typed; ++i) TalkWindowState.lastResult = RunMessageTypewriter(TalkText, 1, 0);
        StandImageTable[0][0] = -1;
        SoundRequestQueue.length = 0;
        const Globals before = Globals::Take(0);
        const auto frame = key_set_models::FrameBesideModel(
            kKeys, set, count, before, Globals::Take, [&] { return int(EventOps[shop.opcode].run(shop, 0).step); },
            [&] {
                model.r = before.run;
                model.talk.w = before.talk;
                SoundRequestQueue.length = 0;
                const EventStep step = model.Frame(shop);
                std::memcpy(&EventRun, &model.r, sizeof model.r);
                std::memcpy(&TalkWindowState, &model.talk.w, sizeof model.talk.w);
                return int(step);
            },
            tally);
        ASSERT_EQ(frame.difference, "") << at << " (the shop / the model)";
    });
    if (HasFatalFailure()) return;
    // Seventeen starts by 64 sets, 2 counts and 2 visits make 4352 frames.
    EXPECT_EQ(tally.frames, int(std::size(starts)) * 64 * 2 * 2);
}


// The sex chooser as its rules say, with the talk window's model.
struct SexModel {
    SexChooserRecord s{};
    TalkModel talk;
    std::string question;

    // Goes a third of the way and tells whether the target is reached. From 200 to 220 takes eight
    // calls, from 0 to 255 fourteen.
    static bool Ease(float& v, float target) {
        v += (target - v) / 3;
        if (std::fabs(target - v) < 1) v = target;
        return v == target;
    }
    void Init() {
        MessageList list{};
        LoadMessageList("NULL", 1, list, "SexSelectMessage.txt", kMessageFolder);
        const char* line = GetMessageLine(0, list);
        // Copied before the list is freed, since the line may lie in the list's memory. A missing
        // line becomes an empty question.
        question = line ? line : "";
        FreeMessageList(list);
        s.x[0] = s.x[1] = 200, s.alpha[0] = s.alpha[1] = 0, s.images[0] = s.images[1] = 0;
        // The cursor starts on the sex already stored in the progress.
        s.step = SexLoading, s.choice = Progress.sex;
    }
    // Moves only the chosen picture; the other was put at 200 with alpha 0 when the centring
    // ended. The position decides the end, and the alpha is then set to match.
    void SlideOut() {
        const int c = s.choice;
        Ease(s.alpha[c], 0);
        if (Ease(s.x[c], 200)) s.x[c] = 200, s.alpha[c] = 0, s.step = SexDone;
    }
    int Run() {
        switch (s.step) {
        case SexLoading:
            // A picture already asked for is not asked for again.
            if (s.images[0] == 0) QueueImageLoad("dat\\PlayerImage\\GirlStand.png", &s.images[0]);
            if (s.images[1] == 0) QueueImageLoad("dat\\PlayerImage\\BoyStand.png", &s.images[1]);
            // While pictures are loading nothing else happens. When the queue is empty the
            // question's window is reset and the slide starts in the same frame.
            if (CountPendingLoads() != 0) return 1;
            ResetMessageWindow(Settings.messageSpeed);
            s.step = SexSlidingIn;
            [[fallthrough]];
        case SexSlidingIn:
            // These three run on every frame of the slide; the left position below is the one that
            // decides when it ends.
            Ease(s.alpha[1], 255), Ease(s.x[1], 220), Ease(s.alpha[0], 255);
            if (Ease(s.x[0], 220)) {
                // The position arrives in eight calls while the alpha needs fourteen, so the rest
                // is set at once. After a No the right picture may also still be on its way back,
                // and this puts it in place.
                s.x[0] = s.x[1] = 220, s.alpha[0] = s.alpha[1] = 255;
                // The question is typed only with the pictures in place, and the choice opens when
                // the typewriter no longer returns 1.
                if (RunMessageTypewriter(question.c_str(), 0, 0) != 1) s.step = SexChoosing;
            }
            return 1;
        case SexChoosing:
            // Left and Right in one frame sound twice and leave the right picture chosen. Confirm
            // comes after them and takes that choice.
            if (Pressed(ButtonLeft)) s.choice = 0, PlaySoundEffect(2);
            if (Pressed(ButtonRight)) s.choice = 1, PlaySoundEffect(2);
            // The progress takes the sex here, before the yes/no question; a No does not put the
            // old value back.
            if (Pressed(ButtonConfirm)) s.step = SexCentring, Progress.sex = s.choice, PlaySoundEffect(3);
            return 1;
        case SexCentring: {
            const int c = s.choice, o = 1 - c;
            Ease(s.alpha[o], 0), Ease(s.x[o], 200), Ease(s.alpha[c], 255);
            if (Ease(s.x[c], 480)) {
                // The chosen picture's arrival ends the step for both, so the other one is set to
                // its resting place whatever is left of its way.
                s.x[c] = 480, s.alpha[c] = 255, s.alpha[o] = 0, s.x[o] = 200;
                talk.w.largeText = 0, talk.w.directionDismissal = 0, talk.w.windowMode = TalkYesNo;
                talk.Prepare(30);
                s.step = SexConfirming;
            }
            return 1;
        }
        case SexConfirming: {
            const int answer = talk.Run(0, 0);
            // No returns to the slide in and resets the window so that the question is typed
            // again.
            if (answer == 2) s.step = SexSlidingIn, ResetMessageWindow(Settings.messageSpeed);
            else if (answer == 0) s.step = SexSlidingOut;
            else return 1;
            // Runs for both answers in the frame of the answer. After a No the chosen picture
            // moves from 480 to about 387, which is not 200, so the step set above stays.
            SlideOut();
            return 1;
        }
        case SexSlidingOut: SlideOut(); return 1;
        // Done: the pictures are released and 0 tells the caller that the chooser has ended. The
        // other steps all return 1.
        default:
            for (int& image : s.images) ReleaseImage(&image);
            return 0;
        }
    }
};

TEST_F(TalkModelTest, EveryKeyOfAFrameActsInTurnInEveryStepOfTheSexChooserAsItsRulesSay) {
    // Talk 30 is the one the chooser prepares when the centring ends.
    WriteFile("dat\\rv_dat5\\script\\talk\\000\\00030.txt", std::string("You\r\n0\r\nIs this you?"));
    LoadSexSelectMessage();
    struct SexStart {
        const char* name;
        SexChooserStep step;
        uint8_t choice;
        float x0, x1, alpha0, alpha1;
        int typed = 0;  // typewriter calls on the question (or the talk) before the frame
        TalkWindowStep talk = TalkIdle;
        uint8_t talkCursor = 0;
        // Goes into the first picture's slot only. With -1 there the loading step asks for the
        // second picture alone.
        int images = 0;
    };
    const SexStart starts[] = {
        {"loading", SexLoading, 0, 200, 200, 0, 0, 0, TalkIdle, 0, -1},
        {"sliding in", SexSlidingIn, 1, 200, 200, 0, 0},
        {"slid in, asking", SexSlidingIn, 0, 219.5f, 219.5f, 254, 254},
        {"slid in, asked", SexSlidingIn, 1, 220, 220, 255, 255, 1},
        {"choosing the girl", SexChoosing, 0, 220, 220, 255, 255, 1},
        {"choosing the boy", SexChoosing, 1, 220, 220, 255, 255, 1},
        {"centring", SexCentring, 1, 200, 300, 0, 255},
        {"centred", SexCentring, 0, 479.5f, 201, 255, 1},
        {"the question typing", SexConfirming, 0, 480, 200, 255, 0, 0, TalkTyping},
        {"the question typed", SexConfirming, 1, 200, 480, 0, 255, 1, TalkTyping},
        {"the question on Yes", SexConfirming, 0, 480, 200, 255, 0, 0, TalkChoosing, 0},
        {"the question on No", SexConfirming, 1, 200, 480, 0, 255, 0, TalkChoosing, 1},
        {"sliding out", SexSlidingOut, 0, 300, 200, 100, 0},
        {"slid out", SexSlidingOut, 1, 200, 201, 0, 1},
        {"done", SexDone, 1, 200, 200, 0, 0, 0, TalkIdle, 0, -1},
    };
    SexModel model;
    std::memcpy(&model.talk.w, &TalkWindowState, sizeof model.talk.w);
    // Keeps the talk window's snapshot but replaces its drawing with the chooser's, drawn twice
    // for the same reason as in Globals::Take.
    const auto take = [](int result) {
        Globals g = Globals::Take(result);
        ModelDrawList([] { DrawSexChooser(); });
        g.drawn = ModelDrawList([] { DrawSexChooser(); });
        return g;
    };
    // What a frame leaves beside the talk's: the chooser's record, the sex
    // byte and the pictures asked for (the queue emptied after).
    struct Chooser {
        SexChooserRecord record{};
        uint8_t sex;
        int pending;
    };
    std::vector<Chooser> ends;
    // Called after the real run and then after the model's, so ends[0] is the chooser's and
    // ends[1] the model's. Emptying the queue keeps the first run's requests out of the second
    // count.
    const auto takeEnd = [&](int result) {
        const Globals g = take(result);
        ends.push_back({SexChooser, Progress.sex, CountPendingLoads()});
        ClearLoadQueue();
        return g;
    };
    key_set_models::Tally tally;
    key_set_models::EveryKeySet(kKeys, starts, {1, 17}, [&](const SexStart& st, unsigned set, int32_t count,
                                                             int visit, const std::string& at) {
        kKeys.Release();
        // Changes with the visit, so the comparison after starting shows whether the choice is
        // taken from the progress.
        Progress.sex = uint8_t(visit);
        InitSexChooser();
        model.Init();
        ASSERT_EQ(std::memcmp(&model.s, &SexChooser, sizeof model.s), 0) << at << ": starting";
        for (SexChooserRecord* s : {&SexChooser, &model.s}) {
            s->step = st.step, s->choice = st.choice, s->x[0] = st.x0, s->x[1] = st.x1;
            s->alpha[0] = st.alpha0, s->alpha[1] = st.alpha1, s->images[0] = st.images, s->images[1] = 0;
        }
        ClearLoadQueue();
        ResetMessageWindow(Settings.messageSpeed);
        if (st.talk != TalkIdle) {
            TalkWindowState.windowMode = TalkYesNo, TalkWindowState.directionDismissal = 0;
            ASSERT_EQ(PrepareTalk(30), 0);
            ClearLoadQueue();
            // Set after PrepareTalk, which would put the window back at its first step.
            TalkWindowState.state = st.talk, TalkWindowState.cursor = st.talkCursor;
            TalkWindowState.entryCounter = 11;
            for (int i = 0; i < st.typed; ++i) TalkWindowState.lastResult = RunMessageTypewriter(TalkText, 0, 0);
        } else {
            // Without a talk the window must be idle, and the typewriter calls go to the chooser's
            // own question instead.
            TalkWindowState.state = TalkIdle;
            for (int i = 0; i < st.typed; ++i) RunMessageTypewriter(model.question.c_str(), 0, 0);
        }
        StandImageTable[0][0] = -1;
        SoundRequestQueue.length = 0;
        const Globals before = take(0);
        // Globals does not hold the chooser's record or the sex byte, so they are kept here and
        // put back before the model runs.
        const SexChooserRecord chooserBefore = SexChooser;
        const uint8_t sexBefore = Progress.sex;
        ends.clear();
        const auto frame = key_set_models::FrameBesideModel(
            kKeys, set, count, before, takeEnd, [] { return RunSexChooser(); },
            [&] {
                SexChooser = chooserBefore, Progress.sex = sexBefore;
                model.s = chooserBefore;
                model.talk.w = before.talk;
                SoundRequestQueue.length = 0;
                const int modelled = model.Run();
                std::memcpy(&TalkWindowState, &model.talk.w, sizeof model.talk.w);
                // The drawing reads the global chooser, so the model's record must be in it before
                // the snapshot.
                SexChooser = model.s;
                return modelled;
            },
            tally);
        const Chooser& real = ends[0];
        ASSERT_EQ(frame.difference, "") << at << " (the chooser / the model)";
        ASSERT_EQ(std::memcmp(&real.record, &model.s, sizeof real.record), 0) << at << ": the chooser's record";
        // The model ran last, so Progress.sex now holds its value, while the real run's was kept
        // in ends[0].
        ASSERT_EQ(real.sex, Progress.sex) << at << ": the sex byte";
        ASSERT_EQ(real.pending, ends[1].pending) << at << ": pictures asked for";
        SexChooser = real.record, Progress.sex = real.sex;
    });
    if (HasFatalFailure()) return;
    // Fifteen starts by 64 sets, 2 counts and 2 visits make 3840 frames.
    EXPECT_EQ(tally.frames, int(std::size(starts)) * 64 * 2 * 2);
    // Sounds 4 and 9 come from the talk window inside the confirming step; the chooser itself
    // plays only 2 and 3.
    EXPECT_EQ(tally.heard, (std::set<int>{2, 3, 4, 9}));
    SexChooser = {};
}

}  // namespace talk_model_test
