/*
 * Carries out the device's draws, clears and presents with OpenGL 4.5 on an SDL window, from the
 * Direct3D state held in the StateDevice base. A draw binds targets, textures, program and vertex
 * format, makes a waiting colour clear, applies the render states and then issues the call. The
 * applied record holds what OpenGL was last told, so code that changes OpenGL without updating it
 * must drop the matching valid flag. Whole clears may wait in pendingstencil and pendingcolour,
 * and must be carried out before their targets are read or shown. The back buffer lives either in
 * the window or in its texture, and settle is told which place is needed next.
 */
#include "platform/gl/gl_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gl/gl_effect.h"
#include "platform/gl/gl_formats.h"
#include "platform/sdl/sdl_window.h"
#include "platform/testing/autoplay.h"

namespace {

// The format stays beside the name because backendupload picks the compressed or the plain call by
// it.
struct GLTextureObject : BackendObject {
  GLuint name = 0;
  GLFormat format;
};

struct GLBufferObject : BackendObject {
  GLuint name = 0;
};

// backendtexture stores a GLTextureObject in the backend, which is what makes this unchecked cast
// right. The result is null for a texture whose backend was not made.
GLTextureObject* glof(Texture* texture) { return static_cast<GLTextureObject*>(texture->core.backend.get()); }
// Gives 0 for a null texture or one without a backend. OpenGL takes 0 as no texture, so the result
// can go straight into a bind and unbinds the unit.
GLuint glnameof(Texture* texture) {
  GLTextureObject* o = texture ? glof(texture) : nullptr;
  return o ? o->name : 0;
}
GLuint glnameof(BufferCore* buffer) {
  auto* o = buffer ? static_cast<GLBufferObject*>(buffer->core.backend.get()) : nullptr;
  return o ? o->name : 0;
}

// The fixed-function pipeline as far as the game uses it: transformed or
// pretransformed positions, the vertex colour (white without one) times
// texture stage 0 when the vertex has a texture set, lighting off.
const char* const fixedvertex = R"(#version 450 core
layout(location = 0) in vec4 in_position;
layout(location = 2) in vec4 in_diffuse;
layout(location = 4) in vec4 in_texcoord0;
uniform mat4 ff_world;
uniform mat4 ff_view;
uniform mat4 ff_projection;
uniform vec2 d3d_halfpixel;
uniform vec4 ff_viewport;
uniform int ff_pretransformed;
out vec4 v_diffuse;
out vec2 v_texcoord;
void main()
{
  if (ff_pretransformed != 0) {
    // Pixels of the target; Direct3D's pixel centres sit on whole numbers.
    vec2 p = (in_position.xy + 0.5 - ff_viewport.xy) / ff_viewport.zw * 2.0 - 1.0;
    gl_Position = vec4(p, in_position.z, 1.0);
  } else {
    vec4 p = ff_projection * (ff_view * (ff_world * vec4(in_position.xyz, 1.0)));
    p.y = -p.y;
    p.xy += d3d_halfpixel * p.w;
    gl_Position = p;
  }
  v_diffuse = in_diffuse;
  v_texcoord = in_texcoord0.xy;
}
)";

// The core profile has no alpha test, so the shader discards instead. The case numbers are the
// D3DCMP values; 0, which backenddraw sends while the test is off, and 8 (D3DCMP_ALWAYS) both
// reach the default and pass.
const char* const fixedfragment = R"(#version 450 core
in vec4 v_diffuse;
in vec2 v_texcoord;
uniform sampler2D ff_texture;
uniform int ff_usetexture;
uniform int ff_alphafunc;
uniform float ff_alpharef;
layout(location = 0) out vec4 out_color;
bool alphapasses(float a)
{
  switch (ff_alphafunc) {
    case 1: return false;
    case 2: return a < ff_alpharef;
    case 3: return a == ff_alpharef;
    case 4: return a <= ff_alpharef;
    case 5: return a > ff_alpharef;
    case 6: return a != ff_alpharef;
    case 7: return a >= ff_alpharef;
    default: return true;
  }
}
void main()
{
  vec4 c = v_diffuse;
  if (ff_usetexture != 0) c *= texture(ff_texture, v_texcoord);
  if (!alphapasses(c.a)) discard;
  out_color = c;
}
)";

