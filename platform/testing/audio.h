// Test hooks of the audio layer: a record of the calls made to it, and reads of
// what the mixer is doing (a channel's state and volume, the frames mixed so far,
// the live handles), so that tests see the effect of a call and not only the call.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"

// One call to the audio layer. Fields that a call does not have stay zero.
struct TAudioCall {
  std::string function;  // "BASS_ChannelPlay", ...
  DWORD handle = 0;      // the handle acted on
  DWORD result = 0;      // what the call returned: the handle made, TRUE or FALSE
  std::string file;      // the path of file calls
  DWORD flags = 0;       // load flags; the attribute or sync kind; the device of BASS_Init
  float value = 0;       // attribute value; the frequency of BASS_Init
  DWORD time = 0;        // slide time in ms
  BOOL option = FALSE;   // BASS_ChannelPlay's restart, BASS_SampleGetChannel's onlynew
  DWORD max = 0;         // BASS_SampleLoad's channel limit
};

// Starts (and empties) or stops the record. Calls made from the audio thread are
// recorded too.
void testing_recordaudio(bool on);
std::vector<TAudioCall> testing_audiocalls();
void testing_clearaudiocalls();

struct TAudioChannelState {
  bool exists = false;   // the handle is a live stream or channel
  bool playing = false;  // being mixed now
  bool paused = false;   // paused by BASS_ChannelPause
  float volume = 0;      // the volume being applied now (mid-slide, the slide's present value)
  uint64_t position = 0; // frames into the present pass
  uint64_t length = 0;   // frames of one pass
  DWORD passes = 0;      // ends reached since the last play from the start
};
TAudioChannelState testing_audiochannel(DWORD handle);

// Frames mixed since the output was opened: the layer's audio clock.
uint64_t testing_audioframes();
// Live streams, samples and channels.
size_t testing_audiohandles();
// The SDL audio driver in use ("dummy" when running silent), "" when closed.
std::string testing_audiodriver();
// Output rate in frames per second, 0 when closed.
int testing_audiorate();

// The decoded sound a stream or sample plays (interleaved 16-bit frames in the
// output's format); empty for any other handle.
std::vector<int16_t> testing_audiosound(DWORD handle);
// Bytes of decoded sound in memory, those held by streams and samples and the
// copies kept of files let go; and the most that streams and samples held at once.
size_t testing_audiodecodedbytes();
size_t testing_audiopeakheldbytes();
