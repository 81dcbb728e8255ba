// D3DXCreateFontA and ID3DXFont over the FreeType rasteriser: the glyphs of all
// 256 Latin-1 codes in one texture, text drawn as quads in pixels of the
// target through the device's fixed-function path, the device's states put
// back afterwards.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d/statedevice.h"
#include "platform/d3dx.h"
#include "platform/font_raster.h"

namespace {

// The order of the fields must match textfvf: 16 bytes of position, 4 of colour and 8 of texture
// coordinates make the 28 asserted below.
struct TextVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
constexpr DWORD textfvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(sizeof(TextVertex) == 28, "pretransformed, coloured, one texture set");

// A glyph's place in the atlas and its metrics, in pixels. Codes below 32 keep the zeros, so they
// draw nothing and take no width.
struct AtlasGlyph {
  int x = 0, y = 0, width = 0, height = 0;
  int bearingx = 0, bearingy = 0, advance = 0;
};

// One laid-out line; width is the sum of its glyphs' advances, which right and centre alignment
// need.
struct Line {
  std::string text;
  int width = 0;
};

// The render and sampler states that drawing text changes, with its values.
const std::pair<D3DRENDERSTATETYPE, DWORD> textstates[] = {
    {D3DRS_ALPHABLENDENABLE, TRUE},       {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}, {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE}, {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_ZWRITEENABLE, FALSE},          {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},      {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_ALPHATESTENABLE, FALSE},       {D3DRS_COLORWRITEENABLE, 0xF},
    {D3DRS_SCISSORTESTENABLE, FALSE},
};
// Quads are drawn at one texel to a pixel, so point sampling copies the coverage exactly.
const std::pair<D3DSAMPLERSTATETYPE, DWORD> textsamplerstates[] = {
    {D3DSAMP_MINFILTER, D3DTEXF_POINT}, {D3DSAMP_MAGFILTER, D3DTEXF_POINT},
    {D3DSAMP_MIPFILTER, D3DTEXF_NONE},  {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
};

// DrawTextA drives the rest: buildatlas fills the glyph table and texture once, layout splits the
// text into lines, addglyph turns each character into two triangles, and draw submits them all in
// one call. The device is reached through a link and tested at each draw, since the font can
// outlive it.
class Font final : public ID3DXFont {
 public:
  Font(StateDevice* device, std::unique_ptr<FontRaster> raster)
      : link(device->link()), raster(std::move(raster)) {}
  ~Font() override {
    if (atlas) atlas->Release();
  }
  ULONG Release() override {
    // There is no reference count, so the first Release destroys the font and its atlas.
    delete this;
    return 0;
  }
  INT DrawTextA(LPD3DXSPRITE, LPCSTR text, INT count, RECT* rect, DWORD format, D3DCOLOR color) override;

 private:
  bool buildatlas(StateDevice* device);
  int measure(const std::string& text) const;
  std::vector<Line> layout(const std::string& text, DWORD format, int width) const;
  void addglyph(const AtlasGlyph& g, int penx, int baseline, const RECT& clip, bool clipped,
                D3DCOLOR color, std::vector<TextVertex>* out) const;
  void draw(StateDevice* device, const std::vector<TextVertex>& vertices);

  DeviceLink link;
  std::unique_ptr<FontRaster> raster;
  // Indexed by character code as an unsigned char; filled by buildatlas, so metrics read before
  // that are zero.
  AtlasGlyph glyphs[256];
  IDirect3DTexture9* atlas = nullptr;
  int atlaswidth = 0;
  int atlasheight = 0;
};

// Packs the glyphs left to right in rows of a texture 512 wide. Places are worked out first,
// because the texture's height is known only after the last row; the pixels are copied in a second
// pass. If locking fails the atlas is null again, so the next draw retries.
bool Font::buildatlas(StateDevice* device) {
  if (atlas) return true;
  const int width = 512, padding = 1;
  int x = padding, y = padding, rowheight = 0;
  std::vector<const GlyphBitmap*> bitmaps(256, nullptr);
  for (int code = 32; code < 256; ++code) {
    const GlyphBitmap& bitmap = raster->glyph(static_cast<unsigned char>(code));
    // The pointer is read again in the copying pass, so the rasteriser's reference must stay valid
    // while further glyphs are fetched.
    bitmaps[code] = &bitmap;
    AtlasGlyph& g = glyphs[code];
    // Cut to 510 so that even the widest glyph fits a row of its own with its padding.
    g.width = std::min(bitmap.width, width - 2 * padding);
    g.height = bitmap.height;
    g.bearingx = bitmap.bearingx;
    g.bearingy = bitmap.bearingy;
    g.advance = bitmap.advance;
    // At x = 505 a glyph 8 wide would need 505 + 8 + 1 = 514, past 512, so it starts a new row at
    // x = 1, below the tallest glyph of the row just ended.
    if (x + g.width + padding > width) {
      x = padding;
      y += rowheight + padding;
      rowheight = 0;
    }
    g.x = x;
    g.y = y;
    x += g.width + padding;
    rowheight = std::max(rowheight, g.height);
  }
  int height = std::max(1, y + rowheight + padding);
  if (FAILED(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &atlas, nullptr)))
    return false;
  D3DLOCKED_RECT locked;
  if (FAILED(atlas->LockRect(0, &locked, nullptr, 0))) {
    atlas->Release();
    atlas = nullptr;
    return false;
  }
  auto* bytes = static_cast<uint8_t*>(locked.pBits);
  // The padding between glyphs is never written below, so it has to be made transparent here.
  std::memset(bytes, 0, static_cast<size_t>(locked.Pitch) * height);
  for (int code = 32; code < 256; ++code) {
    const GlyphBitmap& bitmap = *bitmaps[code];
    const AtlasGlyph& g = glyphs[code];
    // A bitmap with fewer bytes than its size calls for is left transparent; its advance still
    // counts.
    if (bitmap.coverage.size() < static_cast<size_t>(bitmap.width) * bitmap.height) continue;
    for (int row = 0; row < g.height; ++row)
      for (int col = 0; col < g.width; ++col) {
        uint8_t* p = bytes + static_cast<size_t>(g.y + row) * locked.Pitch + (g.x + col) * 4;
        // The texture's bytes lie in the order blue, green, red, alpha. White with the coverage as
        // alpha lets the vertex colour tint the text while blending smooths its edges.
        p[0] = p[1] = p[2] = 255;
        // The source row is as long as the bitmap's own width, not the width cut for the atlas.
        p[3] = bitmap.coverage[static_cast<size_t>(row) * bitmap.width + col];
      }
  }
  atlas->UnlockRect(0);
  atlaswidth = width;
  atlasheight = height;
  return true;
}

// Needs the atlas built first, as the advances come from there. The unsigned char keeps codes
// above 127 from becoming negative indexes.
int Font::measure(const std::string& text) const {
  int width = 0;
  for (unsigned char c : text) width += glyphs[c].advance;
  return width;
}

// Splits at newlines first, then wraps each paragraph if asked. "a\r\nb" gives two lines, but "ab"
// as one with DT_SINGLELINE, which drops the newline without a space. Empty text still gives one
// empty line.
std::vector<Line> Font::layout(const std::string& text, DWORD format, int width) const {
  std::vector<std::string> paragraphs(1);
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n' && !(format & DT_SINGLELINE)) {
      paragraphs.emplace_back();
      continue;
    }
    if (c == '\n') continue;
    paragraphs.back() += c;
  }
  std::vector<Line> lines;
  for (const std::string& paragraph : paragraphs) {
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
      lines.push_back(Line{paragraph, measure(paragraph)});
      continue;
    }
    // Break at spaces where the next word would pass the rectangle's width.
    std::string current;
    size_t at = 0;
    bool any = false;
    // Running up to and including the end gives an empty paragraph one pass, which keeps blank
    // lines in the result.
    while (at <= paragraph.size()) {
      size_t space = paragraph.find(' ', at);
      if (space == std::string::npos) space = paragraph.size();
      std::string word = paragraph.substr(at, space - at);
      std::string candidate = current.empty() ? word : current + " " + word;
      // With characters 10 wide and a width of 50, "abc def" measures 70, so it breaks and the
      // space between is dropped. A word too wide by itself is kept whole, since current is then
      // empty.
      if (!current.empty() && measure(candidate) > width) {
        lines.push_back(Line{current, measure(current)});
        current = word;
      } else {
        current = candidate;
      }
      any = true;
      at = space + 1;
    }
    if (any) lines.push_back(Line{current, measure(current)});
  }
  return lines;
}

