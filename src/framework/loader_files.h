// The kit's own loaders (pictures, sounds) read their files through the
// data-file layer, so they are found in the archives too.
#pragma once

// Installs the data-file layer as the picture and sound loaders' file reader.
// Called once at start-up, before anything loads. Answers 0.
int InstallFileFunctions();
