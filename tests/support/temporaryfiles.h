// Whether a folder still holds a temporary file of a replacement (a name ending
// in ".tmp"), which a finished or failed replacement must never leave behind.
#pragma once

#include <filesystem>
#include <string>

inline bool holdstemporaryfile(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) return true;
  }
  return false;
}
