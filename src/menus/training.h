// The training screen (scene 14): one party doll at a time spends its
// training points (PP) on stats, learns and forgets skills, changes its
// ability and, once, its style. Every page edits a working copy of the shown
// party slot and writes it back only when a change is confirmed.
//
// Pages: the menu (training.cpp), stat points (training_stats.cpp), the skill
// list and skill slot pages (training_skills.cpp), the ability and style
// pages (training_ability.cpp).
#pragma once

#include <cstdint>

#include "data/puppet.h"
#include "menus/menu_screen.h"

// Scene states; the page states double as the draw page numbers.
enum ReinforceState : uint8_t {
    ReinforceSetUp = 0,
    ReinforceLoad = 1,
    ReinforceMenuPage = 2,
    ReinforceStatsPage = 3,
    ReinforceAbilityPage = 4,
    ReinforceLevelListPage = 5,
    ReinforceSlotPage = 6,
    ReinforceCardListPage = 7,
    ReinforceStylePage = 8,
    ReinforceFade = 9,
    ReinforceLeave = 10,
};

// How the screen was opened (OpenReinforceScreen).
enum ReinforceMode : uint8_t {
    ReinforceFromMenu = 0,       // the party menu's Train: the menu page first
    ReinforceSkillCardUse = 1,   // a skill card: straight to the skill slot page
};

// Sound of the ability and style changes.
constexpr uint8_t kSoundTrainingChange = 41;
constexpr int kSkillListSize = 128;
constexpr int kStyleParticles = 64;
constexpr int kAbilityChangeCost = 20;
constexpr int kEffortTotalCap = 130;

struct ReinforceParticle {
    float x, y;
    int32_t level;
    int32_t radius;
    int32_t startFrame;
    double size;
};

// The menu page's steps.
enum TrainingMenuStep : int32_t {
    TrainingMenuChoosing = 0,
    TrainingMenuOpening = 1,         // a page opens
    TrainingMenuStyleRefused = 2,    // the style refusal is shown
    TrainingMenuAbilityRefused = 3,  // the ability refusal is shown
};
// The stat points page's steps.
enum StatPointsStep : int32_t { StatPointsEditing = 0, StatPointsLeaving = 1, StatPointsAsking = 2 };
// The skill list's steps.
enum SkillListStep : int32_t {
    SkillListBrowsing = 0,
    SkillListLeaving = 1,
    SkillListAsking = 2,        // the yes/no box
    SkillListOpeningSlots = 3,  // the slot page opens
    SkillListForgetRefused = 4, // the refusal is shown
    SkillListPPRefused = 5,     // the refusal is shown
};
// The skill slot page's steps.
enum SkillSlotStep : int32_t {
    SkillSlotPageChoosing = 0,
    SkillSlotPageBack = 1,  // back to the list
    SkillSlotPageAsking = 2,
    SkillSlotPageResult = 3,
};
// The ability page's steps.
enum AbilityPageStep : int32_t {
    AbilityChoosing = 0,
    AbilityAsking = 1,    // the yes/no box
    AbilityFlashing = 2,  // the change is made at the flash's height
    AbilityChanged = 3,   // the result, until a button
};
// The style page's steps.
enum StylePageStep : int32_t {
    StyleChoosing = 0,
    StyleAsking = 1,     // the yes/no box
    StyleAnimating = 2,  // StyleAnimStep
    StyleChanged = 3,    // the result, until a button
};
// The style change's animation.
enum StyleAnimStep : int32_t {
    StyleAnimStarting = 0,
    StyleAnimBrightening = 1,  // the change is made once fully bright
    StyleAnimBursting = 2,
    StyleAnimFading = 3,
};

struct ReinforceStateRecord {
    ReinforceState state;
    ReinforceState nextState;
    uint8_t fadeToBlack;  // 1 fading to black, 0 fading from black
    int32_t fadeAlpha;
    SceneId returnScene;
    uint8_t shownSlot;
    PuppetSlot* slot;     // the shown party slot
    ReinforceMode mode;
    PuppetSlot work;      // the working copy
    uint8_t drawPage;
    int32_t menuCursor;
    int32_t onReturn;
    TrainingMenuStep menuSubState;
    int32_t styleRefusal; // 0 allowed, 1 one style, 2 already changed, 3 level below 30
    int32_t abilityRefusal; // 0 allowed, 1 no other ability, 2 PP below 20
    uint8_t styleKinds[4];
    int32_t styleCount;
    uint16_t otherAbilities[4];
    uint8_t otherAbilitySlots[4];
    int32_t otherAbilityCount;
    char help[128];
    MenuYesNo yesNo;
    uint8_t listKind;     // 1 level-up list, 0 skill card list
    int32_t flashLevel;

    // Stat points page.
    StatPointsStep statSubState;
    int32_t statRow;      // 0-5 stats, 6 confirm, 7 reset
    uint8_t plusFlash, minusFlash;
    int32_t flashCounter = 60;  // 0 on a change; past 3 the arrows go out and it rests at 60

    // Skill list and slot pages.
    uint8_t learnLevels[kSkillListSize];
    uint16_t listSkills[kSkillListSize];
    int32_t lastIndex;
    int32_t listCursor;
    int32_t listTop;
    SkillListStep listSubState;
    int32_t refusalTimer;
    int32_t slotRows;
    int32_t slotCursor;
    SkillSlotStep slotSubState;

