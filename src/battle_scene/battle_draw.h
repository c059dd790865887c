// One whole battle frame into the main screen, in its layer order: the
// background behind the dolls, the skill animation and effect back layers,
// both dolls, the front layers, the effect animations, the background in front,
// the status panels and weather, party markers, the intro, result and command
// panels, the message window and the fade.
#pragma once

#include <cstdint>

struct Battler;
struct PuppetSlot;

// The scene driver calls it after every phase step it draws for. The doll
// picture animation and the background advance even when nothing is drawn
// (a skipped frame, or an inactive full-screen window).
void DrawBattleFrame();

// One frame of a status panel's HP bar: the red trail (A, hpBar[0]) falls
// behind a drop, the coloured bar (B, hpBar[1]) rises behind a gain; both
// meet the target width at once in the other direction. Answers the target
// width, HP x 190 / max HP.
int StepHpTrails(Battler& battler);

// The width of a slot's experience bar of `full` pixels: the part of the way
// from its level's threshold to the next. The level byte is read as 1..100
// whatever it holds (a replay may carry 0); level 100, a curve the table
// lacks or experience at or past the next threshold give the full width.
int ExpWidth(const PuppetSlot& slot, int full);
