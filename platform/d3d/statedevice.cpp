/*
 * Checks each Direct3D 9 call, records its effect in one DeviceState, and hands creations, clears,
 * draws and presents that pass to the backend's virtual functions. Draw calls read the bound
 * buffers and vertex format out of that state, pack them into a DrawCall and go through checkedraw
 * on their way to the backend. Objects hold a shared link to the device and report unlocking and
 * destruction through it; clearing the link cuts them off. A backend calls initialise before use
 * and shutdown while it can still free its objects.
 */
#include "platform/d3d/statedevice.h"

#include <algorithm>

#include "platform/d3d/statenames.h"

namespace {
// Largest width or height accepted for textures and depth surfaces from callers. The back buffer
// and automatic depth surface go straight to maketexture and are not held to it.
constexpr UINT maxtexturesize = 16384;

// Bytes per index. Anything but D3DFMT_INDEX32 counts as 2, so callers must first have let through
// only the two index formats.
UINT indexsize(D3DFORMAT format) { return format == D3DFMT_INDEX32 ? 4 : 2; }
}  // namespace

// Only the link and parameters are set here. The virtual backend functions can't be reached from a
// base constructor, so making surfaces waits for initialise.
StateDevice::StateDevice(const D3DPRESENT_PARAMETERS& parameters)
    : life(std::make_shared<DeviceLife>()), params(parameters) {
  life->device = this;
}

StateDevice::~StateDevice() {
  // A backend that did not shut down cannot be called any more: cut the
  // objects off first so that dropping them reaches no backend.
  if (life->device) {
    // By now the derived part is gone, and a call to its pure virtual functions would be an error.
    // After an earlier shutdown the link is already null and this block is skipped.
    life->device = nullptr;
    releasebindings();
    releaseowned();
  }
}

// On failure returns the backend's code. A back buffer already made stays in backbuffersurface and
// is released by shutdown or the destructor.
HRESULT StateDevice::initialise() {
  HRESULT hr = D3D_OK;
  Texture* back = maketexture("backbuffer", params.BackBufferWidth, params.BackBufferHeight, 1,
                              D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &hr);
  if (!back) return hr;
  // Marks a texture that is reached only as a surface; SetTexture refuses such textures.
  back->standalone = true;
  backbuffersurface = back->surface(0);
  if (params.EnableAutoDepthStencil) {
    Texture* depth = maketexture("autodepth", params.BackBufferWidth, params.BackBufferHeight, 1,
                                 D3DUSAGE_DEPTHSTENCIL, params.AutoDepthStencilFormat,
                                 D3DPOOL_DEFAULT, &hr);
    if (!depth) return hr;
    depth->standalone = true;
    autodepthsurface = depth->surface(0);
  }
  // The starting render states depend on whether an automatic depth surface exists, so this must
  // come after it is made.
  bool autodepth = autodepthsurface != nullptr;
  // Entry 0 is no valid state: the setters and getters refuse it, and its slot stays zero. The
  // same holds for the sampler states below.
  for (DWORD s = 1; s < D3DRS_COUNT_; ++s)
    state.renderstates[s] = defaultrenderstate(static_cast<D3DRENDERSTATETYPE>(s), autodepth);
  for (DWORD unit = 0; unit < D3D_MAXSAMPLERS; ++unit)
    for (DWORD s = 1; s < D3DSAMP_COUNT_; ++s)
      state.samplerstates[unit][s] = defaultsamplerstate(static_cast<D3DSAMPLERSTATETYPE>(s));
  // The device owns the references its two surfaces were made with; binding
  // them adds one more each, as binding anything does.
  setref(state.targets[0], backbuffersurface);
  // Without an automatic depth surface this binds null, and depth or stencil clears are refused
  // until one is set.
  setref(state.depthstencil, autodepthsurface);
  state.viewport = D3DVIEWPORT9{0, 0, params.BackBufferWidth, params.BackBufferHeight, 0.0f, 1.0f};
  state.scissor = RECT{0, 0, static_cast<LONG>(params.BackBufferWidth), static_cast<LONG>(params.BackBufferHeight)};
  return D3D_OK;
}

