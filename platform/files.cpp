#include <dirent.h>
#include <unistd.h>
#include <fnmatch.h>

#include <algorithm>

#include "platform/testing/files.h"
#include "platform/win32.h"

namespace {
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
  std::sort(names.begin(), names.end());
  return names;
}
