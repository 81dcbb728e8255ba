// Writes the seed corpus of the fuzz targets: good files of every kind and a
// few damaged ones, made with the game's writers.
//   makecorpus <fuzz/corpus folder>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "fuzzlevel.h"
#include "platform/d3d/effect_file.h"
#include "platform/image_codec.h"

namespace {

void write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A file that cannot be opened gives an empty string and no error, so its seed comes out empty, or
// holds just the selecting byte where one is put in front.
std::string readfile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample effect file cut down to its first technique and the programs and
// samplers that technique's passes use, so that the seed stays small.
std::string smalleffect(const std::filesystem::path& sample) {
  const std::string whole = readfile(sample);
  EffectFileData data;
  std::string error;
  if (!decodeeffectfile(std::vector<uint8_t>(whole.begin(), whole.end()), &data, &error) || data.techniques.empty())
    return std::string();
  EffectFileData small;
  // The sampler table is copied whole, so samplers keep their positions; programs are picked out
  // and renumbered below.
  small.samplers = data.samplers;
  small.techniques.push_back(data.techniques[0]);
  for (EffectPass& pass : small.techniques[0].passes)
    for (int* program : {&pass.vertexprogram, &pass.fragmentprogram}) {
      // A negative index names no program and stays as it is. Others are renumbered in order of
      // use: a first pass with programs 7 and 9 gets 0 and 1, and a program shared by two passes
      // is stored twice.
      if (*program < 0) continue;
      small.programs.push_back(data.programs[*program]);
      *program = static_cast<int>(small.programs.size()) - 1;
    }
  return text(encodeeffectfile(small));
}

}  // namespace

