// The player sex chooser of event opcode 17: the girl's and the boy's stand
// pictures slide in under a question, left and right pick one, the chosen
// one moves to the centre and a yes/no talk confirms. The choice is the
// progress record's sex byte.
#pragma once

#include <cstdint>

enum SexChooserStep : uint8_t {
    SexLoading = 0, SexSlidingIn = 1, SexChoosing = 2, SexCentring = 3, SexConfirming = 4, SexSlidingOut = 5,
    SexDone = 10,
};

struct SexChooserRecord {
    SexChooserStep step;
    uint8_t choice;   // 0 girl, 1 boy
    float x[2];       // girl, boy (the boy's measured from the right edge)
    float alpha[2];
    int images[2];
};
extern SexChooserRecord SexChooser;

// Reads the question (line 0 of "SexSelectMessage.txt"); a missing list gives
// the default line.
void LoadSexSelectMessage();
void InitSexChooser();
// 1 while running, 0 when done.
int RunSexChooser();
void DrawSexChooser();
