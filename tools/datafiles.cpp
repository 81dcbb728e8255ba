#include "tools/datafiles.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace databuilder {

bool readfile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *bytes = s.str();
  return true;
}

bool writeifchanged(const std::string& path, const std::string& bytes) {
  std::string old;
  if (readfile(path, &old) && old == bytes) return true;
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "cannot write " << path << "\n";
    return false;
  }
  return true;
}

bool gamewrites(const std::string& relativePath) {
  fs::path p(relativePath);
  std::string name = p.filename().string();
  return relativePath == "config/savegame.xml" || name == "lights.xml" || relativePath == "particles.xml";
}

bool exists(const std::string& path) { return fs::exists(path); }

bool builderinput(const std::string& relativePath) {
  const std::string suffix = ".build.xml";
  return relativePath.size() >= suffix.size() &&
         relativePath.compare(relativePath.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool copytree(const std::string& from, const std::string& to) {
  bool ok = true;
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    std::string relative = fs::relative(entry.path(), from).generic_string();
    std::string target = (fs::path(to) / relative).string();
    if (builderinput(relative) || (gamewrites(relative) && fs::exists(target))) continue;
    std::string bytes;
    if (!readfile(entry.path().string(), &bytes)) {
      std::cerr << "cannot read " << entry.path() << "\n";
      ok = false;
      continue;
    }
    ok = writeifchanged(target, bytes) && ok;
  }
  return ok;
}

}  // namespace databuilder
