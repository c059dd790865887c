// Scene 5, the opening movie on a white screen at the music volume. Confirm
// or cancel skips it with a fade to white; then the title fades in from white.
#pragma once

#include <cstdint>

struct OpeningStateRecord {
    int32_t movie;       // image handle the movie is bound to; 0 not loaded, -1 failed
    int32_t step;        // 0 wait for the movie, 1 play, 2 hand over, 3 fade out
    int32_t fadeLevel;   // white over the picture, 0-255
    int32_t frameCount;  // the movie's frames
};
extern OpeningStateRecord OpeningState;

// Loads "opening.ogv" of "dat\rv_dat2\opening" into the movie handle unless
// it is set already.
void QueueOpeningMovie();
void OpeningSceneUpdate();
