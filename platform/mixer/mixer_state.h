// Inside the audio backend only: the streams, samples and channels behind the
// handles, shared by the main thread and SDL_mixer's audio thread.
//
// Every playback channel (a stream is one too) has an SDL_mixer channel of its
// own and plays its decoded sound there as a chunk. An effect hook on that
// channel runs each mixed block through the channel's AudioVoice, which applies
// the volume and its slide and counts the position, so the layer sees the end
// of every pass of a looping chunk, which SDL_mixer does not report.
//
// Locking: `lock` guards the handle maps and every channel's shared fields. The
// audio thread takes it inside SDL's audio lock, so the main thread never calls
// SDL_mixer while holding it. Objects are created and deleted on the main thread
// only; calls that would do so from the audio thread fail.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/mixer/voice.h"
#include "platform/testing/audio.h"

namespace audio {

struct Sync {
  HSYNC handle = 0;
  SYNCPROC* proc = nullptr;
  void* user = nullptr;
};

enum class ChannelState { Stopped, Playing, Paused };

struct Channel {
  DWORD handle = 0;
  DWORD sample = 0;            // the sample it plays; 0 for a stream
  Mix_Chunk* chunk = nullptr;  // the decoded sound: the stream's own, or the sample's
  bool loop = false;
  int mixchannel = -1;         // its SDL_mixer channel
  // Shared with the audio thread, under the lock:
  ChannelState state = ChannelState::Stopped;
  bool started = false;          // SDL_mixer holds a playback of it, running or held
  bool effectattached = false;   // the effect hook is on its SDL_mixer channel
  AudioVoice voice;
  std::vector<Sync> syncs;
};

struct Sample {
  Mix_Chunk* chunk = nullptr;
  DWORD max = 1;
  DWORD flags = 0;
  std::vector<DWORD> channels;
};

struct Mixer {
  std::mutex lock;
  bool open = false;
  int rate = 0;
  int outchannels = 0;
  DWORD nexthandle = 1;
  std::map<DWORD, std::unique_ptr<Channel>> channels;  // streams and sample channels
  std::map<DWORD, Sample> samples;
  std::atomic<uint64_t> frames{0};  // mixed since the output opened
  // Main thread only: SDL_mixer channels allocated, and those not in use.
  int mixchannels = 0;
  std::vector<int> freemixchannels;
};

Mixer& mixer();

// Whether the calling thread is the audio thread, inside the mix.
bool onaudiothread();

// The last error of the calling thread (audio_lasterror). fail() sets it and
// returns 0, so that a call can `return fail("...")`.
int fail(const std::string& why);
void succeed();
// Adds a call with its result to the test record when recording is on, and
// gives back the result: `return recorded(call, result);`.
DWORD recorded(TAudioCall call, DWORD result);
TAudioCall callof(const char* function, DWORD handle = 0);

// A channel of the map by handle, or null; the lock must be held.
Channel* findchannel(DWORD handle);
// A new handle; the lock must be held.
DWORD newhandle();

// Main thread, lock not held: an SDL_mixer channel for a new playback channel
// (growing SDL_mixer's set when all are taken), and giving it back.
int takemixchannel();
void givemixchannel(int mixchannel);
// Main thread, lock not held: ends any SDL_mixer playback of the channel and
// plays it from the top on its SDL_mixer channel.
void startplayback(Channel* channel);
// Main thread, lock not held: ends the channel's playback and deletes it. A
// stream's hold on its chunk goes too.
void destroychannel(std::unique_ptr<Channel> channel);

}  // namespace audio