// Gives back one reference per bound slot and leaves every slot null, so a second call does
// nothing. The template argument is spelled out because a type can't be deduced from nullptr.
void StateDevice::releasebindings() {
  for (auto& texture : state.textures) setref<Texture>(texture, nullptr);
  setref<VertexBuffer>(state.stream, nullptr);
  setref<IndexBuffer>(state.indices, nullptr);
  for (auto& target : state.targets) setref<Surface>(target, nullptr);
  setref<Surface>(state.depthstencil, nullptr);
}

// Gives back the creation references of the two surfaces, which are separate from those held by
// the bindings. The pointers are nulled so that a later call can't release twice.
void StateDevice::releaseowned() {
  if (backbuffersurface) backbuffersurface->Release();
  if (autodepthsurface) autodepthsurface->Release();
  backbuffersurface = nullptr;
  autodepthsurface = nullptr;
}

// The reverse order of the destructor: objects are released while the link still works, so the
// backend hears of each one destroyed, and only then is the link cut. Objects the application
// still holds outlive this with a null device. Calling it twice is harmless.
void StateDevice::shutdown() {
  if (!life->device) return;
  releasebindings();
  releaseowned();
  life->device = nullptr;
}

ULONG StateDevice::AddRef() { return ++refs; }

ULONG StateDevice::Release() {
  // While the destructor runs the count is already 0, so a nested Release stops here instead of
  // wrapping the count or deleting twice.
  if (refs == 0) return 0;
  ULONG left = --refs;
  if (left == 0) delete this;
  return left;
}

// One counter serves all kinds: a first texture is "texture1" and a vertex buffer made next is
// "vertexbuffer2".
std::string StateDevice::newlabel(const char* kind) { return kind + std::to_string(++labels); }

bool StateDevice::readsurface(Surface*, std::vector<float>*) { return false; }

// --- objects ---

Texture* StateDevice::maketexture(const char* kind, UINT width, UINT height, UINT levels,
                                  DWORD usage, D3DFORMAT format, D3DPOOL pool, HRESULT* result) {
  // The device's own two surfaces keep fixed names and use up no number, so labels of application
  // objects start at 1.
  std::string label = std::string(kind) == "backbuffer" || std::string(kind) == "autodepth"
                          ? std::string(kind)
                          : newlabel(kind);
  // The new texture carries one reference, which passes to whoever called maketexture. On failure
  // that reference is dropped here and null is returned with the reason in result.
  auto* texture = new Texture(life, label, width, height, levels, usage, format, pool);
  *result = backendtexture(texture);
  if (FAILED(*result)) {
    texture->core.backend.reset();
    // Not yet known to the backend: freed without telling it.
    texture->core.link = nullptr;
    texture->Release();
    return nullptr;
  }
  return texture;
}

