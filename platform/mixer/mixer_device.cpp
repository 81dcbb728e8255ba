// The output device on SDL2_mixer: opening and closing it, the audio-thread
// hooks that run every channel's voice, and the SDL_mixer channels that the
// playback channels are given.
#include <cstdio>

#include "platform/mixer/mixer_decoded.h"
#include "platform/mixer/mixer_state.h"

namespace audio {

namespace {

// "About a hundred": every track and effect of the game has a channel of its own.
constexpr int FIRST_MIXCHANNELS = 128;
constexpr int BLOCK_FRAMES = 1024;

thread_local bool inmix = false;
// A plain buffer, not a string: calls still come in during process exit, after
// the main thread's thread-local objects are destroyed.
thread_local char lasterror[256];

// Runs on the audio thread for every block that SDL_mixer takes of a channel.
void SDLCALL voicehook(int mixchannel, void* stream, int bytes, void* user) {
  Mixer& m = mixer();
  Channel* c = static_cast<Channel*>(user);
  inmix = true;
  std::vector<Sync> ended;
  bool hold = false;
  DWORD handle = 0;
  {
    std::lock_guard<std::mutex> guard(m.lock);
    bool audible = c->state == ChannelState::Playing;
    int frames = bytes / (static_cast<int>(sizeof(int16_t)) * m.outchannels);
    int ends = c->voice.process(static_cast<int16_t*>(stream), frames, m.outchannels, audible);
    if (ends > 0 && audible) {
      for (int i = 0; i < ends; ++i) ended.insert(ended.end(), c->syncs.begin(), c->syncs.end());
      if (!c->loop) {
        // SDL_mixer ends the playback after this block.
        c->state = ChannelState::Stopped;
        c->started = false;
      }
    }
    // A stopped or paused channel stops taking the mixer's time; it keeps its place.
    hold = c->started && c->state != ChannelState::Playing;
    handle = c->handle;
  }
  if (hold) Mix_Pause(mixchannel);
  for (const Sync& s : ended) s.proc(s.handle, handle, 0, s.user);
  inmix = false;
}

// SDL_mixer removes a channel's effects when its playback ends.
void SDLCALL voicehookremoved(int, void* user) {
  std::lock_guard<std::mutex> guard(mixer().lock);
  static_cast<Channel*>(user)->effectattached = false;
}

void SDLCALL countframes(void*, Uint8*, int bytes) {
  Mixer& m = mixer();
  m.frames += static_cast<uint64_t>(bytes) / (sizeof(int16_t) * m.outchannels);
}

bool openoutput(int freq) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudioDevice(freq, AUDIO_S16SYS, 2, BLOCK_FRAMES, nullptr, 0) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// With no usable output (no sound card, a driver that fails), SDL's dummy
// driver runs the mix in real time and throws it away.
bool opensilentoutput(int freq) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  bool ok = openoutput(freq);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return ok;
}

void growmixchannels(int count) {
  Mixer& m = mixer();
  Mix_AllocateChannels(count);
  for (int i = count - 1; i >= m.mixchannels; --i) m.freemixchannels.push_back(i);
  m.mixchannels = count;
}

}  // namespace

// Never destroyed: the sound manager, itself a single instance, shuts the
// output down from its destructor at process exit, after this would be gone.
Mixer& mixer() {
  static Mixer* instance = new Mixer;
  return *instance;
}

bool onaudiothread() { return inmix; }

int fail(const std::string& why) {
  std::snprintf(lasterror, sizeof lasterror, "%s", why.c_str());
  return 0;
}

void succeed() { lasterror[0] = '\0'; }

Channel* findchannel(DWORD handle) {
  auto it = mixer().channels.find(handle);
  return it == mixer().channels.end() ? nullptr : it->second.get();
}

DWORD newhandle() { return mixer().nexthandle++; }

