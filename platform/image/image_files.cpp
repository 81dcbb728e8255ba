// Reading an image file from disk, by its extension.
#include <cctype>
#include <cstdio>

#include "platform/image/image_bytes.h"
#include "platform/image_codec.h"
#include "platform/win32.h"

namespace {

std::string lowerextension(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of("/\\");
  // A dot before the last slash belongs to a directory: "a.b/c" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  // tolower needs a value in unsigned char range, and a plain char may be negative.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

bool loadimagefile(const std::string& path, ImageData* image, std::string* error) {
  const std::string ext = lowerextension(path);
  // Refused before the file is opened, which also leaves just two choices for the decoder below.
  if (ext != ".dds" && ext != ".tga") return imagebytes::fail(error, path + ": not a .dds or .tga file");
  FILE* f = win32_fopen(path, "rb");
  if (!f) return imagebytes::fail(error, path + ": cannot open the file");
  std::vector<uint8_t> bytes;
  bool read = win32_readall(f, &bytes);
  std::fclose(f);
  if (!read) return imagebytes::fail(error, path + ": cannot read the file");
  // Collected locally so that the path can go in front, and so that the caller's error may be
  // null.
  std::string reason;
  bool ok = ext == ".dds" ? decodedds(bytes, image, &reason) : decodetga(bytes, image, &reason);
  if (!ok) return imagebytes::fail(error, path + ": " + reason);
  return true;
}
