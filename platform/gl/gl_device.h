// The device on OpenGL 4.5 core, in a context on the game's SDL window.
//
// The back buffer is a texture of its own with the automatic D24S8 depth
// texture beside it, so that every render target can share "the device's
// depth" and tests can read it back. Where the window's drawable has the back
// buffer's size, the back buffer with the automatic depth is drawn straight
// into the window's own buffers instead, and Present only swaps; the pixels
// move between a texture and the window only where a pass needs them on the
// other side (gl_device_window.cpp). Direct3D's picture is kept: depth in
// [0, 1] (clip control), rows stored from the image's top so that textures and
// targets sample upright (the window's rows run from its bottom, which the
// clip origin and the viewport turn over), culling turned to match, and the
// half-pixel offset of the game's quads undone.
#pragma once

#include <array>
#include <functional>

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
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
  // Runs an outside drawer (the tuning bars) on the back buffer with the whole
  // of it as the viewport; rowsfromtop says whether its rows run from the top
  // (a texture) or from the bottom (the window). The state the device last set
  // is then set again at its next draw.
  void drawonbackbuffer(const std::function<void(int width, int height, bool rowsfromtop)>& draw);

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

  // Where the pixels of the back buffer's colour, or of the automatic depth
  // and stencil, are now: in their texture, or in the window's buffers.
  enum class Home { Texture, Window };
  // What the next operation does to a store's pixels.
  enum class Use { Untouched, Kept, Overwritten };
  // The framebuffer that the bound targets draw into: the window's (name 0)
  // or one of ours; name 0 off the window means they cannot be drawn into.
  struct Binding {
    bool window = false;
    GLuint name = 0;
    bool operator==(const Binding& o) const { return window == o.window && name == o.name; }
  };

  GLDevice(HWND window, SDL_GLContext context, const D3DPRESENT_PARAMETERS& parameters);
  bool setup(std::string* why);
  Binding targetbinding();
  // Binds the targets for an operation that does the given to the colour and
  // the depth and stencil, first moving a store's pixels to where they are
  // drawn when the operation keeps them; false when they cannot be drawn into.
  bool bindtargets(Use colour, Use depth);
  GLuint framebufferof(Surface* const* colors, Surface* depth);

  // --- the window's buffers (gl_device_window.cpp) ---
  // Whether the window's buffers can stand for the back buffer and the
  // automatic depth: the same formats, and pixels kept over a swap.
  bool windowcanholdbackbuffer();
  // Whether the window's drawable has the back buffer's size now.
  bool windowfitsbackbuffer() const;
  // Makes where the store's pixels must be for an operation their home,
  // copying them there when the operation keeps them.
  void settle(bool depth, Home where, Use use);
  void copystore(bool depth, Home from, Home to);
  // The back buffer's or the automatic depth's pixels from the window, rows
  // from the top; false when the surface's pixels are not in the window.
  bool readwindow(Surface* surface, std::vector<float>* rgba);
  // A stencil clear that waits so that a depth clear after it can go with it
  // as one whole clear of the depth and stencil buffer; it is made before
  // anything else that may see the stencil or binds other targets.
  void clearpendingstencil();
  // A whole colour clear of the bound targets that waits for the next draw
  // into them and is made there once the draw's textures are bound. The
  // software rasteriser closes the batch it is gathering when a draw binds a
  // texture that an unfinished batch draws into (the pass before's target),
  // so a clear made before that would be a batch of its own, which every
  // rasteriser thread starts and finishes in step. Anything else that binds
  // other targets, reads, writes or shows the targets makes it first.
  void clearpendingcolour();
  // Binds the draw's textures in the rasteriser without drawing anything.
  void bindtexturesunseen(const DrawCall& draw);
  // Issues the draw's vertices, or indices, as count of them in that mode.
  void issue(const DrawCall& draw, GLenum mode, GLsizei count);
  // A whole colour clear of the bound targets, which are the binding's: left
  // out when they hold it already, else made to wait (clearpendingcolour).
  void waitcolourclear(const Binding& binding, const float colour[4]);
  // Binds the targets of a waiting clear, with no scissor cutting the clear.
  void bindforclear(const Binding& b);
  // Whether every bound colour target holds nothing but a whole clear to this
  // colour, so that clearing it again would change no pixel: the shadow or
  // particle target that nothing was drawn into is cleared frame after frame,
  // and each clear made would be a rasteriser batch of its own.
  bool targetsholdclear(const float colour[4]) const;
  // The bound colour targets are drawn into, or cleared in part.
  void targetschanged();
  static GLuint texturename(Surface* surface);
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
  bool windowholdsbackbuffer = false;
  Home colourhome = Home::Texture;
  Home depthhome = Home::Texture;
  struct PendingStencil {
    bool active = false;
    Binding binding;
    GLint value = 0;
  } pendingstencil;
  struct PendingColour {
    bool active = false;
    Binding binding;
    float value[4] = {};
    Texture* targets[D3D_MAXRENDERTARGETS] = {};
  } pendingcolour;
  // Target textures (not the back buffer) that hold a whole clear to a colour
  // and nothing else since.
  std::unordered_map<const Texture*, std::array<float, 4>> heldclears;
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
    Binding framebuffer;
    bool framebuffervalid = false;
    // The clip origin: upper left while the window is drawn into, so that
    // its rows, which run from the bottom, get the image's top row last.
    bool upperleft = false;
    bool originvalid = false;
    D3DVIEWPORT9 viewport{};
    bool viewportwindow = false;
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