int takemixchannel() {
  Mixer& m = mixer();
  if (m.freemixchannels.empty()) growmixchannels(m.mixchannels * 2);
  int channel = m.freemixchannels.back();
  m.freemixchannels.pop_back();
  return channel;
}

void givemixchannel(int mixchannel) { mixer().freemixchannels.push_back(mixchannel); }

void startplayback(Channel* c) {
  Mixer& m = mixer();
  // Ends a playback still held (paused, stopped or running); its hook goes with it.
  Mix_HaltChannel(c->mixchannel);
  bool attach = false;
  {
    std::lock_guard<std::mutex> guard(m.lock);
    c->voice.rewind();
    c->state = ChannelState::Playing;
    c->started = true;
    attach = !c->effectattached;
    c->effectattached = true;
  }
  if (attach) Mix_RegisterEffect(c->mixchannel, voicehook, voicehookremoved, c);
  if (Mix_PlayChannel(c->mixchannel, c->chunk, c->loop ? -1 : 0) < 0) {
    Mix_UnregisterEffect(c->mixchannel, voicehook);
    std::lock_guard<std::mutex> guard(m.lock);
    c->state = ChannelState::Stopped;
    c->started = false;
    c->effectattached = false;
  }
}

void destroychannel(std::unique_ptr<Channel> c) {
  Mix_HaltChannel(c->mixchannel);
  // Halting removes the hook in SDL_mixer; unregistering covers a channel that
  // was never played.
  Mix_UnregisterAllEffects(c->mixchannel);
  givemixchannel(c->mixchannel);
  // Halted, the channel's chunk is no longer read by the audio thread.
  if (c->sample == 0 && c->chunk) releasesound(c->chunk);
}

}  // namespace audio

using namespace audio;

const char* audio_lasterror() { return audio::lasterror; }

namespace {

BOOL openmixer(int device, DWORD freq) {
  Mixer& m = mixer();
  if (onaudiothread()) return fail("the output cannot be opened from a sync callback");
  if (m.open) return fail("the output is already open");
  int rate = freq > 0 ? static_cast<int>(freq) : 44100;
  bool ok = (device != 0 && openoutput(rate)) || opensilentoutput(rate);
  if (!ok) return fail(std::string("no audio output: ") + Mix_GetError());
  Mix_Init(MIX_INIT_MP3);
  Uint16 format = 0;
  Mix_QuerySpec(&m.rate, &format, &m.outchannels);
  keepsoundsfor(m.rate, m.outchannels);
  m.frames = 0;
  m.mixchannels = 0;
  m.freemixchannels.clear();
  growmixchannels(FIRST_MIXCHANNELS);
  Mix_SetPostMix(countframes, nullptr);
  {
    std::lock_guard<std::mutex> guard(m.lock);
    m.open = true;
  }
  succeed();
  return TRUE;
}

BOOL closemixer() {
  Mixer& m = mixer();
  if (onaudiothread()) return fail("the output cannot be closed from a sync callback");
  if (!m.open) return fail("the output is not open");
  Mix_HaltChannel(-1);
  std::map<DWORD, std::unique_ptr<Channel>> channels;
  std::map<DWORD, Sample> samples;
  {
    std::lock_guard<std::mutex> guard(m.lock);
    channels.swap(m.channels);
    samples.swap(m.samples);
    m.open = false;
  }
  for (auto& [handle, channel] : channels) destroychannel(std::move(channel));
  for (auto& [handle, sample] : samples) releasesound(sample.chunk);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m.rate = m.outchannels = 0;
  m.mixchannels = 0;
  m.freemixchannels.clear();
  succeed();
  return TRUE;
}

}  // namespace

BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND, const void*) {
  TAudioCall call = callof("BASS_Init");
  call.flags = static_cast<DWORD>(device);
  call.value = static_cast<float>(freq);
  return recorded(call, openmixer(device, freq));
}

BOOL BASS_Free() { return recorded(callof("BASS_Free"), closemixer()); }
