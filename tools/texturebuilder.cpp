/*
 * Paints checker, stripe and noise textures from an XML description and stores them as DDS files.
 * buildtextures runs the parser, which calls startelement per element; there patternimage paints
 * the pixels and adds the mip levels, and the encoded bytes must decode again before they are
 * written. A fault in one texture is appended to the caller's error text and clears ok, but later
 * elements are still handled.
 */
#include "tools/texturebuilder.h"

#include <cstdio>

#include "app/xmlparser.h"
#include "tools/datafiles.h"

namespace databuilder {

ImageData patternimage(const std::string& pattern, int size, int count, const int color1[3], const int color2[3]) {
  ImageData image;
  // Both are raised to at least 1, so the divisions by size below are valid and the image has a
  // pixel.
  size = size < 1 ? 1 : size;
  count = count < 1 ? 1 : count;
  ImageLevel level;
  level.width = level.height = size;
  level.bytes.resize(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Integer division spreads bands that do not divide the size evenly: with size 64 and count
      // 6, rows 0 to 10 give band 0, rows 11 to 21 band 1, and rows 22 to 31 band 2, which is one
      // row shorter.
      int band = y * count / size;
      bool first = pattern == "checker" ? ((x * count / size) + band) % 2 == 0 : band % 2 == 0;
      // Noise: each cell of count x count picks a colour by a hash of its place.
      if (pattern == "noise") {
        uint32_t h = static_cast<uint32_t>((x * count / size) * 73856093) ^ static_cast<uint32_t>(band * 19349663);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        first = ((h ^ (h >> 15)) & 1u) != 0;
      }
      const int* c = first ? color1 : color2;
      uint8_t* p = &level.bytes[(static_cast<size_t>(y) * size + x) * 4];
      // Stored blue first: the colour 150 100 50 becomes the bytes 50, 100, 150, 255.
      p[0] = static_cast<uint8_t>(c[2]);
      p[1] = static_cast<uint8_t>(c[1]);
      p[2] = static_cast<uint8_t>(c[0]);
      p[3] = 255;
    }
  image.levels.push_back(level);
  buildmiplevels(&image);
  return image;
}

namespace {

class CTextureDescription : public CXMLParser {
 public:
  CTextureDescription(const std::string& folder, std::string* errors) : folder(folder), errors(errors) {}

  void startelement(const std::string& element, const CXMLAttributes& a) override {
    if (element == "textures") return;
    const std::string name = a.getstring("name", "");
    if (name.empty() || (element != "checker" && element != "stripes" && element != "noise")) {
      fail("texture element " + element + " without a name or of an unknown pattern");
      return;
    }
    int c1[3], c2[3];
    color(a, "color1", c1);
    color(a, "color2", c2);
    int count = element == "stripes" ? a.getint("stripes", 6) : a.getint("cells", 8);
    std::vector<uint8_t> bytes = encodedds(patternimage(element, a.getint("size", 64), count, c1, c2));
    ImageData back;
    std::string why;
    if (bytes.empty() || !decodedds(bytes, &back, &why)) return fail("texture " + name + " does not read back: " + why);
    if (!writeifchanged(folder + "/" + name + ".dds", std::string(bytes.begin(), bytes.end())))
      fail("texture " + name + " not written");
  }

  bool ok = true;

 private:
  static void color(const CXMLAttributes& a, const char* attribute, int out[3]) {
    // sscanf leaves a component it cannot read untouched, so "10 20" gives 10, 20, 128.
    out[0] = out[1] = out[2] = 128;
    std::sscanf(a.getstring(attribute, "128 128 128").c_str(), "%d %d %d", &out[0], &out[1], &out[2]);
    // patternimage narrows to a byte, where 300 would wrap to 44; here it becomes 255.
    for (int i = 0; i < 3; ++i) out[i] = out[i] < 0 ? 0 : out[i] > 255 ? 255 : out[i];
  }
  void fail(const std::string& why) {
    *errors += why + "\n";
    ok = false;
  }
  std::string folder;
  std::string* errors;
};

}  // namespace

bool buildtextures(const std::string& description, const std::string& folder, std::string* errors) {
  CTextureDescription reader(folder, errors);
  if (!reader.parsefile(description)) {
    *errors += description + ": " + reader.error + "\n";
    return false;
  }
  // A file that parses well can still have failed textures, which only ok records.
  return reader.ok;
}

}  // namespace databuilder
