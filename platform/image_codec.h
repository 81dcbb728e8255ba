// Image files of the texture loader and the data builder: DDS (uncompressed
// and DXT1/3/5, with mip levels) and TGA (24 and 32 bits, plain and RLE).
// Rows run from the top of the picture down in every level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class PixelFormat {
  BGRA8,  // 4 bytes a pixel: blue, green, red, alpha (A8R8G8B8 in memory)
  DXT1,
  DXT3,
  DXT5,
};

struct ImageLevel {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;
};

struct ImageData {
  PixelFormat format = PixelFormat::BGRA8;
  std::vector<ImageLevel> levels;  // level 0 is the full size
};

// Each reader fills the image or returns false with a one-line reason.
bool decodedds(const std::vector<uint8_t>& file, ImageData* image, std::string* error);
bool decodetga(const std::vector<uint8_t>& file, ImageData* image, std::string* error);
// By extension (".dds" or ".tga", any case); the path may be a Windows path.
bool loadimagefile(const std::string& path, ImageData* image, std::string* error);

// Writers for the data builder and test fixtures. DDS keeps every level and
// DXT data as it is; TGA writes level 0 of a BGRA8 image, 32 bits.
std::vector<uint8_t> encodedds(const ImageData& image);
std::vector<uint8_t> encodetga(const ImageData& image, bool rle);

// Appends the box-filtered mip levels of a BGRA8 image down to 1 x 1.
void buildmiplevels(ImageData* image);
