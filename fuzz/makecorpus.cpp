// Writes the seed corpus of the fuzz targets: good files of every kind and a
// few damaged ones, made with the game's writers.
//   makecorpus <fuzz/corpus folder>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "fuzzlevel.h"

namespace {

void write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: makecorpus <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  CMeshWriter narrow = fuzzlevel::floormesh(2), wide = fuzzlevel::floormesh(4);
  write(out / "mesh/floor16", narrow.bytes());
  write(out / "mesh/floor32", wide.bytes());
  CMeshWriter skinned = fuzzlevel::floormesh(2);
  skinned.palettes = {{1, 2, 3}, {4}};
  write(out / "mesh/palettes", skinned.bytes());
  write(out / "mesh/cut", narrow.bytes().substr(0, 90));

  const std::string ground = fuzzlevel::groundmesh().bytes();
  write(out / "logicmesh/ground", ground);
  write(out / "logicmesh/cut", ground.substr(0, 70));

  write(out / "scene/full.xml", fuzzlevel::fullscene());
  write(out / "scene/empty.xml", "<scene/>");
  write(out / "scene/cut.xml", fuzzlevel::fullscene().substr(0, 600));
  return 0;
}