HRESULT StateDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                   D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** out,
                                   HANDLE*) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (width == 0 || height == 0 || width > maxtexturesize || height > maxtexturesize)
    return D3DERR_INVALIDCALL;
  // Zero levels passes this check and reaches Texture unchanged.
  if (levels > fullmipcount(width, height)) return D3DERR_INVALIDCALL;
  bool depth = isdepthformat(format);
  if (format == D3DFMT_UNKNOWN || format == D3DFMT_INDEX16 || format == D3DFMT_INDEX32)
    return D3DERR_INVALIDCALL;
  // Depth format and depth usage must come together: D3DFMT_D24S8 without D3DUSAGE_DEPTHSTENCIL is
  // refused, and so is a colour format with it.
  if (((usage & D3DUSAGE_DEPTHSTENCIL) != 0) != depth) return D3DERR_INVALIDCALL;
  if ((usage & D3DUSAGE_RENDERTARGET) && !isrendertargetformat(format)) return D3DERR_INVALIDCALL;
  // Textures the device draws into must live in the default pool.
  if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) && pool != D3DPOOL_DEFAULT)
    return D3DERR_INVALIDCALL;
  if ((usage & D3DUSAGE_RENDERTARGET) && (usage & D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
  HRESULT hr;
  Texture* texture = maketexture("texture", width, height, levels, usage, format, pool, &hr);
  if (!texture) return hr;
  *out = texture;
  return D3D_OK;
}

// The surface is level 0 of a one-level texture made for it. Quality, discard and the shared
// handle are ignored, and multisampling is refused.
HRESULT StateDevice::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                               D3DMULTISAMPLE_TYPE multisample, DWORD, BOOL,
                                               IDirect3DSurface9** out, HANDLE*) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (!isdepthformat(format) || multisample != D3DMULTISAMPLE_NONE || width == 0 || height == 0 ||
      width > maxtexturesize || height > maxtexturesize)
    return D3DERR_INVALIDCALL;
  HRESULT hr;
  Texture* texture =
      maketexture("depthsurface", width, height, 1, D3DUSAGE_DEPTHSTENCIL, format, D3DPOOL_DEFAULT, &hr);
  if (!texture) return hr;
  // The texture pointer is not handed out; the caller holds the creation reference through the
  // surface and ends it with Release.
  texture->standalone = true;
  *out = texture->surface(0);
  return D3D_OK;
}

// Takes over the new buffer's creation reference: on success it goes to the caller through out, on
// failure it is released and out keeps the null its caller wrote. The backend sees only the
// BufferCore inside, with index telling the two kinds apart.
template <typename Buffer, typename Interface>
HRESULT StateDevice::givebuffer(Buffer* buffer, bool index, Interface** out) {
  HRESULT hr = backendbuffer(&buffer->buffer, index);
  if (FAILED(hr)) {
    // Not yet known to the backend: freed without telling it.
    buffer->buffer.core.link = nullptr;
    buffer->Release();
    return hr;
  }
  *out = buffer;
  return D3D_OK;
}

HRESULT StateDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                        IDirect3DVertexBuffer9** out, HANDLE*) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (length == 0) return D3DERR_INVALIDCALL;
  return givebuffer(new VertexBuffer(life, newlabel("vertexbuffer"), length, usage, fvf, pool), false, out);
}

HRESULT StateDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                       IDirect3DIndexBuffer9** out, HANDLE*) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) return D3DERR_INVALIDCALL;
  return givebuffer(new IndexBuffer(life, newlabel("indexbuffer"), length, usage, format, pool), true, out);
}

// These four let the objects reach the backend's protected functions. They are called through the
// link.
void StateDevice::resourcedestroyed(Texture* texture) { backenddestroy(texture); }
void StateDevice::resourcedestroyed(BufferCore* buffer) { backenddestroy(buffer); }
void StateDevice::textureunlocked(Texture* texture, UINT level) { backendupload(texture, level); }
void StateDevice::bufferunlocked(BufferCore* buffer, UINT offset, UINT size) {
  backendupload(buffer, offset, size);
}

// --- targets ---

HRESULT StateDevice::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE,
                                   IDirect3DSurface9** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  // There is one swap chain with one back buffer, so only 0, 0 is accepted. The caller gets a
  // reference of its own to release.
  if (swapChain != 0 || index != 0 || !backbuffersurface) return D3DERR_INVALIDCALL;
  backbuffersurface->AddRef();
  *out = backbuffersurface;
  return D3D_OK;
}

HRESULT StateDevice::GetRenderTarget(DWORD index, IDirect3DSurface9** out) {
  // A bad index leaves out untouched, while an empty slot writes null and returns D3DERR_NOTFOUND.
  if (!out || index >= D3D_MAXRENDERTARGETS) return D3DERR_INVALIDCALL;
  *out = state.targets[index];
  if (!*out) return D3DERR_NOTFOUND;
  (*out)->AddRef();
  return D3D_OK;
}

