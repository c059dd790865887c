// The puppet box's input steps beside a model of their rules: the party row,
// the name bar, the grid and the command menu with its give and take results,
// each started from a table of states (nothing carried, a doll, an item, a
// marked group; both carry modes; marks set or not; the cursor at the edges,
// on dolls and on empty places; the area just entered or not), and run for
// one frame on every set of the buttons the step reads, with the buttons
// held 1 or 17 frames (13, and moves held with presses, in the command
// menu, whose moves repeat). The screen's record, the view
// and carried slots, the party, the boxes, the bag, the records of the
// screens it opens, the sounds requested and the frame's draw list are
// compared whole, over two visits of the screen.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle_scene/menu_field_links.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/tables.h"
#include "draw_compare.h"
#include "framework/fonts.h"
#include "framework/input_counters.h"
#include "framework/scenes.h"
#include "framework/sound.h"
#include "menu_fixture.h"
#include "menus/items.h"
#include "menus/menu_screen.h"
#include "menus/puppet_box.h"
#include "menus/status_screen.h"
#include "menus/text_input.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/text_input.h"

namespace box_model_test {

// The boxes the start states use: box 0 and its neighbours before story
// flag 7.
constexpr int kBoxesUsed[] = {0, 1, 19};

// Everything an input step of the box may write.
struct BoxWorld {
    PuppetBoxStateRecord screen{};
    PuppetSlot view[30]{}, carried[30]{};
    PuppetSlot party[6]{};
    StoredPuppet boxes[3][30]{};
    char boxNames[kBoxCount][32];
    uint8_t caught[64];
    uint8_t itemCounts[1024];
    uint16_t itemOrder[1024];
    uint8_t selectedBox;
    StatusSelectionRecord status{};
    StatusScreenRecord statusScreen{};
    ItemMenuStateRecord itemMenu{};
    TextInputStateRecord textInput{};
    char textInputResult[33];

    // Copies the live records into this snapshot. Put lists the same fields in the other
    // direction, so a record added to one must be added to the other and to Difference, or it
    // leaks from one comparison into the next unnoticed.
    void Take() {
        std::memcpy(&screen, &PuppetBox, sizeof screen);
        std::memcpy(view, BoxViewSlots, sizeof view);
        std::memcpy(carried, CarriedPuppets, sizeof carried);
        std::memcpy(party, Progress.party, sizeof party);
        // Three boxes are copied, not the whole storage: a write to another box would be neither
        // seen by Difference nor undone by Put.
        for (int k = 0; k < 3; ++k) std::memcpy(boxes[k], Progress.boxes[kBoxesUsed[k]], sizeof boxes[k]);
        std::memcpy(boxNames, Progress.boxNames, sizeof boxNames);
        std::memcpy(caught, Progress.caughtBits, sizeof caught);
        std::memcpy(itemCounts, Progress.itemCounts, sizeof itemCounts);
        std::memcpy(itemOrder, Progress.itemOrder, sizeof itemOrder);
        selectedBox = SelectedBox;
        std::memcpy(&status, &StatusSelection, sizeof status);
        std::memcpy(&statusScreen, &StatusScreen, sizeof statusScreen);
        std::memcpy(&itemMenu, &ItemMenu, sizeof itemMenu);
        std::memcpy(&textInput, &TextInputScreen, sizeof textInput);
        std::memcpy(textInputResult, TextInputResult, sizeof textInputResult);
    }
    // Writes the snapshot back over the live records. Screen and model both start from such a
    // call, so neither sees what the other left behind.
    void Put() const {
        std::memcpy(&PuppetBox, &screen, sizeof screen);
        std::memcpy(BoxViewSlots, view, sizeof view);
        std::memcpy(CarriedPuppets, carried, sizeof carried);
        std::memcpy(Progress.party, party, sizeof party);
        for (int k = 0; k < 3; ++k) std::memcpy(Progress.boxes[kBoxesUsed[k]], boxes[k], sizeof boxes[k]);
        std::memcpy(Progress.boxNames, boxNames, sizeof boxNames);
        std::memcpy(Progress.caughtBits, caught, sizeof caught);
        std::memcpy(Progress.itemCounts, itemCounts, sizeof itemCounts);
        std::memcpy(Progress.itemOrder, itemOrder, sizeof itemOrder);
        SelectedBox = selectedBox;
        std::memcpy(&StatusSelection, &status, sizeof status);
        std::memcpy(&StatusScreen, &statusScreen, sizeof statusScreen);
        std::memcpy(&ItemMenu, &itemMenu, sizeof itemMenu);
        std::memcpy(&TextInputScreen, &textInput, sizeof textInput);
        std::memcpy(TextInputResult, textInputResult, sizeof textInputResult);
    }
    // The first part that differs, "" when none.
    std::string Difference(const BoxWorld& o) const {
        // Compares raw bytes, padding included. This works because snapshots are filled by memcpy
        // from the live records and both runs start from the same bytes.
        const auto same = [](const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; };
        if (!same(&screen, &o.screen, sizeof screen)) {
            const auto* p = reinterpret_cast<const uint8_t*>(&screen);
            const auto* q = reinterpret_cast<const uint8_t*>(&o.screen);
            // The search needs no end test, as memcmp has just found a differing byte within the
            // record.
            size_t at = 0;
            while (p[at] == q[at]) ++at;
            // In each pair the first number is this snapshot's and the second the other's; the
            // test calls this on the screen's result, so the model's value comes second.
            return "the screen's record from byte " + std::to_string(at) + " (state " + std::to_string(screen.state) +
                   "/" + std::to_string(o.screen.state) + ", area " + std::to_string(screen.area) + "/" +
                   std::to_string(o.screen.area) + ", area frames " + std::to_string(screen.areaFrames) + "/" +
                   std::to_string(o.screen.areaFrames) + ")";
        }
        if (!same(view, o.view, sizeof view)) return "the view slots";
        if (!same(carried, o.carried, sizeof carried)) return "the carried dolls";
        if (!same(party, o.party, sizeof party)) return "the party";
        if (!same(boxes, o.boxes, sizeof boxes)) return "the boxes";
        if (!same(boxNames, o.boxNames, sizeof boxNames)) return "the box names";
        if (!same(caught, o.caught, sizeof caught)) return "the caught bits";
        if (!same(itemCounts, o.itemCounts, sizeof itemCounts) || !same(itemOrder, o.itemOrder, sizeof itemOrder))
            return "the bag";
        if (selectedBox != o.selectedBox) return "the selected box";
        if (!same(&status, &o.status, sizeof status) || !same(&statusScreen, &o.statusScreen, sizeof statusScreen))
            return "the status screen's records";
        if (!same(&itemMenu, &o.itemMenu, sizeof itemMenu)) return "the item screen's record";
        if (!same(&textInput, &o.textInput, sizeof textInput) ||
            !same(textInputResult, o.textInputResult, sizeof textInputResult))
            return "the text input's records";
        return "";
    }
};

// --- The model: the box's rules, acting on the live records ----------------------------------

struct BoxModel {
    // A reference to the live record, not a copy: the model's writes land where Take reads them
    // and where the drawing looks.
    PuppetBoxStateRecord& m = PuppetBox;
    // Requests in the order made, without the queue's limit; Queued applies that afterwards.
    std::vector<int> sounds;

