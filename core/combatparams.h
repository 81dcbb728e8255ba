// The enemies' combat tuning, read from "combat.xml" at start-up and read by
// the enemy controllers. Every field starts at its default.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// Controller state -> animation name, as the enemies use it without a combat file.
std::map<std::string, std::string> defaultcombatanimations();

struct CombatParams {
  std::string initstate = "idle";
  float fov = 0.7853982f;  // radians (45 degrees)
  float length = 10;       // metres
  float shortattack = 1.5f;
  float lightattack = 2.9f;
  float heavyattack = 3.5f;
  float upwardattack = 5;
  float contact = 4;
  float scape = 7;
  float help = 10;
  float aerial = 2;
  float highness = 3.5f;         // metres
  float floatduration = 8000;    // ms
  float inconduration = 3000;    // ms
  int32_t maxattackants = 1;
  int32_t maxinring = 4;
  std::map<std::string, std::string> animations = defaultcombatanimations();
  float wanderrot = 4;
  float wandermov = 2;
  float wandertol = 0.5f;
  float preparerot = 4;
  float preparemov = 2;
  float preparetol = 0.5f;
  float facerot = 2;
  float facetol = 1;
  float chaserot = 3;
  float chasemov = 5;
  float attackprob = 30;
  float chasedistance = 5;
};

// Filled with the defaults by static initialisation, then replaced at start-up
// by what the configuration reader returns.
extern CombatParams combatparams;
