// The device on OpenGL 4.5 core, in a context on the game's SDL window.
//
// The back buffer is a texture of its own with the automatic D24S8 depth
// texture beside it, so that every render target can share "the device's
// depth" and tests can read it back; Present copies it to the window.
// Direct3D's picture is kept: depth in [0, 1] (clip control), rows stored from
// the image's top so that textures and targets sample upright, culling turned
// to match, and the half-pixel offset of the game's quads undone.
#pragma once

#include <functional>

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/d3d/statedevice.h"
#include "platform/gl/gl_program.h"

class GLDevice final : public StateDevice {
 public:
  // Null with the reason when the window cannot carry an OpenGL 4.5 core context.
  static GLDevice* create(HWND window, const D3DPRESENT_PARAMETERS& parameters, std::string* why);
  ~GLDevice() override;

  HRESULT createeffect(const EffectFileData& data, ID3DXEffect** effect, std::string* errors) override;
  void pushfixedfunction() override { ++fixedonly; }
  void popfixedfunction() override {
    if (fixedonly > 0) --fixedonly;
  }
  bool readsurface(Surface* surface, std::vector<float>* rgba) override;

  // The programs of an effect pass; null returns to the fixed-function path.
  void useprogram(const GLProgram* program) { current = program; }
  // Programs were deleted: a program made later may be given the name of
  // the one in use, so the next draw sets its program again.
  void programsdeleted() { applied.programvalid = false; }
  // Makes this device's context current before any OpenGL call; false once
  // its window is gone, when no OpenGL call may be made.
  bool makecurrent();
  // Runs an outside drawer (the tuning bars) on the back buffer, whose rows
  // run from the top, with the whole of it as the viewport; the state the
  // device last set is then set again at its next draw.
  void drawonbackbuffer(const std::function<void(int width, int height)>& draw);

 protected:
  HRESULT backendtexture(Texture* texture) override;
  void backendupload(Texture* texture, UINT level) override;
  HRESULT backendbuffer(BufferCore* buffer, bool index) override;
  void backendupload(BufferCore* buffer, UINT offset, UINT size) override;
  void backenddestroy(Texture* texture) override;
  void backenddestroy(BufferCore* buffer) override;
  HRESULT backendclear(const std::vector<D3DRECT>& rects, DWORD flags, D3DCOLOR color, float z,
                       DWORD stencil) override;
  HRESULT backenddraw(const DrawCall& draw) override;
  HRESULT backendpresent() override;

 private:
  struct Framebuffer {
    GLuint color[D3D_MAXRENDERTARGETS] = {};
    GLint level[D3D_MAXRENDERTARGETS] = {};
    GLuint depth = 0;
    GLuint name = 0;
    bool complete = false;
  };

  GLDevice(HWND window, SDL_GLContext context, const D3DPRESENT_PARAMETERS& parameters);
  bool setup(std::string* why);
  // The framebuffer of the bound targets (0 when it cannot be drawn into).
  GLuint bindtargets();
  GLuint framebufferof(Surface* const* colors, Surface* depth);
  void applystates(const DrawCall& draw);
  void applytextures();
  void applyvertexformat(const DrawCall& draw);
  void invalidatecache();

  HWND handle;
  SDL_GLContext context;
  GLProgram fixedfunction;
  GLint ffworld = -1, ffview = -1, ffprojection = -1, ffviewport = -1, ffpretransformed = -1,
        ffusetexture = -1, ffalphafunc = -1, ffalpharef = -1;
  GLuint vao = 0;
  GLuint streamvertices = 0;
  GLuint streamindices = 0;
  GLuint samplers[D3D_MAXSAMPLERS] = {};
  std::vector<Framebuffer> framebuffers;
  const GLProgram* current = nullptr;
  int fixedonly = 0;
  bool anisotropy = false;
  float maxanisotropy = 1.0f;

  // The OpenGL state last set, so that unchanged state is not set again.
  struct Applied {
    bool valid = false;
    DWORD renderstates[D3DRS_COUNT_] = {};
    DWORD samplerstates[D3D_MAXSAMPLERS][D3DSAMP_COUNT_] = {};
    bool samplervalid[D3D_MAXSAMPLERS] = {};
    GLuint textures[D3D_MAXSAMPLERS] = {};
    bool texturesvalid = false;
    GLuint framebuffer = 0;
    bool framebuffervalid = false;
    D3DVIEWPORT9 viewport{};
    bool viewportvalid = false;
    RECT scissor{};
    // The program in use and the vertex array's format and buffers: setting
    // them again each draw makes the driver check the whole vertex state anew.
    GLuint program = 0;
    bool programvalid = false;
    VertexLayout layout{};
    bool layoutvalid = false;
    GLuint vertexbuffer = 0;
    GLintptr vertexoffset = 0;
    GLsizei vertexstride = 0;
    bool vertexbuffervalid = false;
    GLuint indexbuffer = 0;
    bool indexbuffervalid = false;
  } applied;
};
