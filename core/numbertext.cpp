#include "core/numbertext.h"

#include <cstdio>

std::string itos(int32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(n));
  return text;
}

std::string ftos(float x) {
  // Large floats print with many digits before the point: size the text first.
  int length = std::snprintf(nullptr, 0, "%f", static_cast<double>(x));
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(&text[0], text.size(), "%f", static_cast<double>(x));
  text.resize(static_cast<size_t>(length));
  return text;
}
