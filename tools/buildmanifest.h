// The data builder's record of its last build, kept in the data folder as
// ".manifest": for every step the fingerprint of what it was made from and
// the files it wrote with theirs, and for every file the game writes itself
// the fingerprint of the content it was last copied from. A step whose inputs
// and files are unchanged is not run again.
//
//   step level1 9f0c...            one line per step
//   file level1/scene.xml 41aa...  its files, below the data folder
//   source level1/lights.xml 77e2...
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace databuilder {

// FNV-1a, 64 bits, written as 16 hexadecimal digits.
std::string fingerprint(const std::string& bytes);

struct TStepRecord {
  std::string fingerprint;
  // Data-relative path to the fingerprint of the bytes written.
  std::map<std::string, std::string> files;
};

class CBuildManifest {
 public:
  // An unreadable or malformed record is taken as empty: everything is made again.
  void load(const std::string& path);
  // Written whole through a temporary file.
  bool save(const std::string& path) const;

  std::map<std::string, TStepRecord> steps;
  // Game-written file to the fingerprint of the content copied into it.
  std::map<std::string, std::string> sources;
};

}  // namespace databuilder
