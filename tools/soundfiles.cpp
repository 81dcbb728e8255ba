#include "tools/soundfiles.h"

#include <iostream>

#include "sound/soundtable.h"
#include "tools/datafiles.h"
#include "tools/soundencode.h"
#include "tools/soundsynth.h"

namespace databuilder {

bool writesounds(const std::string& folder, double musicseconds) {
  bool ok = true;
  for (int track = 0; track < SOUND_MUSICCOUNT; ++track) {
    std::string mp3 = encodemp3(synthmusic(track, musicseconds), MUSIC_RATE);
    const std::string path = folder + "/" + SOUND_MUSICTRACKS[track] + ".mp3";
    if (mp3.empty()) {
      std::cerr << "cannot make " << path << "\n";
      ok = false;
      continue;
    }
    ok = writeifchanged(path, mp3) && ok;
  }
  for (int slot = 0; slot < SOUND_SLOTCOUNT; ++slot) {
    TEffectLoad how = effectload(slot);
    if (how == TEffectLoad::None) continue;
    const std::string name = SOUND_SLOTNAMES[slot];
    std::string wav = encodewav8(syntheffect(name, how == TEffectLoad::Loop), EFFECT_RATE);
    ok = writeifchanged(folder + "/" + name + ".wav", wav) && ok;
  }
  return ok;
}

}  // namespace databuilder
