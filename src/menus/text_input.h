// The text input screen (scene 10): the player types the player's name, a
// doll's nickname or a box name. The entry is checked (IsValidName), shown
// for confirmation, and accepted with Enter or taken back with Backspace.
// Openers call OpenTextInput (battle_scene/menu_field_links.h), which
// reaches this screen; the accepted text is left in TextInputResult (and in
// the talks' "\t" text), and the player's name is stored by the screen.
#pragma once

#include <cstdint>

#include "battle_scene/menu_field_links.h"
#include "data/puppet.h"

enum TextInputStep : uint8_t {
    TextInputSetup = 0,
    TextInputLoad = 1,
    TextInputFadeIn = 2,
    TextInputEdit = 3,
    TextInputConfirm = 4,
    TextInputFadeOut = 5,
    TextInputLeave = 6,
};

// The longest entry in bytes: the text and its terminator fit the 32-byte
// name fields it is stored in.
constexpr int kTextInputMaxBytes = 31;

struct TextInputStateRecord {
    SceneId returnScene;
    TextInputMode mode;
    TextInputStep state;
    uint8_t invalidShown;     // the invalid-name message is showing
    int32_t messageFrames;    // frames since the invalid-name message appeared
    char initialText[32];
    char candidate[32];       // the entry awaiting confirmation
    char prompt[160], invalidMessage[160], caption[160], confirmation[160];
    int field;                // the kit's text-input field; 0 none
    int32_t fadeAlpha;
    int inputBox;             // "inputBox.png"
    int32_t bobCounter;       // the doll icon's bob (mode 1)
    PuppetRecord doll;        // the doll being named (mode 1)
};
extern TextInputStateRecord TextInputScreen;

// The opener behind OpenTextInput: return scene and mode, state 0, the
// initial text (empty when it does not fit 31 bytes), the doll shown in mode
// 1. TextInputResult starts as the initial text and changes only when an
// entry is accepted.
void OpenTextInputScreen(const char* initialText, SceneId returnScene, TextInputMode mode, const PuppetRecord* doll);
// Scene 10, once per frame.
void TextInputSceneUpdate();
