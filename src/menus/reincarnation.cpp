#include "menus/reincarnation.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "battle_scene/menu_field_links.h"
#include "battle_scene/doll_pictures.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/screen_images.h"
#include "framework/sound.h"
#include "menus/items.h"
#include "menus/menu_screen.h"
#include "platform/random.h"

ReincarnationStateRecord Reincarnation;
ReincarnationImagesRecord ReincarnationImages;

namespace {

ReincarnationStateRecord& s = Reincarnation;
ReincarnationImagesRecord& img = ReincarnationImages;

constexpr uint8_t kReincarnationSound = 41;

const ScreenImage kImages[] = {
    {"reincarnation\\menu.png", img.menu, ScreenImageKind::Divided, 4, 1, 4, 230, 51},
    {"reincarnation\\menu2.png", img.menu2, ScreenImageKind::Divided, 4, 1, 4, 230, 51},
    {"reincarnation\\csr.png", &img.csr},
    {"reincarnation\\footer.png", &img.footer},
    {"reincarnation\\header.png", &img.header},
    {"reincarnation\\return.png", &img.ret},
    {"reincarnation\\returnCsr.png", &img.returnCsr},
    {"reincarnation\\tenseiMenu.png", &img.tenseiMenu},
    {"reincarnation\\tenseiMenu2.png", &img.tenseiMenu2},
    {"reincarnation\\tenseiCsr.png", &img.tenseiCsr},
    {"reincarnation\\mgc.png", &img.mgc},
    {"reincarnation\\mgc2.png", &img.mgc2},
    {"reincarnation\\yNcsr.png", img.yNcsr, ScreenImageKind::Divided, 2, 1, 2, 72, 36},
    {"reincarnation\\setcsr.png", img.setcsr, ScreenImageKind::Divided, 2, 1, 2, 72, 36},
    {"reincarnation\\aube.png", img.aube, ScreenImageKind::Divided, 3, 3, 1, 21, 21},
    {"reincarnation\\aube2.png", img.aube2, ScreenImageKind::Divided, 3, 3, 1, 21, 21},
    {"reincarnation\\futi.png", &img.futi},
    {"reincarnation\\status.png", &img.status},
    {"status\\indivi.png", img.indivi, ScreenImageKind::Divided, 16, 6, 3, 21, 16},
    {"status\\seal.png", img.seal, ScreenImageKind::Divided, 6, 1, 6, 60, 18},
};

// The steps that open the picker of a row, and take the party menu's pick.
constexpr ReincarnationMenuStep OpenPickerFor(int32_t row) {
    return ReincarnationMenuStep(int32_t(ReincarnationOpenPicker) + row);
}
constexpr ReincarnationMenuStep TakePickFor(int32_t row) { return ReincarnationMenuStep(int32_t(ReincarnationTakePick) + row); }
static_assert(OpenPickerFor(RowItem) == ReincarnationOpenItemPicker && TakePickFor(RowHeir2) == ReincarnationTakeHeir2Pick);

void StartFade(ReincarnationState after, uint8_t direction, int32_t slow) {
    s.state = ReincarnationFading;
    s.stateAfterFade = after;
    s.fadeDirection = direction;
    s.slowFade = slow;
}

void Leave() {
    PlaySoundEffect(SoundCancel);
    StartFade(ReincarnationLeaving, 1, 0);
}

ReincarnationRole* RoleOfRow(int row) {
    switch (row) {
    case RowDoll: return &s.doll;
    case RowHeir1: return &s.heir1;
    case RowHeir2: return &s.heir2;
    default: return nullptr;
    }
}

void Clear(ReincarnationRole& role) { role = {}; }

bool RowFilled(int row) {
    if (const ReincarnationRole* role = RoleOfRow(row)) return role->index != kNoPartyIndex;
    if (row == RowSeal) return s.seal != 0;
    if (row == RowItem) return s.item != 0;
    return false;
}

void RefreshRolePointers() {
    for (ReincarnationRole* role : {&s.doll, &s.heir1, &s.heir2})
        role->slot = role->index == kNoPartyIndex ? nullptr : GetPartySlot(role->index);
}

// A pick from the party menu for the doll (0) or heir 1 or 2: the doll takes
// the role and leaves any other role it had.
void TakePartyPick(int row) {
    const uint8_t d = PartyMenuResult;
    if (d == kNoPartyIndex) return;
    ReincarnationRole* role = RoleOfRow(row);
    if (!role) return;
    for (ReincarnationRole* other : {&s.doll, &s.heir1, &s.heir2})
        if (other != role && other->index == d) Clear(*other);
    role->index = d;
}

// Back from a picker: the cursor skips the filled rows, the screen fades in,
// and the cost item is checked.
void BackFromPicker() {
    while (s.row < RowReincarnate && RowFilled(s.row)) ++s.row;
    StartFade(ReincarnationMainPage, 0, 0);
    s.subMode = ReincarnationCheckingCost;
}

// Once the screen has chosen (a picker to open, the reincarnation to run) or
// begun to leave, the keys still unread in the frame do nothing.
bool FrameDecided() { return s.state != ReincarnationMainPage || s.subMode == ReincarnationAnimating; }

// One key on the rows: with the return button focused, up and down come
// back to the rows and confirm leaves.
void RowsKey(Button key) {
    switch (key) {
    case ButtonCancel: Leave(); return;
    case ButtonUp:
        if (s.returnFocus) s.row = RowReincarnate, s.returnFocus = 0;
        else if (s.row == RowDoll) s.returnFocus = 1;
        else --s.row;
        PlaySoundEffect(SoundCursor);
        return;
    case ButtonDown:
        if (s.returnFocus) s.row = RowDoll, s.returnFocus = 0;
        else if (s.row == RowReincarnate) s.returnFocus = 1;
        else ++s.row;
        PlaySoundEffect(SoundCursor);
        return;
    case ButtonConfirm:
        if (s.returnFocus) {
            Leave();
            return;
        }
        if (s.row < RowReincarnate || s.doll.index != kNoPartyIndex) {
            s.optionCursor = 0;
            s.subMode = ReincarnationOptions;
        } else {
            s.subMode = ReincarnationNoDoll;
        }
        PlaySoundEffect(SoundConfirm);
        return;
    default: return;
    }
}

// One key in a row's option box (three options; two on the reincarnate row).
void OptionKey(Button key) {
    const int options = s.row == RowReincarnate ? 2 : 3;
    switch (key) {
    case ButtonUp:
    case ButtonDown:
        s.optionCursor = WrapCursor(s.optionCursor, key == ButtonUp ? -1 : 1, options);
        PlaySoundEffect(SoundCursor);
        return;
    case ButtonCancel:
        s.subMode = ReincarnationRows;
        PlaySoundEffect(SoundCancel);
        return;
    case ButtonConfirm: break;
    default: return;
    }
    if (s.row == RowReincarnate) {
        if (s.optionCursor == 0 && s.doll.index != kNoPartyIndex) {
            s.subMode = ReincarnationAnimating;
            s.animationFrame = 0;
            s.page = ReincarnationPageAnimation;
            PlaySoundEffect(SoundConfirm);
        } else {
            s.subMode = ReincarnationRows;
            PlaySoundEffect(SoundCancel);
        }
        return;
    }
    if (s.optionCursor == 0) {
        StartFade(ReincarnationMainPage, 1, 0);
        s.subMode = OpenPickerFor(s.row);
        PlaySoundEffect(SoundConfirm);
    } else if (s.optionCursor == 1) {
        if (ReincarnationRole* role = RoleOfRow(s.row)) Clear(*role);
        else if (s.row == RowSeal) s.seal = 0;
        else s.item = 0;
        s.subMode = ReincarnationRows;
        PlaySoundEffect(SoundConfirm);
    } else {
        s.subMode = ReincarnationRows;
        PlaySoundEffect(SoundCancel);
    }
}

// The keys of a frame on the rows or in an option box, in the order of the
// step the frame began in; each acts where the keys before it left the
// cursor: down then confirm opens the box of the row moved to. In a box every
// key of the frame is the box's: a row's box closed by cancel still takes the
// option under the cursor on a confirm of the same frame, while the cancel
// that answers the reincarnate row's question ends the frame's keys.
void RowsAndOptionsInput() {
    static constexpr Button kRowKeys[] = {ButtonCancel, ButtonUp, ButtonDown, ButtonConfirm};
    static constexpr Button kOptionKeys[] = {ButtonUp, ButtonDown, ButtonCancel, ButtonConfirm};
    const bool box = s.subMode == ReincarnationOptions;
    const std::span<const Button> keys = box ? std::span<const Button>(kOptionKeys) : std::span<const Button>(kRowKeys);
    for (Button key : keys) {
        if (FrameDecided()) return;
        if (!MenuPress(key)) continue;
        if (!box) {
            RowsKey(key);
            continue;
        }
        OptionKey(key);
        if (key == ButtonCancel && s.row == RowReincarnate) return;
    }
}

void OpenItemPicker(ItemMenuMode mode, uint8_t row) {
    s.subMode = ReincarnationBackFromPicker;
    s.pickingItemRow = row;
    OpenItemMenu(ReincarnationScene, mode, 0);
    CurrentScene = ItemScene;
}

// The common skills learned below `level` (newest first), then the start
// skills of style 0, newest first; a skill picked twice is kept once.
void PickStartSkills(PuppetRecord& r, const DollRecord& species, const DollStyle& s0, int belowLevel) {
    uint16_t picks[4] = {};
    int next = 3;
    for (int k = 4; k >= 0 && next >= 0; --k)
        if (CommonSkillLevels[k] < belowLevel && species.commonSkills[k] != 0) picks[next--] = species.commonSkills[k];
    for (int k = 3; k >= 0 && next >= 0; --k)
        if (s0.startSkills[k] != 0) picks[next--] = s0.startSkills[k];
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (picks[i] == picks[j]) picks[j] = 0;
    std::memset(r.skills, 0, sizeof r.skills);
    int out = 0;
    for (uint16_t id : picks)
        if (id != 0) r.skills[out++] = id;
}

int Potential(uint32_t potentials, int stat) { return int((potentials >> (4 * stat)) & 15); }

void SetPotential(PuppetRecord& r, int stat, int value) {
    r.potentials = (r.potentials & ~(15u << (4 * stat))) | (uint32_t(value & 15) << (4 * stat));
}

}  // namespace

