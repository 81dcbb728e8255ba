/*
 * Walks the bytes of a skeleton, animation or mesh file field by field and refuses the file at the
 * first thing that does not fit. Each check makes one CalFileReader and runs a lambda over it; the
 * reader's position is the shared state, so the calls must follow the file's layout exactly. A
 * failure travels up as false through the short-circuited conditions, and result hands the stored
 * reason to the caller.
 */
#include "characters/calfilecheck.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Reads the little-endian words of a file, never past its end.
class CalFileReader {
 public:
  // Keeps a reference, so the string must outlive the reader.
  explicit CalFileReader(const std::string& bytes) : bytes(bytes) {}

  bool word(int32_t* out) {
    // The position never exceeds the size, so this unsigned subtraction cannot wrap.
    if (bytes.size() - at < 4) return fail("the file ends early");
    std::memcpy(out, bytes.data() + at, 4);
    at += 4;
    return true;
  }
  bool skip(uint64_t count) {
    if (count > bytes.size() - at) return fail("the file ends early");
    at += static_cast<size_t>(count);
    return true;
  }
  // A count that the rest of the file can hold at size bytes each.
  bool count(int32_t* out, uint64_t size, const char* what) {
    if (!word(out)) return false;
    if (*out < 0) return fail(std::string("a negative ") + what + " count");
    // The product is made in 64 bits, so a large count cannot overflow it. Callers pass the least
    // size of an entry, which bounds their loops and allocations by the file's length.
    if (size > 0 && static_cast<uint64_t>(*out) * size > bytes.size() - at)
      return fail(std::string("more ") + what + " than the file holds");
    return true;
  }
  // Its length word, then its bytes, the last of them the terminator.
  bool name() {
    int32_t length;
    if (!count(&length, 1, "name byte")) return false;
    // The length includes the terminator, so an empty name has length 1. A length of 0 is refused
    // first, before it could index the byte in front of the name.
    if (length < 1 || bytes[at + static_cast<size_t>(length) - 1] != '\0') return fail("a name without its end");
    at += static_cast<size_t>(length);
    return true;
  }
  bool header(const char* magic) {
    // Four bytes are compared, so the terminator after the three letters of magic must be in the
    // file too.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), magic, 4) != 0) return fail("not a file of this kind");
    at = 4;
    int32_t version = 0;
    if (!word(&version)) return false;
    if (version != CALFILE_VERSION)
      return fail("version " + std::to_string(version) + " is not " + std::to_string(CALFILE_VERSION));
    return true;
  }
  bool index(int32_t value, int32_t low, int32_t high, const char* what) {
    if (value < low || value >= high) return fail(std::string(what) + " " + std::to_string(value) + " out of range");
    return true;
  }
  bool done() { return at == bytes.size() || fail("bytes after the end"); }
  bool fail(const std::string& reason) {
    // The first reason is kept. Returning false lets a caller write return fail(...) in one step.
    if (why.empty()) why = reason;
    return false;
  }

  std::string why;

 private:
  const std::string& bytes;
  size_t at = 0;
};

bool result(CalFileReader& r, bool ok, std::string* why) {
  if (!ok && why) *why = r.why.empty() ? "malformed" : r.why;
  return ok;
}

}  // namespace

