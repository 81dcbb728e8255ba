// Plays the game's music and sound effects. Every track and effect is loaded by
// name; each effect has one channel, so a playing effect is restarted rather than
// doubled; the music cross-fades from track to track, fades out, ducks and comes
// back. Other code names the effect it plays through the fixed table of
// effect-name slots, read by index.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <string>
#include <utility>

#include "platform/audio.h"
#include "sound/soundtable.h"

class CSoundManager {
 public:
  typedef std::pair<HSAMPLE, HCHANNEL> TEffect;

  static CSoundManager& getinstance();
  // The game uses the single instance; tests build their own.
  CSoundManager();
  ~CSoundManager();
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  // Opens the output and loads every track and effect. Called again without a
  // shutdown, it loads new copies in place of the old, which the next shutdown
  // releases with everything else.
  void load();
  // Frees every track and effect and closes the output.
  void shutdown();

  // Restarts the effect from its start at the effect volume; names that are not
  // loaded play nothing.
  void playsound(const std::string& name);
  void pausesound(const std::string& name);
  void stopsound(const std::string& name);
  // Plays one effect of the random group, chosen by the game's generator.
  void playrandomsound();

  // Cross-fades to the track: it rises over 5 s while the old one falls over 3 s
  // and stops at its next end. A request for the current track does nothing.
  void playmusic(const std::string& name);
  // Fades the current track out over 3 s; it stays the current track.
  void fadeoutmusic(const std::string& name);
  void duckmusic();
  void restoremusic();
  // Slides the current track to the music volume times factor over 2 s.
  void setmusiclevel(float factor);

  std::map<std::string, TEffect> effects;
  std::map<std::string, TEffect> randomgroup;
  // Track name to (stream, a second handle that stays 0).
  std::map<std::string, std::pair<HSTREAM, DWORD>> musics;
  std::string current;
  std::array<std::string, SOUND_SLOTCOUNT> slots;
  std::string folder;
  float effectvolume;
  float musicvolume;

 private:
  TEffect loadeffect(const std::string& name, DWORD flags);
  void playeffect(const TEffect& effect);
  void slidecurrent(float volume, DWORD time);
  static void CALLBACK endofstream(HSYNC sync, DWORD channel, DWORD data, void* user);

  // The current track's stream: the one thing of the manager that the end
  // callback reads, on the audio thread.
  static std::atomic<HSTREAM> currentstream;
  bool outputopen = false;
};
