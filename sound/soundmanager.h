// Placeholder for the sound manager, which the sound issue builds: it records
// the loads and shutdowns that the game flow asks for.
#pragma once

class CSoundManager {
 public:
  static CSoundManager& getinstance();
  void load() { ++loads; }
  void shutdown() { ++shutdowns; }

  int loads = 0;
  int shutdowns = 0;
};
