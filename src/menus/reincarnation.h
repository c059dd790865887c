// The reincarnation screen (scene 15): one party doll goes back to level 1.
// Two other party dolls may be named heirs whose individual values it can
// take over, a seal fixes its mark and an inheritance item shapes how many
// values are inherited. Each reincarnation costs one item 37. Dolls are
// picked in the party menu (scene 12, mode 7), seals and items in the item
// screen (scene 17, modes 5 and 6); the screen takes up again when they
// return.
#pragma once

#include <cstdint>

#include "data/scene_ids.h"

#include "data/puppet.h"

constexpr uint16_t kReincarnationCostItem = 37;
constexpr uint16_t kFirstSealItem = 43;          // 43-47: mark 1-5
constexpr uint16_t kLastSealItem = 47;
constexpr uint16_t kKeepAllItem = 49;            // keeps all six values
constexpr uint16_t kFirstKeepOneItem = 50;       // 50-55: keeps value item - 50
constexpr uint16_t kLastKeepOneItem = 55;
constexpr uint16_t kInheritFiveItem = 56;
constexpr uint8_t kNoPartyIndex = 255;

enum ReincarnationRow : int32_t {
    RowDoll = 0,
    RowHeir1 = 1,
    RowHeir2 = 2,
    RowSeal = 3,
    RowItem = 4,
    RowReincarnate = 5,
};

struct ReincarnationRole {
    uint8_t index = kNoPartyIndex;  // party index, 255 none
    PuppetSlot* slot = nullptr;
};

enum ReincarnationState : uint8_t {
    ReincarnationResetting = 0,
    ReincarnationLoading = 1,
    ReincarnationMainPage = 2,
    ReincarnationResult = 3,
    ReincarnationFading = 4,   // then stateAfterFade
    ReincarnationLeaving = 5,  // frees the pictures and leaves
};

// The main page's steps (`subMode`).
enum ReincarnationMenuStep : int32_t {
    ReincarnationRows = 0,
    ReincarnationOptions = 1,      // the row's option box
    ReincarnationNoDoll = 2,       // refused: no doll chosen
    ReincarnationOpenPicker = 10,  // + the row: the party menu (doll, heirs) or the item screen (seal, item) picks
    ReincarnationOpenHeir1Picker = 11,
    ReincarnationOpenHeir2Picker = 12,
    ReincarnationOpenSealPicker = 13,
    ReincarnationOpenItemPicker = 14,
    ReincarnationTakePick = 100,   // + the row (doll, heirs): the party menu's pick is taken
    ReincarnationTakeHeir1Pick = 101,
    ReincarnationTakeHeir2Pick = 102,
    ReincarnationBackFromPicker = 200,
    ReincarnationAnimating = 1000,
    ReincarnationCheckingCost = 1001,  // while the cost item is missing the screen can only be left
};

enum ReincarnationPage : int32_t { ReincarnationPageMain = 0, ReincarnationPageAnimation = 1, ReincarnationPageResult = 2 };

enum ReincarnationResultStep : int32_t {
    ReincarnationReincarnating = 0,
    ReincarnationShowingResult = 1,
    ReincarnationClosingResult = 2,
};

struct ReincarnationStateRecord {
    ReincarnationState state;
    SceneId returnScene;
    int32_t overlayAlpha;
    uint8_t fadeDirection;  // 1 towards opaque, 0 towards clear
    ReincarnationState stateAfterFade;
    int32_t slowFade;       // 1: white overlay, 12 per frame
    ReincarnationPage page;
    ReincarnationMenuStep subMode;
    int32_t row;            // ReincarnationRow: the cursor steps through the rows
    uint8_t returnFocus;
    int32_t optionCursor;
    int32_t animationFrame;
    ReincarnationResultStep resultStep;
    ReincarnationRole doll, heir1, heir2;
    uint16_t seal;          // 43-47, 0 none
    uint16_t item;          // 49-56, 0 none
    uint8_t pickingItemRow; // the row (3 or 4) whose item picker is open, 0 none
    int32_t pictureCounter; // the result page's walking doll
};
extern ReincarnationStateRecord Reincarnation;

struct ReincarnationImagesRecord {
    int menu[4], menu2[4];
    int csr, footer, header, ret, returnCsr;
    int tenseiMenu, tenseiMenu2, tenseiCsr;
    int mgc, mgc2;
    int yNcsr[2], setcsr[2];
    int aube[3], aube2[3];
    int futi, status;
    int indivi[16];
    int seal[6];
};
extern ReincarnationImagesRecord ReincarnationImages;

// The event's opener: state 0, return to the field, no slow fade. The caller
// writes scene 15.
void OpenReincarnationScreen();
void ReincarnationSceneUpdate();
// Turns the chosen doll into a level-1 doll: style 0, its start skills, a new
// mark (the seal's, else random 1-5), no training points, individual values
// kept, inherited from the heirs or drawn again as the inheritance item says;
// removes one item 37 and refills the slot. Nothing happens without a doll.
void ReincarnatePuppet();
void DrawReincarnationScreen();

// The inheritance plan of ReincarnatePuppet, by individual value.
enum InheritSource : uint8_t { InheritRandom = 0, InheritKeep = 1, InheritHeir1 = 2, InheritHeir2 = 3 };
// Fills `plan` for the inheritance item (0 none) and the heirs present: item
// 49 keeps all six values; items 50-55 keep value item - 50 and inherit three
// others, item 56 five, no item (or another) three; one fewer with a single
// heir. Inherited values name a present heir when there is one. Draws from
// the shared generator.
void PlanInheritance(uint16_t item, bool heir1, bool heir2, uint8_t plan[6]);
