// The part of a playback channel that the audio thread runs for each block it
// mixes: the volume with its slide in progress, and the read position, which
// tells where each pass of the sound ends. Kept free of SDL so that it can be
// checked on its own.
#pragma once

#include <cstdint>

struct AudioVoice {
  float volume = 1;
  float target = 1;
  float step = 0;
  uint64_t slideframes = 0;  // frames left in the slide in progress
  uint64_t position = 0;     // frames taken of the present pass
  uint64_t length = 0;       // frames of one pass
  uint32_t passes = 0;       // pass ends since the last start

  // Sets the volume at once, ending any slide.
  void setvolume(float value);
  // Slides from the present volume to value over the given number of frames.
  void slidevolume(float value, uint64_t frames);
  // Starts again at the first frame of the sound.
  void rewind();
  // Takes one block of interleaved 16-bit frames: scales it by the volume (or
  // silences it when not audible), moves the slide on by the frames that were
  // heard, and the position by all of them. Returns the pass ends crossed.
  int process(int16_t* samples, int frames, int channels, bool audible);
};