// Target 0 can't be unbound, since SetViewport measures against it; the other slots accept null. A
// refused surface leaves the old binding in place.
HRESULT StateDevice::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
  if (index >= D3D_MAXRENDERTARGETS) return D3DERR_INVALIDCALL;
  Surface* s = nullptr;
  if (surface) {
    s = oursurface(surface, this);
    if (!s || !(s->texture->usage & D3DUSAGE_RENDERTARGET)) return D3DERR_INVALIDCALL;
  } else if (index == 0) {
    return D3DERR_INVALIDCALL;
  }
  setref(state.targets[index], s);
  // Binding target 0 resets viewport and scissor to the whole of the bound level, even if the same
  // surface is bound again. A caller wanting a smaller area must set it afterwards. Level 1 of a
  // 256 by 256 texture gives 128 by 128. Other slots leave both alone.
  if (index == 0) {
    const Texture::Level& level = s->texture->levels[s->level];
    state.viewport = D3DVIEWPORT9{0, 0, level.width, level.height, 0.0f, 1.0f};
    state.scissor = RECT{0, 0, static_cast<LONG>(level.width), static_cast<LONG>(level.height)};
  }
  return D3D_OK;
}

HRESULT StateDevice::GetDepthStencilSurface(IDirect3DSurface9** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = state.depthstencil;
  if (!*out) return D3DERR_NOTFOUND;
  (*out)->AddRef();
  return D3D_OK;
}

// Null unbinds depth. The size is not compared with the colour target.
HRESULT StateDevice::SetDepthStencilSurface(IDirect3DSurface9* surface) {
  Surface* s = nullptr;
  if (surface) {
    s = oursurface(surface, this);
    if (!s || !(s->texture->usage & D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
  }
  setref(state.depthstencil, s);
  return D3D_OK;
}

HRESULT StateDevice::SetViewport(const D3DVIEWPORT9* viewport) {
  if (!viewport || !state.targets[0]) return D3DERR_INVALIDCALL;
  const Texture::Level& level = state.targets[0]->texture->levels[state.targets[0]->level];
  // The viewport must lie wholly inside target 0. On a 640 wide target, X 600 with Width 40 ends
  // at 640 and passes, while Width 41 is refused. MinZ may equal MaxZ.
  if (viewport->Width == 0 || viewport->Height == 0 || viewport->X + viewport->Width > level.width ||
      viewport->Y + viewport->Height > level.height || viewport->MinZ < 0 || viewport->MaxZ > 1 ||
      viewport->MinZ > viewport->MaxZ)
    return D3DERR_INVALIDCALL;
  state.viewport = *viewport;
  return D3D_OK;
}

// A rectangle may reach beyond the target (draws are cut to both) but may
// not be turned inside out.
HRESULT StateDevice::SetScissorRect(const RECT* rect) {
  // Equal edges pass, giving an empty rectangle.
  if (!rect || rect->left < 0 || rect->top < 0 || rect->right < rect->left || rect->bottom < rect->top)
    return D3DERR_INVALIDCALL;
  state.scissor = *rect;
  return D3D_OK;
}

HRESULT StateDevice::GetScissorRect(RECT* rect) {
  if (!rect) return D3DERR_INVALIDCALL;
  *rect = state.scissor;
  return D3D_OK;
}

HRESULT StateDevice::GetViewport(D3DVIEWPORT9* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = state.viewport;
  return D3D_OK;
}

// --- the frame ---

HRESULT StateDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                           DWORD stencil) {
  if (!life->device) return D3DERR_INVALIDCALL;
  // Unknown flag bits are refused, and so is a clear of nothing.
  if (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL) || flags == 0)
    return D3DERR_INVALIDCALL;
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !state.depthstencil) return D3DERR_INVALIDCALL;
  // D3DFMT_D24S8 is the format accepted for stencil clears. The line above has made sure that a
  // depth surface is bound.
  if ((flags & D3DCLEAR_STENCIL) && state.depthstencil->texture->format != D3DFMT_D24S8)
    return D3DERR_INVALIDCALL;
  if (count > 0 && !rects) return D3DERR_INVALIDCALL;
  const D3DVIEWPORT9& v = state.viewport;
  // Turns the viewport's origin and size into edges, the form the rectangles use.
  D3DRECT view{static_cast<LONG>(v.X), static_cast<LONG>(v.Y), static_cast<LONG>(v.X + v.Width),
               static_cast<LONG>(v.Y + v.Height)};
  std::vector<D3DRECT> cut;
  if (count == 0) {
    // No rectangles means the whole viewport.
    cut.push_back(view);
  } else {
    for (DWORD i = 0; i < count; ++i) {
      D3DRECT r{std::max(rects[i].x1, view.x1), std::max(rects[i].y1, view.y1),
                std::min(rects[i].x2, view.x2), std::min(rects[i].y2, view.y2)};
      // Right and bottom edges are exclusive, so equal edges are empty and dropped. With a
      // viewport of 0 to 640, a rectangle from 600 to 700 is cut to 600 to 640, and one from 650
      // to 700 becomes 650 to 640 and vanishes.
      if (r.x1 < r.x2 && r.y1 < r.y2) cut.push_back(r);
    }
    // Rectangles wholly outside the viewport are a success with nothing to do. Passing the empty
    // list on would break the promise of at least one rectangle.
    if (cut.empty()) return D3D_OK;
  }
  return backendclear(cut, flags, color, std::clamp(z, 0.0f, 1.0f), stencil);
}

