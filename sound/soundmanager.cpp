/*
 * Keeps BASS handles in maps keyed by name, which load fills and shutdown empties, so a request is
 * a lookup and an unknown name does nothing. Effects start through playeffect; fades of the
 * playing track go through slidecurrent, which finds it by the name in current. The callback
 * endofstream runs on the audio thread and compares handles with the atomic currentstream instead.
 * playmusic has to update both, in a set order.
 */
#include "sound/soundmanager.h"

#include <cstdint>
#include <iterator>

#include "core/crand.h"
#include "core/debugprint.h"

std::atomic<HSTREAM> CSoundManager::currentstream{0};

namespace {

constexpr DWORD EFFECT_FLAGS = BASS_SAMPLE_8BITS | BASS_SAMPLE_OVER_POS;
constexpr DWORD LOOPED_EFFECT_FLAGS = BASS_SAMPLE_8BITS | BASS_SAMPLE_LOOP | BASS_SAMPLE_OVER_POS;
constexpr DWORD EFFECT_PLAYBACKS = 20;

void reportfailure(const std::string& path) {
  debugprint("Sound: cannot load " + path + ": " + audio_lasterror() + "\n");
}

}  // namespace

CSoundManager& CSoundManager::getinstance() {
  static CSoundManager instance;
  return instance;
}

CSoundManager::CSoundManager() : folder(".\\data\\sound\\"), effectvolume(1.0f), musicvolume(0.0f) {
  for (int i = 0; i < SOUND_SLOTCOUNT; ++i) slots[i] = SOUND_SLOTNAMES[i];
}

CSoundManager::~CSoundManager() { shutdown(); }

void CSoundManager::load() {
  // On a repeated load BASS_Init fails because the device is already open; outputopen is still
  // true then, so no missing output is reported.
  if (BASS_Init(1, 44100, 0, nullptr, nullptr)) {
    outputopen = true;
  } else if (!outputopen) {
    debugprint(std::string("Sound: no audio output, the game runs without sound: ") +
               audio_lasterror() + "\n");
  }
  current.clear();
  currentstream = 0;
  for (const char* name : SOUND_MUSICTRACKS) {
    const std::string path = folder + name + ".mp3";
    HSTREAM stream = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_LOOP);
    if (!stream && outputopen) reportfailure(path);
    // A failed track is stored too, with stream 0: playmusic still accepts its name and fades the
    // old track out into silence.
    musics[name] = {stream, 0};
  }
  for (int slot = 0; slot < SOUND_SLOTCOUNT; ++slot) {
    // The name comes from slots but the kind from the constant table, so changing an entry of
    // slots changes the file loaded, not how it is loaded.
    const std::string& name = slots[slot];
    switch (effectload(slot)) {
      case TEffectLoad::None: break;
      case TEffectLoad::Once: effects[name] = loadeffect(name, EFFECT_FLAGS); break;
      case TEffectLoad::Loop: effects[name] = loadeffect(name, LOOPED_EFFECT_FLAGS); break;
      case TEffectLoad::Random: randomgroup[name] = loadeffect(name, EFFECT_FLAGS); break;
    }
  }
  effectvolume = 1.0f;
  musicvolume = 1.0f;
}

CSoundManager::TEffect CSoundManager::loadeffect(const std::string& name, DWORD flags) {
  const std::string path = folder + name + ".wav";
  HSAMPLE sample = BASS_SampleLoad(FALSE, path.c_str(), 0, 0, EFFECT_PLAYBACKS, flags);
  if (!sample) {
    if (outputopen) reportfailure(path);
    return {0, 0};
  }
  // The channel is taken once and kept, which is what makes a second play restart the effect.
  return {sample, BASS_SampleGetChannel(sample, TRUE)};
}

void CSoundManager::shutdown() {
  currentstream = 0;
  for (auto& [name, track] : musics) BASS_StreamFree(track.first);
  // The random group goes too: its handles die with the output.
  for (auto* group : {&effects, &randomgroup})
    for (auto& [name, effect] : *group) {
      BASS_ChannelStop(effect.second);
      BASS_SampleFree(effect.first);
    }
  // Also releases the copies that a repeated load left without a map entry. The maps are emptied
  // after it because their handles are now dead.
  BASS_Free();
  outputopen = false;
  musics.clear();
  effects.clear();
  randomgroup.clear();
}

void CSoundManager::playeffect(const TEffect& effect) {
  // Set at each start, so a new effectvolume reaches an effect only when it is next played.
  BASS_ChannelSetAttribute(effect.second, BASS_ATTRIB_VOL, effectvolume);
  BASS_ChannelPlay(effect.second, TRUE);
}

void CSoundManager::playsound(const std::string& name) {
  auto it = effects.find(name);
  if (it != effects.end()) playeffect(it->second);
}

void CSoundManager::pausesound(const std::string& name) {
  auto it = effects.find(name);
  if (it != effects.end()) BASS_ChannelPause(it->second.second);
}

void CSoundManager::stopsound(const std::string& name) {
  auto it = effects.find(name);
  if (it != effects.end()) BASS_ChannelStop(it->second.second);
}

void CSoundManager::playrandomsound() {
  if (randomgroup.empty()) return;
  int r = crand();
  auto it = randomgroup.begin();
  // The remainder picks by name order: with two effects loaded, 5 % 2 = 1 gives the second.
  std::advance(it, r % static_cast<int>(randomgroup.size()));
  playeffect(it->second);
}

void CSoundManager::playmusic(const std::string& name) {
  if (name == current) return;
  auto it = musics.find(name);
  if (it == musics.end()) return;
  HSTREAM stream = it->second.first;
  // Current before anything plays: from here on the end callback stops the old
  // track and leaves the new one alone.
  currentstream = stream;
  BASS_ChannelPlay(stream, FALSE);
  BASS_ChannelSetAttribute(stream, BASS_ATTRIB_VOL, 0.0f);
  BASS_ChannelSlideAttribute(stream, BASS_ATTRIB_VOL, musicvolume, 5000);
  BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, endofstream,
                      reinterpret_cast<void*>(static_cast<uintptr_t>(stream)));
  // Must come before current changes, since slidecurrent looks the old track up by that name;
  // afterwards it would fade out the new one. For the first track current is empty, nothing is
  // found and nothing fades.
  slidecurrent(0.0f, 3000);
  current = name;
}

void CSoundManager::slidecurrent(float volume, DWORD time) {
  auto it = musics.find(current);
  if (it != musics.end()) BASS_ChannelSlideAttribute(it->second.first, BASS_ATTRIB_VOL, volume, time);
}

// As current stays, playmusic with the same name returns early; restoremusic is what brings the
// track back.
void CSoundManager::fadeoutmusic(const std::string&) { slidecurrent(0.0f, 3000); }

void CSoundManager::duckmusic() { slidecurrent(musicvolume * 0.01f, 2000); }

void CSoundManager::restoremusic() { slidecurrent(musicvolume, 500); }

void CSoundManager::setmusiclevel(float factor) { slidecurrent(musicvolume * factor, 2000); }

// Runs on the audio thread whenever a track passes its end: a track that is no
// longer current stops there, so a faded-out track goes quiet for good.
void CALLBACK CSoundManager::endofstream(HSYNC, DWORD, DWORD, void* user) {
  HSTREAM stream = static_cast<HSTREAM>(reinterpret_cast<uintptr_t>(user));
  // After a change from one track to another, the old stream differs from currentstream and stops
  // at its end; the current one loops on.
  if (stream != currentstream.load()) BASS_ChannelStop(stream);
}
