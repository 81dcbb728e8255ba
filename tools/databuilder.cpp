// Makes the game's data folder from the hand-written content.
//   mossvale_databuilder <content folder> <data folder> --glslang <glslangValidator>
#include <iostream>
#include <string>

#include "tools/characterbuilder.h"
#include "tools/datafiles.h"
#include "tools/effectbuilder.h"
#include "tools/meshbuilder.h"
#include "tools/screenimages.h"
#include "tools/soundfiles.h"
#include "tools/soundsynth.h"
#include "tools/texturebuilder.h"

// Makes the parts one after another and carries on after a failure, so one run shows as many
// faults as it can. Exits with 0 if everything was made, 1 if anything failed and 2 for wrong
// arguments.
int main(int argc, char** argv) {
  // Five counts the program name, the two folders, the flag and the compiler's path.
  if (argc != 5 || std::string(argv[3]) != "--glslang") {
    std::cerr << "usage: mossvale_databuilder <content folder> <data folder> --glslang <glslangValidator>\n";
    return 2;
  }
  const std::string content = argv[1];
  const std::string data = argv[2];
  bool ok = databuilder::copytree(content + "/config", data + "/config");
  std::string errors;
  for (int level = 1; level <= 6; ++level) {
    const std::string folder = "/level" + std::to_string(level);
    // The call stands before "&& ok": the other way round, an earlier failure would skip the copy.
    ok = databuilder::copytree(content + folder, data + folder) && ok;
    const std::string meshes = content + folder + "/meshes.build.xml";
    // A level without a mesh description is no failure.
    if (databuilder::exists(meshes)) ok = databuilder::buildlevelmeshes(meshes, data + folder, &errors) && ok;
  }
  ok = databuilder::buildtextures(content + "/textures.build.xml", data + "/textures", &errors) && ok;
  ok = databuilder::buildcharacters(content + "/characters", data + "/characters", &errors) && ok;
  if (!errors.empty()) std::cerr << "Meshes, textures and characters not made:\n" << errors;
  // Cleared so that messages already printed do not appear again under the effect file's heading.
  errors.clear();
  if (!databuilder::buildeffects(content + "/effects", data + "/effects.fxo", argv[4], &errors)) {
    std::cerr << "The effect file was not made:\n" << errors;
    ok = false;
  }
  ok = databuilder::writesounds(data + "/sound", databuilder::MUSIC_SECONDS) && ok;
  ok = databuilder::copytree(content + "/slideshows", data + "/slideshows") && ok;
  std::string imageerrors;
  if (!databuilder::writescreenimages(content + "/screens/images.xml", data + "/textures", &imageerrors)) {
    std::cerr << "The screen images were not all made:\n" << imageerrors;
    ok = false;
  }
  return ok ? 0 : 1;
}
