// The words on the demo pictures whose cells stand for game ids: cell k of
// each carries the name the game gives the id it draws that cell for, taken
// from the game's own named ids and name tables, so a picture can never say
// another thing than the screen means.
#pragma once

#include <string>
#include <vector>

// The pictures, by the cells their screens draw.
enum class IdPicture {
    AilmentIcons,      // common graphic disease.png: cell = ailment id
    TypeIcons,         // common graphic elements.png: cell = element type
    BattleCommands,    // battle mainGr\command.png: cell = top-menu command
    SurrenderAnswers,  // battle mainGr\escCommand.png: cell = answer
    NetResultMarks,    // battle mainGr\netResultWL.png: cell = result mark
    PartyCommands,     // party menu command.png: cell = command id
    ItemCommands,      // item command.png: cell = command id
    ItemPockets,       // item genreMenu.png: cell = pocket
    MarkSeals,         // status seal.png: cell = mark (the stat it favours; 0 none)
    IndividualValues,  // status indivi.png: cell = individual value 0-15
};
inline constexpr IdPicture kIdPictures[] = {
    IdPicture::AilmentIcons,  IdPicture::TypeIcons,     IdPicture::BattleCommands, IdPicture::SurrenderAnswers,
    IdPicture::NetResultMarks, IdPicture::PartyCommands, IdPicture::ItemCommands,   IdPicture::ItemPockets,
    IdPicture::MarkSeals,     IdPicture::IndividualValues,
};

// One label per cell of the picture ("" for a cell no id uses).
std::vector<std::string> IdCellLabels(IdPicture picture);

// The rows of screens whose pictures carry the rows' names, row r the name
// of what that row does when chosen.
// The training screen's menu (menuCommand.png cell r, and its plate).
std::vector<std::string> TrainingMenuRowLabels();
// The training screen's stat points page (statusMenu.png cell r, and its
// plate): the six stats, then the row that commits the points added and the
// row that takes them back.
std::vector<std::string> StatPointsRowLabels();
// A yes/no box's answers (yNcsr.png): cell 0 is the upper answer, yes.
std::vector<std::string> YesNoLabels();

// The options screen's key page (keyBack.png). The page takes a joypad's
// inputs for the marked row, Escape (the line the screen writes at the
// bottom names it) and, once every row has its input, the confirm button;
// so its picture names no key: each row by what its button does, and the
// mark the cursor moves to at the end.
struct KeyPageWords {
    const char* heading;
    const char* instruction;
    const char* directions;  // the row of the four directions
    const char* rows[8];     // confirm and cancel (left), then the right column from the top
    const char* done;        // beside the mark the cursor moves to once every row is assigned
};
KeyPageWords KeyPageLabels();
