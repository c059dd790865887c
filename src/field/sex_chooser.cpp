/*
 * Runs a two-picture choice as a state machine that RunSexChooser moves on one step per call,
 * while DrawSexChooser only reads the shared SexChooser record. InitSexChooser has to come first,
 * as it sets the starting step and positions. Control passes through loading, sliding in,
 * choosing, centring and a yes/no talk; a No leads back to sliding in, and a finished talk leads
 * to sliding out and the release of the images.
 */
#include "field/sex_chooser.h"

#include <cmath>
#include <string>

#include "data/data_paths.h"
#include "data/progress.h"
#include "field/event_opcodes.h"
#include "field/talk_script.h"
#include "framework/fonts.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/message_list.h"
#include "framework/scenes.h"
#include "framework/settings.h"
#include "framework/sound.h"
#include "framework/startup.h"
#include "framework/typewriter.h"
#include "platform/draw.h"
#include "platform/image.h"

SexChooserRecord SexChooser;

namespace {

std::string Question;

// Closes a third of the remaining gap per call and snaps once less than 1 is left, since the steps
// alone would keep falling short. From 200 to 220 the gap shrinks to 13.3, 8.9 and so on, and the
// eighth call returns true at 0.8.
bool Approach(float& v, float target) {
    v += (target - v) / 3.0f;
    if (std::fabs(target - v) < 1.0f) {
        v = target;
        return true;
    }
    return false;
}

bool Pressed(Button b) { return GetButtonCount(b) == 1; }

// The chosen picture fades out toward the side; done once it has arrived.
void SlideOut() {
    SexChooserRecord& s = SexChooser;
    const int c = s.choice;
    Approach(s.alpha[c], 0.0f);
    if (Approach(s.x[c], 200.0f)) {
        s.x[c] = 200.0f;
        s.alpha[c] = 0.0f;
        s.step = SexDone;
    }
}

}  // namespace

void LoadSexSelectMessage() {
    MessageList list;
    LoadMessageList("NULL", 1, list, "SexSelectMessage.txt", kMessageFolder);
    const char* line = GetMessageLine(0, list);
    // Question takes its own copy because the list is freed right after; a null line becomes an
    // empty string.
    Question = line ? line : "";
    FreeMessageList(list);
}

void InitSexChooser() {
    SexChooserRecord& s = SexChooser;
    s.x[0] = s.x[1] = 200.0f;
    s.alpha[0] = s.alpha[1] = 0.0f;
    // The handles are zeroed without a release, so this belongs before the first run or after
    // RunSexChooser has returned 0.
    s.images[0] = s.images[1] = 0;
    s.step = SexLoading;
    // The choice indexes two-element arrays, so a stored value above 1 falls back to 0.
    s.choice = Progress.sex <= 1 ? Progress.sex : 0;
    if (Question.empty()) LoadSexSelectMessage();
}

int RunSexChooser() {
    SexChooserRecord& s = SexChooser;
    switch (s.step) {
    case SexLoading:
        if (s.images[0] == 0) QueueImageLoad(DataFilePath(kPlayerImageFolder, "GirlStand.png").c_str(), &s.images[0]);
        if (s.images[1] == 0) QueueImageLoad(DataFilePath(kPlayerImageFolder, "BoyStand.png").c_str(), &s.images[1]);
        if (CountPendingLoads() != 0) return 1;
        ResetMessageWindow(Settings.messageSpeed);
        s.step = SexSlidingIn;
        [[fallthrough]];
    case SexSlidingIn: {
        Approach(s.alpha[1], 255.0f);
        Approach(s.x[1], 220.0f);
        Approach(s.alpha[0], 255.0f);
        // The girl's position decides the arrival for both pictures, and the slower alphas are
        // forced to full here. Keys are not read until the typewriter has finished the question.
        if (Approach(s.x[0], 220.0f)) {
            s.x[0] = s.x[1] = 220.0f;
            s.alpha[0] = s.alpha[1] = 255.0f;
            if (RunMessageTypewriter(Question.c_str(), 0, 0) != TypewriterTyping) s.step = SexChoosing;
        }
        return 1;
    }
    case SexChoosing:
        if (Pressed(ButtonLeft)) {
            s.choice = 0;
            PlaySoundEffect(SoundCursor);
        }
        if (Pressed(ButtonRight)) {
            s.choice = 1;
            PlaySoundEffect(SoundCursor);
        }
        if (Pressed(ButtonConfirm)) {
            s.step = SexCentring;
            // Stored before the yes/no talk; after a No, the next confirm overwrites it.
            Progress.sex = s.choice;
            PlaySoundEffect(SoundConfirm);
        }
        return 1;
    case SexCentring: {
        const int c = s.choice, o = 1 - c;
        Approach(s.alpha[o], 0.0f);
        Approach(s.x[o], 200.0f);
        Approach(s.alpha[c], 255.0f);
        if (Approach(s.x[c], 480.0f)) {
            s.x[c] = 480.0f;
            s.alpha[c] = 255.0f;
            s.alpha[o] = 0.0f;
            s.x[o] = 200.0f;
            OpenEventTalk(30, TalkYesNo);
            s.step = SexConfirming;
        }
        return 1;
    }
    case SexConfirming: {
        const TalkResult answer = RunTalk(0, 0);
        if (answer == TalkAnsweredNo) {
            s.step = SexSlidingIn;
            ResetMessageWindow(Settings.messageSpeed);
        } else if (answer == TalkDone) {
            s.step = SexSlidingOut;
        } else {
            return 1;
        }
        // Runs after either answer. Following a No, one call moves the picture only from 480 to
        // about 387, so SlideOut cannot reach 200 and replace SexSlidingIn with SexDone.
        SlideOut();
        return 1;
    }
    case SexSlidingOut:
        SlideOut();
        return 1;
    default:
        // The step stays at SexDone, so further calls also return 0 and find only zeroed handles.
        for (int& image : s.images) {
            if (image != 0 && image != -1) ReleaseImage(&image);
            image = 0;
        }
        return 0;
    }
}

void DrawSexChooser() {
    const SexChooserRecord& s = SexChooser;
    if (s.step == SexLoading || s.step >= SexDone) return;
    SetDrawTarget(MainScreen);
    SetSampleFilter(1);
    for (int i = 0; i < 2; ++i) {
        const bool dim = s.step == SexSlidingIn || s.choice != i;
        const int v = dim ? 128 : 255;
        SetDrawBrightness(v, v, v);
        SetBlendMode(17, int(s.alpha[i]));
        int w = 0, h = 0;
        GetImageSize(s.images[i], &w, &h);
        // The boy's x is mirrored: 220 is drawn at 740, and 480 is the middle for either picture.
        const float x = i == 0 ? s.x[0] : 960.0f - s.x[1];
        DrawImageRotatedF(x, 830.0f - float(h) / 2.0f, 1.0, 0.0, s.images[i], 1);
    }
    SetDrawBrightness(255, 255, 255);
    SetBlendMode(17, 255);
    SetSampleFilter(0);
    // The box and text are laid out at 480 by 360 and doubled onto the main screen last, so they
    // cover the pictures.
    SetDrawTarget(HalfScreen);
    ClearDrawTarget();
    DrawImageStretched(0, 272, 480, 360, CommonImages.textBox, 1);
    DrawMessageLines(GetLargeFont(-1), 15, 284, MakeColor(0, 0, 0), 3, 1.0);
    SetDrawTarget(MainScreen);
    DrawImageStretched(0, 0, 960, 720, HalfScreen, 1);
}