HRESULT StateDevice::BeginScene() {
  // Scenes don't nest: a second BeginScene fails until EndScene.
  if (state.inscene || !life->device) return D3DERR_INVALIDCALL;
  state.inscene = true;
  return D3D_OK;
}

HRESULT StateDevice::EndScene() {
  if (!state.inscene) return D3DERR_INVALIDCALL;
  state.inscene = false;
  return D3D_OK;
}

HRESULT StateDevice::Present(const RECT*, const RECT*, HWND, const void*) {
  // An open scene must be ended before presenting. The rectangles, window and dirty region are
  // ignored, so the whole back buffer is what the backend presents.
  if (state.inscene || !life->device) return D3DERR_INVALIDCALL;
  return backendpresent();
}

// --- states ---

HRESULT StateDevice::SetRenderState(D3DRENDERSTATETYPE s, DWORD value) {
  // Only the state number is checked; the value is stored as given and reads back the same.
  if (s == 0 || s >= D3DRS_COUNT_) return D3DERR_INVALIDCALL;
  state.renderstates[s] = value;
  return D3D_OK;
}

HRESULT StateDevice::GetRenderState(D3DRENDERSTATETYPE s, DWORD* value) {
  if (s == 0 || s >= D3DRS_COUNT_ || !value) return D3DERR_INVALIDCALL;
  *value = state.renderstates[s];
  return D3D_OK;
}

HRESULT StateDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE s, DWORD value) {
  if (sampler >= D3D_MAXSAMPLERS || s == 0 || s >= D3DSAMP_COUNT_) return D3DERR_INVALIDCALL;
  state.samplerstates[sampler][s] = value;
  return D3D_OK;
}

HRESULT StateDevice::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE s, DWORD* value) {
  if (sampler >= D3D_MAXSAMPLERS || s == 0 || s >= D3DSAMP_COUNT_ || !value) return D3DERR_INVALIDCALL;
  *value = state.samplerstates[sampler][s];
  return D3D_OK;
}

HRESULT StateDevice::SetTransform(D3DTRANSFORMSTATETYPE s, const D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  // Only these three matrices are kept. Texture and further world matrices are refused, here and
  // in GetTransform.
  switch (s) {
    case D3DTS_WORLD: state.world = *matrix; return D3D_OK;
    case D3DTS_VIEW: state.view = *matrix; return D3D_OK;
    case D3DTS_PROJECTION: state.projection = *matrix; return D3D_OK;
    default: return D3DERR_INVALIDCALL;
  }
}

