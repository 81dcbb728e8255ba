/*
 * Copies a scene's text through tag by tag and inserts a radius attribute into object tags, so
 * that all other text, comments and spacing included, comes out as it went in. For each object tag
 * it reads the attributes, looks up the mesh's bytes among the outputs built so far, loads them as
 * a CStaticMesh and measures that mesh under the tag's world matrix. The meshes must therefore be
 * in the outputs before this runs, as an object whose mesh is not found there passes through
 * unchanged.
 */
#include "tools/sceneradii.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <regex>

#include "core/xmlparser.h"
#include "render/dataprovider.h"
#include "render/staticmesh.h"
#include "world/boundingradius.h"

namespace databuilder {

namespace {

// Radii are written rounded up to millimetres, so the sphere still holds the mesh.
std::string radiustext(float radius) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", std::ceil(radius * 1000.0f) / 1000.0f);
  return text;
}

// The end of the tag that starts at open: its '>' outside quoted values, or npos.
size_t tagend(const std::string& text, size_t open) {
  // Holds the quote mark that opened the current value, so that a '>' or the other kind of quote
  // inside the value is passed over.
  char quote = 0;
  for (size_t i = open; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string::npos;
}

// The radius an object tag should carry, or empty to leave the tag alone.
std::string radiusfor(const std::string& tag, const std::string& levelfolder, const COutputs& outputs) {
  static const std::regex attribute(R"re(([A-Za-z_][\w.:-]*)\s*=\s*(?:"([^"]*)"|'([^']*)'))re");
  CXMLAttributes attributes;
  for (auto it = std::sregex_iterator(tag.begin(), tag.end(), attribute); it != std::sregex_iterator(); ++it)
    attributes[(*it)[1].str()] = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
  if (attributes.count("radius")) return "";
  auto file = outputs.files.find(levelfolder + "/meshes/" + attributes.getstring("instanceof", "<unnamed>") + ".mesh");
  if (file == outputs.files.end()) return "";
  const std::string& bytes = file->second.bytes;
  CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
  CStaticMesh mesh;
  if (!mesh.readdata(source)) return "";
  return radiustext(meshboundingradius(mesh, attributes.getmatrix("world")));
}

}  // namespace

std::string withobjectradii(const std::string& scene, const std::string& levelfolder, const COutputs& outputs) {
  std::string out;
  size_t at = 0;
  while (at < scene.size()) {
    size_t open = scene.find('<', at);
    if (open == std::string::npos) break;
    // Comments are copied as they stand, whatever they mention.
    if (scene.compare(open, 4, "<!--") == 0) {
      size_t close = scene.find("-->", open + 4);
      size_t end = close == std::string::npos ? scene.size() : close + 3;
      out.append(scene, at, end - at);
      at = end;
      continue;
    }
    size_t end = tagend(scene, open);
    if (end == std::string::npos) break;
    // The character after the name is checked too, so that a longer name such as "<objects" is not
    // taken for an object.
    const bool isobject = scene.compare(open, 7, "<object") == 0 && open + 7 < scene.size() &&
                          (std::isspace(static_cast<unsigned char>(scene[open + 7])) || scene[open + 7] == '/' ||
                           scene[open + 7] == '>');
    std::string radius = isobject ? radiusfor(scene.substr(open, end - open), levelfolder, outputs) : "";
    if (radius.empty()) {
      // Copying starts at the end of the previous tag, not at open, so the text between the two
      // tags goes along.
      out.append(scene, at, end + 1 - at);
    } else {
      // Before the tag's "/>" or ">".
      size_t insert = end > open && scene[end - 1] == '/' ? end - 1 : end;
      out.append(scene, at, insert - at);
      if (insert > 0 && !std::isspace(static_cast<unsigned char>(scene[insert - 1]))) out += ' ';
      out += "radius=\"" + radius + "\"";
      out.append(scene, insert, end + 1 - insert);
    }
    at = end + 1;
  }
  // Whatever follows the last complete tag, including a tag that never closes, is copied as it
  // stands.
  out.append(scene, at, std::string::npos);
  return out;
}

}  // namespace databuilder