    // Ability page.
    AbilityPageStep abilitySubState;
    int32_t abilityCursor;
    uint16_t abilityIds[4];
    uint8_t abilitySlots[4];
    int32_t abilityCount;
    int32_t flashRising;

    // Style page.
    StylePageStep styleSubState;
    int32_t styleCursor;
    StyleAnimStep animStep;
    int32_t animLevel;
    int32_t animFrame;
    int32_t emblemLevel;
    int32_t glowLevel;
    double glowScale;
    ReinforceParticle particles[kStyleParticles];
    int32_t drawCounter;
};
extern ReinforceStateRecord Reinforce;

// The skill the skill list chose, or that the skill card use (mode 1) teaches;
// 0 forgets. The party menu sets it before opening mode 1.
extern uint16_t ReinforcePendingSkill;

struct ReinforceImagesRecord {
    int header, footer, returnButton, returnCsr, menuBase, statusBase;
    int csr[2], yNcsr[2], menuCommand[5], statusCsr, statusMenu[8];
    int skill1Base, skill1BaseMask, skill1Info, skillListCsr, skillScroll;
    int skill2Base, skill2Info, skill2InfoHead, skill2Card, skill2Csr[4];
    int styleList, styleStatusBase, styleObj, styleC;
    int ablBase, ablMask, lv50;
    int seal[6];
};
extern ReinforceImagesRecord ReinforceImages;

// --- The scene -----------------------------------------------------------------------------
// Opens on the party menu's cursor doll; ReinforceSkillCardUse goes
// straight to the skill slot page with ReinforcePendingSkill. The caller then
// writes scene 14.
void OpenReinforceScreen(ReinforceMode mode);
void ReinforceSceneUpdate();
void FreeReinforceImages();

// --- Shared by the pages --------------------------------------------------------------------
PuppetRecord DecodeSlot(const PuppetSlot& slot);
// Buttons 9 and 8 step to the next or previous party doll (skipping empty
// slots, with wrap-around) and refill the working copy; answers true when
// either was pressed (sound 2 either way).
bool SwitchReinforceDoll();
// Starts a fade to black that ends in `next`.
void FadeReinforceTo(ReinforceState next);
// Fades from black into the state `next` (a page just opened).
void FadeReinforceIn(ReinforceState next);
// Leaves a page for the menu (through the skill list's leaving step).
void LeaveReinforceToMenu();
// One move of a page's cursor through its `rows` rows and the Return button
// below them, with sound 2: from Return up goes to the last row and down to
// row 0; from a row up goes to the row above (from row 0 onto Return) and down
// to the row below (from the last row onto Return, the cursor staying there).
// Keys pressed together each move from where the one before left the cursor.
void MoveReinforceFocus(int32_t& cursor, int rows, int delta);
// The yes/no box of the skill, ability and style pages: up gives yes, down
// no (both read, each with sound 2). Confirm hides the box: yes plays
// `yesSound` (0 none), no plays sound 3. Cancel, when confirm did not
// answer, hides the box with sound 4. Either answer ends the frame's keys.
YesNoAnswer AskReinforceYesNo(uint8_t yesSound);
void OpenReinforceMenuPage();
// The style kinds, style refusal, other abilities and ability refusal of the
// shown party slot.
void ComputeReinforceRefusals();
// Colour of a skill category's texts.
uint32_t SkillCategoryColour(uint8_t category);
// A text centred on x at double size: drawn at x - 2 * (its width / 2).
void DrawTextCentredDoubled(int x, int y, const char* text, int font, uint32_t colour);
// A full-width number centred on x (drawn at double size).
void DrawNumberCentred(int x, int y, int32_t value, int font, uint32_t colour);
// A picture at twice its size, top-left at (x, y).
void DrawDoubled(int x, int y, int image, int transparent = 1);
// The doll's nickname as a terminated text.
struct ReinforceName {
    char text[33];
};
ReinforceName NicknameOf(const PuppetRecord& record);

// --- Stat points -----------------------------------------------------------------------------
void OpenStatPointsPage();
void StatPointsPageInput();
void DrawStatPointsPage();

// --- Skills ----------------------------------------------------------------------------------
int SkillLearnCost(const SkillRecord& skill, int learnLevel);
void BuildLevelSkillList();
void BuildSkillCardList();
void SkillListPageInput();
void DrawSkillListPage();
void OpenSkillSlotPage();
void SkillSlotPageInput();
void DrawSkillSlotPage();
void CloseSkillGap();
// A skill native to the doll (its name is shown plainly, other skills as
// "! name"; the status screen's skills page marks them the same way): a base
// skill of style 0 or of the doll's style, a common skill of its species, a
// level-up or card skill of its style, or the skill of a card its style can
// learn. Skill 0 counts as native.
bool IsNativeSkill(const PuppetRecord& record, uint16_t skill);
// The help line of the slot page goes higher while choosing (a second line
// follows it).
bool SkillSlotChoosing();

// --- Ability and style -----------------------------------------------------------------------
void OpenAbilityPage();
void AbilityPageInput();
void DrawAbilityPage();
void OpenStylePage();
void StylePageInput();
void DrawStylePage();
