/*
 * Reads bytes in sequence from a stdio file or a memory block. The file source measures its size
 * once at construction and then counts what it reads, so remaining() needs no seek; the memory
 * source works from its cursor alone.
 */
#include "render/dataprovider.h"

#include <cstdint>
#include <cstring>

#include "platform/win32.h"

CDataProvider::CDataProvider(FILE* f) : file(f) {
  if (!file) return;
  long here = std::ftell(file);
  if (here >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
    long end = std::ftell(file);
    if (end >= here && std::fseek(file, here, SEEK_SET) == 0) {
      // Both offsets count from the start of the file: a 100-byte file handed over at offset 40
      // has 60 bytes remaining.
      filesize = static_cast<size_t>(end);
      fileposition = static_cast<size_t>(here);
      sizeknown = true;
    }
  }
}

CDataProvider::CDataProvider(const std::string& path) : CDataProvider(win32_fopen(path, "rb")) {}

CDataProvider::~CDataProvider() {
  if (file) std::fclose(file);
}

size_t CDataProvider::read(void* destination, size_t count) {
  if (!file || count == 0) return 0;
  size_t got = std::fread(destination, 1, count, file);
  fileposition += got;
  return got;
}

size_t CDataProvider::remaining() const {
  if (!file) return 0;
  if (!sizeknown) return SIZE_MAX;
  return fileposition < filesize ? filesize - fileposition : 0;
}

// A null buffer or a length of zero or less gives length 0, so reads copy nothing.
CMemoryDataProvider::CMemoryDataProvider(const void* buffer, int32_t bytes)
    : start(static_cast<const unsigned char*>(buffer)),
      length(buffer && bytes > 0 ? bytes : 0),
      cursor(start) {}

size_t CMemoryDataProvider::read(void* destination, size_t count) {
  size_t left = remaining();
  size_t n = count < left ? count : left;
  if (n == 0) return 0;
  std::memcpy(destination, cursor, n);
  cursor += n;
  return n;
}

size_t CMemoryDataProvider::remaining() const {
  if (!start) return 0;
  return static_cast<size_t>(start + length - cursor);
}
