// The script functions of reporting, the game's flow and the world's debug switches.
#include <vector>

#include "app/gsengine.h"  // scripts end the level and reach the in-level state
#include "core/numbertext.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "scripting/reportlines.h"
#include "scripting/scriptfunctions.h"
#include "scripting/scriptmanager.h"
#include "scripting/scriptprints.h"
#include "scripting/scriptstatechange.h"
#include "world/gameworld.h"

namespace scriptfunctions {

namespace {

constexpr unsigned int warprooms = 10;
constexpr unsigned int enemyrooms = 9;
constexpr float degreestoradians = 0.017453292f;

// Changes the controller's state when it has that state; a state that was
// never registered would end the process, so it is refused with the red line
// of a script's own change of state.
void changestateifknown(aicontroller* controller, const std::string& owner, const std::string& state) {
  if (controller && scriptacceptsstate(controller, owner, state)) controller->changestate(state);
}

}  // namespace

void write(const std::string& text) {
  if (!text.empty()) reportwrite(text);
}

void print(const std::string& text, int height, const std::string& face) {
  const std::string most = ::itos(CScriptPrints::maxheight);
  if (!CScriptPrints::fitsheight(height))
    reportfailed("Cannot print with font height " + ::itos(height) + ": it must be 1 to " + most + " or -1 to -" + most);
  else if (!CScriptPrints::getinstance().add(text, height, face))
    reportfailed("Cannot print: too many texts for one frame");
}

int exec(const std::string& name) {
  int result = CScriptManager::getinstance().callfunction(SCRIPT_PLAINCALL, name);
  if (result == 0)
    reportok("Function '" + name + "' ran succesfully");
  else
    reportfailed("Function '" + name + "' ran with errors");
  return result;
}

void delay(const std::string& chunk, unsigned long ms) {
  // Delays are 32-bit millisecond counts; the interface's conversion keeps ms within them.
  CScriptManager::getinstance().queuedelayedcall(chunk, static_cast<uint32_t>(ms));
  reportok("Waiting " + ::ftos(static_cast<float>(ms)) + " ms before executing instruction...");
}

unsigned int getlevel() {
  int level = GSEngine::getinstance().level;
  reportok("Current room is " + ::itos(level));
  return static_cast<unsigned int>(level);
}

D3DXVECTOR3 getwarppoint(int room) {
  if (room < 0 || static_cast<unsigned int>(room) >= warprooms) {
    reportfailed("No warp point for room " + ::itos(room) + ": rooms are 0 to 9");
    return D3DXVECTOR3(0, 0, 0);
  }
  return GSEngine::getinstance().warppoints[room];
}

void warp(unsigned int room) {
  if (room >= warprooms) {
    reportfailed("Not warped: invalid room number");
    return;
  }
  Player* heroine = CGameWorld::getinstance().heroine;
  if (!heroine) {
    reportfailed("Not warped: the level has no player yet");
    return;
  }
  heroine->moveandturn(GSEngine::getinstance().warppoints[room], 0);
  // On foot her position is read back from her body every frame: the body
  // goes with her, or she would be back where she was.
  heroine->placebody();
  changestateifknown(heroine->getaicontroller(), heroine->name, "idle");
  reportok("Warped succesfully to room " + ::itos(static_cast<int>(room)) + "!");
}

void nextroom() { GSEngine::getinstance().finished = true; }

void youwin() { GSEngine::getinstance().youwin = true; }

void savecheckpoint(const D3DXVECTOR3& position, float yaw, float life, float special, int camera) {
  CGameWorld::getinstance().savegame.save(position, yaw * degreestoradians, life, special, camera);
  reportok("Saved checkpoint position at (" + ::ftos(position.x) + ", " + ::ftos(position.y) + ", " +
           ::ftos(position.z) + ")");
}

void togshaders() {
  bool& on = CGameWorld::getinstance().shadersenabled;
  on = !on;
  reportok(on ? "Shaders enabled!" : "Shaders disabled!");
}

void togstats() {
  bool& on = CGameWorld::getinstance().statsenabled;
  on = !on;
  reportok(on ? "Stats enabled!" : "Stats disabled!");
}

void togscene() {
  bool& on = CGameWorld::getinstance().collisionwalls;
  on = !on;
  reportok(on ? "Collision walls enabled!" : "Collision walls disabled!");
}

void togenemies(int room) {
  // An unsigned comparison, so negative rooms are refused too.
  if (static_cast<unsigned int>(room) >= enemyrooms) {
    reportfailed("Invalid room number");
    return;
  }
  CGameWorld::getinstance().enemiesenabled = true;
  reportok("Enemies of room " + ::itos(room) + " enabled!");
}

void explodeallminions() {
  // A controller's "dead" state may queue its minion for removal; the walk
  // goes over the list as it stood.
  std::vector<Minion*> minions = CGameWorld::getinstance().minions;
  for (Minion* minion : minions) changestateifknown(minion->getaicontroller(), minion->name, "dead");
  reportok("All minions have been exploded and removed. Yippie ya!");
}

}  // namespace scriptfunctions