HRESULT StateDevice::GetTransform(D3DTRANSFORMSTATETYPE s, D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  switch (s) {
    case D3DTS_WORLD: *matrix = state.world; return D3D_OK;
    case D3DTS_VIEW: *matrix = state.view; return D3D_OK;
    case D3DTS_PROJECTION: *matrix = state.projection; return D3D_OK;
    default: return D3DERR_INVALIDCALL;
  }
}

HRESULT StateDevice::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  if (stage >= D3D_MAXSAMPLERS) return D3DERR_INVALIDCALL;
  Texture* t = nullptr;
  if (texture) {
    t = ourtexture(texture, this);
    // Surface-only textures and depth textures can't be sampled. A refusal leaves the stage as it
    // was; null empties it.
    if (!t || t->standalone || (t->usage & D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
  }
  setref(state.textures[stage], t);
  return D3D_OK;
}

HRESULT StateDevice::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
  if (stage >= D3D_MAXSAMPLERS || !texture) return D3DERR_INVALIDCALL;
  *texture = state.textures[stage];
  // Unlike GetRenderTarget, an empty stage is a success that gives null.
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

// --- geometry ---

HRESULT StateDevice::SetFVF(DWORD fvf) {
  // An invalid format is refused and the previous one stays in force.
  if (!decodefvf(fvf).valid) return D3DERR_INVALIDCALL;
  state.fvf = fvf;
  return D3D_OK;
}

HRESULT StateDevice::GetFVF(DWORD* fvf) {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = state.fvf;
  return D3D_OK;
}

HRESULT StateDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
  // Only stream 0 exists.
  if (stream != 0) return D3DERR_INVALIDCALL;
  VertexBuffer* b = nullptr;
  if (buffer) {
    b = ourvertexbuffer(buffer, this);
    if (!b) return D3DERR_INVALIDCALL;
  }
  setref(state.stream, b);
  // Unbinding also zeroes offset and stride. Otherwise they are stored unchecked, because whether
  // they fit depends on the draw; the draw calls test them against the buffer's size.
  state.streamoffset = b ? offset : 0;
  state.streamstride = b ? stride : 0;
  return D3D_OK;
}

HRESULT StateDevice::SetIndices(IDirect3DIndexBuffer9* buffer) {
  IndexBuffer* b = nullptr;
  if (buffer) {
    b = ourindexbuffer(buffer, this);
    if (!b) return D3DERR_INVALIDCALL;
  }
  setref(state.indices, b);
  return D3D_OK;
}

// The last gate shared by all four draw calls: it fills in layout and count, then calls the
// backend. Buffer bounds are the callers' part, since they differ by where the data comes from.
HRESULT StateDevice::checkedraw(DrawCall& draw) {
  if (!life->device || draw.primitives == 0) return D3DERR_INVALIDCALL;
  // Decoded again at each draw because the starting format 0 has not been through SetFVF.
  draw.layout = decodefvf(state.fvf);
  if (!draw.layout.valid) return D3DERR_INVALIDCALL;
  // A stride larger than the layout is fine and leaves unused bytes between vertices; a smaller
  // one would make vertices overlap.
  if (draw.stride < draw.layout.stride) return D3DERR_INVALIDCALL;
  // For indexed draws this is the number of indices. Ten triangles need 30 as a list but 12 as a
  // strip.
  UINT vertices = vertexcount(draw.type, draw.primitives);
  if (vertices == 0) return D3DERR_INVALIDCALL;
  draw.count = vertices;
  return backenddraw(draw);
}

// The buffer pointer is borrowed from the binding without a reference, so the DrawCall must not
// outlive the draw.
DrawCall StateDevice::streamdraw(D3DPRIMITIVETYPE type, UINT primitiveCount) const {
  DrawCall draw;
  draw.type = type;
  draw.primitives = primitiveCount;
  draw.stride = state.streamstride;
  draw.buffer = state.stream;
  draw.bufferoffset = state.streamoffset;
  return draw;
}