void OpenReincarnationScreen() {
    s.state = ReincarnationResetting;
    s.returnScene = FieldScene;
    s.slowFade = 0;
}

static void ResetReincarnationScreen() {
    Clear(s.doll);
    Clear(s.heir1);
    Clear(s.heir2);
    s.seal = 0;
    s.item = 0;
    s.row = RowDoll;
    s.returnFocus = 0;
    s.subMode = ReincarnationRows;
    s.page = ReincarnationPageMain;
    s.pickingItemRow = 0;
}

static void QueueReincarnationImages() {
    QueueScreenImages(kDollImageFolder, kImages);
    for (int slot = 0; slot < kPartySize; ++slot) {
        PuppetRecord record{};
        DecodePartyPuppet(uint32_t(slot), &record);
        QueueDollImages(record.species);
    }
}

static void FreeReincarnationImages() {
    FreeScreenImages(kImages);
    std::memset(DollPictureCache.releasePending, 1, sizeof DollPictureCache.releasePending);
    std::memset(DollPictureCache.inUse, 0, sizeof DollPictureCache.inUse);
    CurrentScene = s.returnScene;
}

static void ReincarnationFade() {
    const int32_t step = s.slowFade ? 12 : 24;
    if (s.fadeDirection == 1 ? StepFadeOut(s.overlayAlpha, step) : StepFadeIn(s.overlayAlpha, step))
        s.state = s.stateAfterFade;
}

