// How messages and the log name a file of the game folder.
#pragma once

#include <string>
#include <string_view>

// A game path ("save\tarn_ap.cnf") as this system writes paths, with '/'
// between its parts (never the second byte of a two-byte character). Still
// relative to the game folder; nothing is looked up on disk.
std::string ShownGamePath(std::string_view gamePath);
