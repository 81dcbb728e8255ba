// The in-level overlay: the life and special bars, the level-6 meter of the
// heroine racing the rising poison, the tips panel and the pause screen. Each
// layer fades in while shown and out while hidden; scripts and the in-level
// state's controls show, hide and page them.
#pragma once

#include <cstdint>
#include <vector>

struct IDirect3DTexture9;

// Tip images, the keyboard ones and their pad twins ("_xbox") side by side.
struct TTipList {
  std::vector<IDirect3DTexture9*> keyboard;
  std::vector<IDirect3DTexture9*> pad;
};

class CHudManager {
 public:
  static CHudManager& getinstance();

  // The images and tip lists from the texture cache; every layer hidden and
  // transparent, the first tip current. Called at level load.
  void load();
  // One frame of every layer's fade, and of the meter while it shows in level 6.
  void update();
  // Every layer whose alpha is above 0, in order: bars, meter, tips, pause.
  void render();
  // Empties every tip list and forgets the added kinds (level unload).
  void clear();

  void showhud() { barsshown = true; }
  void hidehud() { barsshown = false; }
  void showrollercoaster() { rollercoastershown = true; }
  void hiderollercoaster() { rollercoastershown = false; }
  void showtips() { tipsshown = true; }
  void hidetips() { tipsshown = false; }
  void showpause() { pauseshown = true; }
  void hidepause() { pauseshown = false; }
  // Page through the current tips, wrapping; with no tips nothing changes.
  void nexttip();
  void previoustip();
  // Each kind's tips join the current ones once; the first new tip is shown next.
  void addcombattips() { addtips(combattips, &addedcombat); }
  void addlevertips() { addtips(levertips, &addedlever); }
  void addflowertips() { addtips(flowertips, &addedflower); }
  void addothertips() { addtips(othertips, &addedother); }
  int32_t tipcount() const { return static_cast<int32_t>(tips.keyboard.size()); }

  // Images.
  IDirect3DTexture9* containerup = nullptr;
  IDirect3DTexture9* containerdown = nullptr;
  IDirect3DTexture9* lifegradient = nullptr;
  IDirect3DTexture9* specialgradient = nullptr;
  IDirect3DTexture9* lifebar = nullptr;
  IDirect3DTexture9* specialbar = nullptr;
  IDirect3DTexture9* meter = nullptr;
  IDirect3DTexture9* flowermarker = nullptr;
  IDirect3DTexture9* poisonmarker = nullptr;
  // Loaded with the others; nothing draws it.
  IDirect3DTexture9* meterbar = nullptr;
  IDirect3DTexture9* pause = nullptr;
  IDirect3DTexture9* padpause = nullptr;

  // The current tips, and those that each kind adds.
  TTipList tips;
  TTipList combattips;
  TTipList levertips;
  TTipList flowertips;
  TTipList othertips;

  bool addedbasic = true;
  bool addedlever = false;
  bool addedcombat = false;
  bool addedother = false;
  bool addedflower = false;

  float barsalpha = 0;
  float tipsalpha = 0;
  float rollercoasteralpha = 0;
  float pausealpha = 0;
  bool barsshown = false;
  bool tipsshown = false;
  bool rollercoastershown = false;
  bool pauseshown = false;
  // The alpha each layer eases to while hidden.
  float barshidden = 0;
  float tipshidden = 0;
  float rollercoasterhidden = 0;
  float pausehidden = 0;

  // The level-6 meter: the world's two heights and where the heroine and the
  // poison stand between them, 0 at the end height and 1 at the start.
  float meterstart = 0;
  float meterend = 0;
  float flowerprogress = 0;
  float poisonprogress = 0;

  int32_t tipindex = 0;

 private:
  void addtips(const TTipList& kind, bool* added);
  void updatemeter();
  void renderbars(float aspect);
  void rendermeter(float aspect);
  void rendertips();
  void renderpause(float aspect);
};
