#include "core/xmltext.h"

#include <sstream>

// The markup characters as entities, characters above 127 as references (the
// reader turns them back into the same byte), whitespace controls as
// references so that they survive the reader, and other control characters,
// which no XML file can hold, left out.
std::string xmlescaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (c >= 0x80 || c == '\t' || c == '\n' || c == '\r') out += "&#" + std::to_string(c) + ";";
        else if (c >= 0x20 && c != 0x7f) out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string xmlnumber(float f) {
  std::ostringstream s;
  s << f;
  return s.str();
}

std::string xmlvector(const D3DXVECTOR3& v) { return xmlnumber(v.x) + " " + xmlnumber(v.y) + " " + xmlnumber(v.z); }
