#include "core/filereplace.h"

#include <cstdio>
#include <string>

#include "platform/win32.h"

bool (*replacefilebeforerename)(const std::string& temporarypath) = nullptr;

bool replacefile(const std::string& path, const std::string& text) {
  // A temporary name of this process's own: two processes replacing one file
  // at once must not write into each other's temporary file, or the file
  // renamed into place could be cut short.
  const std::string temporary = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
  FILE* f = win32_fopen(temporary, "w");
  if (!f) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  written = std::fflush(f) == 0 && written;
  written = std::fclose(f) == 0 && written;
  if (written && replacefilebeforerename) written = replacefilebeforerename(temporary);
  if (written && std::rename(win32_path(temporary).c_str(), win32_path(path).c_str()) == 0) return true;
  std::remove(win32_path(temporary).c_str());
  return false;
}
