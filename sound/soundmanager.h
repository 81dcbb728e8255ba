// Placeholder for the sound manager, which the sound issue builds: it records
// the loads, shutdowns and effect and music requests that the game asks for,
// so that the game flow and the in-level controls can be followed in tests.
#pragma once

#include <string>
#include <vector>

class CSoundManager {
 public:
  static CSoundManager& getinstance();
  void load() { ++loads; }
  void shutdown() { ++shutdowns; }
  void playsound(const std::string& name) { requests.push_back("play " + name); }
  void pausesound(const std::string& name) { requests.push_back("pause " + name); }
  void setmusiclevel(float factor) { requests.push_back("music " + std::to_string(factor)); }

  int loads = 0;
  int shutdowns = 0;
  // "play <name>", "pause <name>", "music <factor>", in the order asked.
  std::vector<std::string> requests;
};
