/*
 * Reads and writes the build record as lines of a kind, a name and a fingerprint. Saving puts a
 * step's line before the lines of its files, and loading depends on that order, since a file line
 * belongs to the last step read. A line that does not fit empties both maps and ends the reading,
 * so no half-read record is left.
 */
#include "tools/buildmanifest.h"

#include <cstdio>
#include <sstream>

#include "tools/datafiles.h"

namespace databuilder {

std::string fingerprint(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  // Bytes are taken as unsigned, so that values above 127 change the low eight bits alone on any
  // platform.
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

void CBuildManifest::load(const std::string& path) {
  steps.clear();
  sources.clear();
  std::string text;
  if (!readfile(path, &text)) return;
  std::istringstream in(text);
  std::string line;
  // Points into the map, whose elements do not move when others are added. While it is null a file
  // line counts as malformed.
  TStepRecord* current = nullptr;
  while (std::getline(in, line)) {
    // Paths may hold blanks ("sound/Big drum.wav"): the fingerprint is the last word.
    const size_t first = line.find(' '), last = line.rfind(' ');
    if (first == std::string::npos || last == first) {
      steps.clear();
      sources.clear();
      return;
    }
    // In "file sound/Big drum.wav 41aa" the name runs from the first blank to the last and keeps
    // the one inside it.
    const std::string kind = line.substr(0, first), name = line.substr(first + 1, last - first - 1),
                      print = line.substr(last + 1);
    if (kind == "step") {
      current = &steps[name];
      current->fingerprint = print;
    } else if (kind == "file" && current) {
      current->files[name] = print;
    } else if (kind == "source") {
      sources[name] = print;
    } else {
      steps.clear();
      sources.clear();
      return;
    }
  }
}

bool CBuildManifest::save(const std::string& path) const {
  std::string text;
  for (const auto& [name, record] : steps) {
    text += "step " + name + " " + record.fingerprint + "\n";
    for (const auto& [file, print] : record.files) text += "file " + file + " " + print + "\n";
  }
  for (const auto& [file, print] : sources) text += "source " + file + " " + print + "\n";
  return writefile(path, text);
}

}  // namespace databuilder
