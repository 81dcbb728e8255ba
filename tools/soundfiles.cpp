/*
 * Synthesises the music tracks and effects named in the sound tables, encodes them and adds them
 * to the outputs. makesounds works in memory only, while writesounds calls it and puts the results
 * on disk, including those made when some track failed.
 */
#include "tools/soundfiles.h"

#include <iostream>

#include "sound/soundtable.h"
#include "tools/soundencode.h"
#include "tools/soundsynth.h"

namespace databuilder {

bool makesounds(double musicseconds, COutputs* outputs, std::string* errors) {
  bool ok = true;
  for (int track = 0; track < SOUND_MUSICCOUNT; ++track) {
    std::string mp3 = encodemp3(synthmusic(track, musicseconds), MUSIC_RATE);
    const std::string path = std::string("sound/") + SOUND_MUSICTRACKS[track] + ".mp3";
    if (mp3.empty()) {
      *errors += path + ": the music cannot be encoded\n";
      ok = false;
      continue;
    }
    outputs->add(path, std::move(mp3));
  }
  for (int slot = 0; slot < SOUND_SLOTCOUNT; ++slot) {
    TEffectLoad how = effectload(slot);
    if (how == TEffectLoad::None) continue;
    const std::string name = SOUND_SLOTNAMES[slot];
    outputs->add("sound/" + name + ".wav", encodewav8(syntheffect(name, how == TEffectLoad::Loop), EFFECT_RATE));
  }
  return ok;
}

bool writesounds(const std::string& folder, double musicseconds) {
  COutputs outputs;
  std::string errors;
  bool ok = makesounds(musicseconds, &outputs, &errors);
  if (!errors.empty()) std::cerr << errors;
  // The folder given already stands for "sound", so that prefix is cut from each path. writefile
  // comes before the && so that one failure does not keep later files from being written.
  for (const auto& [path, file] : outputs.files)
    ok = writefile(folder + "/" + path.substr(std::string("sound/").size()), file.bytes) && ok;
  return ok;
}

}  // namespace databuilder
