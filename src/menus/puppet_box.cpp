#include "menus/puppet_box.h"

#include <cstdio>
#include <cstring>

#include "battle_scene/menu_field_links.h"
#include "battle_scene/doll_pictures.h"
#include "data/data_paths.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/tables.h"
#include "framework/input_counters.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "menus/items.h"
#include "menus/status_screen.h"
#include "platform/text.h"

static void SetStoredHeldItem(StoredPuppet& stored, uint16_t item);

static uint16_t GetStoredHeldItem(const StoredPuppet& stored);

PuppetBoxStateRecord PuppetBox;
PuppetSlot BoxViewSlots[30];
PuppetSlot CarriedPuppets[30];
PuppetBoxImagesRecord PuppetBoxImages;

namespace {

PuppetBoxStateRecord& b = PuppetBox;

constexpr int kCommandResultFrames = 90;
constexpr int kShowDollFrames = 9;
constexpr int kAreaLeaveFrames = 12;
constexpr float kBoxSpacing = 234.0f;

const ScreenImage kBoxImages[] = {
    {"box\\back1.png", &PuppetBoxImages.back1},
    {"box\\back2.png", &PuppetBoxImages.back2},
    {"box\\base.png", &PuppetBoxImages.base},
    {"box\\cursor1.png", &PuppetBoxImages.cursor1},
    {"box\\cursor2.png", &PuppetBoxImages.cursor2},
    {"box\\c_cursor1.png", &PuppetBoxImages.cCursor1},
    {"box\\c_cursor2.png", &PuppetBoxImages.cCursor2},
    {"box\\boxCsr.png", PuppetBoxImages.boxCsr, ScreenImageKind::Divided, 2, 2, 1, 9, 15},
    {"box\\dollBase.png", &PuppetBoxImages.dollBase},
    {"box\\commandMenu.png", &PuppetBoxImages.commandMenu},
    {"box\\commandMenu2.png", &PuppetBoxImages.commandMenu2},
    {"box\\commandCsr.png", &PuppetBoxImages.commandCsr},
    {"box\\sModeCsr.png", &PuppetBoxImages.sModeCsr},
    {"box\\messageBox.png", &PuppetBoxImages.messageBox},
    {"box\\check.png", &PuppetBoxImages.check},
    {"box\\battleBox.png", &PuppetBoxImages.battleBox},
};

PuppetRecord Decode(const StoredPuppet& stored) {
    PuppetRecord record{};
    DecodePuppetRecord(&stored, &record);
    return record;
}
uint16_t SpeciesOf(const StoredPuppet& stored) { return Decode(stored).species; }

int WrapBox(int box) {
    const int n = UsableBoxCount();
    return ((box % n) + n) % n;
}
int GridIndex() { return b.gridRow * 6 + b.gridColumn; }

// --- Lists ----------------------------------------------------------------------------

void ReadParty() {
    for (int i = 0; i < 6; ++i) {
        b.partySpecies[i] = SpeciesOf(GetPartySlot(uint32_t(i))->stored);
        b.partyOffset[i] = 0;
        b.partyOffsetTarget[i] = 0;
    }
}

void ReadBoxes() {
    for (int k = 0; k < 3; ++k) {
        const int box = WrapBox(b.shownBox - 1 + k);
        for (int j = 0; j < 30; ++j) {
            const uint16_t species = SpeciesOf(*GetBoxPuppet(uint32_t(box), uint32_t(j)));
            b.boxSpecies[k][j] = species;
            if (species != 0) SetCaughtBit(species);
        }
    }
    // An empty place is no doll: it is copied as it is stored (a slot never
    // written holds zeros, which decode to no style a doll has), with no HP,
    // SP or ailments, and nothing is refilled.
    for (int j = 0; j < 30; ++j) {
        const StoredPuppet* stored = GetBoxPuppet(b.shownBox, uint32_t(j));
        const bool doll = stored && SpeciesOf(*stored) != 0;
        if (!doll) BoxViewSlots[j] = PuppetSlot{};
        CopySlotRecord(stored, BoxViewSlots[j], doll ? 1 : 0);
    }
}

uint16_t SpeciesUnderCursor() {
    return b.sideFlag ? b.boxSpecies[1][GridIndex()] : b.partySpecies[b.partyCursor];
}

// The place under the cursor in the current area.
BoxPlace CursorPlace() {
    if (b.sideFlag) return BoxPlace{1, b.shownBox, uint8_t(GridIndex())};
    return BoxPlace{0, 0, uint8_t(b.partyCursor)};
}

uint16_t HeldItemAt(const BoxPlace& place) {
    if (place.inBox) return GetStoredHeldItem(*GetBoxPuppet(place.box, place.index));
    PuppetRecord record{};
    DecodePartyPuppet(place.index, &record);
    return record.heldItem;
}

void SetHeldItemAt(const BoxPlace& place, uint16_t item) {
    if (place.inBox) {
        SetStoredHeldItem(*GetBoxPuppet(place.box, place.index), item);
        if (place.box == b.shownBox) SetPuppetHeldItem(BoxViewSlots[place.index], item);
    } else {
        SetPuppetHeldItem(*GetPartySlot(place.index), item);
    }
}

uint16_t SpeciesAt(const BoxPlace& place) {
    return place.inBox ? SpeciesOf(*GetBoxPuppet(place.box, place.index)) : b.partySpecies[place.index];
}

// --- State changes --------------------------------------------------------------------

void ShowSelected() {
    b.selectedSpecies = SpeciesUnderCursor();
    b.state = BoxShowDoll;
    b.stepFrames = 0;
}

void EnterArea(PuppetBoxStep area) {
    if (b.area != area) b.areaFrames = 0;
    b.area = area;
    b.sideFlag = area == BoxGrid ? 1 : 0;
}

void MoveTo(PuppetBoxStep area) {
    EnterArea(area);
    ShowSelected();
    PlaySoundEffect(SoundCursor);
}

void LeaveScreen() {
    b.nextScene = FieldScene;
    b.state = BoxFadeOut;
    PlaySoundEffect(SoundCancel);
}

bool MarksSet() {
    for (uint8_t m : b.checkMarks)
        if (m) return true;
    return false;
}
void ClearMarks() {
    std::memset(b.checkMarks, 0, sizeof b.checkMarks);
    b.multiSelect = 0;
}

// Whether this frame's switch keys were already refused: the refusal is one
// rule for every switch key, heard once however many of them are down.
bool switchRefused = false;

void StartSwitch(int direction) {
    if (MarksSet() && !b.carrying) {
        if (!switchRefused) PlaySoundEffect(SoundRefusal);
        switchRefused = true;
        return;
    }
    b.switchDirection = int8_t(direction);
    b.state = BoxSwitch;
    b.stepFrames = 0;
    PlaySoundEffect(SoundCursor);
}

void ToggleCarryMode() {
    b.carryMode = b.carryMode == BoxCarryDolls ? BoxCarryItems : BoxCarryDolls;
    PlaySoundEffect(SoundCursor);
}

// Whether there is something to pick up under the cursor: a doll (never the
// last one of the party) in doll mode, a held item in item mode.
bool CanPickUp() {
    const BoxPlace place = CursorPlace();
    if (SpeciesAt(place) == 0) return false;
    if (b.carryMode == BoxCarryItems) return HeldItemAt(place) != 0;
    return place.inBox || CountPartyPuppets() >= 2;
}

// Picks up the doll or item under the cursor (button 7 on the party row, the
// Move commands). False when there is nothing to pick up.
bool PickUp() {
    if (!CanPickUp()) return false;
    const BoxPlace place = CursorPlace();
    if (b.carryMode == BoxCarryItems) {
        b.carriedItem = HeldItemAt(place);
        SetHeldItemAt(place, 0);
    } else {
        if (place.inBox) {
            CarriedPuppets[0] = BoxViewSlots[place.index];
            ClearPuppetSlot(*GetBoxPuppet(place.box, place.index));
            MakeLevel1Puppet(BoxViewSlots[place.index]);
            b.boxSpecies[1][place.index] = 0;
        } else {
            CarriedPuppets[0] = *GetPartySlot(place.index);
            StoredPuppet empty{};
            CopySlotRecord(&MakeEmptyPuppetSlot(empty), *GetPartySlot(place.index), 1);
            b.partySpecies[place.index] = 0;
        }
        b.carriedSpecies = SpeciesOf(CarriedPuppets[0].stored);
        b.carriedCount = 1;
    }
    b.origin = place;
    b.carrying = 1;
    PlaySoundEffect(SoundConfirm);
    return true;
}

// --- Flights ---------------------------------------------------------------------------

void PlacePosition(const BoxPlace& place, float& x, float& y) {
    if (!place.inBox) {
        x = 36.0f * place.index + 4;
        y = 45;
    } else if (place.box == b.shownBox) {
        x = 36.0f * (place.index % 6) + 4;
        y = 40.0f * (place.index / 6) + 114;
    } else {
        x = place.box < b.shownBox ? -38.0f : 275.0f;
        y = 111;
    }
}

// A dropped doll stays where it was dropped while the target's doll flies to
// the origin; a doll that leaves the party or joins it at an empty place
// leaves a gap that the places after it slide over, so that the row shows
// the compacted party when the flight ends.
void StartDollDrop() {
    const BoxPlace& o = b.origin;
    const BoxPlace& t = b.dropTarget;
    uint16_t after[6];
    std::memcpy(after, b.partySpecies, sizeof after);
    if (!o.inBox) after[o.index] = b.flightPicture;
    if (!t.inBox) after[t.index] = b.carriedSpecies;
    if (t.inBox) {
        if (t.box == b.shownBox) b.boxSpecies[1][t.index] = b.carriedSpecies;
    } else {
        b.partySpecies[t.index] = b.carriedSpecies;
    }
    int rank = 0;
    for (int i = 0; i < 6; ++i) {
        if (after[i] == 0) continue;
        b.partyOffsetTarget[i] = 36.0f * float(rank - i);
        ++rank;
    }
}

void StartFlight(bool cancel) {
    b.flightCancel = cancel ? 1 : 0;
    b.dropArea = b.area;
    b.dropTarget = CursorPlace();
    PlacePosition(b.dropTarget, b.flightX, b.flightY);
    PlacePosition(b.origin, b.flightToX, b.flightToY);
    const bool dolls = b.carryMode == BoxCarryDolls;
    if (cancel) b.flightPicture = dolls ? b.carriedSpecies : b.carriedItem;
    else b.flightPicture = dolls ? SpeciesAt(b.dropTarget) : HeldItemAt(b.dropTarget);
    if (dolls && !cancel) StartDollDrop();
    b.state = BoxFlight;
    b.stepFrames = 0;
    PlaySoundEffect(cancel ? SoundCancel : SoundConfirm);
}

// Drops what is carried on the place under the cursor; false when an item
// meets an empty place (refused).
bool Drop() {
    const BoxPlace target = CursorPlace();
    if (b.carryMode == BoxCarryItems && SpeciesAt(target) == 0) {
        PlaySoundEffect(SoundRefusal);
        return false;
    }
    StartFlight(false);
    return true;
}

PuppetRecord* RecordOrNull(const StoredPuppet& stored, PuppetRecord& out) {
    out = Decode(stored);
    return out.species != 0 ? &out : nullptr;
}

void WriteDollMove() {
    const BoxPlace& o = b.origin;
    const BoxPlace& t = b.dropTarget;
    const PuppetSlot carried = CarriedPuppets[0];
    PuppetRecord record{};
    if (b.flightCancel) {
        if (o.inBox) SetBoxPuppet(o.box, o.index, carried.stored);
        else *GetPartySlot(o.index) = carried;
        b.carriedSpecies = 0;
        return;
    }
    // The target's doll (or an empty record) goes to the origin place.
    StoredPuppet targetStored{};
    if (t.inBox) targetStored = *GetBoxPuppet(t.box, t.index);
    else targetStored = GetPartySlot(t.index)->stored;
    if (o.inBox) SetBoxPuppet(o.box, o.index, targetStored);
    else SetPartyPuppet(o.index, RecordOrNull(targetStored, record));
    // Then the carried doll takes the target place.
    if (t.inBox) SetBoxPuppet(t.box, t.index, carried.stored);
    else SetPartyPuppet(t.index, RecordOrNull(carried.stored, record));
}

void WriteItemMove() {
    if (b.flightCancel) {
        SetHeldItemAt(b.origin, b.carriedItem);
    } else {
        SetHeldItemAt(b.origin, HeldItemAt(b.dropTarget));
        SetHeldItemAt(b.dropTarget, b.carriedItem);
    }
    b.carriedItem = 0;
}

void FlightStep() {
    ++b.stepFrames;
    bool arrived = EaseThird(b.flightX, b.flightToX);
    arrived = EaseThird(b.flightY, b.flightToY) && arrived;
    for (int i = 0; i < 6; ++i) arrived = EaseThird(b.partyOffset[i], b.partyOffsetTarget[i]) && arrived;
    if (!arrived || b.stepFrames < 9) return;
    if (b.carryMode == BoxCarryDolls) {
        WriteDollMove();
        CompactParty();
        ReadParty();
        ReadBoxes();
        MakeLevel1Puppet(CarriedPuppets[0]);
        b.selectedSpecies = b.shownSpecies = SpeciesUnderCursor();
        b.shownPlace = CursorPlace();
    } else {
        WriteItemMove();
        ReadBoxes();
    }
    b.carrying = 0;
    b.carriedCount = 0;
    EnterArea(b.dropArea);
    b.state = b.dropArea;
}

// --- Groups ----------------------------------------------------------------------------

void EndGroup() {
    for (int k = 0; k < 30; ++k) MakeLevel1Puppet(CarriedPuppets[k]);
    ClearMarks();
    b.carrying = 0;
    b.carriedCount = 0;
    b.carriedSpecies = 0;
}

void ReturnGroup() {
    for (int k = 0; k < b.carriedCount && k < 30; ++k)
        SetBoxPuppet(b.origin.box, b.groupOrigin[k], CarriedPuppets[k].stored);
    EndGroup();
    ReadBoxes();
    ShowSelected();
    PlaySoundEffect(SoundCancel);
}

void PickUpGroup() {
    b.checkMarks[GridIndex()] = 1;
    int count = 0;
    for (int j = 0; j < 30; ++j) {
        if (!b.checkMarks[j] || b.boxSpecies[1][j] == 0) continue;
        CarriedPuppets[count] = BoxViewSlots[j];
        b.groupOrigin[count] = uint8_t(j);
        ++count;
        ClearPuppetSlot(*GetBoxPuppet(b.shownBox, uint32_t(j)));
        MakeLevel1Puppet(BoxViewSlots[j]);
        b.boxSpecies[1][j] = 0;
    }
    b.carriedCount = uint8_t(count);
    b.carriedSpecies = SpeciesOf(CarriedPuppets[0].stored);
    b.origin = BoxPlace{1, b.shownBox, b.groupOrigin[0]};
    if (count == 1) ClearMarks();
    b.carrying = 1;
    ShowSelected();
    b.selectedSpecies = b.carriedSpecies;
    PlaySoundEffect(SoundConfirm);
}

// False when the group does not fit from the cursor on (refused).
bool PlaceGroup() {
    const int start = GridIndex();
    // The group needs as many empty slots in a row from the cursor, all
    // within the box's 30.
    bool room = start + b.carriedCount <= 30;
    for (int k = 0; room && k < b.carriedCount; ++k)
        if (b.boxSpecies[1][start + k] != 0) room = false;
    if (!room) {
        PlaySoundEffect(SoundRefusal);
        return false;
    }
    for (int k = 0; k < b.carriedCount; ++k) SetBoxPuppet(b.shownBox, uint32_t(start + k), CarriedPuppets[k].stored);
    EndGroup();
    ReadBoxes();
    ShowSelected();
    PlaySoundEffect(SoundConfirm);
    return true;
}

// --- Areas -----------------------------------------------------------------------------

bool Held(Button button) { return GetButtonCount(button) > 0; }
bool ModeToggle() { return MenuPress(ButtonShift) || MenuPress(ButtonMenu); }
// The party row and the name bar are left up or down only once the cursor
// has stood in them for a while.
bool CanLeaveArea() { return b.areaFrames >= kAreaLeaveFrames; }

// Left or right from where the cursor is.
void MoveSideways(int direction) {
    switch (b.area) {
    case BoxPartyRow:
        b.partyCursor = int8_t(WrapCursor(b.partyCursor, direction, 6));
        MoveTo(BoxPartyRow);
        break;
    case BoxNameBar: StartSwitch(direction); break;
    case BoxGrid:
        b.gridColumn = int8_t(WrapCursor(b.gridColumn, direction, 6));
        MoveTo(BoxGrid);
        break;
    default: break;
    }
}

void MoveUp() {
    switch (b.area) {
    case BoxPartyRow:
        if (!CanLeaveArea()) break;
        b.gridRow = 4;
        b.gridColumn = b.partyCursor;
        MoveTo(BoxGrid);
        break;
    case BoxNameBar:
        if (!CanLeaveArea()) break;
        if (b.multiSelect) {
            b.gridRow = 4;
            MoveTo(BoxGrid);
        } else {
            b.partyCursor = b.gridColumn;
            MoveTo(BoxPartyRow);
        }
        break;
    case BoxGrid:
        if (b.gridRow > 0) {
            --b.gridRow;
            MoveTo(BoxGrid);
        } else if (MarksSet() && !b.carrying) {
            b.gridRow = 4;
            MoveTo(BoxGrid);
        } else {
            MoveTo(BoxNameBar);
        }
        break;
    default: break;
    }
}

void MoveDown() {
    switch (b.area) {
    case BoxPartyRow:
        if (CanLeaveArea()) MoveTo(BoxNameBar);
        break;
    case BoxNameBar:
        if (!CanLeaveArea()) break;
        b.gridRow = 0;
        MoveTo(BoxGrid);
        break;
    case BoxGrid:
        if (b.gridRow < 4) {
            ++b.gridRow;
            MoveTo(BoxGrid);
        } else if (MarksSet() && !b.carrying) {
            b.gridRow = 0;
            MoveTo(BoxGrid);
        } else if (b.carrying && b.multiSelect) {
            MoveTo(BoxNameBar);
        } else {
            b.partyCursor = b.gridColumn;
            MoveTo(BoxPartyRow);
        }
        break;
    default: break;
    }
}

// The frame's moves, each from where the earlier ones left the cursor: left,
// right, up, down, then the box switches. A box switch that starts takes the
// rest of the frame: every later key would act on the box that is sliding
// away (a mark, a pick-up, a drop, the command menu) or take the screen out
// of the switch before it arrives. True when a switch has started.
bool AreaMoves() {
    switchRefused = false;
    const auto switching = [] { return b.state == BoxSwitch; };
    if (Held(ButtonLeft)) MoveSideways(-1);
    if (!switching() && Held(ButtonRight)) MoveSideways(1);
    if (!switching() && Held(ButtonUp)) MoveUp();
    if (!switching() && Held(ButtonDown)) MoveDown();
    if (!switching() && Held(ButtonPageUp)) StartSwitch(-1);
    if (!switching() && Held(ButtonPageDown)) StartSwitch(1);
    return switching();
}

// After a move in the same frame the doll moved to is shown first (state 4),
// and the menu opens when that is done: the panel shows the doll the menu
// asks about. The cursor stays in its area meanwhile (its frames go on).
void OpenCommandMenu() {
    if (b.state == BoxShowDoll) b.menuAfterShow = 1;
    else b.state = BoxCommandMenu;
    b.commandCursor = 0;
    b.commandSubStep = BoxCommandChoosing;
    PlaySoundEffect(SoundConfirm);
}

// The rules of an area act in turn on what the earlier ones left. A rule
// that decides something (a pick-up, a drop or a cancel flight, a group
// placed or sent back, leaving, renaming) ends the frame's input, as a box
// switch that starts does before them; a toggle, a mark, a refusal and the
// command menu opening leave the later rules their turn.
void PartyRowInput() {
    if (b.carrying) {
        if ((MenuPress(ButtonConfirm) || MenuPress(ButtonC)) && Drop()) return;
        if (MenuPress(ButtonCancel)) StartFlight(true);
        return;
    }
    if (ModeToggle()) ToggleCarryMode();
    const bool menuOpened = MenuPress(ButtonConfirm) && b.partySpecies[b.partyCursor] != 0;
    if (menuOpened) OpenCommandMenu();
    if (MenuPress(ButtonC)) {
        if (!CanPickUp()) {
            PlaySoundEffect(SoundRefusal);
        } else if (!menuOpened) {
            PickUp();
            return;
        }
        // A pick-up waits while the command menu has just opened: a doll or
        // item picked up under the open menu would be carried where nothing
        // can drop it.
    }
    if (MenuPress(ButtonCancel)) LeaveScreen();
}

// A box's 32-byte name as the screen shows it: "Box NN" when it holds no
// valid text.
static void FormatNamedBox(char* out, int size, const char* name, int box) {
    char fallback[16];
    std::snprintf(fallback, sizeof fallback, "Box %02d", box + 1);
    FormatShownName(out, size, name, 32, fallback);
}

void BoxNameBarInput() {
    if (b.carrying) {
        if (!MenuPress(ButtonCancel)) return;
        if (b.multiSelect) ReturnGroup();
        else StartFlight(true);
        return;
    }
    if (ModeToggle()) ToggleCarryMode();
    if (MenuPress(ButtonConfirm)) {
        // The rename starts from the selected box's name as the bar shows it.
        SelectedBox = b.shownBox;
        char name[40];
        FormatNamedBox(name, sizeof name, GetSelectedBoxName(), SelectedBox);
        b.nextScene = TextInputScene;
        EnterArea(BoxNameBar);
        OpenTextInput(name, PuppetBoxScene, TextInputBoxName, nullptr);
        b.renameFlag = 1;
        b.state = BoxFadeOut;
        PlaySoundEffect(SoundConfirm);
        return;
    }
    if (!MenuPress(ButtonCancel)) return;
    if (MarksSet() || b.multiSelect) {
        ClearMarks();
        PlaySoundEffect(SoundCancel);
    } else {
        LeaveScreen();
    }
}

void BoxGridInput() {
    const int index = GridIndex();
    const bool doll = b.boxSpecies[1][index] != 0;
    if (b.carrying && b.multiSelect) {
        if (MenuPress(ButtonConfirm) && PlaceGroup()) return;
        if (MenuPress(ButtonCancel)) ReturnGroup();
        return;
    }
    if (b.carrying) {
        if ((MenuPress(ButtonConfirm) || MenuPress(ButtonC)) && Drop()) return;
        if (MenuPress(ButtonCancel)) StartFlight(true);
        return;
    }
    if (ModeToggle() && !MarksSet()) ToggleCarryMode();
    if (MenuPress(ButtonC)) {
        if (doll && b.carryMode == BoxCarryDolls) {
            b.checkMarks[index] = b.checkMarks[index] ? 0 : 1;
            if (b.checkMarks[index] && !b.multiSelect) {
                b.multiSelect = 1;
                b.origin = BoxPlace{1, b.shownBox, uint8_t(index)};
            }
            if (!MarksSet()) b.multiSelect = 0;
            PlaySoundEffect(SoundCursor);
        } else if (doll && b.carryMode == BoxCarryItems && PickUp()) {
            return;
        } else {
            PlaySoundEffect(SoundRefusal);
        }
    }
    if (MenuPress(ButtonConfirm)) {
        if (!doll) {
            PlaySoundEffect(SoundRefusal);
        } else if (MarksSet()) {
            PickUpGroup();
            return;
        } else {
            OpenCommandMenu();
        }
    }
    if (!MenuPress(ButtonCancel)) return;
    if (b.multiSelect) {
        ClearMarks();
        PlaySoundEffect(SoundCancel);
    } else {
        LeaveScreen();
    }
}

// States 5, 6 and 7: the moves, then the rules of the area the cursor is in.
void AreaInput() {
    if (AreaMoves()) return;
    switch (b.area) {
    case BoxPartyRow: PartyRowInput(); break;
    case BoxNameBar: BoxNameBarInput(); break;
    case BoxGrid: BoxGridInput(); break;
    default: break;
    }
}

// --- Command menu ----------------------------------------------------------------------

const char* ItemName(uint16_t item) { return TableStringAt(GetItemTable().names, item); }

void CommandResult(const char* text) {
    FormatMenuLine(b.help, sizeof b.help, "%s", text);
    b.resultFrames = 1;  // its first frame on screen
}

// Sub-step 1: the item chosen in the bag is given; an item the doll held goes
// back to the bag first. When the bag cannot take it back, nothing changes.
void GiveChosenItem() {
    const BoxPlace place = CursorPlace();
    const uint16_t old = HeldItemAt(place);
    if (old != 0 && AddItem(1, old) != 0) {
        PlaySoundEffect(SoundRefusal);
        b.commandSubStep = BoxCommandChoosing;
        b.givenItem = 0;
        return;
    }
    char text[96] = "";
    if (old != 0) FormatMenuLine(text, sizeof text, "%s was taken,", ItemName(old));
    SetHeldItemAt(place, b.givenItem);
    RemoveItem(1, b.givenItem);
    char given[96];
    FormatMenuLine(given, sizeof given, "%s%s was given to the Puppet.", text, ItemName(b.givenItem));
    CommandResult(given);
}

void TakeItem() {
    const BoxPlace place = CursorPlace();
    const uint16_t old = HeldItemAt(place);
    if (AddItem(1, old) != 0) {
        PlaySoundEffect(SoundRefusal);
        b.commandSubStep = BoxCommandChoosing;
        return;
    }
    SetHeldItemAt(place, 0);
    char text[96];
    FormatMenuLine(text, sizeof text, "%s was taken from the Puppet.", ItemName(old));
    CommandResult(text);
}

void OpenStatusFromBox() {
    b.nextScene = StatusScene;
    b.area = BoxCommandMenu;
    b.state = BoxFadeOut;
    ClearStatusSelection();
    if (b.sideFlag) {
        OpenStatusScreen(uint8_t(GridIndex()), PuppetBoxScene, StatusModeBox, 0);
        for (int j = 0; j < 30; ++j) AddStatusEntry(uint8_t(j), &BoxViewSlots[j]);
    } else {
        OpenStatusScreen(uint8_t(b.partyCursor), PuppetBoxScene, StatusModeParty, 0);
        for (int i = 0; i < 6; ++i) AddStatusEntry(uint8_t(i), GetPartySlot(uint32_t(i)));
    }
}

// Confirm on the command under the cursor; false when it is refused.
bool ConfirmCommand(PuppetBoxStep area) {
    const auto backToArea = [area] {
        EnterArea(area);
        b.state = area;
    };
    const int command = b.commandCursor;
    if (b.carryMode == BoxCarryDolls) {
        if (command == 0) {
            if (!PickUp()) {
                PlaySoundEffect(SoundRefusal);
                return false;
            }
            backToArea();
        } else if (command == 1) {
            PlaySoundEffect(SoundConfirm);
            OpenStatusFromBox();
        } else {
            backToArea();
            PlaySoundEffect(SoundCancel);
        }
        return true;
    }
    switch (command) {
    case 0:
        if (!PickUp()) {
            PlaySoundEffect(SoundRefusal);
            return false;
        }
        backToArea();
        return true;
    case 1:
        PlaySoundEffect(SoundConfirm);
        b.nextScene = ItemScene;
        b.area = BoxCommandMenu;
        b.state = BoxFadeOut;
        OpenItemMenu(PuppetBoxScene, ItemModeHold, 0);
        b.commandSubStep = BoxCommandGiving;
        b.resultFrames = -1;
        return true;
    case 2:
        if (HeldItemAt(CursorPlace()) == 0) {
            PlaySoundEffect(SoundRefusal);
            return false;
        }
        PlaySoundEffect(SoundConfirm);
        b.commandSubStep = BoxCommandTaking;
        b.resultFrames = -1;
        return true;
    default:
        backToArea();
        PlaySoundEffect(SoundCancel);
        return true;
    }
}

// A give or take result: on its first frame the item moves and the text is
// set, and the frame's buttons wait; the text then stays for its frames, or
// until confirm, cancel or a direction is pressed.
void CommandResultInput() {
    if (b.resultFrames < 0) {
        if (b.commandSubStep == BoxCommandGiving && b.givenItem == 0) {
            b.commandSubStep = BoxCommandChoosing;
            return;
        }
        if (b.commandSubStep == BoxCommandGiving) GiveChosenItem();
        else TakeItem();
        return;
    }
    ++b.resultFrames;
    const bool pressed = MenuPress(ButtonConfirm) || MenuPress(ButtonCancel) || MenuPress(ButtonUp) ||
                         MenuPress(ButtonDown) || MenuPress(ButtonLeft) || MenuPress(ButtonRight);
    if (b.resultFrames > kCommandResultFrames || pressed) {
        if (pressed) PlaySoundEffect(SoundConfirm);
        b.commandSubStep = BoxCommandChoosing;
        b.givenItem = 0;
    }
}

void CommandMenuInput() {
    if (b.commandSubStep == BoxCommandGiving || b.commandSubStep == BoxCommandTaking) {
        CommandResultInput();
        return;
    }
    const PuppetBoxStep area = b.sideFlag ? BoxGrid : BoxPartyRow;
    const int count = b.carryMode == BoxCarryDolls ? 3 : 4;
    const int32_t up = GetButtonCount(ButtonUp), down = GetButtonCount(ButtonDown);
    if (up > 0 && up % 12 == 1) {
        b.commandCursor = int8_t(WrapCursor(b.commandCursor, -1, count));
        PlaySoundEffect(SoundCursor);
    }
    if (down > 0 && down % 12 == 1) {  // after up too: both move, each with its sound
        b.commandCursor = int8_t(WrapCursor(b.commandCursor, 1, count));
        PlaySoundEffect(SoundCursor);
    }
    if (MenuPress(ButtonConfirm) && ConfirmCommand(area)) return;
    if (MenuPress(ButtonCancel)) {
        EnterArea(area);
        b.state = area;
        PlaySoundEffect(SoundCancel);
    }
}

// --- Steps -----------------------------------------------------------------------------

void PreparePuppetBox() {
    b.nextScene = FieldScene;
    b.fadeAlpha = 255;
    for (int i = 0; i < 6; ++i) {
        PuppetSlot& slot = *GetPartySlot(uint32_t(i));
        if (SpeciesOf(slot.stored) != 0 && slot.hp <= 0) HealPuppetSlot(1, slot);
    }
    ReadParty();
    ReadBoxes();
    std::memset(b.checkMarks, 0, sizeof b.checkMarks);
    for (PuppetSlot& slot : CarriedPuppets) MakeLevel1Puppet(slot);
    b.shownSpecies = 0;
    b.selectedSpecies = SpeciesUnderCursor();
    if (b.renameFlag) {
        // The text input leaves the accepted name, or the old one when no
        // entry was accepted.
        char* name = Progress.boxNames[b.shownBox];
        std::memset(name, 0, 32);
        std::memcpy(name, TextInputResult, strnlen(TextInputResult, 31));
        b.renameFlag = 0;
    }
    // The bag in its hold-item mode leaves what was chosen, 0 when it was left
    // without a choice.
    if (b.commandSubStep == BoxCommandGiving) b.givenItem = ItemMenuPickedItem;
    b.carrying = 0;
    b.multiSelect = 0;
    b.carriedCount = 0;
    b.font = CreateFontToHandle("MS Gothic", 14, -1, -1, -1, -1, 0, -1);
    b.state = BoxLoad;
}

void EaseCursor() {
    float tx = 118, ty = 90;
    if (b.area == BoxPartyRow || (b.area == BoxCommandMenu && !b.sideFlag)) {
        tx = 36.0f * b.partyCursor + 24;
        ty = 45;
    } else if (b.area == BoxGrid || (b.area == BoxCommandMenu && b.sideFlag)) {
        tx = 36.0f * b.gridColumn + 24;
        ty = 40.0f * b.gridRow + 114;
    }
    EaseThird(b.cursorX, tx);
    EaseThird(b.cursorY, ty);
    const bool menu = b.state == BoxCommandMenu;
    EaseThird(b.panelOffset[0], menu ? -28.0f : 0.0f);
    EaseThird(b.panelOffset[1], menu ? 44.0f : 0.0f);
}

void ShowSelectedDollStep() {
    if (b.stepFrames == 0 && !(b.carrying && b.carryMode == BoxCarryDolls) && b.shownSpecies != b.selectedSpecies)
        MarkDollImagesForRelease(b.shownSpecies);
    if (b.selectedSpecies != 0) QueueDollImages(b.selectedSpecies);
    if (++b.stepFrames < kShowDollFrames) return;
    b.shownSpecies = b.selectedSpecies;
    b.shownPlace = CursorPlace();
    b.state = BoxFadeIn;
}

void SwitchBoxStep() {
    const float target = -kBoxSpacing * b.switchDirection;
    if (b.stepFrames == 0 && !b.carrying) {
        if (!b.sideFlag) {
            MarkDollImagesForRelease(b.shownSpecies);
            b.selectedSpecies = b.partySpecies[b.partyCursor];
        } else {
            b.selectedSpecies = b.boxSpecies[b.switchDirection > 0 ? 2 : 0][GridIndex()];
        }
        if (b.selectedSpecies != 0) QueueDollImages(b.selectedSpecies);
    }
    ++b.stepFrames;
    ApproachRow(b.slide, target, 30.0f);
    if (CountPendingLoads() != 0 || b.slide != target) return;
    b.shownBox = uint8_t(WrapBox(b.shownBox + b.switchDirection));
    ReadBoxes();
    b.slide = 0;
    b.shownSpecies = b.selectedSpecies;
    // Carrying, the selection stays the doll shown before.
    if (!b.carrying) b.shownPlace = CursorPlace();
    b.state = b.area;
}

}  // namespace