// D3DCMP_ALWAYS and any number outside the enumeration take the default.
GLenum glcompare(DWORD f) {
  switch (f) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// D3DBLEND_ONE has no case of its own: it takes the default, together with any unknown number.
GLenum glblend(DWORD b) {
  switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum glblendop(DWORD op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// The names cross over here: the saturating Direct3D operations are OpenGL's plain GL_INCR and
// GL_DECR, which clamp, while plain INCR and DECR need the _WRAP forms.
GLenum glstencilop(DWORD op) {
  switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

GLenum gladdress(DWORD a) {
  switch (a) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
  }
}

// OpenGL holds Direct3D's minification and mip filters in one value. For example, linear with mip
// point gives GL_LINEAR_MIPMAP_NEAREST, and linear with no mip filter gives GL_LINEAR, which reads
// only the base level. Anisotropic minification counts as linear; its level is set separately in
// applytextures.
GLenum glminfilter(DWORD min, DWORD mip) {
  bool linear = min != D3DTEXF_POINT && min != D3DTEXF_NONE;
  switch (mip) {
    case D3DTEXF_POINT: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case D3DTEXF_LINEAR:
    case D3DTEXF_ANISOTROPIC: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default: return linear ? GL_LINEAR : GL_NEAREST;
  }
}

GLenum glprimitive(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

// Reorders from alpha-first to red, green, blue, alpha and scales each byte to 0..1. For example,
// 0x80FF0000 gives 1, 0, 0 and 128 / 255, about 0.502.
void colorof(D3DCOLOR c, float out[4]) {
  out[0] = ((c >> 16) & 0xff) / 255.0f;
  out[1] = ((c >> 8) & 0xff) / 255.0f;
  out[2] = (c & 0xff) / 255.0f;
  out[3] = ((c >> 24) & 0xff) / 255.0f;
}

}  // namespace

// Takes over the context, which the destructor deletes. The device cannot draw until setup has
// succeeded, so new devices are to come from create.
GLDevice::GLDevice(HWND window, SDL_GLContext context, const D3DPRESENT_PARAMETERS& parameters)
    : StateDevice(parameters), handle(window), context(context) {}

// Returns null with the reason in why, which must not be null. Once the device object exists it
// owns the context, so a failed setup is undone by releasing the device and not by deleting the
// context here.
GLDevice* GLDevice::create(HWND handle, const D3DPRESENT_PARAMETERS& parameters, std::string* why) {
  SDL_Window* window = sdl_window_of(handle);
  if (!window) {
    *why = "the window has no surface on a display";
    return nullptr;
  }
  // SDL reads these attributes while it creates the context, so they must be set before
  // SDL_GL_CreateContext; later changes would not touch this context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
  // The window's own depth and stencil, which stand for the automatic ones
  // while the back buffer is drawn straight into the window.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    *why = std::string("no OpenGL 4.5 core context on this display (") + SDL_GetError() + ")";
    return nullptr;
  }
  auto* device = new GLDevice(handle, context, parameters);
  if (!device->setup(why)) {
    device->Release();
    return nullptr;
  }
  return device;
}

// Must succeed before any OpenGL call, since those go to whichever context is current on the
// thread. It is called at the head of the operations below, which give up when it returns false.
bool GLDevice::makecurrent() {
  // The window is destroyed before the loop's last frame is drawn; from then
  // on nothing reaches OpenGL, as a device whose window is gone draws nothing.
  SDL_Window* window = sdl_window_of(handle);
  if (!window) return false;
  // Both are compared, since the same context can be current on another window. When both match,
  // the switch is skipped.
  if (SDL_GL_GetCurrentContext() != context || SDL_GL_GetCurrentWindow() != window)
    return SDL_GL_MakeCurrent(window, context) == 0;
  return true;
}

// The order matters: the context must be current before the version is asked, the program linked
// before its uniforms are looked up, and the base initialised before the targets are bound. On
// failure the objects already stored in members are left for the destructor.
bool GLDevice::setup(std::string* why) {
  if (!makecurrent()) {
    *why = std::string("the context cannot be made current (") + SDL_GetError() + ")";
    return false;
  }
  // epoxy gives the version as ten times the major number plus the minor, so 45 means 4.5. The
  // direct state access calls and glClipControl used throughout need it.
  if (epoxy_gl_version() < 45) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    *why = std::string("OpenGL 4.5 is needed; the driver offers ") + (version ? version : "no version");
    return false;
  }
  // With GL_ZERO_TO_ONE clip-space depth runs from 0 to 1, as Direct3D projection matrices produce
  // it. OpenGL's default range of -1 to 1 would squeeze all depths into the far half of the
  // buffer.
  glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  // Rows are stored from the image's top, which mirrors the winding that
  // OpenGL sees: what Direct3D calls clockwise on the screen is
  // counter-clockwise here, and its front faces (counter-clockwise, culled
  // by CULLMODE CW) are our clockwise ones.
  glFrontFace(GL_CW);
  // Rows are passed without padding. Under OpenGL's default alignment of 4, a row of 6 bytes would
  // be taken as 8 and each later row would be read from the wrong place.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glDisable(GL_DITHER);
  // Anisotropic filtering became core in 4.6; before that it needs an extension. All of them share
  // the same constants, so the EXT names serve in each case.
  anisotropy = epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
               epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
  if (anisotropy) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxanisotropy);

  glCreateVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glCreateBuffers(1, &streamvertices);
  glCreateBuffers(1, &streamindices);
  glCreateSamplers(D3D_MAXSAMPLERS, samplers);
  // A sampler object bound to a unit overrides the filter and address settings of the texture
  // there. Unit and sampler stay paired, so applytextures only has to change the sampler's
  // parameters.
  for (GLuint unit = 0; unit < D3D_MAXSAMPLERS; ++unit) glBindSampler(unit, samplers[unit]);
  // What a vertex without a colour reads: opaque white, and a black specular.
  glVertexAttrib4f(2, 1, 1, 1, 1);
  glVertexAttrib4f(3, 0, 0, 0, 0);

  GLuint vs = 0, fs = 0;
  std::string log;
  if (!compileshader(GL_VERTEX_SHADER, fixedvertex, &vs, &log) ||
      !compileshader(GL_FRAGMENT_SHADER, fixedfragment, &fs, &log) || !linkprogram(vs, fs, &fixedfunction, &log)) {
    *why = "the fixed-function program does not build: " + log;
    // Both names start at 0 and the condition stops at its first failure, so a fragment shader
    // that was never tried is not deleted.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  // The linked program keeps what it needs, so the shader objects can be marked for deletion now
  // and do not have to be tracked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  auto location = [&](const char* name) { return glGetUniformLocation(fixedfunction.name, name); };
  ffworld = location("ff_world");
  ffview = location("ff_view");
  ffprojection = location("ff_projection");
  ffviewport = location("ff_viewport");
  ffpretransformed = location("ff_pretransformed");
  ffusetexture = location("ff_usetexture");
  ffalphafunc = location("ff_alphafunc");
  ffalpharef = location("ff_alpharef");
  glProgramUniform1i(fixedfunction.name, location("ff_texture"), 0);

  // Any interval other than IMMEDIATE becomes a wait for one retrace, so DEFAULT and ONE act
  // alike.
  SDL_GL_SetSwapInterval(parameters().PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
  if (!parameters().Windowed) SDL_SetWindowFullscreen(sdl_window_of(handle), SDL_WINDOW_FULLSCREEN_DESKTOP);
  // A full-screen window covers the desktop and shows the back buffer stretched.
  sdl_setbackbuffersize(handle, static_cast<int>(parameters().BackBufferWidth),
                        static_cast<int>(parameters().BackBufferHeight));

  HRESULT hr = initialise();
  if (FAILED(hr)) {
    *why = "the back buffer or its depth buffer cannot be made at " + std::to_string(parameters().BackBufferWidth) +
           " x " + std::to_string(parameters().BackBufferHeight);
    return false;
  }
  windowholdsbackbuffer = windowcanholdbackbuffer();
  // Binding once here makes targets that cannot be drawn into fail the creation of the device and
  // not its first draw.
  if (!bindtargets(Use::Kept, Use::Kept)) {
    *why = "the back buffer cannot be drawn into";
    return false;
  }
  return true;
}

// shutdown is called here, with the context current if the window still exists, because virtual
// calls made from a base destructor would no longer reach this class. The OpenGL objects are
// deleted after it, and the context last.
GLDevice::~GLDevice() {
  autoplay_setscreenshot(nullptr);
  // Without its window the context's objects go with the context.
  bool current = makecurrent();
  shutdown();
  if (current) {
    for (Framebuffer& f : framebuffers) glDeleteFramebuffers(1, &f.name);
    glDeleteSamplers(D3D_MAXSAMPLERS, samplers);
    glDeleteBuffers(1, &streamvertices);
    glDeleteBuffers(1, &streamindices);
    glDeleteVertexArrays(1, &vao);
    if (fixedfunction.name) glDeleteProgram(fixedfunction.name);
    SDL_GL_MakeCurrent(sdl_window_of(handle), nullptr);
  }
  framebuffers.clear();
  SDL_GL_DeleteContext(context);
}

// errors must not be null, since it is written when the window is gone.
HRESULT GLDevice::createeffect(const EffectFileData& data, ID3DXEffect** effect, std::string* errors) {
  if (!makecurrent()) {
    *errors = "the device's window is gone";
    return D3DERR_DEVICELOST;
  }
  return GLEffect::create(this, data, effect, errors);
}

// Call this after OpenGL state was changed without updating applied, as drawonbackbuffer does
// after its callback. The next draw then sends its state afresh.
void GLDevice::invalidatecache() { applied = Applied{}; }

GLuint GLDevice::texturename(Surface* surface) { return surface ? glnameof(surface->texture) : 0; }

// Lets outside code paint over the back buffer wherever it lives. Waiting clears go first, or they
// would later wipe out the picture. The callback is told through rowsfromtop whether row 0 is the
// top of the image, which holds for the texture but not for the window.
void GLDevice::drawonbackbuffer(const std::function<void(int width, int height, bool rowsfromtop)>& draw) {
  if (!makecurrent()) return;
  clearpendingstencil();
  clearpendingcolour();
  const bool window = windowholdsbackbuffer && windowfitsbackbuffer();
  Surface* colors[D3D_MAXRENDERTARGETS] = {backbuffer(), nullptr, nullptr, nullptr};
  // Framebuffer 0 is the window, but framebufferof also returns 0 for failure, so the window flag
  // has to tell the two apart.
  GLuint target = window ? 0 : framebufferof(colors, nullptr);
  if (!window && !target) return;
  settle(false, window ? Home::Window : Home::Texture, Use::Kept);
  const D3DPRESENT_PARAMETERS& p = parameters();
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  // The drawer sets its picture up for the lower-left origin of OpenGL.
  glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  glViewport(0, 0, static_cast<GLsizei>(p.BackBufferWidth), static_cast<GLsizei>(p.BackBufferHeight));
  draw(static_cast<int>(p.BackBufferWidth), static_cast<int>(p.BackBufferHeight), !window);
  // The vertex array is otherwise bound only in setup, and the attribute code relies on it staying
  // bound. The callback may have bound its own, so ours is put back and the rest of the record is
  // dropped.
  glBindVertexArray(vao);
  glUseProgram(0);
  invalidatecache();
}

// --- objects ---

HRESULT GLDevice::backendtexture(Texture* texture) {
  if (!makecurrent()) return D3DERR_DEVICELOST;
  GLFormat format = glformatof(texture->format);
  if (!format.internal) return D3DERR_INVALIDCALL;
  // Errors stay queued until read. Emptying the queue first means that the check after
  // glTextureStorage2D sees only a failure of this allocation.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint name = 0;
  glCreateTextures(GL_TEXTURE_2D, 1, &name);
  // Allocates all mip levels at once with a fixed size and format. Contents come later, one level
  // at a time, through backendupload.
  glTextureStorage2D(name, static_cast<GLsizei>(texture->levels.size()), format.internal,
                     static_cast<GLsizei>(texture->width), static_cast<GLsizei>(texture->height));
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &name);
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  glTextureParameteri(name, GL_TEXTURE_BASE_LEVEL, 0);
  // The last level is an index, not a count: a chain of 3 levels gives 2.
  glTextureParameteri(name, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(texture->levels.size()) - 1);
  // A channel missing from the format reads 0 in OpenGL for green and blue, while Direct3D reads
  // 1. The swizzle fixes this for shaders only; glReadPixels does not see it, so readsurface fills
  // in the ones itself.
  if (format.onegreenblue) {
    glTextureParameteri(name, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTextureParameteri(name, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  }
  if (format.onealpha) glTextureParameteri(name, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  auto object = std::make_unique<GLTextureObject>();
  object->name = name;
  object->format = format;
  // The backend is set only on success, so a texture that failed has no name and uploads to it do
  // nothing.
  texture->core.backend = std::move(object);
  return D3D_OK;
}

void GLDevice::backendupload(Texture* texture, UINT level) {
  // Does nothing when the texture has no OpenGL object, the level does not exist or the window is
  // gone. Otherwise the whole level is sent, whatever part of it changed.
  GLTextureObject* object = glof(texture);
  if (!object || level >= texture->levels.size() || !makecurrent()) return;
  // The texture may be a target of the waiting clear, which comes first.
  clearpendingcolour();
  heldclears.erase(texture);
  const Texture::Level& l = texture->levels[level];
  if (object->format.compressed)
    glCompressedTextureSubImage2D(object->name, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(l.width),
                                  static_cast<GLsizei>(l.height), object->format.internal,
                                  static_cast<GLsizei>(l.size()), l.data());
  else
    glTextureSubImage2D(object->name, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(l.width),
                        static_cast<GLsizei>(l.height), object->format.format, object->format.type,
                        l.data());
}

// Reserves the size only: with a null pointer the contents are undefined until backendupload sends
// them. The usage is a hint to the driver about how often the data will change and does not limit
// access.
HRESULT GLDevice::backendbuffer(BufferCore* buffer, bool) {
  if (!makecurrent()) return D3DERR_DEVICELOST;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint name = 0;
  glCreateBuffers(1, &name);
  glNamedBufferData(name, static_cast<GLsizeiptr>(buffer->bytes.size()), nullptr,
                    (buffer->usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteBuffers(1, &name);
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  auto object = std::make_unique<GLBufferObject>();
  object->name = name;
  buffer->core.backend = std::move(object);
  return D3D_OK;
}

// The range from offset to offset + size must lie within buffer->bytes, since the bytes are read
// from there. The same offset is used in the OpenGL buffer.
void GLDevice::backendupload(BufferCore* buffer, UINT offset, UINT size) {
  GLuint name = glnameof(buffer);
  if (!name || size == 0 || !makecurrent()) return;
  glNamedBufferSubData(name, offset, size, buffer->bytes.data() + offset);
}

// OpenGL may give a deleted texture's name to a later one. Framebuffers are looked up by those
// names, so each one that uses this texture must go too, or framebufferof could match a new
// texture to an old framebuffer.
void GLDevice::backenddestroy(Texture* texture) {
  heldclears.erase(texture);
  GLuint name = glnameof(texture);
  if (!name || !makecurrent()) return;
  for (auto it = framebuffers.begin(); it != framebuffers.end();) {
    bool uses = it->depth == name || std::find(std::begin(it->color), std::end(it->color), name) != std::end(it->color);
    if (uses) {
      // The window flag is tested first because a window binding has no framebuffer of its own to
      // compare. Clears still waiting on a deleted framebuffer are dropped, not carried out.
      if (!applied.framebuffer.window && applied.framebuffer.name == it->name) applied.framebuffervalid = false;
      if (!pendingstencil.binding.window && pendingstencil.binding.name == it->name) pendingstencil.active = false;
      if (!pendingcolour.binding.window && pendingcolour.binding.name == it->name) pendingcolour.active = false;
      glDeleteFramebuffers(1, &it->name);
      it = framebuffers.erase(it);
    } else {
      ++it;
    }
  }
  // Deleting the texture also unbinds it from the current context. If its name were reused,
  // applytextures would take the unit as already bound and leave it empty, so all units are bound
  // again at the next draw.
  for (GLuint& bound : applied.textures)
    if (bound == name) applied.texturesvalid = false;
  glDeleteTextures(1, &name);
}

void GLDevice::backenddestroy(BufferCore* buffer) {
  GLuint name = glnameof(buffer);
  if (!name || !makecurrent()) return;
  // Deleting a buffer takes it out of the vertex array, and a buffer made
  // later may be given its name: the bindings must be made again.
  if (applied.vertexbuffer == name) applied.vertexbuffervalid = false;
  if (applied.indexbuffer == name) applied.indexbuffervalid = false;
  glDeleteBuffers(1, &name);
}

// --- targets ---

GLuint GLDevice::framebufferof(Surface* const* colors, Surface* depth) {
  // The key is made of the texture name and level of each target plus the depth texture's name. A
  // known combination is returned from the list and a new one is built and added. The result is 0
  // when the combination cannot be drawn into.
  Framebuffer key;
  for (DWORD i = 0; i < D3D_MAXRENDERTARGETS; ++i)
    if (colors[i]) {
      key.color[i] = glnameof(colors[i]->texture);
      key.level[i] = static_cast<GLint>(colors[i]->level);
    }
  key.depth = depth ? glnameof(depth->texture) : 0;
  for (const Framebuffer& f : framebuffers)
    if (std::equal(std::begin(f.color), std::end(f.color), std::begin(key.color)) &&
        std::equal(std::begin(f.level), std::end(f.level), std::begin(key.level)) && f.depth == key.depth)
      return f.complete ? f.name : 0;

  glCreateFramebuffers(1, &key.name);
  GLenum buffers[D3D_MAXRENDERTARGETS] = {GL_NONE, GL_NONE, GL_NONE, GL_NONE};
  GLsizei count = 0;
  // The count runs to the highest slot in use, with gaps left at GL_NONE. For example, targets in
  // slots 0 and 2 give a count of 3 and the buffers attachment 0, none, attachment 2, so shader
  // output 2 still lands in slot 2.
  for (DWORD i = 0; i < D3D_MAXRENDERTARGETS; ++i)
    if (key.color[i]) {
      glNamedFramebufferTexture(key.name, GL_COLOR_ATTACHMENT0 + i, key.color[i], key.level[i]);
      buffers[i] = GL_COLOR_ATTACHMENT0 + i;
      count = static_cast<GLsizei>(i + 1);
    }
  if (key.depth) {
    // A format with stencil must be attached at the combined point; attached as depth only, it
    // would leave the framebuffer without a stencil buffer.
    bool stencil = depth->texture->format == D3DFMT_D24S8;
    glNamedFramebufferTexture(key.name, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, key.depth, 0);
  }
  if (count) glNamedFramebufferDrawBuffers(key.name, count, buffers);
  else glNamedFramebufferDrawBuffer(key.name, GL_NONE);
  // The read buffer serves backendpresent and readsurface, which copy from colour attachment 0.
  glNamedFramebufferReadBuffer(key.name, key.color[0] ? GL_COLOR_ATTACHMENT0 : GL_NONE);
  GLenum status = glCheckNamedFramebufferStatus(key.name, GL_DRAW_FRAMEBUFFER);
  key.complete = status == GL_FRAMEBUFFER_COMPLETE;
  if (!key.complete) {
    std::string what;
    for (DWORD i = 0; i < D3D_MAXRENDERTARGETS; ++i)
      if (colors[i]) what += " " + colors[i]->label();
    if (depth) what += " with depth " + depth->label();
    char code[16];
    std::snprintf(code, sizeof code, "0x%x", status);
    OutputDebugStringA(("Direct3D device: the targets" + what + " cannot be drawn into together (" + code + ")\n").c_str());
  }
  // Incomplete combinations are kept as well, so the message is written once and later lookups
  // return 0 without trying again.
  framebuffers.push_back(key);
  return key.complete ? key.name : 0;
}

// Works out where the current targets lead without binding anything. A result with neither the
// window flag nor a name means that the targets cannot be drawn into, and callers must check for
// it.
GLDevice::Binding GLDevice::targetbinding() {
  Binding b;
  // The back buffer alone with the automatic depth is drawn into the window
  // where the window can hold it and has its size.
  b.window = windowholdsbackbuffer && state.targets[0] == backbuffer() && state.depthstencil == automaticdepth() &&
             !state.targets[1] && !state.targets[2] && !state.targets[3] && windowfitsbackbuffer();
  if (!b.window) b.name = framebufferof(state.targets, state.depthstencil);
  return b;
}

// Makes the current targets and viewport those of OpenGL. The two Use values say what happens to
// the old contents: Kept when they matter, Overwritten when a clear replaces them entirely,
// Untouched when the operation leaves them alone. Returns false if the targets cannot be bound.
bool GLDevice::bindtargets(Use colour, Use depth) {
  const Binding binding = targetbinding();
  if (!binding.window && !binding.name) return false;
  // A waiting clear belongs to the binding it was asked for, so it is carried out before the
  // device moves on to another.
  if (pendingstencil.active && !(pendingstencil.binding == binding)) clearpendingstencil();
  if (pendingcolour.active && !(pendingcolour.binding == binding)) clearpendingcolour();
  const Home where = binding.window ? Home::Window : Home::Texture;
  // Only a pass that uses the back buffer or the automatic depth settles it; drawing into other
  // textures leaves both where they are.
  if (std::find(std::begin(state.targets), std::end(state.targets), backbuffer()) != std::end(state.targets))
    settle(false, where, colour);
  if (state.depthstencil && state.depthstencil == automaticdepth()) settle(true, where, depth);
  if (!applied.framebuffervalid || !(applied.framebuffer == binding)) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, binding.name);
    applied.framebuffer = binding;
    applied.framebuffervalid = true;
  }
  // Shaders here write pictures with the image's top at row 0, which suits textures. The
  // upper-left origin turns them over for the window, whose row 0 is at the bottom.
  if (!applied.originvalid || applied.upperleft != binding.window) {
    glClipControl(binding.window ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    applied.upperleft = binding.window;
    applied.originvalid = true;
  }
  const D3DVIEWPORT9& v = state.viewport;
  if (!applied.viewportvalid || applied.viewportwindow != binding.window ||
      std::memcmp(&applied.viewport, &v, sizeof v) != 0) {
    // Rows run from the image's top in every target, so Direct3D's Y is ours
    // there; the window's run from its bottom.
    GLint y = static_cast<GLint>(v.Y);
    // With a back buffer 600 high, a viewport at Y 100 with height 200 starts at 600 - 300 = 300
    // from the bottom.
    if (binding.window) y = static_cast<GLint>(parameters().BackBufferHeight) - static_cast<GLint>(v.Y + v.Height);
    glViewport(static_cast<GLint>(v.X), y, static_cast<GLsizei>(v.Width), static_cast<GLsizei>(v.Height));
    glDepthRangef(v.MinZ, v.MaxZ);
    applied.viewport = v;
    applied.viewportwindow = binding.window;
    applied.viewportvalid = true;
  }
  return true;
}

// --- drawing ---

void GLDevice::applystates(const DrawCall&) {
  const DWORD* rs = state.renderstates;
  DWORD* was = applied.renderstates;
  bool all = !applied.valid;
  // Tests a group of states that OpenGL takes together. If one differs, the whole group is
  // recorded and sent again; if applied is not valid, each group is sent. A state that a block
  // reads must be in its list, or a change to it alone would be missed.
  auto changed = [&](std::initializer_list<D3DRENDERSTATETYPE> states) {
    bool any = all;
    for (D3DRENDERSTATETYPE s : states)
      if (was[s] != rs[s]) any = true;
    if (any)
      for (D3DRENDERSTATETYPE s : states) was[s] = rs[s];
    return any;
  };
  if (changed({D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ZFUNC})) {
    if (rs[D3DRS_ZENABLE] != D3DZB_FALSE) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    glDepthFunc(glcompare(rs[D3DRS_ZFUNC]));
  }
  if (changed({D3DRS_STENCILENABLE, D3DRS_STENCILFAIL, D3DRS_STENCILZFAIL, D3DRS_STENCILPASS, D3DRS_STENCILFUNC,
               D3DRS_STENCILREF, D3DRS_STENCILMASK, D3DRS_STENCILWRITEMASK})) {
    if (rs[D3DRS_STENCILENABLE]) glEnable(GL_STENCIL_TEST);
    else glDisable(GL_STENCIL_TEST);
    glStencilFunc(glcompare(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF] & 0xff),
                  rs[D3DRS_STENCILMASK]);
    glStencilOp(glstencilop(rs[D3DRS_STENCILFAIL]), glstencilop(rs[D3DRS_STENCILZFAIL]),
                glstencilop(rs[D3DRS_STENCILPASS]));
    glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
  }
  if (changed({D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_BLENDOP,
               D3DRS_SEPARATEALPHABLENDENABLE, D3DRS_SRCBLENDALPHA, D3DRS_DESTBLENDALPHA, D3DRS_BLENDOPALPHA})) {
    if (rs[D3DRS_ALPHABLENDENABLE]) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    // While separate alpha blending is off, alpha uses the colour factors and operation, and its
    // own three states are ignored.
    bool separate = rs[D3DRS_SEPARATEALPHABLENDENABLE] != FALSE;
    glBlendFuncSeparate(glblend(rs[D3DRS_SRCBLEND]), glblend(rs[D3DRS_DESTBLEND]),
                        glblend(separate ? rs[D3DRS_SRCBLENDALPHA] : rs[D3DRS_SRCBLEND]),
                        glblend(separate ? rs[D3DRS_DESTBLENDALPHA] : rs[D3DRS_DESTBLEND]));
    glBlendEquationSeparate(glblendop(rs[D3DRS_BLENDOP]),
                            glblendop(separate ? rs[D3DRS_BLENDOPALPHA] : rs[D3DRS_BLENDOP]));
  }
  if (changed({D3DRS_CULLMODE})) {
    if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      // setup makes Direct3D's counter-clockwise faces the front ones, so culling clockwise faces
      // means culling OpenGL's back.
      glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_BACK : GL_FRONT);
    }
  }
  if (changed({D3DRS_FILLMODE})) {
    DWORD fill = rs[D3DRS_FILLMODE];
    glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
  }
  if (changed({D3DRS_COLORWRITEENABLE})) {
    DWORD m = rs[D3DRS_COLORWRITEENABLE];
    glColorMask(m & D3DCOLORWRITEENABLE_RED ? GL_TRUE : GL_FALSE, m & D3DCOLORWRITEENABLE_GREEN ? GL_TRUE : GL_FALSE,
                m & D3DCOLORWRITEENABLE_BLUE ? GL_TRUE : GL_FALSE, m & D3DCOLORWRITEENABLE_ALPHA ? GL_TRUE : GL_FALSE);
  }
  if (changed({D3DRS_DEPTHBIAS, D3DRS_SLOPESCALEDEPTHBIAS})) {
    float bias = 0, slope = 0;
    // These two states carry the bits of a float in a DWORD, so the bits are copied and not
    // converted: 0x3F800000 means 1.0. A bias of 0.0001 becomes about 1678 steps below.
    std::memcpy(&bias, &rs[D3DRS_DEPTHBIAS], 4);
    std::memcpy(&slope, &rs[D3DRS_SLOPESCALEDEPTHBIAS], 4);
    if (bias != 0 || slope != 0) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      // Direct3D's bias is in depth units; ours in steps of a 24-bit buffer.
      glPolygonOffset(slope, bias * 16777216.0f);
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
  }
  const RECT& cut = state.scissor;
  const bool cutchanged = all || std::memcmp(&applied.scissor, &cut, sizeof cut) != 0;
  if (changed({D3DRS_SCISSORTESTENABLE}) || (rs[D3DRS_SCISSORTESTENABLE] && cutchanged)) {
    if (rs[D3DRS_SCISSORTESTENABLE]) {
      glEnable(GL_SCISSOR_TEST);
      // Rows run from the image's top in every target, as the viewport's do.
      glScissor(cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top);
      applied.scissor = cut;
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }
  applied.valid = true;
}

void GLDevice::applytextures() {
  // An empty stage gives name 0 and so unbinds its unit, which keeps a texture of an earlier draw
  // from staying bound.
  for (GLuint unit = 0; unit < D3D_MAXSAMPLERS; ++unit) {
    GLuint name = glnameof(state.textures[unit]);
    if (!applied.texturesvalid || applied.textures[unit] != name) {
      glBindTextureUnit(unit, name);
      applied.textures[unit] = name;
    }
    const DWORD* s = state.samplerstates[unit];
    DWORD* was = applied.samplerstates[unit];
    // Sampler objects keep their parameters, so a unit whose states match the record needs no
    // calls. The flag is needed for each unit because a fresh record could match by chance.
    if (applied.samplervalid[unit] && std::equal(s, s + D3DSAMP_COUNT_, was)) continue;
    GLuint sampler = samplers[unit];
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                        static_cast<GLint>(glminfilter(s[D3DSAMP_MINFILTER], s[D3DSAMP_MIPFILTER])));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, s[D3DSAMP_MAGFILTER] == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(gladdress(s[D3DSAMP_ADDRESSU])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(gladdress(s[D3DSAMP_ADDRESSV])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, static_cast<GLint>(gladdress(s[D3DSAMP_ADDRESSW])));
    float border[4];
    colorof(s[D3DSAMP_BORDERCOLOR], border);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    if (anisotropy) {
      bool wanted = s[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC || s[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
      // The wanted level is held between 1 and the driver's limit: 16 on a driver that allows 8
      // gives 8, and 0 gives 1. Without an anisotropic filter the level goes back to 1, so an
      // earlier setting does not linger.
      float level = wanted ? std::clamp(static_cast<float>(s[D3DSAMP_MAXANISOTROPY]), 1.0f, maxanisotropy) : 1.0f;
      glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, level);
    }
    std::copy(s, s + D3DSAMP_COUNT_, was);
    applied.samplervalid[unit] = true;
  }
  applied.texturesvalid = true;
}

namespace {

// Only the texture sets in use are compared. Whether positions are pretransformed is not, since
// that reaches the shader as a uniform at each draw and not through the attributes.
bool samelayout(const VertexLayout& a, const VertexLayout& b) {
  if (a.positionsize != b.positionsize || a.normaloffset != b.normaloffset || a.diffuseoffset != b.diffuseoffset ||
      a.specularoffset != b.specularoffset || a.texcount != b.texcount)
    return false;
  for (int i = 0; i < a.texcount; ++i)
    if (a.texoffset[i] != b.texoffset[i] || a.texsize[i] != b.texsize[i]) return false;
  return true;
}

}  // namespace

void GLDevice::applyvertexformat(const DrawCall& draw) {
  const VertexLayout& layout = draw.layout;
  const bool formatchanged = !applied.layoutvalid || !samelayout(applied.layout, layout);
  auto attribute = [&](GLuint location, int offset, GLint size, GLenum type, GLboolean normalised) {
    // A negative offset means that the vertex lacks this element. With the array disabled the
    // shader reads the constant value instead, such as the white that setup gives location 2.
    if (offset < 0) {
      glDisableVertexArrayAttrib(vao, location);
      return;
    }
    glEnableVertexArrayAttrib(vao, location);
    glVertexArrayAttribFormat(vao, location, size, type, normalised, static_cast<GLuint>(offset));
    glVertexArrayAttribBinding(vao, location, 0);
  };
  if (formatchanged) {
    attribute(0, 0, layout.positionsize, GL_FLOAT, GL_FALSE);
    attribute(1, layout.normaloffset, 3, GL_FLOAT, GL_FALSE);
    // A D3DCOLOR lies in memory as blue, green, red, alpha. GL_BGRA as the size swaps it into
    // order, and OpenGL accepts that only for normalised data.
    attribute(2, layout.diffuseoffset, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    attribute(3, layout.specularoffset, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    // Texture sets take locations 4 to 11. Sets beyond the vertex's count pass -1 and are
    // disabled, so none is left on from an earlier format.
    for (int i = 0; i < 8; ++i)
      attribute(4 + i, i < layout.texcount ? layout.texoffset[i] : -1, i < layout.texcount ? layout.texsize[i] : 2,
                GL_FLOAT, GL_FALSE);
    applied.layout = layout;
    applied.layoutvalid = true;
  }

  GLuint buffer = 0;
  GLintptr offset = 0;
  if (draw.memory) {
    // Giving the buffer new storage on each draw lets the driver keep the old data for draws still
    // under way. The name stays the same, so the binding below remains good.
    glNamedBufferData(streamvertices, draw.memorybytes, draw.memory, GL_STREAM_DRAW);
    buffer = streamvertices;
  } else {
    buffer = glnameof(&draw.buffer->buffer);
    offset = draw.bufferoffset;
  }
  const auto stride = static_cast<GLsizei>(draw.stride);
  if (!applied.vertexbuffervalid || applied.vertexbuffer != buffer || applied.vertexoffset != offset ||
      applied.vertexstride != stride) {
    glVertexArrayVertexBuffer(vao, 0, buffer, offset, stride);
    applied.vertexbuffer = buffer;
    applied.vertexoffset = offset;
    applied.vertexstride = stride;
    applied.vertexbuffervalid = true;
  }
  // Draws without indices leave the recorded index buffer alone. An index buffer is part of the
  // vertex array, so it stays bound for the next indexed draw.
  if (draw.indexed) {
    GLuint indices = streamindices;
    if (draw.indexmemory) glNamedBufferData(streamindices, draw.indexmemorybytes, draw.indexmemory, GL_STREAM_DRAW);
    else indices = glnameof(&draw.indexbuffer->buffer);
    if (!applied.indexbuffervalid || applied.indexbuffer != indices) {
      glVertexArrayElementBuffer(vao, indices);
      applied.indexbuffer = indices;
      applied.indexbuffervalid = true;
    }
  }
}

HRESULT GLDevice::backenddraw(const DrawCall& draw) {
  if (!makecurrent()) return D3DERR_DEVICELOST;
  // A draw without depth or stencil testing leaves both buffers as they are.
  const DWORD* states = state.renderstates;
  const bool depthused = states[D3DRS_ZENABLE] != D3DZB_FALSE || states[D3DRS_STENCILENABLE] != FALSE;
  if (depthused) clearpendingstencil();
  // Must come before the program's uniforms are set, because the choice between window and texture
  // made here decides the fragrows value below.
  if (!bindtargets(Use::Kept, depthused ? Use::Kept : Use::Untouched)) return D3DERR_INVALIDCALL;
  applytextures();

  // The effect's program is used when one is current and fixedonly is 0; otherwise the
  // fixed-function program draws.
  const GLProgram* program = current && fixedonly == 0 ? current : &fixedfunction;
  if (!applied.programvalid || applied.program != program->name) {
    glUseProgram(program->name);
    applied.program = program->name;
    applied.programvalid = true;
  }
  // Clip space is 2 units wide, so 1 / width is half a pixel: at 800 pixels, 1 / 800 of 2 units is
  // 0.5 pixels.
  const D3DPRESENT_PARAMETERS& p = parameters();
  // The half pixel of the window's size, which the game's quads take off on
  // every target; with it the quads land on whole pixels of any target.
  if (program->halfpixel >= 0)
    glProgramUniform2f(program->name, program->halfpixel, 1.0f / static_cast<float>(p.BackBufferWidth),
                       1.0f / static_cast<float>(p.BackBufferHeight));
  // The uniform stays with the program, so it is sent only when the program moves between window
  // and texture. With 600 rows the window gets (600, -1) and a texture gets (0, 1).
  if (program->fragrows >= 0 && program->fragrowsinwindow != applied.framebuffer.window) {
    // The window's rows run from its bottom: its gl_FragCoord is turned over.
    const bool window = applied.framebuffer.window;
    glProgramUniform2f(program->name, program->fragrows, window ? static_cast<float>(p.BackBufferHeight) : 0.0f,
                       window ? -1.0f : 1.0f);
    program->fragrowsinwindow = window;
  }
  if (program == &fixedfunction) {
    GLuint ff = fixedfunction.name;
    // Direct3D matrices are stored by rows for row vectors. Read by columns, which is what
    // GL_FALSE means, they arrive transposed, and that is what the shader's matrix-times-vector
    // order needs.
    glProgramUniformMatrix4fv(ff, ffworld, 1, GL_FALSE, &state.world._11);
    glProgramUniformMatrix4fv(ff, ffview, 1, GL_FALSE, &state.view._11);
    glProgramUniformMatrix4fv(ff, ffprojection, 1, GL_FALSE, &state.projection._11);
    const D3DVIEWPORT9& v = state.viewport;
    glProgramUniform4f(ff, ffviewport, static_cast<float>(v.X), static_cast<float>(v.Y), static_cast<float>(v.Width),
                       static_cast<float>(v.Height));
    glProgramUniform1i(ff, ffpretransformed, draw.layout.pretransformed ? 1 : 0);
    // Texture stage 0 counts only if the vertex also has coordinates for it; without either, the
    // vertex colour is drawn alone.
    glProgramUniform1i(ff, ffusetexture, draw.layout.texcount > 0 && state.textures[0] ? 1 : 0);
    const DWORD* rs = state.renderstates;
    glProgramUniform1i(ff, ffalphafunc, rs[D3DRS_ALPHATESTENABLE] ? static_cast<GLint>(rs[D3DRS_ALPHAFUNC]) : 0);
    glProgramUniform1f(ff, ffalpharef, static_cast<float>(rs[D3DRS_ALPHAREF] & 0xff) / 255.0f);
  }

  applyvertexformat(draw);
  // The waiting clear has to reach the targets before this draw does, or it would wipe the draw
  // out afterwards.
  if (pendingcolour.active) {
    bindtexturesunseen(draw);
    clearpendingcolour();
  }
  applystates(draw);
  targetschanged();
  issue(draw, glprimitive(draw.type), static_cast<GLsizei>(draw.count));
  return D3D_OK;
}

// count is in vertices or indices, as OpenGL counts, not in primitives.
void GLDevice::issue(const DrawCall& draw, GLenum mode, GLsizei count) {
  if (!draw.indexed) {
    glDrawArrays(mode, static_cast<GLint>(draw.startvertex), count);
    return;
  }
  bool wide = draw.indexformat == D3DFMT_INDEX32;
  // OpenGL wants a byte offset into the bound index buffer, passed as a pointer. Start index 6
  // gives 12 with 16-bit indices and 24 with 32-bit ones. The base vertex is added to each index
  // after it is read.
  auto offset = static_cast<uintptr_t>(draw.startindex) * (wide ? 4 : 2);
  glDrawElementsBaseVertex(mode, count, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(offset),
                           draw.basevertex);
}

HRESULT GLDevice::backendclear(const std::vector<D3DRECT>& rects, DWORD flags, D3DCOLOR color, float z,
                               DWORD stencil) {
  if (!makecurrent()) return D3DERR_DEVICELOST;
  const Binding binding = targetbinding();
  if (!binding.window && !binding.name) return D3DERR_INVALIDCALL;
  // True only for a single rectangle that matches the surface's level exactly. Several rectangles
  // that cover it together count as partial, and a null surface is never whole.
  auto whole = [&](Surface* s) {
    if (!s || rects.size() != 1) return false;
    const Texture::Level& l = s->texture->levels[s->level];
    const D3DRECT& r = rects[0];
    return r.x1 == 0 && r.y1 == 0 && static_cast<UINT>(r.x2) == l.width && static_cast<UINT>(r.y2) == l.height;
  };
  Surface* depthsurface = state.depthstencil;
  const bool wholedepth = whole(depthsurface);
  const bool withstencil = depthsurface && depthsurface->texture->format == D3DFMT_D24S8;
  bool clearsdepth = (flags & D3DCLEAR_ZBUFFER) != 0, clearsstencil = (flags & D3DCLEAR_STENCIL) != 0;
  GLint stencilvalue = static_cast<GLint>(stencil & 0xff);
  // A whole stencil clear waits for a whole depth clear to go with it; a
  // whole depth clear takes the stencil clear that waits on these targets.
  bool defers = clearsstencil && !clearsdepth && wholedepth;
  // For example, a whole stencil clear to 0 followed by a whole depth clear to 1.0 on the same
  // targets clears nothing at the first call and both buffers at the second, with the stencil
  // value kept from the first.
  if (pendingstencil.active && pendingstencil.binding == binding && clearsdepth && !clearsstencil && wholedepth) {
    clearsstencil = true;
    stencilvalue = pendingstencil.value;
    pendingstencil.active = false;
  }
  // Any other clear of the depth or stencil comes after the waiting one, or
  // clears all that it would have.
  if ((clearsdepth || clearsstencil) && pendingstencil.active && pendingstencil.binding == binding) {
    if (clearsstencil && wholedepth) pendingstencil.active = false;
    else clearpendingstencil();
  }
  if (defers) clearsstencil = false;
  // The colour clear may wait only if it covers each bound target; one larger or smaller target
  // makes it immediate.
  bool wholecolour = (flags & D3DCLEAR_TARGET) != 0;
  for (Surface* target : state.targets)
    if (target && !whole(target)) wholecolour = false;
  Use colour = Use::Untouched, depth = Use::Untouched;
  if (flags & D3DCLEAR_TARGET) colour = whole(backbuffer()) ? Use::Overwritten : Use::Kept;
  // The old depth contents may be given up only if nothing of them survives: a depth clear alone
  // on a format with stencil must still keep the stencil.
  if (clearsdepth || clearsstencil)
    depth = wholedepth && clearsdepth && (clearsstencil || !withstencil) ? Use::Overwritten : Use::Kept;
  if (!bindtargets(colour, depth)) return D3DERR_INVALIDCALL;
  // Recorded only after bindtargets, which first carries out a stencil clear waiting on other
  // targets. Recording it earlier would overwrite that one.
  if (defers) {
    pendingstencil.active = true;
    pendingstencil.binding = binding;
    pendingstencil.value = stencilvalue;
  }
  float c[4];
  colorof(color, c);
  if (flags & D3DCLEAR_TARGET) {
    // A whole colour clear alone waits for the next draw; any other colour
    // clear comes after the one waiting.
    if (wholecolour && !clearsdepth && !clearsstencil) {
      waitcolourclear(binding, c);
      return D3D_OK;
    }
    clearpendingcolour();
    targetschanged();
  }
  GLbitfield bits = 0;
  if (flags & D3DCLEAR_TARGET) bits |= GL_COLOR_BUFFER_BIT;
  if (clearsdepth) bits |= GL_DEPTH_BUFFER_BIT;
  if (clearsstencil) bits |= GL_STENCIL_BUFFER_BIT;
  // Nothing is left to do when the call held only a stencil clear that now waits.
  if (!bits) return D3D_OK;
  // Clearing writes every channel whatever the write masks say.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  glClearColor(c[0], c[1], c[2], c[3]);
  glClearDepthf(z);
  glClearStencil(stencilvalue);
  // glClear ignores the viewport but obeys the scissor, so each rectangle becomes a scissor box.
  // An empty list clears nothing.
  glEnable(GL_SCISSOR_TEST);
  const auto height = static_cast<LONG>(parameters().BackBufferHeight);
  for (const D3DRECT& r : rects) {
    // The window's rows count from the bottom: with a height of 600, a rectangle from y 100 to 300
    // starts at 600 - 300 = 300.
    glScissor(r.x1, binding.window ? height - r.y2 : r.y1, r.x2 - r.x1, r.y2 - r.y1);
    glClear(bits);
  }
  glDisable(GL_SCISSOR_TEST);
  // The masks are set again from the render states at the next draw.
  applied.valid = false;
  return D3D_OK;
}

// Shows the back buffer. Clears still waiting are carried out first, since no later draw will
// bring them into this frame.
HRESULT GLDevice::backendpresent() {
  if (!makecurrent()) return D3DERR_DEVICELOST;
  clearpendingstencil();
  clearpendingcolour();
  SDL_Window* window = sdl_window_of(handle);
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  const D3DPRESENT_PARAMETERS& p = parameters();
  const bool same = static_cast<UINT>(width) == p.BackBufferWidth && static_cast<UINT>(height) == p.BackBufferHeight;
  // A back buffer drawn into the window is there already; one in its
  // texture is copied, scaled where the window has another size.
  if (!same) settle(false, Home::Texture, Use::Kept);
  if (colourhome == Home::Texture) {
    Surface* colors[D3D_MAXRENDERTARGETS] = {backbuffer(), nullptr, nullptr, nullptr};
    GLuint source = framebufferof(colors, nullptr);
    if (!source) return D3DERR_INVALIDCALL;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit is cut by the scissor test, so one left on by the last draw would copy only part of
    // the frame.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Our rows run from the top; the window's from the bottom.
    glBlitFramebuffer(0, 0, static_cast<GLint>(p.BackBufferWidth), static_cast<GLint>(p.BackBufferHeight), 0, height,
                      width, 0, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  }
  SDL_GL_SwapWindow(window);
  // The copy binds framebuffer 0 and changes the scissor and colour mask without recording it, so
  // the next draw must send them again.
  applied.framebuffervalid = false;
  applied.valid = false;
  return D3D_OK;
}

// Fills rgba with four floats for each pixel, or returns false for a null argument, a surface of
// another device, a missing window or a target that cannot be read. Waiting clears are made first
// so that the pixels include them.
bool GLDevice::readsurface(Surface* surface, std::vector<float>* rgba) {
  if (!surface || !rgba || surface->texture->core.device() != this || !makecurrent()) return false;
  clearpendingstencil();
  clearpendingcolour();
  if (readwindow(surface, rgba)) return true;
  Texture* t = surface->texture;
  const Texture::Level& level = t->levels[surface->level];
  bool depth = isdepthformat(t->format);
  Surface* colors[D3D_MAXRENDERTARGETS] = {depth ? nullptr : surface, nullptr, nullptr, nullptr};
  GLuint source = framebufferof(colors, depth ? surface : nullptr);
  if (!source) return false;
  // Only the read binding changes. The applied record follows the draw binding, so it stays true
  // and nothing has to be dropped.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  size_t pixels = static_cast<size_t>(level.width) * level.height;
  rgba->assign(pixels * 4, 0.0f);
  if (depth) {
    // Depth arrives as one float a pixel, so it is read into its own array and spread over red,
    // green and blue with alpha 1.
    std::vector<float> values(pixels);
    glReadPixels(0, 0, static_cast<GLsizei>(level.width), static_cast<GLsizei>(level.height), GL_DEPTH_COMPONENT,
                 GL_FLOAT, values.data());
    for (size_t i = 0; i < pixels; ++i) {
      (*rgba)[i * 4] = (*rgba)[i * 4 + 1] = (*rgba)[i * 4 + 2] = values[i];
      (*rgba)[i * 4 + 3] = 1.0f;
    }
  } else {
    glReadPixels(0, 0, static_cast<GLsizei>(level.width), static_cast<GLsizei>(level.height), GL_RGBA, GL_FLOAT,
                 rgba->data());
    GLFormat format = glformatof(t->format);
    for (size_t i = 0; i < pixels; ++i) {
      if (format.onegreenblue) (*rgba)[i * 4 + 1] = (*rgba)[i * 4 + 2] = 1.0f;
      if (format.onealpha) (*rgba)[i * 4 + 3] = 1.0f;
    }
  }
  return true;
}
