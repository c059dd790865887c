// The labels of the pictures whose cells stand for game ids (demo_labels.h).
#include "demo_labels.h"

#include "battle/ailments.h"
#include "battle/battler.h"
#include "data/battle_command_ids.h"
#include "data/skill_doll.h"
#include "menus/items.h"
#include "menus/party_menu.h"
#include "menus/puppet_box.h"

namespace {

// `cells` labels, cell k the name of id k.
template <typename Name>
std::vector<std::string> ByCell(int cells, Name name) {
    std::vector<std::string> labels;
    for (int k = 0; k < cells; ++k) labels.emplace_back(name(k));
    return labels;
}

}  // namespace

std::vector<std::string> IdCellLabels(IdPicture picture) {
    switch (picture) {
    case IdPicture::AilmentIcons:
        // Cells 1-12, the ailments a doll's slot holds; 0 (none) is never drawn.
        return ByCell(13, [](int k) { return k == AilmentNone ? "" : AilmentName(k); });
    case IdPicture::TypeIcons: return ByCell(kTypeCount, [](int k) { return kTypeNames[k]; });
    case IdPicture::BattleCommands: return ByCell(kBattleCommandCount, [](int k) { return kBattleCommandNames[k]; });
    case IdPicture::SurrenderAnswers:
        return ByCell(kSurrenderAnswerCount, [](int k) { return kSurrenderAnswerNames[k]; });
    case IdPicture::NetResultMarks: return ByCell(kNetResultMarkCount, [](int k) { return kNetResultMarkNames[k]; });
    case IdPicture::PartyCommands: return ByCell(kPartyCommandCells, [](int k) { return kPartyCommandNames[k]; });
    case IdPicture::ItemCommands: return ByCell(kItemCommandCells, [](int k) { return kItemCommandNames[k]; });
    case IdPicture::ItemPockets: return ByCell(7, [](int k) { return PocketName(uint8_t(k)); });
    // Marks 1-5 favour stats 1-5; a doll has mark 0 until its first
    // reincarnation, and the status page and the training header draw cell 0
    // for it under the name the box gives it.
    case IdPicture::MarkSeals: return ByCell(6, [](int k) { return k == 0 ? kMarkNames[0] : kStatNames[k]; });
    case IdPicture::IndividualValues: return ByCell(16, [](int k) { return std::to_string(k); });
    }
    return {};
}

std::vector<std::string> TrainingMenuRowLabels() {
    return {"Stat points", "Learn skills", "Skill cards", "Ability", "Style"};
}

std::vector<std::string> StatPointsRowLabels() {
    // Rows 0-5 are the stats in their own order; choosing row 6 asks to
    // commit the points, row 7 puts them back.
    std::vector<std::string> labels = ByCell(6, [](int k) { return kStatNames[k]; });
    labels.emplace_back("Done");
    labels.emplace_back("Reset");
    return labels;
}

std::vector<std::string> YesNoLabels() { return {"Yes", "No"}; }

KeyPageWords KeyPageLabels() {
    // The right column's buttons: the menu, the C button (the field's way of
    // moving, moving an entry, a faster cursor), the previous and next page
    // or doll, the second menu button and the Shift button (the field's way
    // of moving, sorting the bag).
    return {"Joypad buttons", "Press a joypad input for the marked row.", "Moving",
            {"Confirm", "Cancel", "Menu", "Extra", "Prev", "Next", "Menu2", "Extra2"}, "Done"};
}
