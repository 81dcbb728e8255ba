// Makes the game's data folder from the hand-written content.
//   mossvale_databuilder <content folder> <data folder> --glslang <glslangValidator>
#include <iostream>
#include <string>

#include "tools/datafiles.h"
#include "tools/effectbuilder.h"
#include "tools/soundfiles.h"
#include "tools/soundsynth.h"

int main(int argc, char** argv) {
  if (argc != 5 || std::string(argv[3]) != "--glslang") {
    std::cerr << "usage: mossvale_databuilder <content folder> <data folder> --glslang <glslangValidator>\n";
    return 2;
  }
  const std::string content = argv[1];
  const std::string data = argv[2];
  bool ok = databuilder::copytree(content + "/config", data + "/config");
  for (int level = 1; level <= 6; ++level) {
    const std::string folder = "/level" + std::to_string(level);
    ok = databuilder::copytree(content + folder, data + folder) && ok;
  }
  std::string errors;
  if (!databuilder::buildeffects(content + "/effects", data + "/effects.fxo", argv[4], &errors)) {
    std::cerr << "The effect file was not made:\n" << errors;
    ok = false;
  }
  ok = databuilder::writesounds(data + "/sound", databuilder::MUSIC_SECONDS) && ok;
  return ok ? 0 : 1;
}
