/*
 * Checks that font requests turn into the right file, cell size and glyph bitmaps. The tests open
 * a font through one helper, ask it for glyphs by byte value and compare sizes, advances and
 * summed coverage, mostly between two glyphs or two fonts and not against fixed pixels. A glyph is
 * held by reference while its font lives and copied where it must outlast it. They need the DejaVu
 * fonts installed.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "platform/font_raster.h"

namespace {

// The start value 0L makes the sum a long. It measures how much ink a glyph has, so bolder or
// accented shapes give more and a blank gives 0.
long inked(const GlyphBitmap& g) { return std::accumulate(g.coverage.begin(), g.coverage.end(), 0L); }

// A fatal assertion cannot be used in a function that returns a value, so a failed open is only
// recorded here and callers check for null before they use the font.
std::unique_ptr<FontRaster> openfont(const std::string& face, int height, int weight) {
  std::string error;
  std::unique_ptr<FontRaster> font = FontRaster::open(face, height, weight, &error);
  EXPECT_NE(font, nullptr) << error;
  return font;
}

}  // namespace

TEST(FontRaster, FaceNamesMapToDejaVuFiles) {
  struct Case {
    const char* face;
    int weight;
    const char* file;
  };
  // The pair 599 and 600 fixes where bold begins. Face names match in either case, and COURIER
  // without its second word still gives the monospaced file.
  const Case cases[] = {
      {"Arial", 400, "DejaVuSans.ttf"},          {"Arial", 700, "DejaVuSans-Bold.ttf"},
      {"arial", 600, "DejaVuSans-Bold.ttf"},     {"Arial", 599, "DejaVuSans.ttf"},
      {"Tahoma", 400, "DejaVuSans.ttf"},         {"Courier New", 400, "DejaVuSansMono.ttf"},
      {"COURIER", 900, "DejaVuSansMono-Bold.ttf"}, {"Lucida Console", 400, "DejaVuSansMono.ttf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fontfilefor(c.face, c.weight), std::string("/usr/share/fonts/truetype/dejavu/") + c.file)
        << c.face << " " << c.weight;
}

TEST(FontRaster, GlyphsHaveCoverageAndFitTheCell) {
  auto font = openfont("Arial", 13, 700);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->lineheight(), 13);
  EXPECT_GT(font->ascent(), 6);
  EXPECT_LT(font->ascent(), 13);
  const GlyphBitmap& a = font->glyph('A');
  EXPECT_GT(a.width, 0);
  EXPECT_GT(a.advance, 0);
  // One value per pixel with no padding between rows.
  EXPECT_EQ(a.coverage.size(), static_cast<size_t>(a.width) * a.height);
  EXPECT_GT(inked(a), 0);
  EXPECT_LE(a.bearingy, font->ascent());  // a capital stands on the baseline inside the cell
  EXPECT_EQ(&font->glyph('A'), &a);      // rendered once, kept

  const GlyphBitmap& space = font->glyph(' ');
  EXPECT_GT(space.advance, 0);
  EXPECT_EQ(inked(space), 0);
  const GlyphBitmap& control = font->glyph(0x01);
  // A control byte neither draws nor moves the pen, unlike the space, which has an advance.
  EXPECT_EQ(control.advance, 0);
  EXPECT_TRUE(control.coverage.empty());
}

TEST(FontRaster, BytesAreLatin1CodePoints) {
  auto font = openfont("Arial", 20, 400);
  ASSERT_NE(font, nullptr);
  // Both references are used after the second glyph is rendered, so adding a glyph must not move
  // those already kept.
  const GlyphBitmap& e = font->glyph('e');
  const GlyphBitmap& eacute = font->glyph(0xE9);  // é, not the start of a UTF-8 sequence
  ASSERT_GT(inked(eacute), 0);
  // The accent adds height but no width to the letter.
  EXPECT_EQ(eacute.advance, e.advance);
  EXPECT_GT(eacute.bearingy, e.bearingy);  // the accent rises above the x-height
  EXPECT_NE(eacute.coverage, e.coverage);
  EXPECT_GT(inked(font->glyph(0xD1)), inked(font->glyph('N')));  // Ñ carries a tilde over N
}

TEST(FontRaster, WeightAndFaceChangeTheGlyphs) {
  auto regular = openfont("Arial", 24, 400), bold = openfont("Arial", 24, 700), mono = openfont("Courier New", 24, 400);
  ASSERT_TRUE(regular && bold && mono);
  EXPECT_GT(inked(bold->glyph('A')), inked(regular->glyph('A')));
  EXPECT_EQ(mono->glyph('i').advance, mono->glyph('W').advance);
  EXPECT_LT(regular->glyph('i').advance, regular->glyph('W').advance);
}

TEST(FontRaster, NegativeHeightIsTheEmSizeAndZeroFails) {
  auto cell = openfont("Arial", 24, 400), em = openfont("Arial", -24, 400);
  ASSERT_TRUE(cell && em);
  EXPECT_GT(em->lineheight(), 24);  // the cell of a 24-pixel em is taller than 24
  // At -24 the em alone is 24 pixels; at 24 the whole cell has to fit in that, so its letters come
  // out smaller.
  EXPECT_GT(em->glyph('H').height, cell->glyph('H').height);
  std::string error;
  EXPECT_EQ(FontRaster::open("Arial", 0, 400, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

// Fonts of one file share its face: each keeps its own size however their
// glyphs are asked for in turn, and one made again after the others went
// draws as the first did.
TEST(FontRaster, FontsOfOneFileKeepTheirOwnSizesWhileTheyLiveTogether) {
  auto large = openfont("Arial", 30, 400);
  ASSERT_NE(large, nullptr);
  // A copy, because the font that owns the glyph is destroyed before the comparison at the end.
  const GlyphBitmap first = large->glyph('A');
  auto small = openfont("Arial", 13, 400);
  ASSERT_NE(small, nullptr);
  const GlyphBitmap smallA = small->glyph('A');
  EXPECT_LT(smallA.height, first.height);
  // W is first drawn in the large font after the small one has drawn, so a size left on the shared
  // face by the small font would show here. The temporary font lives until the statement ends.
  EXPECT_EQ(large->glyph('W').height, openfont("Arial", 30, 400)->glyph('W').height);
  EXPECT_LT(small->glyph('W').height, large->glyph('W').height);
  large.reset();
  small.reset();
  // The earlier fonts are gone by now, so this one cannot borrow a face or a size from them.
  auto again = openfont("Arial", 30, 400);
  ASSERT_NE(again, nullptr);
  const GlyphBitmap& later = again->glyph('A');
  EXPECT_EQ(later.coverage, first.coverage);
  EXPECT_EQ(later.advance, first.advance);
  EXPECT_EQ(later.bearingy, first.bearingy);
}
