// Clears that wait: a whole stencil clear for a depth clear to go with it, and
// a whole colour clear for the next draw into its targets to bind its
// textures first (see gl_device.h).
#include <algorithm>

#include "platform/gl/gl_device.h"

void GLDevice::bindforclear(const Binding& b) {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, b.name);
  applied.framebuffer = b;
  applied.framebuffervalid = true;
  glDisable(GL_SCISSOR_TEST);
}

void GLDevice::clearpendingstencil() {
  if (!pendingstencil.active) return;
  pendingstencil.active = false;
  const Binding& b = pendingstencil.binding;
  // The stencil clear keeps the depth beside it, which must be where it is made.
  bool automatic = b.window;
  const GLuint autodepth = texturename(automaticdepth());
  for (const Framebuffer& f : framebuffers)
    if (!b.window && f.name == b.name) automatic = autodepth && f.depth == autodepth;
  if (automatic) settle(true, b.window ? Home::Window : Home::Texture, Use::Kept);
  bindforclear(b);
  glStencilMask(0xff);
  glClearStencil(pendingstencil.value);
  glClear(GL_STENCIL_BUFFER_BIT);
  applied.valid = false;
}

void GLDevice::clearpendingcolour() {
  if (!pendingcolour.active) return;
  pendingcolour.active = false;
  bindforclear(pendingcolour.binding);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const float* c = pendingcolour.value;
  glClearColor(c[0], c[1], c[2], c[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  for (Texture* t : pendingcolour.targets)
    if (t) heldclears[t] = {c[0], c[1], c[2], c[3]};
  // The masks and the scissor are set again from the render states at the next draw.
  applied.valid = false;
}

void GLDevice::bindtexturesunseen(const DrawCall& draw) {
  // One point of the draw's own vertices, its rasterising discarded: the
  // draw's program and textures are bound as for the draw, and nothing is drawn.
  glEnable(GL_RASTERIZER_DISCARD);
  issue(draw, GL_POINTS, 1);
  glDisable(GL_RASTERIZER_DISCARD);
}

void GLDevice::waitcolourclear(const Binding& binding, const float colour[4]) {
  if (targetsholdclear(colour)) {
    // What they hold is what a waiting clear would have been replaced by.
    if (pendingcolour.binding == binding) pendingcolour.active = false;
    return;
  }
  pendingcolour.active = true;
  pendingcolour.binding = binding;
  std::copy(colour, colour + 4, pendingcolour.value);
  for (DWORD i = 0; i < D3D_MAXRENDERTARGETS; ++i) {
    Surface* target = state.targets[i];
    pendingcolour.targets[i] = target && target != backbuffer() && target->level == 0 ? target->texture : nullptr;
  }
}

bool GLDevice::targetsholdclear(const float colour[4]) const {
  bool any = false;
  for (Surface* target : state.targets) {
    if (!target) continue;
    if (target == backbuffer() || target->level != 0) return false;
    auto held = heldclears.find(target->texture);
    if (held == heldclears.end() || !std::equal(colour, colour + 4, held->second.begin())) return false;
    any = true;
  }
  return any;
}

void GLDevice::targetschanged() {
  if (heldclears.empty()) return;
  for (Surface* target : state.targets)
    if (target) heldclears.erase(target->texture);
}
