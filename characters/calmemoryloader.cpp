// The library reads its files one word at a time; through a stream each word
// costs a stream read, through this source a copy of four bytes.
#include "characters/calmemoryloader.h"

#include <cal3d/datasource.h>
#include <cal3d/error.h>
#include <cal3d/loader.h>

#include <cstring>

namespace {

// The words of the bytes in order, never past their end: a read that would
// pass it fails, and so does every read after it, as on a stream.
class CalMemorySource final : public CalDataSource {
 public:
  explicit CalMemorySource(const std::string& bytes) : bytes(bytes) {}

  bool ok() const override { return good; }
  void setError() const override { CalError::setLastError(CalError::INVALID_FILE_FORMAT, __FILE__, __LINE__); }
  bool readBytes(void* out, int length) override {
    if (!good || length < 0 || static_cast<size_t>(length) > bytes.size() - at) return good = false;
    std::memcpy(out, bytes.data() + at, static_cast<size_t>(length));
    at += static_cast<size_t>(length);
    return true;
  }
  bool readFloat(float& value) override { return readBytes(&value, 4); }
  bool readInteger(int& value) override { return readBytes(&value, 4); }
  // A length word, then that many bytes; the text is theirs up to the first terminator.
  bool readString(std::string& text) override {
    int length = 0;
    if (!readInteger(length)) return false;
    if (length < 0 || static_cast<size_t>(length) > bytes.size() - at) return good = false;
    const char* start = bytes.data() + at;
    text.assign(start, strnlen(start, static_cast<size_t>(length)));
    at += static_cast<size_t>(length);
    return true;
  }

 private:
  const std::string& bytes;
  size_t at = 0;
  bool good = true;
};

}  // namespace

CalCoreSkeletonPtr loadcalskeleton(const std::string& bytes) {
  CalMemorySource source(bytes);
  return CalLoader::loadCoreSkeleton(source);
}

CalCoreAnimationPtr loadcalanimation(const std::string& bytes, CalCoreSkeleton* skeleton) {
  CalMemorySource source(bytes);
  return CalLoader::loadCoreAnimation(source, skeleton);
}

CalCoreMeshPtr loadcalmesh(const std::string& bytes) {
  CalMemorySource source(bytes);
  return CalLoader::loadCoreMesh(source);
}