static void ReincarnationMenuInput() {
    switch (s.subMode) {
    case ReincarnationRows:
    case ReincarnationOptions: RowsAndOptionsInput(); return;
    case ReincarnationNoDoll:
        if (MenuPress(ButtonConfirm) || MenuPress(ButtonCancel)) {
            s.subMode = ReincarnationRows;
            PlaySoundEffect(SoundCancel);
        }
        return;
    case OpenPickerFor(RowDoll):
    case OpenPickerFor(RowHeir1):
    case OpenPickerFor(RowHeir2):
        OpenPartyMenu(PartyModeReincarnation, ReincarnationScene, 1, 0);
        for (int slot = 0; slot < kPartySize; ++slot) PartyMenuSlots[slot] = GetPartySlot(uint32_t(slot));
        s.subMode = TakePickFor(s.subMode - ReincarnationOpenPicker);
        CurrentScene = PartyMenuScene;
        return;
    case OpenPickerFor(RowSeal): OpenItemPicker(ItemModeSeal, RowSeal); return;
    case OpenPickerFor(RowItem): OpenItemPicker(ItemModeInheritance, RowItem); return;
    case TakePickFor(RowDoll):
    case TakePickFor(RowHeir1):
    case TakePickFor(RowHeir2):
        TakePartyPick(s.subMode - ReincarnationTakePick);
        RefreshRolePointers();
        s.subMode = ReincarnationBackFromPicker;
        return;
    case ReincarnationBackFromPicker:
        if (s.pickingItemRow != 0) {
            // The item screen leaves 0 when it was left without a choice:
            // the previous choice stays.
            if (ItemMenuPickedItem != 0) (s.pickingItemRow == RowSeal ? s.seal : s.item) = ItemMenuPickedItem;
            s.pickingItemRow = 0;
        }
        BackFromPicker();
        // The cost is checked in the same frame, while the screen fades in:
        // without item 37 a confirm or cancel of this frame already leaves.
        [[fallthrough]];
    case ReincarnationCheckingCost:
        if (GetItemCount(kReincarnationCostItem) > 0) {
            s.subMode = ReincarnationRows;
        } else if (MenuPress(ButtonConfirm) || MenuPress(ButtonCancel)) {
            Leave();
        }
        return;
    case ReincarnationAnimating:
        // The sound plays in the frame that begins at 20.
        if (s.animationFrame++ == 20) PlaySoundEffect(kReincarnationSound);
        if (s.animationFrame > 40) {
            s.resultStep = ReincarnationReincarnating;
            StartFade(ReincarnationResult, 1, 1);
            s.animationFrame = 40;
        }
        return;
    default: s.subMode = ReincarnationRows; return;
    }
}

