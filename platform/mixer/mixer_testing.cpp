// The record of calls and the reads of the mixer's state that tests use.
#include <atomic>

#include "platform/mixer/mixer_decoded.h"
#include "platform/mixer/mixer_state.h"

namespace {

struct Record {
  // Atomic because recorded reads it on either thread before taking the lock.
  std::atomic<bool> on{false};
  std::mutex lock;  // calls come from the main and the audio thread
  std::vector<TAudioCall> calls;
};

// Never destroyed, as the mixer's state: calls come in during process exit.
Record& calls() {
  static Record* instance = new Record;
  return *instance;
}

}  // namespace

namespace audio {

DWORD recorded(TAudioCall call, DWORD result) {
  Record& r = calls();
  // With recording off the call is dropped without locking, and the caller gets its result either
  // way.
  if (r.on) {
    call.result = result;
    std::lock_guard<std::mutex> guard(r.lock);
    r.calls.push_back(std::move(call));
  }
  return result;
}

TAudioCall callof(const char* function, DWORD handle) {
  TAudioCall call;
  call.function = function;
  call.handle = handle;
  return call;
}

}  // namespace audio

void testing_recordaudio(bool on) {
  // Cleared when recording is turned off as well, so the calls must be fetched before that.
  testing_clearaudiocalls();
  calls().on = on;
}

std::vector<TAudioCall> testing_audiocalls() {
  std::lock_guard<std::mutex> guard(calls().lock);
  // The copy is made under the lock, so later calls do not change what the test holds.
  return calls().calls;
}

void testing_clearaudiocalls() {
  std::lock_guard<std::mutex> guard(calls().lock);
  calls().calls.clear();
}

TAudioChannelState testing_audiochannel(DWORD handle) {
  TAudioChannelState state;
  std::lock_guard<std::mutex> guard(audio::mixer().lock);
  const audio::Channel* c = audio::findchannel(handle);
  // An unknown handle gives the default state, with exists not set here.
  if (!c) return state;
  state.exists = true;
  // Both are needed: started says that SDL_mixer holds a playback, which may be a paused one.
  state.playing = c->started && c->state == audio::ChannelState::Playing;
  state.paused = c->state == audio::ChannelState::Paused;
  state.volume = c->voice.volume;
  state.position = c->voice.position;
  state.length = c->voice.length;
  state.passes = c->voice.passes;
  return state;
}

uint64_t testing_audioframes() { return audio::mixer().frames; }

size_t testing_audiohandles() {
  std::lock_guard<std::mutex> guard(audio::mixer().lock);
  // A sample and its channels count separately, so one sample with two channels makes 3.
  return audio::mixer().channels.size() + audio::mixer().samples.size();
}

std::string testing_audiodriver() {
  if (!audio::mixer().open) return "";
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver ? driver : "";
}

int testing_audiorate() { return audio::mixer().rate; }

std::vector<int16_t> testing_audiosound(DWORD handle) {
  std::lock_guard<std::mutex> guard(audio::mixer().lock);
  const Mix_Chunk* chunk = nullptr;
  auto sample = audio::mixer().samples.find(handle);
  if (sample != audio::mixer().samples.end()) chunk = sample->second.chunk;
  const audio::Channel* c = audio::findchannel(handle);
  // Only a stream's handle gives its chunk here; a sample's sound is read by the sample's own
  // handle, and a handle of one of its channels returns nothing.
  if (c && c->sample == 0) chunk = c->chunk;
  if (!chunk) return {};
  const int16_t* values = reinterpret_cast<const int16_t*>(chunk->abuf);
  // alen is in bytes, so 8 bytes give 4 values, with the output channels interleaved.
  return std::vector<int16_t>(values, values + chunk->alen / sizeof(int16_t));
}

size_t testing_audiodecodedbytes() { return audio::decodedbytes(); }

size_t testing_audiopeakheldbytes() { return audio::peakheldbytes(); }
