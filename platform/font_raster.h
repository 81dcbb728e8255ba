// Text drawn with FreeType into 8-bit coverage bitmaps, for the font objects of
// the graphics layer. Text is 8-bit Latin-1: each byte is one code point.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int bearingx = 0;  // from the pen to the bitmap's left edge, pixels
  int bearingy = 0;  // from the baseline up to the bitmap's top row, pixels
  int advance = 0;   // pen step, pixels
  std::vector<uint8_t> coverage;  // width x height, rows from the top
};

// The installed font file that stands in for a face name: DejaVu Sans for
// "Arial" and any face not listed, DejaVu Sans Mono for "Courier New",
// "Courier" and "Lucida Console" (names in any case); the bold file from
// weight 600 up.
std::string fontfilefor(const std::string& faceName, int weight);

class FontRaster {
 public:
  // A face name of the game ("Arial", "Courier New", ...) mapped to an
  // installed font (fontfilefor); weight 400 normal, 700 bold. Height in
  // pixels as the font call takes it: a positive height is the cell height
  // (ascent plus descent), a negative one the em size. Null with a reason when
  // the font file cannot be opened or the height is 0.
  static std::unique_ptr<FontRaster> open(const std::string& faceName, int height, int weight,
                                          std::string* error);
  virtual ~FontRaster() = default;
  // The glyph of one Latin-1 byte, rendered once and kept. Bytes the font has
  // no glyph for (control codes) give an empty glyph with no advance.
  virtual const GlyphBitmap& glyph(unsigned char code) = 0;
  virtual int ascent() const = 0;      // pixels above the baseline
  virtual int lineheight() const = 0;  // pixels from one baseline to the next
};
