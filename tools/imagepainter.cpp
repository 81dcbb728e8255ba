/*
 * Paints simple interface pictures into a single BGRA image in memory. The shapes work out a
 * colour and a coverage from 0 to 1 for each pixel and hand both to blend, which clips to the
 * image and mixes with what is already there. The order of calls is therefore the order of layers:
 * a background comes first, words on top of it. words can fail, and does so before it paints
 * anything.
 */
#include "tools/imagepainter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/font_raster.h"

namespace databuilder {

namespace {

// Colours hold alpha in the top byte, then red, green and blue, so the shifts are 24, 16, 8 and 0.
float channel(uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xff) / 255.0f; }

// Runs from 0 in the first row to 1 in the last; an image of one row gives 0 instead of dividing
// by zero.
float rowfraction(int y, int height) { return height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0; }

// Signed distance from a point to a rounded rectangle (negative inside).
float roundedrectdistance(float px, float py, float x0, float y0, float x1, float y1, float radius) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // Half the size of the inner rectangle that remains when the radius is taken off each side. For
  // a square from 0 to 10 with radius 2 it is 3: the point (10, 5) gives qx = 2 and qy = -3, so
  // its distance is 2 - 2 = 0, on the edge, and the centre gives -3 - 2 = -5.
  float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

struct Point {
  float x, y;
};

bool insidepolygon(const std::vector<Point>& polygon, float x, float y) {
  bool inside = false;
  // Counts the edges to the right of the point; an odd number means inside. j starts at the last
  // corner so that the outline is closed.
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point& a = polygon[i];
    const Point& b = polygon[j];
    // The first test skips level edges, so the division by b.y - a.y cannot meet zero.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

float segmentdistance(Point p, Point a, Point b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  // The clamp keeps the nearest point between the two ends. The ends must differ, since their
  // squared distance is the divisor.
  float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

// Mixes the four channels, alpha included, and limits each to its range. Black and white, both
// opaque, give 0xFF808080 at t = 0.5, as 127.5 rounds up to 128.
uint32_t mixcolour(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float v = channel(a, shift) + (channel(b, shift) - channel(a, shift)) * t;
    out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) << shift;
  }
  return out;
}

ImagePainter::ImagePainter(int width, int height) : width(width), height(height) {
  ImageLevel level;
  level.width = width;
  level.height = height;
  // All bytes zero means fully transparent, so areas left unpainted stay see-through.
  level.bytes.assign(static_cast<size_t>(width) * height * 4, 0);
  picture.format = PixelFormat::BGRA8;
  picture.levels.push_back(std::move(level));
}

// Does no range check, unlike blend: x and y must lie inside the image.
uint32_t ImagePainter::pixel(int x, int y) const {
  const uint8_t* p = &picture.levels[0].bytes[(static_cast<size_t>(y) * width + x) * 4];
  return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

// Lays a colour over the pixel. Stored colours are not multiplied by alpha, hence the division by
// oa: opaque red at coverage 0.5 over an empty pixel keeps red at 255 and gets alpha 128.
void ImagePainter::blend(int x, int y, uint32_t colour, float coverage) {
  if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) return;
  uint8_t* p = &picture.levels[0].bytes[(static_cast<size_t>(y) * width + x) * 4];
  float sa = channel(colour, 24) * std::min(coverage, 1.0f);
  float da = p[3] / 255.0f;
  float oa = sa + da * (1 - sa);
  // A transparent colour over a transparent pixel would otherwise divide by zero.
  if (oa <= 0) return;
  // Blue, green, red in memory order.
  const int shifts[3] = {0, 8, 16};
  for (int i = 0; i < 3; ++i) {
    float s = channel(colour, shifts[i]);
    float d = p[i] / 255.0f;
    p[i] = static_cast<uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa * 255.0f));
  }
  p[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
}

void ImagePainter::fill(uint32_t top, uint32_t bottom) {
  for (int y = 0; y < height; ++y) {
    uint32_t colour = mixcolour(top, bottom, rowfraction(y, height));
    for (int x = 0; x < width; ++x) blend(x, y, colour, 1);
  }
}

void ImagePainter::plaque(uint32_t top, uint32_t bottom, uint32_t edge, float above, float below) {
  const float x0 = width * 0.03f, x1 = width * 0.97f;
  // above and below are the shares of the height left free over and under the plaque.
  const float y0 = height * above, y1 = height * (1 - below);
  const float radius = std::min(x1 - x0, y1 - y0) * 0.25f;
  const float edgewidth = std::max(2.0f, height / 40.0f);
  for (int y = 0; y < height; ++y) {
    uint32_t colour = mixcolour(top, bottom, rowfraction(y, height));
    for (int x = 0; x < width; ++x) {
      float d = roundedrectdistance(x + 0.5f, y + 0.5f, x0, y0, x1, y1, radius);
      // The distance is taken at the pixel centre, so the rim fades over one pixel: -0.5 gives 1,
      // 0 gives 0.5 and 0.5 gives 0.
      float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      blend(x, y, colour, coverage);
      // The band lies just inside the outline; the smaller value keeps it from spilling out. With
      // an edge width of 2, d = -1 is full edge, -2 half and -2.5 none. An edge colour of 0 means
      // no band.
      if (edge) blend(x, y, edge, std::min(coverage, std::clamp(d + edgewidth + 0.5f, 0.0f, 1.0f)));
    }
  }
}

