// Reads the three configuration files of ".\data\config\" at start-up: the
// window settings ("window.txt"), the enemies' combat tuning ("combat.xml")
// and the level of the save game ("savegame.xml").
#pragma once

#include <string>
#include <utility>

#include "core/combatparams.h"
#include "core/gameparams.h"
#include "core/xmlparser.h"

class GameParamsReader : public CXMLParser {
 public:
  explicit GameParamsReader(const std::string& folder);

  // Reads window, combat and savegame in that order. A missing or broken file
  // leaves the values that the earlier steps set.
  std::pair<GameParams, CombatParams> load();

  void startelement(const std::string& name, const CXMLAttributes& attributes) override;

 private:
  void readwindow(const std::string& name, const CXMLAttributes& attributes);
  void readcombat(const std::string& name, const CXMLAttributes& attributes);
  void readsavegame(const std::string& name, const CXMLAttributes& attributes);

  std::string folder;
  GameParams params;
  CombatParams combat;
  // The file being read: "window", "combat" or "savegame".
  std::string stem;
};
