// Inside the audio backend only: the decoded sounds, shared by every stream and
// sample made of the same unchanged file, and kept a while after the last goes.
//
// The game frees and loads all its sounds around every level, mostly the same
// files again; a decoded copy kept for a file whose path, size and modification
// time are unchanged spares decoding it again. Kept copies that no stream or
// sample holds are let go, oldest first, so that the decoded sounds held never
// exceed the most that streams and samples have held at once. A chunk that a
// stream or sample still holds is never freed. Main thread only, as loading
// and freeing are.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <string>

#include "platform/audio.h"

namespace audio {

// Where a file's sound came from: what makes a kept decoded copy the same.
struct SoundSource {
  std::string path;  // as opened (slash path)
  QWORD offset = 0;
  QWORD length = 0;
  bool eightbits = false;
  int64_t size = 0;       // the file's size and modification time when it was read
  int64_t modified = 0;   // nanoseconds
};

// The decoded chunk of that source kept from before, with a hold on it for the
// caller, or null when there is none or the file changed since.
Mix_Chunk* takekeptsound(const SoundSource& source);
// Registers a chunk just decoded with a hold on it for the caller: one of a
// file (kept for later once let go) or, with no source, one of memory.
void holdsound(Mix_Chunk* chunk, const SoundSource* source);
// Drops a hold taken by takekeptsound or holdsound. The chunk is kept when it
// came from a file, else freed once nothing holds it.
void releasesound(Mix_Chunk* chunk);
// The output opens in this format: kept chunks of another go. They outlast the
// output's closing, since the game closes and opens it around every level.
void keepsoundsfor(int rate, int channels);

// Bytes of decoded sound in memory (held and kept), and the most held at once.
size_t decodedbytes();
size_t peakheldbytes();

}  // namespace audio