static void ReincarnationResultInput() {
    switch (s.resultStep) {
    case ReincarnationReincarnating:
        ReincarnatePuppet();
        s.page = ReincarnationPageResult;
        s.resultStep = ReincarnationShowingResult;
        StartFade(ReincarnationResult, 0, 1);
        return;
    case ReincarnationShowingResult:
        if (MenuPress(ButtonConfirm) || MenuPress(ButtonCancel)) {
            StartFade(ReincarnationResult, 1, 0);
            s.resultStep = ReincarnationClosingResult;
            PlaySoundEffect(SoundConfirm);
        }
        return;
    default:
        s.state = ReincarnationMainPage;
        s.resultStep = ReincarnationReincarnating;
        s.subMode = ReincarnationBackFromPicker;
        s.page = ReincarnationPageMain;
        Clear(s.doll);
        s.row = RowDoll;
        return;
    }
}

constexpr int kMostPlanDraws = 1024;

void PlanInheritance(uint16_t item, bool has1, bool has2, uint8_t plan[6]) {
    std::memset(plan, InheritRandom, 6);
    int k = 3;
    if (item == kKeepAllItem) {
        std::memset(plan, InheritKeep, 6);
        k = 0;
    } else if (item >= kFirstKeepOneItem && item <= kLastKeepOneItem) {
        plan[item - kFirstKeepOneItem] = InheritKeep;
    } else if (item == kInheritFiveItem) {
        k = 5;
    }
    const int n = has1 && has2 ? k : k - 1;
    for (int i = 0; i < n; ++i) {
        // A generator that answers one value for ever (seeded with 0, as a
        // battle with the seed 0 leaves it) would never draw another value:
        // after more draws than ever all miss otherwise, the first value not
        // yet planned is taken.
        int j = GetRandom(5);
        for (int draws = 1; plan[j] != InheritRandom && draws < kMostPlanDraws; ++draws) j = GetRandom(5);
        if (plan[j] != InheritRandom) j = int(std::find(plan, plan + 6, uint8_t(InheritRandom)) - plan);
        plan[j] = GetRandom(1) == 0 ? InheritHeir1 : InheritHeir2;
        if (plan[j] == InheritHeir1 && !has1) plan[j] = InheritHeir2;
        if (plan[j] == InheritHeir2 && !has2) plan[j] = InheritHeir1;
    }
}