    // True on the first frame of a press alone, so a button held 17 frames still moves the cursor
    // but triggers no action.
    static bool Press(Button button) { return GetButtonCount(button) == 1; }
    static bool Held(Button button) { return GetButtonCount(button) > 0; }
    // Decodes into a copy. Changing a field of it does nothing to the stored doll until it is
    // encoded back, as SetHeldItemAt does for a box.
    static PuppetRecord Decoded(const StoredPuppet& stored) {
        PuppetRecord r{};
        DecodePuppetRecord(&stored, &r);
        return r;
    }
    void Sound(int id) { sounds.push_back(id); }

    // Six places to a row and five rows: row 1, column 2 is place 8, and the last, row 4, column
    // 5, is place 29.
    int Index() const { return m.gridRow * 6 + m.gridColumn; }
    // sideFlag is set on the grid alone, so on the name bar this gives the party place last used.
    // A single doll or item cancelled from the name bar therefore flies from that place.
    BoxPlace Cursor() const {
        return m.sideFlag ? BoxPlace{1, m.shownBox, uint8_t(Index())} : BoxPlace{0, 0, uint8_t(m.partyCursor)};
    }
    // Reads the species the screen shows. Of the three boxes kept in boxSpecies, the middle one is
    // the box on view.
    uint16_t SpeciesUnder() const { return m.sideFlag ? m.boxSpecies[1][Index()] : m.partySpecies[m.partyCursor]; }
    uint16_t SpeciesAt(const BoxPlace& p) const {
        return p.inBox ? Decoded(*GetBoxPuppet(p.box, p.index)).species : m.partySpecies[p.index];
    }
    uint16_t HeldItemAt(const BoxPlace& p) const {
        return Decoded(p.inBox ? *GetBoxPuppet(p.box, p.index) : GetPartySlot(p.index)->stored).heldItem;
    }
    // For a box doll the item is kept twice when its box is shown, in storage and in the view
    // slot. Both must change, because PickUp takes the whole view slot and would otherwise carry
    // the old item along.
    void SetHeldItemAt(const BoxPlace& p, uint16_t item) {
        if (p.inBox) {
            PuppetRecord r = Decoded(*GetBoxPuppet(p.box, p.index));
            r.heldItem = item;
            EncodePuppetRecord(GetBoxPuppet(p.box, p.index), &r);
            if (p.box == m.shownBox) SetPuppetHeldItem(BoxViewSlots[p.index], item);
        } else {
            SetPuppetHeldItem(*GetPartySlot(p.index), item);
        }
    }
    bool MarksSet() const {
        for (uint8_t mark : m.checkMarks)
            if (mark) return true;
        return false;
    }
    // multiSelect goes with the marks: left set without them, it would make the grid treat a
    // single carried doll as a group.
    void ClearMarks() {
        std::memset(m.checkMarks, 0, sizeof m.checkMarks);
        m.multiSelect = 0;
    }
    // Counts the stored party, not partySpecies, so the answer follows the party itself rather
    // than the row as shown.
    int PartyCount() const {
        int n = 0;
        for (int i = 0; i < 6; ++i) n += Decoded(GetPartySlot(uint32_t(i))->stored).species != 0;
        return n;
    }

    // Entering an area starts its frame counter.
    void Enter(PuppetBoxStep area) {
        // The comparison comes before the assignment, and a move inside the same area leaves the
        // counter running. Moving along the party row thus does not delay leaving it.
        if (m.area != area) m.areaFrames = 0;
        m.area = area;
        m.sideFlag = area == BoxGrid;
    }
    // Through state 4, which shows the doll now under the cursor.
    void Show() {
        // Relies on Enter having run first, since the species under the cursor depends on
        // sideFlag.
        m.selectedSpecies = SpeciesUnder();
        m.state = BoxShowDoll;
        m.stepFrames = 0;
    }
    // One accepted cursor step: the area, then the doll shown, then sound 2. The callers set row,
    // column or party cursor beforehand, as Show reads them.
    void Move(PuppetBoxStep area) {
        Enter(area);
        Show();
        Sound(2);
    }
    // Refusing a switch is one rule for all the switch keys: one sound 5 a
    // frame.
    bool refused = false;
    void Switch(int direction) {
        // Marks that are not yet picked up belong to the shown box, so it may not change under
        // them. A carried group keeps its marks, hence the test of carrying, which lets it travel
        // to another box.
        if (MarksSet() && !m.carrying) {
            if (!refused) Sound(5);
            refused = true;
            return;
        }
        m.switchDirection = int8_t(direction);
        m.state = BoxSwitch;
        m.stepFrames = 0;
        Sound(2);
    }
    void Leave() {
        m.nextScene = FieldScene;
        m.state = BoxFadeOut;
        Sound(4);
    }
    // With two modes, pressing both toggle buttons in one frame must still toggle once; the
    // callers join them with an or.
    void ToggleMode() {
        m.carryMode = m.carryMode == BoxCarryDolls ? BoxCarryItems : BoxCarryDolls;
        Sound(2);
    }
    // Reloads species and view slots from storage. It is needed after group moves, which write to
    // storage directly.
    void ReadBoxes() {
        const int n = GetStoryFlag(7) ? 51 : 20;
        for (int k = 0; k < 3; ++k) {
            // Gives the previous, shown and next box, wrapping at both ends. Adding n keeps the
            // left side from going negative: with box 0 shown and 20 boxes, k = 0 gives 19, k = 1
            // gives 0 and k = 2 gives 1.
            const int box = (m.shownBox - 1 + k + n) % n;
            for (int j = 0; j < 30; ++j) {
                m.boxSpecies[k][j] = Decoded(*GetBoxPuppet(uint32_t(box), uint32_t(j))).species;
                // Reading a box also sets the caught bit of the species found, in the neighbours
                // as well as in the shown box.
                if (m.boxSpecies[k][j] != 0) SetCaughtBit(m.boxSpecies[k][j]);
            }
        }
        // An empty place: its bytes and level, no HP, SP or ailments.
        for (int j = 0; j < 30; ++j) {
            const StoredPuppet& stored = *GetBoxPuppet(m.shownBox, uint32_t(j));
            const bool doll = Decoded(stored).species != 0;
            // The slot is reset first, so nothing of a doll that stood here before stays in the
            // fields the copy leaves alone.
            if (!doll) BoxViewSlots[j] = PuppetSlot{};
            CopySlotRecord(&stored, BoxViewSlots[j], doll ? 1 : 0);
        }
    }

