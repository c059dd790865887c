/*
 * Paces, colours and escapes the text of battle messages, working from the message speed setting
 * and leaving the chosen colour in the scene state for later drawing.
 */
#include "battle_scene/battle_message.h"

#include <cstring>

#include "battle_scene/battle_scene.h"
#include "framework/settings.h"
#include "framework/typewriter.h"
#include "platform/cp932.h"
#include "platform/draw.h"

int MessageHoldFrames() { return Settings.messageSpeed == 1 ? 60 : 30; }

void ClearMessageWindow() {
    if (MessageWindow.enabled) {
        // Speeds 1 and 2 both reset the typewriter with 1; here they differ only in the hold, 60
        // frames against 30.
        const uint8_t speed = Settings.messageSpeed;
        ResetMessageWindow(speed == 1 ? 1 : uint8_t(speed - 1));
    }
    BattleSceneState.messageColour = MakeColor(0, 0, 0);
}

void SetMessageColourBySide(SkillCategory category) {
    if (category == kCategoryFocus) BattleSceneState.messageColour = MakeColor(192, 32, 32);
    else if (category == kCategorySpread) BattleSceneState.messageColour = MakeColor(32, 32, 192);
    else BattleSceneState.messageColour = MakeColor(0, 0, 0);
}

// The limit counts bytes read, not written: 32 backslashes come out as 64 bytes. A null name gives
// an empty string.
std::string TypewriterSafeName(const char* name, size_t limit) {
    std::string out;
    if (!name) return out;
    const size_t length = strnlen(name, limit);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(c)) {
            if (i + 1 >= length) break;  // a lone lead byte at the cut
            out += name[i];
            out += name[i + 1];
            ++i;
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += name[i];
        }
    }
    return out;
}