void ReincarnatePuppet() {
    if (!s.doll.slot) return;
    PuppetRecord r{};
    DecodePuppetRecord(&s.doll.slot->stored, &r);
    const uint16_t species = r.species < kSpeciesCount ? r.species : 0;
    const DollRecord& doll = GetDollSpecies(species);
    const DollStyle& s0 = doll.styles[0];

    r.style = 0;
    if (r.abilitySlot >= 4 || s0.abilities[r.abilitySlot] == 0) r.abilitySlot = 0;
    PickStartSkills(r, doll, s0, 2);
    const ExpTable& table = BuildExpTables();
    if (LevelFromExp(table, species, r.exp) > 1) ++r.levelUpCount;
    r.exp = doll.growthCurve < kGrowthCurveCount ? table.threshold[doll.growthCurve][1] : 0;

    r.mark = uint8_t(1 + GetRandom(4));
    if (s.seal >= kFirstSealItem && s.seal <= kLastSealItem) r.mark = uint8_t(s.seal - kFirstSealItem + 1);
    r.pp = 0;

    const bool has1 = s.heir1.slot != nullptr, has2 = s.heir2.slot != nullptr;
    uint8_t plan[6];
    PlanInheritance(s.item, has1, has2, plan);
    PuppetRecord heirs[2];
    if (has1) DecodePuppetRecord(&s.heir1.slot->stored, &heirs[0]);
    if (has2) DecodePuppetRecord(&s.heir2.slot->stored, &heirs[1]);
    for (int stat = 0; stat < 6; ++stat) {
        switch (plan[stat]) {
        case InheritKeep: break;
        case InheritHeir1:
        case InheritHeir2: {
            const int h = plan[stat] - InheritHeir1;
            const bool present = h == 0 ? has1 : has2;
            SetPotential(r, stat, present ? Potential(heirs[h].potentials, stat) : GetRandom(15));
            break;
        }
        default: SetPotential(r, stat, GetRandom(15)); break;
        }
    }
    RemoveItem(1, kReincarnationCostItem);
    CopyAndRefreshSlot(*s.doll.slot, &r, 1);
}

void ReincarnationSceneUpdate() {
    switch (s.state) {
    case ReincarnationResetting:
        ResetReincarnationScreen();
        s.state = ReincarnationLoading;
        return;
    case ReincarnationLoading:
        QueueReincarnationImages();
        if (CountPendingLoads() != 0) return;
        StartFade(ReincarnationMainPage, 0, 0);
        s.overlayAlpha = 255;
        return;
    case ReincarnationMainPage: ReincarnationMenuInput(); break;
    case ReincarnationResult: ReincarnationResultInput(); break;
    case ReincarnationFading: ReincarnationFade(); break;
    case ReincarnationLeaving:
        FreeReincarnationImages();
        s.state = ReincarnationResetting;
        return;
    default: s.state = ReincarnationResetting; return;
    }
    // A picker took over: its scene draws from the next frame.
    if (CurrentScene != ReincarnationScene) return;
    DrawReincarnationScreen();
}
