// Placeholder for the HUD, which the HUD issue builds: it keeps the shown
// flags of the four layers and the tip index, which the in-level state's
// pause and tips controls and the world's frame read, and draws nothing.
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
  // Placeholder: there are no tip lists to empty yet.
  void clear() {}

  void showhud() { barsshown = true; }
  void hidehud() { barsshown = false; }
  void showrollercoaster() { rollercoastershown = true; }
  void hiderollercoaster() { rollercoastershown = false; }
  void showtips() { tipsshown = true; }
  void hidetips() { tipsshown = false; }
  void showpause() { pauseshown = true; }
  void hidepause() { pauseshown = false; }
  void nexttip() { tipindex = (tipindex + 1) % tipcount; }
  void previoustip() { tipindex = tipindex == 0 ? tipcount - 1 : tipindex - 1; }

  bool barsshown = false;
  bool tipsshown = false;
  bool rollercoastershown = false;
  bool pauseshown = false;
  int32_t tipindex = 0;
  // The four tips that a level starts with.
  int32_t tipcount = 4;
};
