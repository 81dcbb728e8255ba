// Shared pieces of the image readers and writers: a bounds-checked little-endian
// reader, little-endian writers, and the size rules of a level chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image_codec.h"

namespace imagebytes {

// Larger sides than this are refused: no device takes them, and a forged size
// must not make the reader allocate gigabytes.
constexpr int kMaxSide = 16384;

class Reader {
 public:
  Reader(const std::vector<uint8_t>& data) : data_(data.data()), size_(data.size()) {}
  size_t remaining() const { return size_ - pos_; }
  size_t position() const { return pos_; }
  bool u8(uint8_t* v) {
    if (remaining() < 1) return false;
    *v = data_[pos_++];
    return true;
  }
  bool u16(uint16_t* v) {
    if (remaining() < 2) return false;
    *v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
  }
  bool u32(uint32_t* v) {
    if (remaining() < 4) return false;
    *v = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
         static_cast<uint32_t>(data_[pos_ + 2]) << 16 | static_cast<uint32_t>(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  // Points at the next n bytes and steps over them.
  bool take(size_t n, const uint8_t** bytes) {
    if (remaining() < n) return false;
    *bytes = data_ + pos_;
    pos_ += n;
    return true;
  }
  bool skip(size_t n) {
    const uint8_t* ignored;
    return take(n, &ignored);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

inline void put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

inline void put32(std::vector<uint8_t>* out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

inline bool fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

// True when every level has the size that halving level 0 gives and holds
// exactly the bytes of that size.
bool levelsconsistent(const ImageData& image);

}  // namespace imagebytes
