// File steps of the data builder: the files one step makes, held until the
// step has finished, and writing them so that no file is ever left half made.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace databuilder {

struct TOutputFile {
  std::string bytes;
  // A file that the game writes itself once it exists (the save game, the
  // lights files): the builder leaves the game's version alone until the
  // content it comes from changes.
  bool gamewritten = false;
};

// What one step makes, by path below the data folder ("level1/meshes/floor.mesh").
// A step adds every file first; the builder writes them only when the step
// finished without a fault, so that a step writes all of its files or none.
class COutputs {
 public:
  void add(const std::string& path, std::string bytes);
  void add(const std::string& path, const std::vector<uint8_t>& bytes);
  void addgamewritten(const std::string& path, std::string bytes);
  bool has(const std::string& path) const { return files.count(path) != 0; }

  std::map<std::string, TOutputFile> files;
};

bool readfile(const std::string& path, std::string* bytes);
bool exists(const std::string& path);
// Writes the bytes when the file does not hold them already: into a temporary
// file beside it, which is then renamed over it, so that a failure keeps the
// old file and nothing ever reads a half-written one. Makes the folders on the way.
bool writefile(const std::string& path, const std::string& bytes);

// Whether a content file is a description that a builder step turns into data
// ("*.build.xml"); copies leave those out.
bool builderinput(const std::string& relativePath);
// Whether a data-relative path is one that the game writes itself.
bool gamewrites(const std::string& relativePath);
// Adds every file below a content folder to the outputs under the prefix (a
// data-relative folder), the game's own files as game-written, descriptions
// left out. False with the reason when a file cannot be read.
bool copyfolder(const std::string& from, const std::string& prefix, COutputs* outputs, std::string* errors);

}  // namespace databuilder