// Returns 2 for a wrong argument count and 1 when the sample effect file cannot be used; the seeds
// before that point are on disk by then, the effect and script ones are not.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: makecorpus <corpus folder> <sample data folder (build/data)>\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::filesystem::path data = argv[2];
  CMeshWriter narrow = fuzzlevel::floormesh(2), wide = fuzzlevel::floormesh(4);
  write(out / "mesh/floor16", narrow.bytes());
  write(out / "mesh/floor32", wide.bytes());
  CMeshWriter skinned = fuzzlevel::floormesh(2);
  // One palette for each of the floor's two groups, as the mesh target demands of a mesh that has
  // palettes.
  skinned.palettes = {{1, 2, 3}, {4}};
  write(out / "mesh/palettes", skinned.bytes());
  // Four vertices of eight floats take 128 bytes, so 90 bytes end before the vertex data is
  // complete.
  write(out / "mesh/cut", narrow.bytes().substr(0, 90));

  const std::string ground = fuzzlevel::groundmesh().bytes();
  write(out / "logicmesh/ground", ground);
  write(out / "logicmesh/cut", ground.substr(0, 70));

  write(out / "scene/full.xml", fuzzlevel::fullscene());
  write(out / "scene/empty.xml", "<scene/>");
  // The 600 characters end inside the door's start tag, in the middle of its response value, with
  // the scene element still open.
  write(out / "scene/cut.xml", fuzzlevel::fullscene().substr(0, 600));

  // The readers of the sample data's own files, each with a cut copy.
  const std::string lights = readfile(data / "level1/lights.xml");
  write(out / "lights/level1.xml", lights);
  write(out / "lights/cut.xml", lights.substr(0, lights.size() / 2));
  write(out / "lights/badnumber.xml", "<lights><light name=\"a\" min_radius=\"seven\" color1=\"1 x 0\"/></lights>");
  // The particle definitions: the first three models of the sample file, whole
  // and cut, and a "particle" before any model.
  const std::string particles = readfile(data / "particles.xml");
  size_t third = 0;
  // Each search starts one past the last match, so the third round ends on the third closing tag.
  // That tag has 11 characters, hence third + 11 below; with fewer than three models the search
  // gives npos and the whole file is taken.
  for (int i = 0; i < 3 && third != std::string::npos; ++i) third = particles.find("</ps_model>", third + 1);
  const std::string few = particles.substr(0, third == std::string::npos ? particles.size() : third + 11) +
                          "\r\n</particles>";
  write(out / "particles/three.xml", few);
  write(out / "particles/cut.xml", few.substr(0, few.size() / 2));
  write(out / "particles/orphan.xml", "<particles><particle life_time=\"2\"/><ps_model type=\"a\"/></particles>");
  const std::string weapons = readfile(data / "common/weapons/weapons.xml");
  write(out / "weapons/weapons.xml", weapons);
  write(out / "weapons/cut.xml", weapons.substr(0, weapons.size() / 2));
  write(out / "weapons/straymat.xml", "<weapons><mat diffuse=\"x\"/><weapon name=\"w\" world=\"1,5 0\"/></weapons>");
  const std::string show = readfile(data / "slideshows/intro.xml");
  write(out / "slideshow/intro.xml", show);
  write(out / "slideshow/cut.xml", show.substr(0, show.size() / 2));
  const char* const config[] = {"window.txt", "combat.xml", "savegame.xml"};
  // The leading byte is the raw value 0, 1 or 2, not a digit, and picks the file by its place in
  // the target's own list, so both lists need the same order: 1 picks combat.xml.
  for (char i = 0; i < 3; ++i) write(out / "config" / config[static_cast<int>(i)], std::string(1, i) + readfile(data / "config" / config[static_cast<int>(i)]));
  const std::string list = readfile(data / "characters/Ketrel_flower/Ketrel_flower.xml");
  write(out / "animationlist/flower.xml", list);
  write(out / "animationlist/minion.xml", readfile(data / "characters/minion/minion.xml"));
  write(out / "animationlist/cut.xml", list.substr(0, list.size() / 2));
  // The first byte picks the kind: 0 skeleton, 1 animation, 2 mesh.
  const std::filesystem::path flower = data / "characters/Ketrel_flower";
  write(out / "calfiles/skeleton", std::string(1, 0) + readfile(flower / "Ketrel_flower.csf"));
  write(out / "calfiles/animation", std::string(1, 1) + readfile(flower / "bury.caf"));
  write(out / "calfiles/mesh", std::string(1, 2) + readfile(flower / "Ketrel_flower.cmf"));
  write(out / "calfiles/cutanimation", std::string(1, 1) + readfile(flower / "idle.caf").substr(0, 200));
  write(out / "skinnedmesh/flower", readfile(flower / "Ketrel_flower.smesh"));
  ImageData image;
  image.levels.push_back({4, 4, std::vector<uint8_t>(64, 0x80)});
  // Stepping by 3 through 4-byte pixels moves the changed byte from channel to channel, so
  // neighbouring pixels differ; the largest value, 63 * 4 = 252, still fits a byte.
  for (size_t i = 0; i < 64; i += 3) image.levels[0].bytes[i] = static_cast<uint8_t>(i * 4);
  write(out / "dds/bgra4x4", text(encodedds(image)));
  write(out / "tga/plain4x4", text(encodetga(image, false)));
  write(out / "tga/rle4x4", text(encodetga(image, true)));
  ImageData compressed;
  compressed.format = PixelFormat::DXT1;
  compressed.levels.push_back({4, 4, std::vector<uint8_t>(8, 0x55)});
  // A DXT1 block covers 4x4 pixels in 8 bytes, and a smaller level still takes a whole block.
  compressed.levels.push_back({2, 2, std::vector<uint8_t>(8, 0xaa)});
  compressed.levels.push_back({1, 1, std::vector<uint8_t>(8, 0x0f)});
  write(out / "dds/dxt1mips", text(encodedds(compressed)));
  const std::string effect = smalleffect(data / "effects.fxo");
  if (effect.empty()) {
    std::cerr << "the sample effect file does not read\n";
    return 1;
  }
  write(out / "effectfile/technique", effect);
  write(out / "effectfile/cut", effect.substr(0, effect.size() / 2));
  write(out / "levelscripts/level1.lua", readfile(data / "level1/scripts/level1.lua"));
  write(out / "levelscripts/start.lua", readfile(data / "level1/scripts/start.lua"));
  // The parameter list is not closed, so Lua rejects the file while loading it and runs none of
  // it.
  write(out / "levelscripts/syntaxerror.lua", "function broken( return end");
  return 0;
}