    // Something to pick up: a doll, never the party's last, or a held item.
    bool Pickable() const {
        // Works on the place under the cursor. In item mode the size of the party does not matter,
        // since the doll itself stays where it is.
        const BoxPlace p = Cursor();
        if (SpeciesAt(p) == 0) return false;
        if (m.carryMode == BoxCarryItems) return HeldItemAt(p) != 0;
        return p.inBox || PartyCount() >= 2;
    }
    // Button 7 on the party row and the Move commands.
    bool PickUp() {
        // Returns false with nothing changed and no sound; each caller decides whether to play the
        // refusal. On success state and area are untouched, so the command menu has to go back to
        // its area itself.
        const BoxPlace p = Cursor();
        if (!Pickable()) return false;
        if (m.carryMode == BoxCarryItems) {
            // The item must be read before the next line sets the doll's held item to 0.
            m.carriedItem = HeldItemAt(p);
            SetHeldItemAt(p, 0);
        } else if (p.inBox) {
            // The whole view slot is carried, then the doll is removed from storage, view slot and
            // shown species together. Missing one of the three would leave a copy behind or draw a
            // doll that is gone.
            CarriedPuppets[0] = BoxViewSlots[p.index];
            ClearPuppetSlot(*GetBoxPuppet(p.box, p.index));
            MakeLevel1Puppet(BoxViewSlots[p.index]);
            m.boxSpecies[1][p.index] = 0;
            m.carriedSpecies = Decoded(CarriedPuppets[0].stored).species;
            m.carriedCount = 1;
        } else {
            // The party place is left empty and the dolls after it do not move up. The gap stays
            // while the doll is carried, so it can come back to the same place.
            CarriedPuppets[0] = *GetPartySlot(p.index);
            StoredPuppet empty{};
            CopySlotRecord(&MakeEmptyPuppetSlot(empty), *GetPartySlot(p.index), 1);
            m.partySpecies[p.index] = 0;
            m.carriedSpecies = Decoded(CarriedPuppets[0].stored).species;
            m.carriedCount = 1;
        }
        // Remembered for Flight, which sends a swapped doll, or a cancelled one, to this place.
        m.origin = p;
        m.carrying = 1;
        Sound(3);
        return true;
    }

    // Screen position of a place, used for both ends of a flight. Box place 8 of the shown box is
    // column 2, row 1, giving x 76 and y 154; party place 3 gives x 112 and y 45.
    void Position(const BoxPlace& p, float& x, float& y) const {
        if (!p.inBox) {
            x = 36.0f * p.index + 4, y = 45;
        } else if (p.box == m.shownBox) {
            x = 36.0f * (p.index % 6) + 4, y = 40.0f * (p.index / 6) + 114;
        } else {
            // A place in another box lies off one side, chosen by comparing box numbers without
            // wrapping: seen from box 0, box 19 counts as higher and lies at 275.
            x = p.box < m.shownBox ? -38.0f : 275.0f, y = 111;
        }
    }
    // A drop sends the target's doll or item to the origin; a cancel sends
    // the carried thing back from the cursor.
    void Flight(bool cancel) {
        const bool dolls = m.carryMode == BoxCarryDolls;
        m.flightCancel = cancel;
        m.dropArea = m.area;
        // The target is fixed first, as the positions and the picture below are taken from it.
        m.dropTarget = Cursor();
        Position(m.dropTarget, m.flightX, m.flightY);
        Position(m.origin, m.flightToX, m.flightToY);
        // Must be chosen before the shown species change below, because SpeciesAt reads the party
        // row that the drop overwrites. A drop on an empty place gives picture 0.
        if (cancel) m.flightPicture = dolls ? m.carriedSpecies : m.carriedItem;
        else m.flightPicture = dolls ? SpeciesAt(m.dropTarget) : HeldItemAt(m.dropTarget);
        if (dolls && !cancel) {
            // The dropped doll shows at the target; the party row's places
            // slide to where the compacted party will have them.
            const BoxPlace o = m.origin, t = m.dropTarget;
            // A trial copy of the party row as it will be after the drop, used just to work out
            // the slides.
            uint16_t after[6];
            std::memcpy(after, m.partySpecies, sizeof after);
            // The origin is filled before the target. When a party doll is dropped on its own
            // empty place both are the same entry, and the carried doll must win.
            if (!o.inBox) after[o.index] = m.flightPicture;
            if (!t.inBox) after[t.index] = m.carriedSpecies;
            if (t.inBox && t.box == m.shownBox) m.boxSpecies[1][t.index] = m.carriedSpecies;
            if (!t.inBox) m.partySpecies[t.index] = m.carriedSpecies;
            // Counts the dolls met so far to find each one's new place. With the first of three
            // party dolls dropped in an empty box place, the row is empty, doll, doll: places 1
            // and 2 get ranks 0 and 1, and both slide by -36.
            for (int i = 0, rank = 0; i < 6; ++i)
                if (after[i] != 0) m.partyOffsetTarget[i] = 36.0f * float(rank++ - i);
        }
        // Storage and party are not written here; the drop has merely been set up, with flight
        // state, target and origin recorded.
        m.state = BoxFlight;
        m.stepFrames = 0;
        Sound(cancel ? 4 : 3);
    }
    // Confirm or button 7 while carrying one doll or an item; false refused.
    bool Drop() {
        // An item needs a doll to receive it, whereas a carried doll may go on an empty place or
        // swap with another. After a refusal the caller still looks at cancel in the same frame.
        if (m.carryMode == BoxCarryItems && SpeciesAt(Cursor()) == 0) return Sound(5), false;
        Flight(false);
        return true;
    }
    // Ends group carrying without writing the dolls anywhere. Callers store them first, because
    // the carried slots and their count are wiped here.
    void EndGroup() {
        for (PuppetSlot& slot : CarriedPuppets) MakeLevel1Puppet(slot);
        ClearMarks();
        m.carrying = 0, m.carriedCount = 0, m.carriedSpecies = 0;
    }
    void ReturnGroup() {
        // Each doll goes back to its own place in the box it came from, which need not be the
        // shown one. ReadBoxes below then brings the view up to date.
        for (int k = 0; k < m.carriedCount; ++k)
            SetBoxPuppet(m.origin.box, m.groupOrigin[k], CarriedPuppets[k].stored);
        EndGroup();
        ReadBoxes();
        Show();
        Sound(4);
    }
    // Places the group as one unbroken run from the cursor, in the order of the old places; gaps
    // between them are not kept. Dolls taken from places 0 and 3 land at the cursor and the place
    // after it.
    bool PlaceGroup() {
        const int start = Index();
        // Two dolls fit from place 28 (28 + 2 = 30) but not from 29.
        bool room = start + m.carriedCount <= 30;
        // Does not run when the group would pass the end, which also keeps the index within the
        // box's 30 places. Nothing is written until the whole run has proved empty, so a refusal
        // leaves the group complete.
        for (int k = 0; room && k < m.carriedCount; ++k) room = m.boxSpecies[1][start + k] == 0;
        if (!room) return Sound(5), false;
        for (int k = 0; k < m.carriedCount; ++k) SetBoxPuppet(m.shownBox, uint32_t(start + k), CarriedPuppets[k].stored);
        EndGroup();
        ReadBoxes();
        Show();
        Sound(3);
        return true;
    }
    void PickUpGroup() {
        // The doll under the cursor joins the group even if it was not marked. Grid calls this
        // with a doll there, so at least one is picked up and groupOrigin[0] is filled.
        m.checkMarks[Index()] = 1;
        int count = 0;
        for (int j = 0; j < 30; ++j) {
            if (!m.checkMarks[j] || m.boxSpecies[1][j] == 0) continue;
            CarriedPuppets[count] = BoxViewSlots[j];
            // Old places are recorded in rising order and matched by index with the carried slots.
            // Marks on 0 with confirm on 3 give count 2 and old places 0 and 3.
            m.groupOrigin[count++] = uint8_t(j);
            ClearPuppetSlot(*GetBoxPuppet(m.shownBox, uint32_t(j)));
            MakeLevel1Puppet(BoxViewSlots[j]);
            m.boxSpecies[1][j] = 0;
        }
        m.carriedCount = uint8_t(count);
        m.carriedSpecies = Decoded(CarriedPuppets[0].stored).species;
        m.origin = BoxPlace{1, m.shownBox, m.groupOrigin[0]};
        // A group of one becomes an ordinary carried doll: with multiSelect off, the grid lets it
        // swap, fly and visit the party row. A larger group keeps its marks and flag while
        // carried.
        if (count == 1) ClearMarks();
        m.carrying = 1;
        Show();
        m.selectedSpecies = m.carriedSpecies;  // the first carried doll is shown
        Sound(3);
    }
    // The command menu; after a move of this frame it waits for the moved-to
    // doll to be shown (state 4, whose end opens it; the area stays).
    void OpenMenu() {
        if (m.state == BoxShowDoll) m.menuAfterShow = 1;
        else m.state = BoxCommandMenu;
        // The menu starts at its first command, also when the doll still has to be shown first.
        m.commandCursor = 0;
        m.commandSubStep = BoxCommandChoosing;
        Sound(3);
    }

