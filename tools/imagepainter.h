// Drawing of the data set's screen images into BGRA8 pictures: fills blended
// from top to bottom in a few shapes, outlines, and lines of words drawn with
// FreeType. Colours are 0xAARRGGBB; everything is laid over what is there
// with the usual "over" blending of straight alpha.
#pragma once

#include <cstdint>
#include <string>

#include "platform/image_codec.h"

namespace databuilder {

class ImagePainter {
 public:
  // A clear picture of that size.
  ImagePainter(int width, int height);

  // The whole picture, top colour to bottom colour.
  void fill(uint32_t top, uint32_t bottom);
  // A rounded panel inside the picture, clear around it, with an edge of the
  // given colour (0: none) along its outline. above, below: the clear margins
  // above and below it, fractions of the height.
  void plaque(uint32_t top, uint32_t bottom, uint32_t edge, float above, float below);
  // A mouse pointer from the top left corner, with its outline in the edge colour.
  void arrow(uint32_t top, uint32_t bottom, uint32_t edge);
  // A frame of a few pixels along the picture's border.
  void frame(uint32_t colour);
  // One line of 8-bit Latin-1 words centred across the picture, its capitals
  // centred on the row centrey, with an optional outline (0: none). False with
  // a reason when the font cannot be opened or the line is wider than the picture.
  bool words(const std::string& text, int size, bool bold, int centrey, uint32_t colour, uint32_t outline,
             std::string* error);

  const ImageData& image() const { return picture; }
  // The pixel as 0xAARRGGBB.
  uint32_t pixel(int x, int y) const;

 private:
  // Lays the colour over a pixel with an extra coverage in [0, 1].
  void blend(int x, int y, uint32_t colour, float coverage);
  int width, height;
  ImageData picture;
};

// The colour a fraction t of the way from a to b, each channel alike.
uint32_t mixcolour(uint32_t a, uint32_t b, float t);

}  // namespace databuilder
