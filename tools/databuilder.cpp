// Makes the game's data folder from the hand-written content.
//   mossvale_databuilder <content folder> <data folder>
#include <iostream>

#include "tools/datafiles.h"
#include "tools/soundfiles.h"
#include "tools/soundsynth.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mossvale_databuilder <content folder> <data folder>\n";
    return 2;
  }
  const std::string content = argv[1];
  const std::string data = argv[2];
  bool ok = databuilder::copytree(content + "/config", data + "/config");
  for (int level = 1; level <= 6; ++level) {
    const std::string folder = "/level" + std::to_string(level);
    ok = databuilder::copytree(content + folder, data + folder) && ok;
  }
  // Placeholder effect file until the graphics issue compiles the real one.
  ok = databuilder::writeifchanged(data + "/effects.fxo", "mossvale effect placeholder\n") && ok;
  ok = databuilder::writesounds(data + "/sound", databuilder::MUSIC_SECONDS) && ok;
  return ok ? 0 : 1;
}
