// The sample level the benchmarks measure: the busiest, the one whose scene
// file places the most objects. Read from build/data, where the builder made it.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline int objectsinscene(int level) {
  std::ifstream file("data/level" + std::to_string(level) + "/scene.xml");
  std::stringstream text;
  text << file.rdbuf();
  const std::string s = text.str();
  int count = 0;
  for (size_t at = s.find("<object "); at != std::string::npos; at = s.find("<object ", at + 1)) ++count;
  return count;
}

inline int busiestlevel() {
  int best = 1, most = -1;
  for (int level = 1; level <= 6; ++level) {
    int n = objectsinscene(level);
    if (n > most) most = n, best = level;
  }
  return best;
}
