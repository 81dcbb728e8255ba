/*
 * Tracks a button's hover and click from the cursor and the input, and draws the texture that
 * matches. update has to run once a frame after the input was polled, since it relies on press
 * edges.
 */
#include "app/menubutton.h"

#include "core/gameparams.h"
#include "app/inputmanager.h"
#include "app/statemanager.h"
#include "render/device.h"
#include "render/texturemanager.h"

TMenuButton::TMenuButton(const std::string& name, float w, float h, float x, float y,
                         const std::string& normaltexture, const std::string& hovertexture)
    : name(name), x(x), y(y), w(w), h(h) {
  CTextureManager& cache = CTextureManager::getinstance();
  normal = cache.gettexture(normaltexture);
  hover = cache.gettexture(hovertexture);
}

int TMenuButton::clickaction(const CStateManager& manager) {
  return manager.input->padmode ? ACTION_JUMP : ACTION_ATTACK;
}

void TMenuButton::update(const CStateManager& manager) {
  const CInputManager& input = *manager.input;
  const int action = clickaction(manager);
  const float cx = static_cast<float>(manager.cursor[0]) / static_cast<float>(gameparams.width);
  const float cy = static_cast<float>(manager.cursor[1]) / static_cast<float>(gameparams.height);
  // With y at 0.5 and h at 0.1 the cursor must lie from 0.53 up to 0.57.
  hovered = cx >= x && cx < x + w && cy >= y + 0.3f * h && cy < y + h - 0.3f * h;
  if (hovered && !armed) armed = input.ispressed(action);
  clicked = hovered && armed && input.isup(action);
  // Disarming has to follow the click test, which needs armed on the frame of the release.
  if (input.isup(action)) armed = false;
}

void TMenuButton::draw() const { drawscreenquad(hovered ? hover : normal, true, x, y, x + w, y + h); }