void ImagePainter::arrow(uint32_t top, uint32_t bottom, uint32_t edge) {
  // The pointer in a 64-pixel square, its tip at the top left corner.
  const float s = width / 64.0f;
  std::vector<Point> shape = {{1, 1}, {1, 46}, {13, 35}, {22, 55}, {31, 51}, {22, 32}, {38, 32}};
  for (Point& p : shape) p = {p.x * s, p.y * s};
  const float edgewidth = 2.5f * s;
  for (int y = 0; y < height; ++y) {
    uint32_t colour = mixcolour(top, bottom, rowfraction(y, height));
    for (int x = 0; x < width; ++x) {
      // Four by four samples a pixel smooth the outline.
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) inside += insidepolygon(shape, x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
      if (!inside) continue;
      float nearest = 1e9f;
      Point p{x + 0.5f, y + 0.5f};
      for (size_t i = 0, j = shape.size() - 1; i < shape.size(); j = i++)
        nearest = std::min(nearest, segmentdistance(p, shape[j], shape[i]));
      // Edge or inner colour is chosen by the distance of the pixel centre from the outline; the
      // share of the 16 samples inside softens the rim.
      blend(x, y, nearest < edgewidth ? edge : colour, inside / 16.0f);
    }
  }
}

void ImagePainter::frame(uint32_t colour) {
  // A 256-pixel image gets 2 pixels, a 512-pixel image 4.
  const int thickness = std::max(2, std::min(width, height) / 128);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (x < thickness || y < thickness || x >= width - thickness || y >= height - thickness) blend(x, y, colour, 1);
}

bool ImagePainter::words(const std::string& text, int size, bool bold, int centrey, uint32_t colour, uint32_t outline,
                         std::string* error) {
  std::unique_ptr<FontRaster> font = FontRaster::open("Arial", size, bold ? 700 : 400, error);
  if (!font) return false;
  int advance = 0;
  for (unsigned char c : text) advance += font->glyph(c).advance;
  // The outline's reach in pixels, also left free around the line so that it has room: size 28
  // gives 2.
  const int margin = outline ? std::max(1, size / 14) : 0;
  if (advance + 2 * margin > width) {
    *error = "the words \"" + text + "\" (" + std::to_string(advance) + " pixels) are wider than the image (" +
             std::to_string(width) + ")";
    return false;
  }
  // Coverage of the whole line first, so that the outline can grow around it.
  const int linewidth = advance + 2 * margin, lineheight = font->lineheight() + 2 * margin;
  std::vector<float> coverage(static_cast<size_t>(linewidth) * lineheight, 0);
  int pen = margin;
  for (unsigned char c : text) {
    const GlyphBitmap& g = font->glyph(c);
    for (int gy = 0; gy < g.height; ++gy)
      for (int gx = 0; gx < g.width; ++gx) {
        // The pen may be moved left by a negative bearing, and bearingy counts upwards from the
        // baseline at margin + ascent.
        int lx = pen + g.bearingx + gx, ly = margin + font->ascent() - g.bearingy + gy;
        if (lx < 0 || ly < 0 || lx >= linewidth || ly >= lineheight) continue;
        float& cell = coverage[static_cast<size_t>(ly) * linewidth + lx];
        // Where glyphs overlap the larger coverage counts; a sum could exceed 1.
        cell = std::max(cell, g.coverage[static_cast<size_t>(gy) * g.width + gx] / 255.0f);
      }
    pen += g.advance;
  }
  // Capitals are about 0.62 of the size high: their middle sits on centrey.
  const int left = (width - linewidth) / 2;
  // The baseline lies 0.31 of the size below centrey, and going up by ascent and margin gives the
  // top row. At size 40 that is 12 pixels below the centre.
  const int top = centrey + static_cast<int>(std::lround(0.31f * size)) - font->ascent() - margin;
  if (outline) {
    for (int ly = 0; ly < lineheight; ++ly)
      for (int lx = 0; lx < linewidth; ++lx) {
        float grown = 0;
        for (int dy = -margin; dy <= margin; ++dy)
          for (int dx = -margin; dx <= margin; ++dx) {
            int sx = lx + dx, sy = ly + dy;
            // Only offsets within a circle of the margin's radius count, which rounds the
            // outline's corners. Each cell takes the strongest coverage found there.
            if (dx * dx + dy * dy > margin * margin || sx < 0 || sy < 0 || sx >= linewidth || sy >= lineheight) continue;
            grown = std::max(grown, coverage[static_cast<size_t>(sy) * linewidth + sx]);
          }
        blend(left + lx, top + ly, outline, grown);
      }
  }
  // The letters come after the outline, which also lies beneath them and would otherwise cover
  // them.
  for (int ly = 0; ly < lineheight; ++ly)
    for (int lx = 0; lx < linewidth; ++lx) blend(left + lx, top + ly, colour, coverage[static_cast<size_t>(ly) * linewidth + lx]);
  return true;
}

}  // namespace databuilder
