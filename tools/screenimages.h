// The data builder's screen-image step: the images of the menus, the loading
// screen, the cursor and the slide shows, described
// in content/screens/images.xml (see its head for the format) and drawn with
// their words into the data folder's "textures" folder as ".dds" or ".tga".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image_codec.h"
#include "tools/datafiles.h"

namespace databuilder {

struct TImageWords {
  std::string text;  // 8-bit Latin-1
  int size = 32;
  float y = 0.5f;
  uint32_t colour = 0xffffffff;
  uint32_t outline = 0;  // 0: none
  bool bold = false;
};

struct TScreenImage {
  std::string name;
  std::string format;  // "dds" or "tga"
  int width = 0;
  int height = 0;
  uint32_t top = 0xff000000;
  uint32_t bottom = 0xff000000;
  std::string shape = "full";  // "full", "band", "plaque" or "arrow"
  uint32_t edge = 0;           // 0: none
  // A plaque's clear margin above and below, a fraction of the height;
  // "above" and "below" set one side each (the HUD's bars lie in bands).
  float inset = 0.12f;
  float above = 0.12f;
  float below = 0.12f;
  std::vector<TImageWords> words;
};

// Reads the descriptions; false with every fault found (file and line) when
// the file cannot be read or describes an image that cannot be drawn.
bool readscreenimages(const std::string& path, std::vector<TScreenImage>* images, std::string* errors);
// Draws one image; false with the reason when its words do not fit.
bool drawscreenimage(const TScreenImage& description, ImageData* image, std::string* error);
// Reads and draws every image, each read back, and adds it under the
// data-relative folder.
bool makescreenimages(const std::string& descriptions, const std::string& folder, COutputs* outputs,
                      std::string* errors);

}  // namespace databuilder
