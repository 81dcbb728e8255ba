// Byte sources of the binary mesh readers: a file, or a block of memory.
// A read never passes the end of the data; it copies what is left and says how
// much that was, so that the readers can tell a file that was cut short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class CDataProvider {
 public:
  // No file: not open.
  CDataProvider() = default;
  // Takes a file opened for binary reading and closes it when destroyed.
  explicit CDataProvider(FILE* file);
  // Opens the path ("rb") through the platform's file access.
  explicit CDataProvider(const std::string& path);
  virtual ~CDataProvider();

  CDataProvider(const CDataProvider&) = delete;
  CDataProvider& operator=(const CDataProvider&) = delete;

  virtual bool isopen() const { return file != nullptr; }
  // Copies up to count bytes from the current position and advances past them.
  // Returns the number of bytes copied.
  virtual size_t read(void* destination, size_t count);
  // Bytes left before the end of the data (SIZE_MAX when the source cannot tell).
  virtual size_t remaining() const;

 protected:
  FILE* file = nullptr;

 private:
  size_t filesize = 0;
  size_t fileposition = 0;
  bool sizeknown = false;
};

class CMemoryDataProvider : public CDataProvider {
 public:
  // The buffer is not owned and must outlive the provider.
  CMemoryDataProvider(const void* buffer, int32_t length);

  bool isopen() const override { return start != nullptr; }
  size_t read(void* destination, size_t count) override;
  size_t remaining() const override;

 private:
  const unsigned char* start;
  int32_t length;
  const unsigned char* cursor;
};