HRESULT StateDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  if (!state.stream) return D3DERR_INVALIDCALL;
  DrawCall draw = streamdraw(type, primitiveCount);
  draw.startvertex = startVertex;
  // First byte past the data read, in 64 bits so that large arguments don't wrap. With offset 0,
  // stride 20, startVertex 4 and two listed triangles it is (4 + 6) * 20 = 200, so a 200-byte
  // buffer passes.
  uint64_t end = state.streamoffset +
                 (static_cast<uint64_t>(startVertex) + vertexcount(type, primitiveCount)) * state.streamstride;
  if (end > state.stream->buffer.bytes.size()) return D3DERR_INVALIDCALL;
  return checkedraw(draw);
}

HRESULT StateDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex,
                                          UINT vertexCount, UINT startIndex, UINT primitiveCount) {
  if (!state.stream || !state.indices) return D3DERR_INVALIDCALL;
  DrawCall draw = streamdraw(type, primitiveCount);
  draw.indexed = true;
  draw.indexbuffer = state.indices;
  draw.indexformat = state.indices->format;
  draw.startindex = startIndex;
  draw.basevertex = baseVertex;
  // The same test for the index buffer: startIndex 6 and two listed triangles with 16-bit indices
  // end at (6 + 6) * 2 = 24 bytes.
  uint64_t indexend = (static_cast<uint64_t>(startIndex) + vertexcount(type, primitiveCount)) *
                      indexsize(state.indices->format);
  if (indexend > state.indices->buffer.bytes.size()) return D3DERR_INVALIDCALL;
  // One past the highest vertex of the range the caller declares: base 100, minIndex 0 and 24
  // vertices give 124.
  int64_t lastvertex = static_cast<int64_t>(baseVertex) + minIndex + vertexCount;
  // A negative base is allowed as long as minIndex lifts it back to 0 or more: -4 with minIndex 4
  // starts at vertex 0. This must precede the unsigned cast below, where a negative number would
  // turn huge.
  if (baseVertex < 0 && static_cast<int64_t>(baseVertex) + minIndex < 0) return D3DERR_INVALIDCALL;
  if (state.streamoffset + static_cast<uint64_t>(lastvertex) * state.streamstride >
      state.stream->buffer.bytes.size())
    return D3DERR_INVALIDCALL;
  return checkedraw(draw);
}

HRESULT StateDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                     UINT stride) {
  if (!vertices) return D3DERR_INVALIDCALL;
  DrawCall draw;
  draw.type = type;
  draw.primitives = primitiveCount;
  draw.stride = stride;
  // The memory is pointed to, not copied, and buffer stays null; that tells the backend where the
  // vertices come from.
  draw.memory = vertices;
  draw.memorybytes = vertexcount(type, primitiveCount) * stride;
  HRESULT hr = checkedraw(draw);
  // As Direct3D has it, drawing from memory leaves stream 0 unbound, even when the draw fails.
  // Only the null check above returns with the binding kept. Callers must bind their buffer again
  // before the next DrawPrimitive.
  SetStreamSource(0, nullptr, 0, 0);
  return hr;
}

HRESULT StateDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                            UINT primitiveCount, const void* indices,
                                            D3DFORMAT indexFormat, const void* vertices, UINT stride) {
  if (!vertices || !indices || (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32))
    return D3DERR_INVALIDCALL;
  DrawCall draw;
  draw.type = type;
  draw.primitives = primitiveCount;
  draw.stride = stride;
  draw.memory = vertices;
  // Indices count from the start of vertices, not from minIndex, so the skipped vertices are
  // included: minIndex 2, 4 vertices and stride 16 give 96 bytes.
  draw.memorybytes = (minIndex + vertexCount) * stride;
  draw.indexed = true;
  draw.indexmemory = indices;
  draw.indexformat = indexFormat;
  draw.indexmemorybytes = vertexcount(type, primitiveCount) * indexsize(indexFormat);
  HRESULT hr = checkedraw(draw);
  SetStreamSource(0, nullptr, 0, 0);
  // Here the index buffer is unbound as well, so a later DrawIndexedPrimitive needs both set
  // again.
  SetIndices(nullptr);
  return hr;
}