    // The move table: left and right, up, down, then buttons 8 and 9, each
    // from the area the cursor is in when it acts.
    void Sideways(int d) {
        // Wraps inside the row: from place 0, left gives (0 - 1 + 6) % 6 = 5, and from 5, right
        // gives 0. The row itself never changes, and on the name bar the same keys switch boxes.
        if (m.area == BoxPartyRow) m.partyCursor = int8_t((m.partyCursor + d + 6) % 6), Move(BoxPartyRow);
        else if (m.area == BoxNameBar) Switch(d);
        else m.gridColumn = int8_t((m.gridColumn + d + 6) % 6), Move(BoxGrid);
    }
    void Up() {
        // The party row and name bar hold the cursor for their first 12 frames, so a held key does
        // not run straight through them. Moves within the grid, and out of it, are not delayed.
        const bool canLeave = m.areaFrames >= 12;
        if (m.area == BoxPartyRow) {
            if (canLeave) m.gridRow = 4, m.gridColumn = m.partyCursor, Move(BoxGrid);
        } else if (m.area == BoxNameBar) {
            if (!canLeave) return;
            // Marked or carried groups belong to boxes, so the party row is skipped and the cursor
            // comes out on the bottom row of the grid.
            if (m.multiSelect) m.gridRow = 4, Move(BoxGrid);
            else m.partyCursor = m.gridColumn, Move(BoxPartyRow);
        } else if (m.gridRow > 0) {
            --m.gridRow, Move(BoxGrid);
        } else if (MarksSet() && !m.carrying) {
            // While marks are set but nothing is carried, the cursor stays in the grid and wraps
            // from top to bottom. Down does the reverse.
            m.gridRow = 4, Move(BoxGrid);
        } else {
            Move(BoxNameBar);
        }
    }
    void Down() {
        // Read afresh, because an Up in the same frame may have changed the area and reset the
        // counter. From the top row without marks, up and down together end on the name bar: Up
        // enters it with 0 frames, so Down may not leave.
        const bool canLeave = m.areaFrames >= 12;
        if (m.area == BoxPartyRow) {
            if (canLeave) Move(BoxNameBar);
        } else if (m.area == BoxNameBar) {
            if (canLeave) m.gridRow = 0, Move(BoxGrid);
        } else if (m.gridRow < 4) {
            ++m.gridRow, Move(BoxGrid);
        } else if (MarksSet() && !m.carrying) {
            m.gridRow = 0, Move(BoxGrid);
        } else if (m.carrying && m.multiSelect) {
            // A group carried off the bottom row goes to the name bar, since it cannot be put in
            // the party.
            Move(BoxNameBar);
        } else {
            // The column carries over, as grid and party row are both six places wide; Up does the
            // same in both directions.
            m.partyCursor = m.gridColumn, Move(BoxPartyRow);
        }
    }

    // Runs after the frame's moves, so the buttons act on the place moved to. While something is
    // carried, neither the mode nor the command menu can be reached.
    void PartyRow() {
        if (m.carrying) {
            if ((Press(ButtonConfirm) || Press(ButtonC)) && Drop()) return;
            if (Press(ButtonCancel)) Flight(true);
            return;
        }
        // Comes first, so confirm or button 7 in the same frame already works in the new mode.
        if (Press(ButtonShift) || Press(ButtonMenu)) ToggleMode();
        const bool opened = Press(ButtonConfirm) && m.partySpecies[m.partyCursor] != 0;
        if (opened) OpenMenu();
        if (Press(ButtonC)) {
            if (!Pickable()) Sound(5);
            else if (!opened) return void(PickUp());  // kept: no pick-up under the menu just opened
        }
        // Still read after the menu was opened: confirm and cancel together give sounds 3 and 4,
        // and the fade-out replaces the menu's state. A pick-up above returns first and hides
        // cancel.
        if (Press(ButtonCancel)) Leave();
    }
    void NameBar() {
        if (m.carrying) {
            if (!Press(ButtonCancel)) return;
            // A group is put back at once, through storage; a single doll or item flies home.
            if (m.multiSelect) ReturnGroup();
            else Flight(true);
            return;
        }
        if (Press(ButtonShift) || Press(ButtonMenu)) ToggleMode();
        // Renaming hands the current name to the text input and fades out to it. The box number
        // goes into SelectedBox first, and cancel is not read in the same frame.
        if (Press(ButtonConfirm)) {
            SelectedBox = m.shownBox;
            char name[40];
            FormatBoxName(name, sizeof name, m.shownBox);
            m.nextScene = TextInputScene;
            Enter(BoxNameBar);
            OpenTextInput(name, PuppetBoxScene, TextInputBoxName, nullptr);
            m.renameFlag = 1;
            m.state = BoxFadeOut;
            return Sound(3);
        }
        if (!Press(ButtonCancel)) return;
        // With marks set, the first cancel just removes them; leaving takes another press.
        if (MarksSet() || m.multiSelect) ClearMarks(), Sound(4);
        else Leave();
    }
    // Three cases with different buttons: a carried group, a single carried thing, and free hands.
    // The group is tested first, because carrying is set for it too.
    void Grid() {
        // Taken after the moves, so the place and the doll test belong to where the cursor stands
        // now.
        const int j = Index();
        const bool doll = m.boxSpecies[1][j] != 0;
        if (m.carrying && m.multiSelect) {
            // When there is no room, PlaceGroup returns false and cancel is still honoured, so
            // both buttons at once give sound 5 and then return the group.
            if (Press(ButtonConfirm) && PlaceGroup()) return;
            if (Press(ButtonCancel)) ReturnGroup();
            return;
        }
        if (m.carrying) {
            if ((Press(ButtonConfirm) || Press(ButtonC)) && Drop()) return;
            if (Press(ButtonCancel)) Flight(true);
            return;
        }
        if ((Press(ButtonShift) || Press(ButtonMenu)) && !MarksSet()) ToggleMode();
        if (Press(ButtonC)) {
            if (doll && m.carryMode == BoxCarryDolls) {
                // Button 7 flips the mark. The first one starts the selection and records its
                // origin; removing the last one ends it, so multiSelect never stays on over a box
                // without marks.
                m.checkMarks[j] = !m.checkMarks[j];
                if (m.checkMarks[j] && !m.multiSelect) m.multiSelect = 1, m.origin = BoxPlace{1, m.shownBox, uint8_t(j)};
                if (!MarksSet()) m.multiSelect = 0;
                Sound(2);
            } else if (doll && m.carryMode == BoxCarryItems) {
                // PickUp fails here when the doll holds no item, which leads to the refusal sound.
                if (PickUp()) return;
                Sound(5);
            } else {
                Sound(5);
            }
        }
        // Sees the marks as button 7 has just left them. Both buttons on an unmarked doll, with no
        // other marks, mark it and pick it up at once; with a count of 1 the marks are cleared and
        // it is carried as a single doll.
        if (Press(ButtonConfirm)) {
            if (!doll) Sound(5);
            else if (MarksSet()) return PickUpGroup();
            else OpenMenu();
        }
        if (!Press(ButtonCancel)) return;
        if (m.multiSelect) ClearMarks(), Sound(4);
        else Leave();
    }