// Appends one glyph's quad. Rows count downwards, so the top edge is the baseline less bearingy. A
// pen at 100 with bearing 2 and width 8 covers x from 102 to 110.
void Font::addglyph(const AtlasGlyph& g, int penx, int baseline, const RECT& clip, bool clipped,
                    D3DCOLOR color, std::vector<TextVertex>* out) const {
  if (g.width <= 0 || g.height <= 0) return;
  float x0 = static_cast<float>(penx + g.bearingx), y0 = static_cast<float>(baseline - g.bearingy);
  float x1 = x0 + g.width, y1 = y0 + g.height;
  float u0 = static_cast<float>(g.x) / atlaswidth, v0 = static_cast<float>(g.y) / atlasheight;
  float u1 = static_cast<float>(g.x + g.width) / atlaswidth, v1 = static_cast<float>(g.y + g.height) / atlasheight;
  if (clipped) {
    float cx0 = std::max(x0, static_cast<float>(clip.left)), cy0 = std::max(y0, static_cast<float>(clip.top));
    float cx1 = std::min(x1, static_cast<float>(clip.right)), cy1 = std::min(y1, static_cast<float>(clip.bottom));
    if (cx0 >= cx1 || cy0 >= cy1) return;
    // Texture coordinates are cut in step with the edges, so a clipped glyph is trimmed and not
    // squeezed. For a left edge of 102 and a clip at 105, u0 moves by 3 texels, 3/512.
    float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
    u0 += (cx0 - x0) * du;
    u1 -= (x1 - cx1) * du;
    v0 += (cy0 - y0) * dv;
    v1 -= (y1 - cy1) * dv;
    x0 = cx0, y0 = cy0, x1 = cx1, y1 = cy1;
  }
  // Pixel centres sit on whole numbers: the corners of the pixels covered lie half a pixel before.
  x0 -= 0.5f, y0 -= 0.5f, x1 -= 0.5f, y1 -= 0.5f;
  TextVertex a{x0, y0, 0, 1, color, u0, v0}, b{x1, y0, 0, 1, color, u1, v0};
  TextVertex c{x0, y1, 0, 1, color, u0, v1}, d{x1, y1, 0, 1, color, u1, v1};
  // Two triangles with the same winding that share the edge from top right to bottom left.
  out->insert(out->end(), {a, b, c, b, d, c});
}

