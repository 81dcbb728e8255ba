// Font rasteriser on FreeType, with the DejaVu fonts of fonts-dejavu-core
// standing in for the Windows faces the game names; each file's face is read once.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SIZES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/font_raster.h"

namespace {

const char kFontFolder[] = "/usr/share/fonts/truetype/dejavu/";

std::string lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One FreeType library, and one face of each font file, kept for the process:
// the game makes its fonts again at every level, of the same few files. Each
// font has a size of its own on the shared face. Main thread only, as fonts are.
struct FaceStore {
  FT_Library library = nullptr;
  std::map<std::string, FT_Face> faces;  // by path
};

FaceStore& facestore() {
  static FaceStore* store = new FaceStore;  // never destroyed: fonts may outlive other statics
  return *store;
}

class FreeTypeFontRaster : public FontRaster {
 public:
  FreeTypeFontRaster(FT_Face face, FT_Size size, int ascent, int lineheight)
      : face_(face), size_(size), ascent_(ascent), lineheight_(lineheight) {}
  ~FreeTypeFontRaster() override { FT_Done_Size(size_); }

  const GlyphBitmap& glyph(unsigned char code) override {
    if (!rendered_[code]) {
      glyphs_[code] = render(code);
      rendered_[code] = true;
    }
    return glyphs_[code];
  }
  int ascent() const override { return ascent_; }
  int lineheight() const override { return lineheight_; }

 private:
  // Latin-1 bytes are the first 256 Unicode code points, so the byte is the
  // character code as it is.
  GlyphBitmap render(unsigned char code) {
    GlyphBitmap out;
    FT_Activate_Size(size_);
    FT_UInt index = FT_Get_Char_Index(face_, code);
    if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0)
      return out;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    out.bearingx = slot->bitmap_left;
    out.bearingy = slot->bitmap_top;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return out;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    // A negative pitch means the rows are stored bottom-up.
    const int pitch = bitmap.pitch;
    for (int y = 0; y < out.height; ++y) {
      const unsigned char* row = pitch >= 0 ? bitmap.buffer + y * pitch
                                            : bitmap.buffer + (out.height - 1 - y) * -pitch;
      std::memcpy(&out.coverage[static_cast<size_t>(y) * out.width], row, out.width);
    }
    return out;
  }

  FT_Face face_;
  FT_Size size_;
  int ascent_;
  int lineheight_;
  std::array<GlyphBitmap, 256> glyphs_;
  std::array<bool, 256> rendered_{};
};

}  // namespace

std::string fontfilefor(const std::string& faceName, int weight) {
  const std::string face = lower(faceName);
  const bool mono = face == "courier new" || face == "courier" || face == "lucida console";
  const bool bold = weight >= 600;
  std::string file = mono ? "DejaVuSansMono" : "DejaVuSans";
  if (bold) file += "-Bold";
  return std::string(kFontFolder) + file + ".ttf";
}

std::unique_ptr<FontRaster> FontRaster::open(const std::string& faceName, int height, int weight,
                                             std::string* error) {
  auto failwith = [error](const std::string& reason) {
    if (error) *error = reason;
    return std::unique_ptr<FontRaster>();
  };
  if (height == 0) return failwith("font \"" + faceName + "\": height 0");
  const std::string path = fontfilefor(faceName, weight);
  FaceStore& store = facestore();
  if (!store.library && FT_Init_FreeType(&store.library) != 0) {
    store.library = nullptr;
    return failwith("FreeType cannot start");
  }
  FT_Face face = nullptr;
  auto kept = store.faces.find(path);
  if (kept != store.faces.end()) {
    face = kept->second;
  } else {
    if (FT_New_Face(store.library, path.c_str(), 0, &face) != 0)
      return failwith("font \"" + faceName + "\": cannot open " + path + " (fonts-dejavu-core)");
    if (!FT_IS_SCALABLE(face)) {
      FT_Done_Face(face);
      return failwith("font \"" + faceName + "\": " + path + " is not a scalable font");
    }
    store.faces[path] = face;
  }
  FT_Size size = nullptr;
  if (FT_New_Size(face, &size) != 0) return failwith("font \"" + faceName + "\": FreeType cannot size it");
  FT_Activate_Size(size);

  // The cell of a Windows font runs from the OS/2 table's Windows ascent to
  // its Windows descent; fall back to the horizontal header without one.
  double cellascent = face->ascender, celldescent = -face->descender;
  if (const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      cellascent = os2->usWinAscent;
      celldescent = os2->usWinDescent;
    }
  }
  const double units = face->units_per_EM;
  const double cell = cellascent + celldescent;
  const double em = height > 0 ? height * units / cell : -height;
  const int lineheight = height > 0 ? height : static_cast<int>(std::lround(-height * cell / units));
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1L, std::lround(em))));
  const int ascent = static_cast<int>(std::lround(cellascent * em / units));
  return std::unique_ptr<FontRaster>(new FreeTypeFontRaster(face, size, ascent, lineheight));
}
