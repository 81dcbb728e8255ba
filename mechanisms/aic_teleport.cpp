// The teleport marker: the left Shift key is read from the keyboard itself,
// not through the input manager, and each frame it is held moves the marker
// 0.1 whatever the frame time.
#include "mechanisms/aic_teleport.h"

#include "core/debugprint.h"
#include "world/controllableobject.h"

namespace {

// The left Shift key's virtual key code.
constexpr int VK_LEFTSHIFT = 0xA0;
// The creep of one frame along the world's x axis.
constexpr float CREEP = 0.1f;

}  // namespace

aic_teleport::aic_teleport() { id = "teleport"; }

void aic_teleport::init() {
  aicontroller::init();
  registerstate("idle", &aic_teleport::waitforcommand);
  registerstate("prepared", &aic_teleport::prepared);
  changestate("idle");
}

void aic_teleport::prepared() {
  if (iskeydown(VK_LEFTSHIFT)) movewithoutbody(object(), D3DXVECTOR3(CREEP, 0, 0));
}