// Each state is saved before it is changed, so the game's own drawing goes on as if no text had
// been drawn.
void Font::draw(StateDevice* device, const std::vector<TextVertex>& vertices) {
  std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> savedstates;
  for (const auto& [state, value] : textstates) {
    DWORD old = 0;
    device->GetRenderState(state, &old);
    savedstates.emplace_back(state, old);
    if (old != value) device->SetRenderState(state, value);
  }
  std::vector<std::pair<D3DSAMPLERSTATETYPE, DWORD>> savedsamplers;
  for (const auto& [state, value] : textsamplerstates) {
    DWORD old = 0;
    device->GetSamplerState(0, state, &old);
    savedsamplers.emplace_back(state, old);
    if (old != value) device->SetSamplerState(0, state, value);
  }
  IDirect3DBaseTexture9* savedtexture = nullptr;
  // GetTexture adds a reference, which keeps the texture alive while the atlas is bound; it is
  // released below once the texture is back in place.
  device->GetTexture(0, &savedtexture);
  DWORD savedfvf = 0;
  device->GetFVF(&savedfvf);

  device->SetTexture(0, atlas);
  device->SetFVF(textfvf);
  device->pushfixedfunction();
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                          sizeof(TextVertex));
  device->popfixedfunction();

  if (savedfvf) device->SetFVF(savedfvf);
  device->SetTexture(0, savedtexture);
  if (savedtexture) savedtexture->Release();
  for (const auto& [state, value] : savedsamplers) device->SetSamplerState(0, state, value);
  for (const auto& [state, value] : savedstates) device->SetRenderState(state, value);
}

