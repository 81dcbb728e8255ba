/*
 * Builds the default table from controller state to animation name; each call returns a fresh map,
 * so a caller may change its own freely.
 */
#include "core/combatparams.h"

std::map<std::string, std::string> defaultcombatanimations() {
  std::map<std::string, std::string> animations = {
      {"idle", "idle"},         {"wander", "run"}, {"faceplayer", "run"},
      {"chaseplayer", "run"},   {"wait", "run"},   {"combatidle", "dance"},
  };
  for (const char* state : {"contacthub", "avoidplayer", "surroundhub", "attackhub", "processimpact",
                            "processcounter", "combathub"})
    animations[state] = "idle";
  return animations;
}
