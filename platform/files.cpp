/*
 * Puts Windows-style file access on POSIX calls: paths have their backslashes turned round, then
 * files are opened, read to the end or listed by pattern. Opening and listing both go through
 * win32_path, so an observer set for a test sees those paths after conversion. Only the separators
 * change; letter case and drive letters stay as given.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fnmatch.h>

#include <algorithm>

#include "platform/testing/files.h"
#include "platform/win32.h"

namespace {
// Built at first use, so it is ready even if another static initialiser opens a file.
std::function<void(const std::string&)>& pathobserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}
}  // namespace

void testing_observepaths(std::function<void(const std::string&)> observer) { pathobserver() = std::move(observer); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

std::string win32_path(const std::string& windowsPath) {
  std::string path = windowsPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (pathobserver()) pathobserver()(path);
  return path;
}

FILE* win32_fopen(const std::string& windowsPath, const char* mode) {
  return std::fopen(win32_path(windowsPath).c_str(), mode);
}

bool win32_readall(FILE* file, std::vector<uint8_t>* bytes) {
  // Room for the whole file at once, so that the bytes are not copied again
  // each time a growing buffer moves; a file that changes size meanwhile is
  // still read to its end.
  struct stat s {};
  const long at = std::ftell(file);
  // Only the bytes past the current position are counted. A pipe has no position and goes straight
  // to the chunk loop.
  if (fstat(fileno(file), &s) == 0 && S_ISREG(s.st_mode) && at >= 0 && s.st_size > at) {
    const size_t had = bytes->size(), wanted = static_cast<size_t>(s.st_size - at);
    bytes->resize(had + wanted);
    bytes->resize(had + std::fread(bytes->data() + had, 1, wanted, file));
  }
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
  return !std::ferror(file);
}

std::vector<std::string> win32_findfiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  DIR* dir = opendir(win32_path(folder).c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.' && (entry->d_name[1] == 0 || (entry->d_name[1] == '.' && entry->d_name[2] == 0)))
      continue;
    if (fnmatch(pattern.c_str(), entry->d_name, 0) == 0) names.push_back(entry->d_name);
  }
  closedir(dir);
  // readdir promises no order, so sorting keeps results repeatable.
  std::sort(names.begin(), names.end());
  return names;
}