// Returns the height of the text in pixels, or 0 when nothing could be laid out.
INT Font::DrawTextA(LPD3DXSPRITE, LPCSTR text, INT count, RECT* rect, DWORD format, D3DCOLOR color) {
  StateDevice* device = link->device;
  if (!device || !text || !rect) return 0;
  // A negative count reads to the terminating zero; otherwise at most count characters are taken,
  // stopping at an earlier zero.
  std::string s = count < 0 ? std::string(text) : std::string(text, strnlen(text, static_cast<size_t>(count)));
  // Has to come before layout, which measures with the advances stored here.
  if (!buildatlas(device)) return 0;

  std::vector<Line> lines = layout(s, format, rect->right - rect->left);
  int lineheight = raster->lineheight();
  int total = static_cast<int>(lines.size()) * lineheight;
  if (s.empty()) return 0;
  // Only measures: the rectangle keeps its left and top and takes the text's size. Two lines of
  // height 20 give a bottom of top + 40.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  int top = rect->top;
  // With a rectangle from 0 to 100 and a total of 40, DT_BOTTOM starts at 60 and DT_VCENTER at 30.
  // Text taller than the rectangle starts above it.
  if (format & DT_BOTTOM) top = rect->bottom - total;
  else if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - total) / 2;

  std::vector<TextVertex> vertices;
  bool clipped = !(format & DT_NOCLIP);
  for (size_t i = 0; i < lines.size(); ++i) {
    int penx = rect->left;
    if (format & DT_RIGHT) penx = rect->right - lines[i].width;
    else if (format & DT_CENTER) penx = rect->left + (rect->right - rect->left - lines[i].width) / 2;
    // With top 30, line height 20 and ascent 15, the second line's baseline is 30 + 20 + 15 = 65.
    int baseline = top + static_cast<int>(i) * lineheight + raster->ascent();
    for (unsigned char c : lines[i].text) {
      addglyph(glyphs[c], penx, baseline, *rect, clipped, color, &vertices);
      penx += glyphs[c].advance;
    }
  }
  if (!vertices.empty()) draw(device, vertices);
  return total;
}

}  // namespace

HRESULT D3DXCreateFontA(LPDIRECT3DDEVICE9 device, INT height, UINT, UINT weight, UINT, BOOL, DWORD,
                        DWORD, DWORD, DWORD, LPCSTR faceName, LPD3DXFONT* font) {
  if (!font) return D3DERR_INVALIDCALL;
  *font = nullptr;
  auto* owner = dynamic_cast<StateDevice*>(device);
  if (!owner || !owner->link()->device || !faceName || height == 0) return D3DERR_INVALIDCALL;
  std::string error;
  // A weight of 0 means the normal weight. The atlas is left to the first draw, so making a font
  // creates no texture.
  std::unique_ptr<FontRaster> raster =
      FontRaster::open(faceName, height, static_cast<int>(weight ? weight : FW_NORMAL), &error);
  if (!raster) {
    // The result code cannot carry the rasteriser's reason, so it goes to the debug output.
    OutputDebugStringA(("Font \"" + std::string(faceName) + "\": " + error + "\n").c_str());
    return D3DXERR_INVALIDDATA;
  }
  *font = new Font(owner, std::move(raster));
  return D3D_OK;
}
