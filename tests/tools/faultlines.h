// Whether a builder's fault text holds a line that begins with the place
// ("file:line: ") and says what it should.
#pragma once

#include <sstream>
#include <string>

inline bool faultat(const std::string& faults, const std::string& place, const std::string& what) {
  std::istringstream in(faults);
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, place.size(), place) == 0 && line.find(what) != std::string::npos) return true;
  return false;
}
