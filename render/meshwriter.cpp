/*
 * Turns a mesh held in plain vectors into the bytes of the binary mesh format: header, group
 * table, vertices, indices and, when present, bone palettes. Callers fill the vectors, with
 * appendfloats for the vertices, and ask check before bytes, because bytes itself validates
 * nothing.
 */
#include "render/meshwriter.h"

#include <cstring>

#include "render/meshframe.h"

void appendword(std::string& out, uint32_t word) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((word >> (8 * i)) & 0xff));
}

void appendfloats(std::vector<unsigned char>& bytes, std::initializer_list<float> values) {
  for (float f : values) {
    uint32_t w;
    // The copy takes the float's bit pattern without a conversion: 1.0f becomes 0x3f800000, stored
    // as 00 00 80 3f.
    std::memcpy(&w, &f, 4);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>((w >> (8 * i)) & 0xff));
  }
}

std::string CMeshWriter::check() const {
  if (indexsize != 2 && indexsize != 4) return "index size must be 2 or 4";
  // The zero test comes first because the remainder by a zero vertexsize is undefined.
  if (vertexsize == 0 || vertices.size() % vertexsize != 0) return "the vertex bytes are not whole vertices";
  for (uint32_t i : indices) {
    if (i >= vertexcount()) return "index " + std::to_string(i) + " names no vertex";
    if (indexsize == 2 && i > 0xffff) return "index " + std::to_string(i) + " does not fit 16 bits";
  }
  // The sum is made in 64 bits; in 32 bits a first of 0xffffffff with a count of 2 would wrap to 1
  // and pass.
  for (const TMeshGroup& g : groups)
    if (static_cast<uint64_t>(g.first) + g.count > indices.size()) return "a group reaches past the indices";
  return std::string();
}

std::string CMeshWriter::bytes() const {
  std::vector<TMeshGroup> table = groups;
  if (table.empty()) table.push_back({0, static_cast<uint32_t>(indices.size())});
  std::string out;
  for (uint32_t w : {MESHFRAME_MAGIC, MESHFRAME_RENDERVERSION, trianglecount(), vertexcount(), vertextype,
                     0u, vertexsize, static_cast<uint32_t>(indices.size()), indexsize,
                     static_cast<uint32_t>(table.size()), MESHFRAME_END})
    appendword(out, w);
  for (const TMeshGroup& g : table) {
    appendword(out, g.first);
    appendword(out, g.count);
  }
  appendword(out, MESHFRAME_END);
  // Sized by vertexcount, not by the vector, so the block matches the header even if a partial
  // vertex trails.
  out.append(reinterpret_cast<const char*>(vertices.data()), vertexcount() * static_cast<size_t>(vertexsize));
  appendword(out, MESHFRAME_END);
  for (uint32_t i : indices) {
    if (indexsize == 2) {
      out.push_back(static_cast<char>(i & 0xff));
      out.push_back(static_cast<char>((i >> 8) & 0xff));
    } else {
      appendword(out, i);
    }
  }
  if (!palettes.empty()) {
    appendword(out, MESHFRAME_PALETTE);
    // One list per entry of the table, not of palettes: a group without a list gets the count 0,
    // which keeps later lists with their groups.
    for (size_t g = 0; g < table.size(); ++g) {
      const std::vector<uint32_t> none;
      const std::vector<uint32_t>& bones = g < palettes.size() ? palettes[g] : none;
      appendword(out, static_cast<uint32_t>(bones.size()));
      for (uint32_t b : bones) appendword(out, b);
    }
  }
  appendword(out, MESHFRAME_END);
  return out;
}
