// The script functions of sound, music and the HUD.
#include "render/hudmanager.h"
#include "scripting/reportlines.h"
#include "scripting/scriptfunctions.h"
#include "sound/soundmanager.h"

namespace scriptfunctions {

namespace {

CSoundManager& sound() { return CSoundManager::getinstance(); }
CHudManager& hud() { return CHudManager::getinstance(); }

}  // namespace

// The sound manager ignores names it does not hold, so these report success whatever the name.
void playsound(const std::string& name) {
  sound().playsound(name);
  reportok("Sound " + name + " played");
}

void pausesound(const std::string& name) {
  sound().pausesound(name);
  reportok("Sound " + name + " paused");
}

void playmusic(const std::string& name) {
  sound().playmusic(name);
  reportok("Music " + name + " played");
}

void setmusiclevel(float factor) { sound().setmusiclevel(factor); }

void showhud() {
  hud().showhud();
  reportok("HUD shown");
}

void hidehud() {
  hud().hidehud();
  reportok("HUD hidden");
}

void showrollercoasterhud() {
  hud().showrollercoaster();
  reportok("Rollercoaster HUD shown");
}

void hiderollercoasterhud() {
  hud().hiderollercoaster();
  reportok("Rollercoaster HUD hidden");
}

// The music steps back and the steps stop while the tips are read.
void showtips() {
  sound().setmusiclevel(0.3f);
  sound().playsound("Paper turn");
  sound().pausesound("steps");
  hud().showtips();
  reportok("Tips shown");
}

void hidetips() {
  sound().setmusiclevel(1.0f);
  sound().playsound("Paper shifting");
  hud().hidetips();
  reportok("Tips hidden");
}

void addtips(const std::string& kind) {
  if (kind == "combat")
    hud().addcombattips();
  else if (kind == "lever")
    hud().addlevertips();
  else if (kind == "flower")
    hud().addflowertips();
  else if (kind == "other")
    hud().addothertips();
}

}  // namespace scriptfunctions
