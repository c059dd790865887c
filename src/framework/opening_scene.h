// Scene 5, the opening movie on a white screen at the music volume. Confirm
// or cancel skips it with a fade to white; then the title fades in from white.
#pragma once

#include <cstdint>

enum OpeningStep : int32_t {
    OpeningWaitingForMovie = 0,
    OpeningPlaying = 1,
    OpeningHandingOver = 2,  // to the title
    OpeningFadingOut = 3,    // skipped: a fade to white
};

struct OpeningStateRecord {
    int32_t movie;       // image handle the movie is bound to; 0 not loaded, -1 failed
    OpeningStep step;
    int32_t fadeLevel;   // white over the picture, 0-255
    int32_t frameCount;  // the movie's frames
};
extern OpeningStateRecord OpeningState;

// Loads "opening.ogv" of "dat\rv_dat2\opening" into the movie handle unless
// it is set already.
void QueueOpeningMovie();
void OpeningSceneUpdate();
// The white screen and, while it plays or fades, the movie's picture.
void DrawOpening();
