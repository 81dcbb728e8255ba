#include "tools/texturebuilder.h"

#include <algorithm>
#include <cmath>

#include "tools/description.h"

namespace databuilder {

namespace {

void putpixel(ImageLevel& level, int x, int y, const float rgb[3], float alpha) {
  uint8_t* p = &level.bytes[(static_cast<size_t>(y) * level.width + x) * 4];
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
  p[0] = byte(rgb[2]);
  p[1] = byte(rgb[1]);
  p[2] = byte(rgb[0]);
  p[3] = byte(alpha);
}

// A number in [0, 1) from a pixel and a seed, the same on every machine.
float hashed(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777216.0f;
}

// How much of color2 (0 to 1) a pixel of the pattern takes, and its alpha.
void patternat(const TTextureDescription& d, int x, int y, float* mix, float* alpha) {
  const int size = d.size, count = d.count;
  if (d.pattern == "checker") {
    *mix = ((x * count / size) + (y * count / size)) % 2 == 0 ? 0.0f : 1.0f;
  } else if (d.pattern == "stripes") {
    *mix = (y * count / size) % 2 == 0 ? 0.0f : 1.0f;
  } else if (d.pattern == "bricks") {
    // Bricks twice as long as high, every other row shifted by half a brick,
    // with mortar (color2) an eighth of a row wide around each.
    const float rowheight = static_cast<float>(size) / count;
    const int row = static_cast<int>(y / rowheight);
    const float inrow = y - row * rowheight;
    const float shifted = x + (row % 2) * rowheight;
    const float inbrick = std::fmod(shifted, 2 * rowheight);
    const float mortar = rowheight / 8;
    *mix = inrow < mortar || inbrick < mortar ? 1.0f : 0.0f;
  } else if (d.pattern == "noise") {
    *mix = hashed(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(d.seed));
  } else {  // sprite
    const float half = size / 2.0f;
    const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
    const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
    *mix = r;
    *alpha = 255 * (1 - r) * (1 - r);
    return;
  }
  *alpha = 255;
}

ImageData single(int size) {
  ImageData image;
  ImageLevel level;
  level.width = level.height = size;
  level.bytes.assign(static_cast<size_t>(size) * size * 4, 0);
  image.levels.push_back(level);
  return image;
}

float brightness(const ImageLevel& level, int x, int y) {
  x = (x + level.width) % level.width;
  y = (y + level.height) % level.height;
  const uint8_t* p = &level.bytes[(static_cast<size_t>(y) * level.width + x) * 4];
  return (0.114f * p[0] + 0.587f * p[1] + 0.299f * p[2]) / 255.0f;
}

const char* const patterns[] = {"checker", "stripes", "bricks", "noise", "sprite"};

class CTextureDescription : public CDescriptionReader {
 public:
  CTextureDescription(const std::string& path, std::vector<TTextureDescription>* textures)
      : CDescriptionReader(path), textures(textures) {}

  void startelement(const std::string& element, const CXMLAttributes& a) override {
    if (element == "textures") {
      allowonly(element, a, {});
      return;
    }
    if (std::find(std::begin(patterns), std::end(patterns), element) == std::end(patterns)) {
      fault("unknown pattern <" + element + ">");
      return;
    }
    const char* countname = element == "checker" ? "cells" : element == "stripes" ? "stripes" : "rows";
    allowonly(element, a, {"name", "folder", "size", countname, "seed", "color1", "color2", "normalmap", "specmap"});
    TTextureDescription d;
    d.pattern = element;
    d.name = requirename(element, a);
    if (d.name.find_first_of("/\\") != std::string::npos) fault("a texture name holds no folder: use folder=");
    d.folder = a.getstring("folder", "");
    if (d.folder != "" && d.folder != "particles2d" && d.folder != "lightingmaps")
      fault("folder=\"" + d.folder + "\" is not particles2d or lightingmaps");
    d.size = integer(a, "size", 64, 1, 4096);
    if (d.size & (d.size - 1)) fault("size=\"" + std::to_string(d.size) + "\" is not a power of two");
    d.count = integer(a, countname, 8, 1, 1024);
    d.seed = integer(a, "seed", 1, 0, 1 << 30);
    color(a, "color1", d.color1);
    color(a, "color2", d.color2);
    d.normalmap = boolean(a, "normalmap", false);
    d.specmap = boolean(a, "specmap", false);
    const std::string key = d.folder + "\\" + d.name;
    if (!d.name.empty() && !names.insert(key).second) fault("the texture \"" + d.name + "\" is described twice");
    textures->push_back(d);
  }

