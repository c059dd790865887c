// The training screen on the demo data: party dolls made to order, the
// screen opened on one of them, single-frame taps and waits for the fades.
#pragma once

#include <cstring>
#include <initializer_list>

#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "framework/scenes.h"
#include "menu_fixture.h"
#include "menus/party_menu.h"
#include "menus/training.h"
#include "platform/input.h"
#include "support/table_edits.h"

// A species record changed for one test and put back afterwards.
class SpeciesEdit {
public:
    explicit SpeciesEdit(uint16_t id) : id_(id), saved_(GetDollSpecies(id)) {}
    ~SpeciesEdit() { EditDollSpeciesForTest(id_) = saved_; }
    DollRecord* operator->() { return &EditDollSpeciesForTest(id_); }

private:
    uint16_t id_;
    DollRecord saved_{};
};

struct DollSpec {
    uint16_t species = 1;
    uint8_t level = 10;
    uint8_t style = 0;
    uint16_t pp = 0;
    uint8_t abilitySlot = 0;
    uint16_t skills[4] = {1, 0, 0, 0};
};

class TrainingTest : public MenuTest {
protected:
    void TearDown() override {
        FreeReinforceImages();
        ReinforcePendingSkill = 0;
        MenuTest::TearDown();
    }

public:
    // Party slot `slot` := the doll described, full HP and SP.
    static void SetDoll(int slot, const DollSpec& spec) {
        PuppetRecord record{};
        MakePuppet(0, &record, spec.species, spec.level);
        StampPuppetOwner(1, &record, 1);
        record.style = spec.style;
        record.pp = spec.pp;
        record.abilitySlot = spec.abilitySlot;
        for (int i = 0; i < 4; ++i) record.skills[i] = spec.skills[i];
        CopyAndRefreshSlot(*GetPartySlot(uint32_t(slot)), &record, 1);
    }
    static PuppetRecord Party(int slot) {
        PuppetRecord record{};
        DecodePartyPuppet(uint32_t(slot), &record);
        return record;
    }
    static PuppetRecord Work() { return DecodeSlot(Reinforce.work); }

    // A page takes input and no fade runs.
    static bool Settled() {
        return Reinforce.state >= ReinforceMenuPage && Reinforce.state <= ReinforceStylePage &&
               Reinforce.fadeAlpha == 0;
    }
    void Settle() { ASSERT_GT(FramesUntil(Settled, 200), 0); }

    void Open(ReinforceMode mode, int slot) {
        PartyMenu.cursor = int8_t(slot);
        OpenReinforceScreen(mode);
        CurrentScene = ReinforceScene;
        Settle();
    }
    // The button down for exactly one frame, up again before the next.
    void Tap(Button button) {
        ClearEffects();
        SetScriptedKey(LiveKeyConfig.keyCodes[button], true);
        Frames(1);
        SetScriptedKey(LiveKeyConfig.keyCodes[button], false);
    }
    // Taps and waits for any page change to finish; AllEffects holds the
    // sounds of the last tap.
    void Step(std::initializer_list<Button> buttons) {
        for (Button b : buttons) {
            Tap(b);
            Frames(1);
            Settle();
        }
    }
    // From the menu page, the page of command `command` (0-4).
    void OpenCommand(int command) {
        for (int i = 0; i < command; ++i) Step({ButtonDown});
        Step({ButtonConfirm});
    }
};
