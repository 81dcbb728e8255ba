// The back buffer and the automatic depth drawn straight into the window's own
// buffers where the window has their size, so that Present needs no copy.
#include <algorithm>
#include <vector>

#include "platform/gl/gl_device.h"
#include "platform/sdl/sdl_window.h"

namespace {

// The colour the window is cleared to before its first swap, to see whether
// the swap keeps the back buffer's pixels: nearly black, as a new window is.
const GLubyte keptmark[3] = {1, 2, 3};

GLint windowattachment(GLenum attachment, GLenum what) {
  GLint value = 0;
  glGetNamedFramebufferAttachmentParameteriv(0, attachment, what, &value);
  return value;
}

// Rows from OpenGL's bottom-up order to the image's top-down one.
void turnrows(std::vector<float>* values, size_t rowlength, size_t rows) {
  for (size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(values->begin() + static_cast<std::ptrdiff_t>(top * rowlength),
                     values->begin() + static_cast<std::ptrdiff_t>((top + 1) * rowlength),
                     values->begin() + static_cast<std::ptrdiff_t>(bottom * rowlength));
}

}  // namespace

bool GLDevice::windowcanholdbackbuffer() {
  // The window keeps no alpha, as the back buffer's format stores none; the
  // automatic depth must have the window depth buffer's format to be copied.
  Surface* depth = automaticdepth();
  if (parameters().BackBufferFormat != D3DFMT_X8R8G8B8 || !depth || depth->texture->format != D3DFMT_D24S8)
    return false;
  if (windowattachment(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) != 8 ||
      windowattachment(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) != 8 ||
      windowattachment(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) != 8 ||
      windowattachment(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) != 0 ||
      windowattachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) != 24 ||
      windowattachment(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) != 8)
    return false;
  // The back buffer is read after Present (screenshots), so the window's
  // pixels must outlast the swap.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(keptmark[0] / 255.0f, keptmark[1] / 255.0f, keptmark[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(sdl_window_of(handle));
  GLubyte pixel[4] = {};
  glNamedFramebufferReadBuffer(0, GL_BACK);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  applied.framebuffervalid = false;
  return pixel[0] == keptmark[0] && pixel[1] == keptmark[1] && pixel[2] == keptmark[2];
}

bool GLDevice::windowfitsbackbuffer() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(sdl_window_of(handle), &width, &height);
  return static_cast<UINT>(width) == parameters().BackBufferWidth &&
         static_cast<UINT>(height) == parameters().BackBufferHeight;
}

void GLDevice::settle(bool depth, Home where, Use use) {
  Home& home = depth ? depthhome : colourhome;
  if (use == Use::Untouched || home == where) return;
  if (use == Use::Kept) copystore(depth, home, where);
  home = where;
}

void GLDevice::copystore(bool depth, Home from, Home to) {
  Surface* colors[D3D_MAXRENDERTARGETS] = {depth ? nullptr : backbuffer(), nullptr, nullptr, nullptr};
  GLuint own = framebufferof(colors, depth ? automaticdepth() : nullptr);
  if (!own) return;
  const auto width = static_cast<GLint>(parameters().BackBufferWidth);
  const auto height = static_cast<GLint>(parameters().BackBufferHeight);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from == Home::Window ? 0 : own);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to == Home::Window ? 0 : own);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  // The texture's rows run from the top, the window's from the bottom.
  glBlitFramebuffer(0, 0, width, height, 0, height, width, 0,
                    depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT, GL_NEAREST);
  applied.framebuffervalid = false;
  applied.valid = false;
}

bool GLDevice::readwindow(Surface* surface, std::vector<float>* rgba) {
  const bool colour = surface == backbuffer() && colourhome == Home::Window;
  const bool depth = surface == automaticdepth() && depthhome == Home::Window;
  if (!colour && !depth) return false;
  const Texture::Level& level = surface->texture->levels[surface->level];
  const size_t width = level.width, height = level.height, pixels = width * height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glNamedFramebufferReadBuffer(0, GL_BACK);
  if (colour) {
    rgba->assign(pixels * 4, 0.0f);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_FLOAT, rgba->data());
    turnrows(rgba, width * 4, height);
    for (size_t i = 0; i < pixels; ++i) (*rgba)[i * 4 + 3] = 1.0f;
    return true;
  }
  std::vector<float> values(pixels);
  glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_DEPTH_COMPONENT, GL_FLOAT,
               values.data());
  turnrows(&values, width, height);
  rgba->assign(pixels * 4, 1.0f);
  for (size_t i = 0; i < pixels; ++i) (*rgba)[i * 4] = (*rgba)[i * 4 + 1] = (*rgba)[i * 4 + 2] = values[i];
  return true;
}
