// Placeholder for the scene loader, which the meshes-and-scene issue builds: it
// reads no scene file yet, so a level has no placed objects, logic geometry or
// spawn points; it owns and clears whatever is put in its maps.
#pragma once

#include <map>
#include <string>

class TGameObj;
class TLogicObj;
class TerrainObj;

class CSceneManager {
 public:
  static CSceneManager& getinstance();
  ~CSceneManager();

  // Placeholder: there is no scene file reader yet.
  void load() {}
  // Deletes every placed object and empties the maps.
  void clear();

  std::map<std::string, TGameObj*> objects;
  std::map<std::string, TerrainObj*> terrain;
  std::map<std::string, TLogicObj*> navigation;
};
