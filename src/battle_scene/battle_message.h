// The battle's message window: pacing and colour of every battle text. Texts
// are typed by the framework's typewriter; a finished text stays
// MessageHoldFrames frames before the window is cleared.
#pragma once

#include <cstdint>
#include <string>

#include "data/skill_doll.h"

// 60 frames at message speed Fast (1), else 30.
int MessageHoldFrames();
// Clears the typewriter (when it is set up) and sets its pace from the
// message speed (1 for Fast, speed - 1 otherwise); the colour becomes black.
void ClearMessageWindow();
// The colour of the next battle message, chosen by the category of the skill
// being used, not by a side (the name is the game's): kCategoryFocus red,
// kCategorySpread blue, kCategoryStatus or any other value black. The skill
// executor calls it before the "... used ...!" text.
void SetMessageColourBySide(SkillCategory category);

// A name or nickname made safe to put into a typewriter text: its backslashes
// are doubled, so a name never acts as a typewriter code, and it is cut at
// `limit` bytes (a double-byte character is never split).
std::string TypewriterSafeName(const char* name, size_t limit = 32);