    // --- The command menu ---
    const char* ItemName(uint16_t item) const { return TableStringAt(GetItemTable().names, item); }
    // Sets the text and moves the counter from -1 to 1, so the item change is made once and later
    // frames just wait.
    void Result(const char* text) {
        FormatMenuLine(m.help, sizeof m.help, "%s", text);
        m.resultFrames = 1;
    }
    void ResultStep() {
        // The place cannot change while the result runs, as the command menu reads no area moves.
        const BoxPlace p = Cursor();
        if (m.resultFrames < 0) {  // the first frame: the result is set, the buttons wait
            const uint16_t old = HeldItemAt(p);
            if (m.commandSubStep == BoxCommandGiving) {
                // Coming back without an item is no error: the menu returns to choosing, without a
                // sound or message.
                if (m.givenItem == 0) {
                    m.commandSubStep = BoxCommandChoosing;
                    return;
                }
                // The old item goes into the bag before anything else changes. If that is refused,
                // the doll still holds it and the chosen item is still in the bag.
                if (old != 0 && AddItem(1, old) != 0) {  // kept: a full bag takes nothing back
                    m.commandSubStep = BoxCommandChoosing, m.givenItem = 0;
                    return Sound(5);
                }
                // Stays empty when the doll held nothing, so the message then has just its second
                // half.
                char taken[96] = "", text[96];
                if (old != 0) FormatMenuLine(taken, sizeof taken, "%s was taken,", ItemName(old));
                // The doll gets the item and the bag loses one, as a pair; doing one without the
                // other would duplicate or lose it.
                SetHeldItemAt(p, m.givenItem);
                RemoveItem(1, m.givenItem);
                FormatMenuLine(text, sizeof text, "%s%s was given to the Puppet.", taken, ItemName(m.givenItem));
                return Result(text);
            }
            // Same order as for giving: the bag must accept the item before the doll loses it.
            if (AddItem(1, old) != 0) {
                m.commandSubStep = BoxCommandChoosing;
                return Sound(5);
            }
            SetHeldItemAt(p, 0);
            char text[96];
            FormatMenuLine(text, sizeof text, "%s was taken from the Puppet.", ItemName(old));
            return Result(text);
        }
        ++m.resultFrames;
        bool pressed = false;
        // A first press of any button the menu reads ends the message, and that press does nothing
        // else this frame.
        for (Button b : {ButtonConfirm, ButtonCancel, ButtonUp, ButtonDown, ButtonLeft, ButtonRight})
            pressed = pressed || Press(b);
        if (pressed) Sound(3);
        // Counted up just before this test: starting from 89 gives 90 and the message stays, from
        // 90 gives 91 and it ends. Running out is silent; a press plays sound 3.
        if (pressed || m.resultFrames > 90) m.commandSubStep = BoxCommandChoosing, m.givenItem = 0;
    }
    // The state is set straight to the area without Show, since the doll under the cursor is
    // already on view. sideFlag still tells which area the menu was opened from.
    void BackToArea() {
        const PuppetBoxStep area = m.sideFlag ? BoxGrid : BoxPartyRow;
        Enter(area);
        m.state = area;
    }
    // Confirm on the command; false when refused.
    bool Command() {
        const bool dolls = m.carryMode == BoxCarryDolls;
        const int c = m.commandCursor;
        if (c == 0) {  // Move, Move item
            // Refused for the last party doll, or for a doll without an item in item mode. The
            // menu then stays open and cancel is still read.
            if (!PickUp()) return Sound(5), false;
            BackToArea();
        } else if (dolls && c == 1) {  // Status
            Sound(3);
            m.nextScene = StatusScene;
            // The area records that the command menu was left for another screen; sideFlag is
            // kept, so grid or party can still be told apart.
            m.area = BoxCommandMenu;
            m.state = BoxFadeOut;
            ClearStatusSelection();
            if (m.sideFlag) {
                OpenStatusScreen(uint8_t(Index()), PuppetBoxScene, StatusModeBox, 0);
                // Empty places are added too, so an entry's number is its place in the box and
                // matches the starting index given above.
                for (int j = 0; j < 30; ++j) AddStatusEntry(uint8_t(j), &BoxViewSlots[j]);
            } else {
                OpenStatusScreen(uint8_t(m.partyCursor), PuppetBoxScene, StatusModeParty, 0);
                for (int i = 0; i < 6; ++i) AddStatusEntry(uint8_t(i), GetPartySlot(uint32_t(i)));
            }
        } else if (!dolls && c == 1) {  // Give
            Sound(3);
            m.nextScene = ItemScene;
            m.area = BoxCommandMenu;
            m.state = BoxFadeOut;
            OpenItemMenu(PuppetBoxScene, ItemModeHold, 0);
            m.commandSubStep = BoxCommandGiving;
            // Marks the result as not yet worked out. The first input frame after the item screen
            // finds -1 and applies whatever item was chosen there.
            m.resultFrames = -1;
        } else if (!dolls && c == 2) {  // Take
            // Checked before the step begins, so taking does not start with item 0.
            if (HeldItemAt(Cursor()) == 0) return Sound(5), false;
            Sound(3);
            m.commandSubStep = BoxCommandTaking;
            m.resultFrames = -1;
        } else {  // Return
            BackToArea();
            Sound(4);
        }
        return true;
    }
    // A running give or take result owns the buttons; choosing resumes when it ends.
    void CommandMenu() {
        if (m.commandSubStep != BoxCommandChoosing) return ResultStep();
        // Status is replaced by Give and Take in item mode, which makes four commands instead of
        // three. Return is last in both.
        const int count = m.carryMode == BoxCarryDolls ? 3 : 4;
        // Acts on held frames 1, 13, 25 and so on: 13 % 12 is 1 and moves, 17 % 12 is 5 and does
        // not.
        const auto repeat = [](Button b) { return GetButtonCount(b) > 0 && GetButtonCount(b) % 12 == 1; };
        // Wraps without going negative: with three commands, up from 0 gives (0 + 3 - 1) % 3 = 2.
        // Up and down together cancel out but still sound twice.
        if (repeat(ButtonUp)) m.commandCursor = int8_t((m.commandCursor + count - 1) % count), Sound(2);
        if (repeat(ButtonDown)) m.commandCursor = int8_t((m.commandCursor + 1) % count), Sound(2);
        if (Press(ButtonConfirm) && Command()) return;
        if (Press(ButtonCancel)) BackToArea(), Sound(4);
    }