static uint16_t GetStoredHeldItem(const StoredPuppet& stored) { return Decode(stored).heldItem; }

// The held item of a stored doll, and its change in place.
static void SetStoredHeldItem(StoredPuppet& stored, uint16_t item) {
    PuppetRecord record = Decode(stored);
    record.heldItem = item;
    EncodePuppetRecord(&stored, &record);
}

void FormatBoxName(char* out, int size, int box) {
    if (box < 0 || box >= kBoxCount) box = 0;
    FormatNamedBox(out, size, Progress.boxNames[box], box);
}

void OpenPuppetBox() {
    b = PuppetBoxStateRecord{};
    b.state = BoxSetup;
    b.cursorX = 24;
    b.cursorY = 114;
    b.nextScene = FieldScene;
    b.area = BoxGrid;
    b.sideFlag = 1;
    b.shownBox = Progress.currentBox < UsableBoxCount() ? Progress.currentBox : 0;
    b.font = -1;
    FormatMenuLine(b.help, sizeof b.help, "Select a Puppet. (X to toggle)");
}

void FreePuppetBoxImages() { FreeScreenImages(kBoxImages); }

void PuppetBoxSceneUpdate() {
    // The frames since the cursor's area was entered count in every state
    // (only whether 12 have passed is ever asked).
    if (b.areaFrames < kAreaLeaveFrames) ++b.areaFrames;
    switch (b.state) {
    case BoxSetup: PreparePuppetBox(); return;
    case BoxLoad:
        QueueScreenImages(kDollImageFolder, kBoxImages);
        if (!LoadsPending()) {
            b.state = BoxShowDoll;
            b.stepFrames = 0;
        }
        return;
    case BoxFadeIn:
        if (StepFadeIn(b.fadeAlpha)) {
            b.state = b.menuAfterShow ? BoxCommandMenu : b.area;
            b.menuAfterShow = 0;
        }
        break;
    case BoxSwitch: SwitchBoxStep(); break;
    case BoxShowDoll: EaseCursor(); ShowSelectedDollStep(); break;
    case BoxPartyRow:
    case BoxNameBar:
    case BoxGrid: EaseCursor(); AreaInput(); break;
    case BoxCommandMenu: EaseCursor(); CommandMenuInput(); break;
    case BoxFlight: FlightStep(); break;
    case BoxFadeOut:
        if (StepFadeOut(b.fadeAlpha)) b.state = BoxLeave;
        break;
    case BoxLeave:
    default:
        FreePuppetBoxImages();
        MarkAllDollImagesForRelease();
        Progress.currentBox = b.shownBox < kBoxCount ? b.shownBox : 0;
        if (b.font != -1 && b.font != 0) DeleteFontToHandle(b.font);
        b.font = -1;
        CurrentScene = b.nextScene;
        b.state = BoxSetup;
        return;
    }
    DrawPuppetBox();
}