bool checkskeletonfile(const std::string& bytes, std::string* why) {
  CalFileReader r(bytes);
  auto check = [&] {
    int32_t bones;
    // A bone takes at least 69 bytes: the name's length word, one name byte, 56 skipped bytes, the
    // parent and the child count.
    if (!r.header("CSF") || !r.count(&bones, 4 + 1 + 56 + 8, "bone")) return false;
    if (bones < 1) return r.fail("no bones");
    // The library walks the child lists from the roots down without a guard:
    // a bone listed as a child by any bone but its parent, or twice, or a loop
    // of parents, would make that walk endless or repeat it.
    std::vector<int32_t> parents(static_cast<size_t>(bones));
    std::vector<bool> listed(static_cast<size_t>(bones), false);
    std::vector<std::pair<int32_t, int32_t>> childof;
    for (int32_t b = 0; b < bones; ++b) {
      int32_t parent, children, child;
      if (!r.name() || !r.skip(56) || !r.word(&parent) || !r.index(parent, -1, bones, "parent")) return false;
      parents[static_cast<size_t>(b)] = parent;
      if (!r.count(&children, 4, "child")) return false;
      for (int32_t c = 0; c < children; ++c) {
        if (!r.word(&child) || !r.index(child, 0, bones, "child")) return false;
        if (listed[static_cast<size_t>(child)]) return r.fail("the bones do not form a tree");
        listed[static_cast<size_t>(child)] = true;
        childof.push_back({child, b});
      }
    }
    // A child may come later in the file than the bone that lists it, so its parent can be
    // compared only after the whole file has been read.
    for (const auto& [child, lister] : childof)
      if (parents[static_cast<size_t>(child)] != lister) return r.fail("the bones do not form a tree");
    // Without a loop, climbing from a bone reaches -1 within as many steps as there are bones. Two
    // bones that name each other as parent never do: steps reaches 3 and the file is refused.
    for (int32_t b = 0; b < bones; ++b) {
      int32_t up = b;
      for (int32_t steps = 0; up >= 0; ++steps) {
        if (steps > bones) return r.fail("the bones do not form a tree");
        up = parents[static_cast<size_t>(up)];
      }
    }
    return r.done();
  };
  return result(r, check(), why);
}

bool checkanimationfile(const std::string& bytes, int bones, std::string* why) {
  CalFileReader r(bytes);
  auto check = [&] {
    int32_t tracks, duration;
    if (!r.header("CAF") || !r.word(&duration) || !r.count(&tracks, 8, "track")) return false;
    float seconds;
    // The duration word holds the bits of a float, so they are copied, not converted.
    std::memcpy(&seconds, &duration, 4);
    // Written as a negation so that a NaN is refused as well.
    if (!(seconds > 0)) return r.fail("no duration");
    for (int32_t t = 0; t < tracks; ++t) {
      int32_t bone, keys;
      if (!r.word(&bone) || !r.index(bone, 0, bones, "bone")) return false;
      if (!r.count(&keys, 32, "keyframe") || !r.skip(static_cast<uint64_t>(keys) * 32)) return false;
      if (keys < 1) return r.fail("a track without keyframes");
    }
    return r.done();
  };
  return result(r, check(), why);
}

bool checkmeshfile(const std::string& bytes, int bones, std::string* why) {
  CalFileReader r(bytes);
  auto check = [&] {
    int32_t submeshes;
    // 24 bytes are the six words that open each submesh.
    if (!r.header("CMF") || !r.count(&submeshes, 24, "submesh")) return false;
    for (int32_t s = 0; s < submeshes; ++s) {
      int32_t material, vertices, faces, lods, springs, maps;
      if (!r.word(&material) || !r.count(&vertices, 36, "vertex") || !r.count(&faces, 12, "face") ||
          !r.word(&lods) || !r.count(&springs, 16, "spring") || !r.count(&maps, 8, "texture map"))
        return false;
      for (int32_t v = 0; v < vertices; ++v) {
        int32_t influences, bone;
        // A vertex has 32 bytes and 8 more per texture map, 48 with two maps, then its influence
        // count; without maps or influences that is the 36 used as its least size above.
        if (!r.skip(32 + 8 * static_cast<uint64_t>(maps)) || !r.count(&influences, 8, "influence")) return false;
        for (int32_t i = 0; i < influences; ++i)
          if (!r.word(&bone) || !r.index(bone, 0, bones, "bone") || !r.skip(4)) return false;
        // This extra word per vertex is present only in a submesh with springs.
        if (springs > 0 && !r.skip(4)) return false;
      }
      for (int32_t k = 0; k < springs; ++k) {
        int32_t a, b;
        if (!r.word(&a) || !r.word(&b) || !r.index(a, 0, vertices, "spring vertex") ||
            !r.index(b, 0, vertices, "spring vertex") || !r.skip(8))
          return false;
      }
      // Three indices per face, each below the vertex count, so a submesh without vertices cannot
      // have faces.
      for (int32_t f = 0; f < faces * 3; ++f) {
        int32_t vertex;
        if (!r.word(&vertex) || !r.index(vertex, 0, vertices, "face vertex")) return false;
      }
    }
    return r.done();
  };
  return result(r, check(), why);
}
