/*
 * Gathers the builder's output as bytes under data-relative paths in COutputs, and holds the file
 * reading and writing around it. copyfolder walks a content folder, leaves out the builder's own
 * inputs and adds the rest, marking those that the game writes itself so that the mark travels
 * with the bytes. writefile leaves a file alone when its content already matches.
 */
#include "tools/datafiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/filereplace.h"

namespace fs = std::filesystem;

namespace databuilder {

void COutputs::add(const std::string& path, std::string bytes) { files[path] = {std::move(bytes), false}; }

void COutputs::add(const std::string& path, const std::vector<uint8_t>& bytes) {
  add(path, std::string(bytes.begin(), bytes.end()));
}

void COutputs::addgamewritten(const std::string& path, std::string bytes) {
  files[path] = {std::move(bytes), true};
}

bool readfile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *bytes = s.str();
  // An empty file is no failure: it gives an empty string and true.
  return !in.bad();
}

bool exists(const std::string& path) { return fs::exists(path); }

bool writefile(const std::string& path, const std::string& bytes) {
  std::string old;
  if (readfile(path, &old) && old == bytes) return true;
  std::error_code failed;
  // create_directories also returns false when the folders already exist, so the error code
  // decides here, not the result.
  fs::create_directories(fs::path(path).parent_path(), failed);
  return !failed && replacefile(path, bytes);
}

bool gamewrites(const std::string& relativePath) {
  const std::string name = fs::path(relativePath).filename().string();
  return relativePath == "config/savegame.xml" || name == "lights.xml" || relativePath == "particles.xml";
}

bool builderinput(const std::string& relativePath) {
  const std::string suffix = ".build.xml";
  // The size test must come first: on a path shorter than the suffix the subtraction would wrap
  // around.
  return relativePath.size() >= suffix.size() &&
         relativePath.compare(relativePath.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool copyfolder(const std::string& from, const std::string& prefix, COutputs* outputs, std::string* errors) {
  if (!fs::is_directory(from)) {
    *errors += from + ": the folder does not exist\n";
    return false;
  }
  bool ok = true;
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), from).generic_string();
    if (builderinput(relative)) continue;
    const std::string target = prefix.empty() ? relative : prefix + "/" + relative;
    std::string bytes;
    if (!readfile(entry.path().string(), &bytes)) {
      *errors += entry.path().string() + ": cannot be read\n";
      // The walk goes on, so that one run can report several unreadable files.
      ok = false;
      continue;
    }
    // The test needs the prefix: savegame.xml copied under "config" becomes config/savegame.xml,
    // which is the game's, while the relative path alone would not match.
    if (gamewrites(target)) outputs->addgamewritten(target, std::move(bytes));
    else outputs->add(target, std::move(bytes));
  }
  return ok;
}

}  // namespace databuilder
