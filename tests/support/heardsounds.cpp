/*
 * Rebuilds the map from handle to effect name on each call, then turns the recorded calls into
 * text in the order they were made.
 */
#include "tests/support/heardsounds.h"

#include <cstdio>
#include <map>

#include "platform/testing/audio.h"
#include "sound/soundmanager.h"

std::vector<std::string> heardsounds() {
  CSoundManager& sound = CSoundManager::getinstance();
  std::map<DWORD, std::string> names;
  for (auto& [name, effect] : sound.effects) names[effect.second] = name;
  std::vector<std::string> heard;
  for (const TAudioCall& call : testing_audiocalls()) {
    // Handles that belong to no effect are skipped; the count check also keeps the lookup from
    // adding empty names.
    if (call.function == "BASS_ChannelPlay" && names.count(call.handle))
      heard.push_back("play " + names[call.handle]);
    else if (call.function == "BASS_ChannelPause" && names.count(call.handle))
      heard.push_back("pause " + names[call.handle]);
    else if (call.function == "BASS_ChannelSlideAttribute" && call.time == 2000) {
      char level[16];
      // With musicvolume 0.8, a slide to 0.4 reads "music 0.5".
      std::snprintf(level, sizeof level, "%.1f", call.value / sound.musicvolume);
      heard.push_back(std::string("music ") + level);
    }
  }
  testing_clearaudiocalls();
  return heard;
}
