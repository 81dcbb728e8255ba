// Image files of the texture loader and the data builder: DDS (uncompressed
// and DXT1/3/5, with mip levels) and TGA (24 and 32 bits, plain and RLE).
// Rows run from the top of the picture down in every level.
#pragma once

#include <cstddef>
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
// Where the levels of a DDS file stored as they are kept (DXT blocks, or BGRA8
// pixels) lie, from the file's first bytes: level 0 starts at offset and the
// levels follow one another. False for any other DDS file, which decodedds
// converts or refuses with its reason.
struct DdsKeptLevels {
  PixelFormat format = PixelFormat::BGRA8;
  int width = 0;
  int height = 0;
  size_t offset = 0;
  std::vector<size_t> sizes;  // bytes of each level, level 0 first
};
constexpr size_t DDS_HEADER_BYTES = 128;  // the tag and the header
bool ddskeptlevels(const std::vector<uint8_t>& file, DdsKeptLevels* levels);
// By extension (".dds" or ".tga", any case); the path may be a Windows path.
bool loadimagefile(const std::string& path, ImageData* image, std::string* error);

// Writers for the data builder and test fixtures. DDS keeps every level and
// DXT data as it is; TGA writes level 0 of a BGRA8 image, 32 bits, top row
// first. An image whose levels do not match their sizes gives an empty vector.
std::vector<uint8_t> encodedds(const ImageData& image);
std::vector<uint8_t> encodetga(const ImageData& image, bool rle);

// Appends the box-filtered mip levels of a BGRA8 image down to 1 x 1; levels
// after level 0 that the image already had are replaced.
void buildmiplevels(ImageData* image);

// Bytes of one level: 4 a pixel for BGRA8; 8 (DXT1) or 16 (DXT3, DXT5) a block
// of 4 x 4 pixels, partial blocks counted whole.
size_t imagelevelbytes(PixelFormat format, int width, int height);
// The image with every level in BGRA8 (DXT blocks decoded; BGRA8 copied), for
// devices without compressed textures and for tests.
bool decompressimage(const ImageData& image, ImageData* bgra, std::string* error);
