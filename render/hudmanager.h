// Placeholder for the HUD, which the HUD issue builds: it keeps the shown
// flags of the four layers, the tip index and count, and which kinds of tips
// have been added, which the in-level state's pause and tips controls, the
// script functions and the world's frame read and set. It draws nothing.
#pragma once

#include <cstdint>

class CHudManager {
 public:
  static CHudManager& getinstance();

  // Every layer hidden and the first tip current, as a level starts.
  void load();
  // Placeholder: the layers have no alphas to ease yet.
  void update() {}
  // Placeholder: the layers have no textures to draw yet.
  void render() {}
  // Placeholder: no tip lists to empty yet; the added kinds are forgotten.
  void clear();

  void showhud() { barsshown = true; }
  void hidehud() { barsshown = false; }
  void showrollercoaster() { rollercoastershown = true; }
  void hiderollercoaster() { rollercoastershown = false; }
  void showtips() { tipsshown = true; }
  void hidetips() { tipsshown = false; }
  void showpause() { pauseshown = true; }
  void hidepause() { pauseshown = false; }
  // With no current tips (after clear) the index stays.
  void nexttip() {
    if (tipcount > 0) tipindex = (tipindex + 1) % tipcount;
  }
  void previoustip() {
    if (tipcount > 0) tipindex = tipindex == 0 ? tipcount - 1 : tipindex - 1;
  }
  // Each kind's tips join the current ones once; the first new tip is shown next.
  void addcombattips() { addtips(&addedcombat, combattipcount); }
  void addlevertips() { addtips(&addedlever, 1); }
  void addflowertips() { addtips(&addedflower, 1); }
  void addothertips() { addtips(&addedother, 1); }

  bool barsshown = false;
  bool tipsshown = false;
  bool rollercoastershown = false;
  bool pauseshown = false;
  int32_t tipindex = 0;
  // The four tips that a level starts with.
  int32_t tipcount = 4;
  bool addedbasic = true;
  bool addedlever = false;
  bool addedcombat = false;
  bool addedother = false;
  bool addedflower = false;

 private:
  static constexpr int32_t combattipcount = 5;
  void addtips(bool* added, int32_t count);
};