    static void Ease(float& value, float target) {
        // Closes a third of the gap each frame, a gap of 36 moving by 12, and snaps to the target
        // once less than 1 away. Without the snap it would approach without arriving.
        const float gap = target - value;
        if (gap > -1.0f && gap < 1.0f) value = target;
        else value += gap / 3.0f;
    }
    // One frame of an input state.
    void Frame() {
        sounds.clear();
        // Counted before the keys are read and stopped at 12: a frame that starts at 11 may leave
        // the area, one that starts at 10 may not.
        if (m.areaFrames < 12) ++m.areaFrames;
        // The cursor eases toward its area's place, the panel toward the
        // command menu's offsets or back.
        const bool party = m.area == BoxPartyRow || (m.area == BoxCommandMenu && !m.sideFlag);
        const bool grid = m.area == BoxGrid || (m.area == BoxCommandMenu && m.sideFlag);
        // Runs before this frame's moves, so the drawn cursor heads for the place it had at the
        // start of the frame and follows a move one frame later.
        Ease(m.cursorX, party ? 36.0f * m.partyCursor + 24 : grid ? 36.0f * m.gridColumn + 24 : 118.0f);
        Ease(m.cursorY, party ? 45.0f : grid ? 40.0f * m.gridRow + 114 : 90.0f);
        // Noted before any key is handled: a menu opened this frame does not move the panel or
        // take input until the next.
        const bool menu = m.state == BoxCommandMenu;
        Ease(m.panelOffset[0], menu ? -28.0f : 0.0f);
        Ease(m.panelOffset[1], menu ? 44.0f : 0.0f);
        if (menu) return CommandMenu();
        // The moves and switches in turn; once a box switch has started the
        // frame takes no other key.
        const auto key = [this](Button b) { return Held(b) && m.state != BoxSwitch; };
        // Left and right are separate tests, not alternatives. Held together on the grid, they
        // step away and back, with two sounds.
        if (key(ButtonLeft)) Sideways(-1);
        if (key(ButtonRight)) Sideways(1);
        if (key(ButtonUp)) Up();
        if (key(ButtonDown)) Down();
        if (key(ButtonPageUp)) Switch(-1);
        if (key(ButtonPageDown)) Switch(1);
        // A switch that was refused leaves the state alone, so the other buttons still act in that
        // frame.
        if (m.state == BoxSwitch) return;
        // Uses the area after the moves, which can differ from the one the frame began in.
        if (m.area == BoxPartyRow) PartyRow();
        else if (m.area == BoxNameBar) NameBar();
        else Grid();
    }
    // The sound queue keeps at most two requests of one sound.
    std::vector<int> Queued() const {
        std::vector<int> out;
        // Keeps the order and drops the third and later requests of a sound: 2, 2, 2, 5 becomes 2,
        // 2, 5.
        for (int id : sounds)
            if (std::count(out.begin(), out.end(), id) < 2) out.push_back(id);
        return out;
    }
};

// --- The table ------------------------------------------------------------------------------

StoredPuppet Doll(uint16_t species, uint16_t heldItem = 0) {
    // The item is set on the plain record before encoding, because the stored form is read and
    // written through the codec here.
    PuppetRecord record{};
    MakePuppet(0, &record, species, 5);
    record.heldItem = heldItem;
    StoredPuppet stored{};
    EncodePuppetRecord(&stored, &record);
    return stored;
}

class PuppetBoxModel : public MenuTest {
protected:
    // A heap copy of the whole progress record, owned from SetUp to TearDown. Fill also takes the
    // original party from it.
    ProgressRecord* saved = nullptr;
    void SetUp() override {
        MenuTest::SetUp();
        saved = new ProgressRecord(Progress);
    }
    void TearDown() override {
        Progress = *saved;
        delete saved;
        // Button counters outlive a test, so a set left held by a failed comparison would reach
        // the next one.
        for (Button b : kAreaButtons) InputState.keyCounters[LiveKeyConfig.keyCodes[b]] = 0;
        FreePuppetBoxImages();
        DeleteAllTextInputs();
        MenuTest::TearDown();
    }
    // The order matters: bit k of a button set stands for entry k. Eleven buttons give 2047 sets
    // besides the empty one.
    static constexpr Button kAreaButtons[] = {ButtonDown, ButtonLeft,   ButtonRight,   ButtonUp,
                                              ButtonMenu, ButtonConfirm, ButtonCancel, ButtonC,
                                              ButtonPageUp, ButtonPageDown, ButtonShift};
    // The command menu reads six buttons, giving 63 sets for each way of holding them.
    static constexpr Button kMenuButtons[] = {ButtonDown, ButtonLeft, ButtonRight, ButtonUp, ButtonConfirm, ButtonCancel};
    // True in the four states that the model's Frame covers. Fades, flights, switches and showing
    // a doll are waited out instead.
    static bool TakingInput() {
        const uint8_t s = PuppetBox.state;
        return s == BoxPartyRow || s == BoxNameBar || s == BoxGrid || s == BoxCommandMenu;
    }
    // Presses one button and waits, at most 200 frames, for the next input state, so flights and
    // box switches finish before the following step. Leaving the box also ends the wait.
    void Step(Button button) {
        Press(button);
        FramesUntil([] { return TakingInput() || CurrentScene != PuppetBoxScene; }, 200);
        Frames(3);
    }
    // Box 0 holds 4 (with item 65) at slot 0, 5 at 1, 6 at 3, 7 at 8, 9 at
    // 29; box 1 holds 8 at slot 8; the party is 1, 2, 3 (or 1 alone), the
    // bag holds items 65 and 129.
    void Fill(int partySize) {
        std::memcpy(Progress.party, saved->party, sizeof Progress.party);
        // With this flag off there are 20 boxes, which makes box 19 the left neighbour of box 0
        // and keeps the three saved boxes sufficient.
        SetStoryFlag(7, 0);
        for (int box : kBoxesUsed)
            for (int slot = 0; slot < 30; ++slot) ClearPuppetSlot(*GetBoxPuppet(uint32_t(box), uint32_t(slot)));
        Progress.currentBox = 0;
        SetBoxPuppet(0, 0, Doll(4, 65));
        SetBoxPuppet(0, 1, Doll(5));
        SetBoxPuppet(0, 3, Doll(6));
        SetBoxPuppet(0, 8, Doll(7));
        SetBoxPuppet(0, 29, Doll(9));
        SetBoxPuppet(1, 8, Doll(8, 129));
        // The saved party was put back above, so places below partySize keep its dolls and the
        // rest are emptied.
        for (int i = partySize; i < 6; ++i) SetPartyPuppet(uint32_t(i), nullptr);
        std::strcpy(Progress.boxNames[0], "Box 01");
        Progress.itemCounts[65] = 3;
        Progress.itemCounts[129] = 2;
    }
};

// Every letter the frame may draw goes into the fonts' pages first: a page
// that takes a new letter gets new pictures, and the model's frame, drawn
// after the screen's, would name those.
void WarmFonts() {
    // The 95 characters from 0x20 to 0x7E leave the last bytes of the array 0, which end the
    // string.
    char letters[100] = {};
    for (int c = 0x20; c < 0x7F; ++c) letters[c - 0x20] = char(c);
    ModelDrawList([&] {
        DrawText(0, 0, letters, 0, PuppetBox.font);
        DrawText(0, 0, letters, 0, GetMediumFont(0));
    });
}

// One row of the table: how to reach a state by real button presses, and what is then written into
// the record directly.
struct Start {
    const char* name;
    int partySize;
    std::vector<Button> steps;  // from the opened box: the grid's corner, box 0
    // Then set in the record: the command cursor (-1: as left), a give or
    // take result (sub-step, its frames, the given item).
    int commandCursor = -1;
    BoxCommandStep subStep = BoxCommandChoosing;
    // -1 stands for a result not yet worked out; a positive value is the number of frames its
    // message has been up.
    int resultFrames = 0;
    uint16_t givenItem = 0;
};

TEST_F(PuppetBoxModel, EveryButtonSetInEveryStateFollowsTheRules) {
    using B = std::vector<Button>;
    const B toParty = {ButtonUp, ButtonUp};  // from row 0 over the name bar
    // Joins two step lists. The first is taken by value, so the shared lists it is given stay
    // unchanged.
    const auto then = [](B a, const B& b) { return a.insert(a.end(), b.begin(), b.end()), a; };
    // Marks the doll at place 0, moves three to the right and confirms on place 3, which takes
    // both.
    const B group = {ButtonC, ButtonRight, ButtonRight, ButtonRight, ButtonConfirm};  // slots 0 and 3
    std::vector<Start> starts = {
        {"grid: a doll with an item, top left corner", 3, {}},
        {"grid: an empty slot", 3, {ButtonRight, ButtonRight}},
        {"grid: bottom right corner, a doll", 3, {ButtonLeft, ButtonDown, ButtonDown, ButtonDown, ButtonDown}},
        {"grid: bottom row, empty", 3, {ButtonDown, ButtonDown, ButtonDown, ButtonDown}},
        {"grid, items: a doll with an item", 3, {ButtonShift}},
        {"grid, items: a doll without one", 3, {ButtonShift, ButtonRight}},
        {"grid, items: an empty slot", 3, {ButtonShift, ButtonRight, ButtonRight}},
        {"grid: one mark, on another doll", 3, {ButtonC, ButtonRight}},
        {"grid: one mark, on it", 3, {ButtonC}},
        {"grid: marks, on an empty slot of the bottom row", 3, {ButtonC, ButtonRight, ButtonRight, ButtonDown,
                                                               ButtonDown, ButtonDown, ButtonDown}},
        {"grid, items: marks set", 3, {ButtonC, ButtonRight, ButtonC}},
        {"grid: carrying a box doll over its empty slot", 3, {ButtonConfirm, ButtonConfirm}},
        {"grid: carrying a box doll over a doll", 3, {ButtonConfirm, ButtonConfirm, ButtonRight}},
        {"grid: carrying a box doll on the bottom row", 3, {ButtonConfirm, ButtonConfirm, ButtonDown, ButtonDown,
                                                           ButtonDown, ButtonDown}},
        {"grid: carrying a party doll", 3, then(toParty, {ButtonC, ButtonDown, ButtonDown, ButtonRight})},
        {"grid: carrying an item over an empty slot", 3, {ButtonShift, ButtonC, ButtonRight, ButtonRight}},
        {"grid: carrying an item over a doll", 3, {ButtonShift, ButtonC, ButtonRight}},
        {"grid: carrying a group, room from the cursor", 3, group},
        {"grid: carrying a group, no room", 3, then(group, {ButtonLeft, ButtonLeft})},
        {"grid: carrying a group, bottom row", 3, then(group, {ButtonDown, ButtonDown, ButtonDown, ButtonDown})},
        {"grid: carrying a group into box 1", 3, then(group, {ButtonPageDown, ButtonRight})},
        {"party row: a doll", 3, toParty},
        {"party row: the last doll", 1, toParty},
        {"party row: an empty place, right edge", 3, then(toParty, {ButtonLeft})},
        {"party row, items: a doll without an item", 3, then(toParty, {ButtonShift})},
        {"party row: carrying a box doll", 3, then({ButtonConfirm, ButtonConfirm}, toParty)},
        {"party row: carrying a party doll", 3, then(toParty, {ButtonC, ButtonRight})},
        {"party row: carrying an item over an empty place", 3,
         then({ButtonShift, ButtonC}, then(toParty, {ButtonLeft}))},
        {"party row: carrying an item over a doll", 3, then({ButtonShift, ButtonC}, toParty)},
        {"name bar", 3, {ButtonUp}},
        {"name bar: marks set", 3, {ButtonC, ButtonUp}},
        {"name bar: carrying a doll", 3, {ButtonConfirm, ButtonConfirm, ButtonUp}},
        {"name bar: carrying an item", 3, {ButtonShift, ButtonC, ButtonUp}},
        {"name bar: carrying a group", 3, then(group, {ButtonDown, ButtonDown, ButtonDown, ButtonDown, ButtonDown})},
    };
    // Puts the cursor on each of the three doll commands, for a box doll and for a party of one,
    // where Move must be refused.
    for (int c = 0; c < 3; ++c) {
        starts.push_back({"command menu: a box doll", 3, {ButtonConfirm}, c});
        starts.push_back({"command menu: the last party doll", 1, then(toParty, {ButtonConfirm}), c});
    }
    // The four item commands, for a doll that holds something and for one that does not, where
    // moving or taking the item is refused.
    for (int c = 0; c < 4; ++c) {
        starts.push_back({"command menu, items: a doll with an item", 3, {ButtonShift, ButtonConfirm}, c});
        starts.push_back({"command menu, items: a party doll without one", 3,
                          then({ButtonShift}, then(toParty, {ButtonConfirm})), c});
    }
    const B itemMenu = {ButtonShift, ButtonConfirm};
    starts.push_back({"take: the first frame", 3, itemMenu, 2, BoxCommandTaking, -1});
    starts.push_back({"give: the first frame, an item chosen", 3, itemMenu, 1, BoxCommandGiving, -1, 129});
    starts.push_back({"give: the first frame, nothing chosen", 3, itemMenu, 1, BoxCommandGiving, -1, 0});
    starts.push_back({"give: the result's second frame", 3, itemMenu, 1, BoxCommandGiving, 1, 129});
    starts.push_back({"take: the result's 90th frame", 3, itemMenu, 2, BoxCommandTaking, 89});
    starts.push_back({"take: the result's last frame", 3, itemMenu, 2, BoxCommandTaking, 90});

    // base is the state the steps reached, start the same with the area frames under test; real
    // and modelled hold the two results.
    BoxWorld base{}, start{}, real{}, modelled{};
    int compared = 0, drawn = 0;
    // The second visit opens the box again after it has been left, so anything kept over from the
    // first shows up as a difference.
    for (int visit = 0; visit < 2; ++visit)
        for (const Start& s : starts) {
            SCOPED_TRACE(std::string(s.name) + (visit ? ", second visit" : ""));
            Fill(s.partySize);
            OpenPuppetBox();
            CurrentScene = PuppetBoxScene;
            ASSERT_GT(FramesUntil(TakingInput), 0);
            // Follows the opening, because it draws with the font in the screen's record.
            WarmFonts();
            for (Button b : s.steps) Step(b);
            ASSERT_TRUE(TakingInput());
            if (s.commandCursor >= 0) PuppetBox.commandCursor = int8_t(s.commandCursor);
            if (s.subStep != BoxCommandChoosing) {
                PuppetBox.commandSubStep = s.subStep;
                PuppetBox.givenItem = s.givenItem;
                // Written just for a message already running; at -1 the step being tested has to
                // produce the text itself.
                if (s.resultFrames >= 0) FormatMenuLine(PuppetBox.help, sizeof PuppetBox.help, "Result");
                PuppetBox.resultFrames = s.resultFrames;
            }
            // The state reached decides which buttons are combined, as the command menu reads
            // fewer than the areas.
            const bool menu = PuppetBox.state == BoxCommandMenu;
            const Button* buttons = menu ? kMenuButtons : kAreaButtons;
            const int count = menu ? int(std::size(kMenuButtons)) : int(std::size(kAreaButtons));
            // The party row and the name bar one frame before they may be left up
    // or down, and on that frame.
            std::vector<int32_t> areaFrames = {PuppetBox.areaFrames};
            if (PuppetBox.state == BoxPartyRow || PuppetBox.state == BoxNameBar) areaFrames = {10, 11};
            // -1: up and down held 17 frames, confirm and cancel pressed.
            const std::vector<int> holds = menu ? std::vector<int>{1, 13, 17, -1} : std::vector<int>{1, 17};
            base.Take();
            for (int32_t frames : areaFrames) {
                base.Put();
                PuppetBox.areaFrames = frames;
                start.Take();
                for (int hold : holds)
                    for (int set = 1; set < (1 << count); ++set) {
                        // Sets the counter of every listed button, with 0 for those outside the
                        // set, so nothing stays held from the set before.
                        const auto keys = [&] {
                            for (int k = 0; k < count; ++k) {
                                // Needed for the mixed hold of -1, in which moves count 17 frames
                                // and the other buttons 1.
                                const bool direction = buttons[k] <= ButtonRight || buttons[k] == ButtonUp ||
                                                       buttons[k] == ButtonPageUp || buttons[k] == ButtonPageDown;
                                const int n = hold > 0 ? hold : direction ? 17 : 1;
                                InputState.keyCounters[LiveKeyConfig.keyCodes[buttons[k]]] = (set >> k & 1) ? n : 0;
                            }
                        };
                        start.Put();
                        keys();
                        // The queue and its counts per sound are emptied together; old counts
                        // would use up the limit of two and hide sounds of this frame.
                        SoundRequestQueue.length = 0;
                        std::fill(std::begin(SoundRequestQueue.perIdCount), std::end(SoundRequestQueue.perIdCount), 0);
                        ResetDrawTrace();
                        PuppetBoxSceneUpdate();
                        // Copied at once, before the model's drawing can disturb the trace.
                        const std::vector<DrawCommand> frame = GetDrawTrace();
                        const std::vector<int> heard = Effects();
                        real.Take();

                        // The screen's frame has changed the live records, so the model gets the
                        // same start and the same buttons again.
                        start.Put();
                        keys();
                        // A new model for each frame: Frame empties the sounds but does not reset
                        // refused, so a reused one would stay silent on a later refusal.
                        BoxModel model;
                        model.Frame();
                        modelled.Take();
                        // The expected list comes from the screen's draw function run on the
                        // model's records, so the comparison checks that the frame drew the state
                        // it ended in.
                        const std::vector<DrawCommand> expected = ModelDrawList([] { DrawPuppetBox(); });

                        std::string keysText;
                        for (int k = 0; k < count; ++k)
                            if (set >> k & 1) keysText += " " + std::to_string(int(buttons[k]));
                        const std::string at = "buttons" + keysText + " held " + std::to_string(hold) +
                                               ", area frames " + std::to_string(frames);
                        EXPECT_EQ(real.Difference(modelled), "") << at;
                        EXPECT_EQ(heard, model.Queued()) << at;
                        EXPECT_EQ(DrawListDifference(frame, expected), "") << at;
                        // Counts the frames that drew something; two empty lists would compare
                        // equal and prove nothing.
                        drawn += !frame.empty();
                        ++compared;
                        // Leaves the loop over button sets alone. The failure stays recorded, so
                        // each later hold stops after one set and the start returns once the box
                        // is closed.
                        if (HasFailure()) break;
                    }
            }
            // Released before the closing frames run, which would otherwise still see the last set
            // held.
            for (Button b : kAreaButtons) InputState.keyCounters[LiveKeyConfig.keyCodes[b]] = 0;
            // Leave through the fade: the next start opens the box again.
            start.Put();
            Fill(s.partySize);
            PuppetBox.nextScene = FieldScene;
            PuppetBox.state = BoxFadeOut;
            // Cleared so the box does not close with something in hand; Fill has already restored
            // party and boxes.
            PuppetBox.carrying = 0;
            ASSERT_GT(FramesUntil([] { return CurrentScene != PuppetBoxScene; }, 60), 0);
            EXPECT_EQ(CurrentScene, FieldScene);
            if (HasFailure()) return;
        }
    // Guards against loops that compare next to nothing. A grid start gives 2 holds of 2047 sets,
    // 4094 comparisons; a party row or name bar start twice that, and a command menu start 4 times
    // 63, or 252.
    EXPECT_GT(compared, 100000);
    EXPECT_EQ(drawn, compared);
}

}  // namespace box_model_test
