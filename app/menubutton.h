// An image button of the menus, laid out in fractions of the screen. It is
// hovered while the cursor is over its middle 40 % of height, and clicked by a
// press and a release of the click action, both over it.
#pragma once

#include <string>

#include "platform/d3dx.h"

class CStateManager;

class TMenuButton {
 public:
  // Both textures come from the texture cache.
  TMenuButton(const std::string& name, float w, float h, float x, float y, const std::string& normaltexture,
              const std::string& hovertexture);

  // One frame: the hover from the manager's cursor, the click from its input.
  void update(const CStateManager& manager);
  // The hover texture while hovered, else the normal one, alpha blended.
  void draw() const;
  // ACTION_JUMP with a pad, ACTION_ATTACK (the left mouse button) otherwise.
  static int clickaction(const CStateManager& manager);

  std::string name;
  LPDIRECT3DTEXTURE9 normal = nullptr;
  LPDIRECT3DTEXTURE9 hover = nullptr;
  bool hovered = false;
  // The click action went down while hovered.
  bool armed = false;
  // The click action was released while hovered and armed, this frame.
  bool clicked = false;
  // (x, y) is the top left corner.
  float x, y, w, h;
};