 private:
  void color(const CXMLAttributes& a, const char* name, int out[3]) {
    if (!a.count(name)) return;
    float f[3];
    if (!parsenumbers(a.getstring(name, ""), 3, f) || *std::min_element(f, f + 3) < 0 ||
        *std::max_element(f, f + 3) > 255) {
      fault(std::string(name) + "=\"" + a.getstring(name, "") + "\" is not three numbers from 0 to 255");
      return;
    }
    for (int i = 0; i < 3; ++i) out[i] = static_cast<int>(f[i]);
  }

  std::vector<TTextureDescription>* textures;
  std::set<std::string> names;
};

bool addtexture(const std::string& cachename, const ImageData& image, COutputs* outputs, std::string* errors) {
  std::vector<uint8_t> bytes = encodedds(image);
  ImageData back;
  std::string why;
  if (bytes.empty() || !decodedds(bytes, &back, &why) || back.levels.size() != image.levels.size() ||
      back.levels[0].bytes != image.levels[0].bytes) {
    *errors += "texture " + cachename + " does not read back: " + why + "\n";
    return false;
  }
  std::string path = "textures/" + cachename + ".dds";
  std::replace(path.begin(), path.end(), '\\', '/');
  outputs->add(path, bytes);
  return true;
}

}  // namespace

ImageData patternimage(const TTextureDescription& d) {
  ImageData image = single(d.size);
  for (int y = 0; y < d.size; ++y)
    for (int x = 0; x < d.size; ++x) {
      float mix, alpha;
      patternat(d, x, y, &mix, &alpha);
      float rgb[3];
      for (int i = 0; i < 3; ++i) rgb[i] = d.color1[i] + (d.color2[i] - d.color1[i]) * mix;
      putpixel(image.levels[0], x, y, rgb, alpha);
    }
  buildmiplevels(&image);
  return image;
}

ImageData normalimage(const ImageData& diffuse) {
  const ImageLevel& source = diffuse.levels[0];
  ImageData image = single(source.width);
  const float strength = 2.0f;
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const float dx = brightness(source, x + 1, y) - brightness(source, x - 1, y);
      const float dy = brightness(source, x, y + 1) - brightness(source, x, y - 1);
      D3DXVECTOR3 n(-dx * strength, -dy * strength, 1);
      D3DXVec3Normalize(&n, &n);
      const float rgb[3] = {(n.x * 0.5f + 0.5f) * 255, (n.y * 0.5f + 0.5f) * 255, (n.z * 0.5f + 0.5f) * 255};
      putpixel(image.levels[0], x, y, rgb, 255);
    }
  buildmiplevels(&image);
  return image;
}

ImageData specularimage(const ImageData& diffuse) {
  const ImageLevel& source = diffuse.levels[0];
  ImageData image = single(source.width);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const float shine = (0.15f + 0.6f * brightness(source, x, y)) * 255;
      const float rgb[3] = {shine, shine, shine};
      putpixel(image.levels[0], x, y, rgb, 255);
    }
  buildmiplevels(&image);
  return image;
}

bool readtextures(const std::string& path, std::vector<TTextureDescription>* textures, std::string* errors) {
  textures->clear();
  CTextureDescription reader(path, textures);
  const bool ok = reader.read();
  *errors += reader.faults;
  return ok;
}

std::set<std::string> texturenames(const std::vector<TTextureDescription>& textures) {
  std::set<std::string> names;
  for (const TTextureDescription& d : textures) {
    names.insert(d.folder.empty() ? d.name : d.folder + "\\" + d.name);
    if (d.normalmap) names.insert("normalmaps\\" + d.name);
    if (d.specmap) names.insert("specularmaps\\" + d.name);
  }
  return names;
}

bool maketextures(const std::vector<TTextureDescription>& textures, COutputs* outputs, std::string* errors) {
  bool ok = true;
  for (const TTextureDescription& d : textures) {
    const ImageData image = patternimage(d);
    ok = addtexture(d.folder.empty() ? d.name : d.folder + "\\" + d.name, image, outputs, errors) && ok;
    if (d.normalmap) ok = addtexture("normalmaps\\" + d.name, normalimage(image), outputs, errors) && ok;
    if (d.specmap) ok = addtexture("specularmaps\\" + d.name, specularimage(image), outputs, errors) && ok;
  }
  if (!texturenames(textures).count("tiles")) {
    *errors += "no texture is named \"tiles\": the game has nothing to show in place of a missing texture\n";
    ok = false;
  }
  return ok;
}

}  // namespace databuilder
