// Pictures for tests that look at what the game showed: screenshots and the
// data set's images, and how far a region of a screenshot is from the images
// the screen is meant to draw there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;  // rows from the top
  // Blue, green, red, alpha at (u, v) in [0, 1], bilinear between pixel centres.
  void sample(float u, float v, float out[4]) const;
};

// A ".tga" or ".dds" file (DXT decoded), level 0.
bool loadpicture(const std::string& path, Picture* picture, std::string* error);

// A rectangle in fractions of a picture, (x0, y0) the top left corner.
struct Region {
  float x0, y0, x1, y1;
  bool contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// An image drawn stretched over a region of the screen; with blend, laid over
// what is under it by its alpha, else opaque.
struct Layer {
  const Picture* image;
  Region where;
  bool blend;
};

// The mean difference of the colour channels (0 to 255) between the screen's
// pixels in the region, every few pixels, and the layers drawn in order over
// black; pixels inside the left-out region do not count.
double picturedifference(const Picture& screen, Region region, const std::vector<Layer>& layers,
                         Region leftout = {0, 0, 0, 0});
