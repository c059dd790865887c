/*
 * Connects battle and field code to the menu screens and the map through function pointers that
 * start empty or with defaults. Each Open function forwards to its opener when one is set;
 * otherwise it writes an answer straight away, so a caller that waits for a result still gets one.
 * The map links start with working functions and can be called without a null check.
 */
#include "battle_scene/menu_field_links.h"

#include <cstring>

#include "battle/battle_state.h"
#include "data/progress.h"
#include "platform/cp932.h"

// --- The menu screens ---------------------------------------------------------------------

void (*PartyMenuOpener)(PartyMenuMode, SceneId, uint8_t, uint8_t) = nullptr;
PuppetSlot* PartyMenuSlots[6] = {};
uint8_t PartyMenuResult = 255;
uint8_t PartyMenuCancelled = 0;
uint16_t ItemMenuUsedItem = 0;
char TextInputResult[33] = "";

void OpenPartyMenu(PartyMenuMode mode, SceneId returnScene, uint8_t cancellable, uint8_t timed) {
    // All six pointers are set before the opener runs, so a caller that redirects them must do so
    // after this call returns.
    for (int i = 0; i < 6; ++i)
        PartyMenuSlots[i] = (mode == PartyModeBattle || mode == PartyModeBattleItem) ? &GetBattleSide(0).slots[i].puppet : GetPartySlot(uint32_t(i));
    if (PartyMenuOpener)
        PartyMenuOpener(mode, returnScene, cancellable, timed);
    else
        PartyMenuResult = 255;
}
void (*ItemMenuOpener)(SceneId, ItemMenuMode, int32_t) = nullptr;
void OpenItemMenu(SceneId returnScene, ItemMenuMode mode, int32_t shopList) {
    if (ItemMenuOpener != nullptr) ItemMenuOpener(returnScene, mode, shopList);
    else ItemMenuUsedItem = 0;
}
void (*TextInputOpener)(const char*, SceneId, TextInputMode, const PuppetRecord*) = nullptr;
void OpenTextInput(const char* initialText, SceneId returnScene, TextInputMode mode, const PuppetRecord* shownDoll) {
    if (TextInputOpener) {
        TextInputOpener(initialText, returnScene, mode, shownDoll);
        return;
    }
    std::memset(TextInputResult, 0, sizeof TextInputResult);
    // strncpy adds no terminator when the text fills its limit; the cleared buffer and the 32-byte
    // limit keep the last byte 0.
    if (initialText) std::strncpy(TextInputResult, initialText, sizeof TextInputResult - 1);
}

bool IsValidName(const char* text) {
    if (text == nullptr) return false;
    const int chars = CountChars(text);
    if (chars < 1 || chars > 10) return false;
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    if (u[0] == ' ' || (u[0] == 0x81 && u[1] == 0x40)) return false;
    // Steps by whole characters, because the second byte of a code page 932 character can equal a
    // backslash (0x83 0x5C is one such character). A byte count below 1 still advances by 1, so
    // the loop ends.
    for (const char* p = text; *p != 0;) {
        if (*p == '%' || *p == '\\') return false;
        const int n = CharByteCount(p);
        p += n < 1 ? 1 : n;
    }
    return true;
}

// --- The field's map ---------------------------------------------------------------------

namespace {
uint16_t SavedMap() { return Progress.currentMap; }
uint8_t NoBackground() { return 0; }
uint8_t NoMusic() { return 0; }
void NoEncounterSteps() {}
}  // namespace

// Filled by position: the background and music entries have the same type, so the compiler would
// not notice a swap.
BattleFieldLinkRecord BattleFieldLink = {SavedMap, NoBackground, NoMusic, NoEncounterSteps};
