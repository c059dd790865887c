// Kit movies: an Ogg Theora file, with its Vorbis sound track when it has
// one, bound to an image handle. The movie's picture is drawn like any other
// image; UpdateMovieImage brings it to the frame that the play time has
// reached.
//
// The play position follows the millisecond clock (and so the fake clock in
// tests): frame = elapsed play time x frame rate. A movie plays once and stops
// after its last frame; play type kPlayLoop starts it again from the top.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/image.h"

// Where LoadMovie reads the file (plain files under the game folder by
// default; nullptr restores them). The sound track is opened through the
// sound layer's own file functions with the same game path.
void SetMovieFileReader(KitFileReader reader);

// Loads a movie: the image handle its picture is bound to, or -1 when the file
// cannot be read or holds no usable Theora stream.
int LoadMovie(std::string_view gamePath);
// A movie from bytes in memory (no sound track).
int LoadMovieFromMemory(const void* data, size_t size);
// Frees the movie, its sound and its image. 0, or -1 for a handle that is not a movie.
int DeleteMovie(int image);
bool IsMovie(int image);

// Frames in the movie; -1 for a handle that is not a movie.
int GetMovieTotalFrame(int image);
// The frame that the play position has reached (0 before playing); -1.
int TellMovieToFrame(int image);
// Plays from the current position (playType 1 once, 3 looping). 0, or -1.
int PlayMovieToImage(int image, int playType, int reserved = 0);
// Stops at the current position. 0, or -1.
int PauseMovieToImage(int image);
// 1 while playing, 0 when stopped or finished, -1 for a handle that is not a movie.
int GetMovieStateToImage(int image);
// Volume of the sound track, 0-255 (values outside are clamped). 0, or -1.
int SetMovieVolumeToImage(int volume, int image);
// The volume last set (255 until set); -1 for a handle that is not a movie.
int GetMovieVolumeToImage(int image);
// Decodes up to the current frame and puts it into the image. Answers the
// frame shown, or -1.
int UpdateMovieImage(int image);
// The last decoded picture as straight RGBA rows (tests). False when nothing
// was decoded yet.
bool GetMovieFramePixels(int image, int* width, int* height, const uint8_t** rgba);
