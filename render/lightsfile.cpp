// The text of the lights file: one "light" element per line, its attributes in
// a fixed order, floats in the stream's default notation.
#include <sstream>

#include "render/lightmanager.h"

namespace {

// An attribute value as XML allows it: the markup characters as entities,
// characters above 127 as references (the reader turns them back into the same
// byte), whitespace controls as references so that they survive the reader,
// and other control characters, which no XML file can hold, left out.
std::string escaped(const std::string& text) {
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

std::string number(float f) {
  std::ostringstream s;
  s << f;
  return s.str();
}

std::string vector(const D3DXVECTOR3& v) { return number(v.x) + " " + number(v.y) + " " + number(v.z); }

}  // namespace

std::string TLightManager::filetext() const {
  // Lines end as a text-mode file on the game's original platform writes them.
  const char* const eol = "\r\n";
  std::string text = std::string("<lights>") + eol;
  for (const TLight& l : lights) {
    const std::pair<const char*, std::string> pairs[] = {
        {"name", escaped(l.name)},
        {"position", vector(l.baseposition)},
        {"num_of_colors", std::to_string(l.numcolors)},
        {"color1", vector(l.colors[0])},
        {"color2", vector(l.colors[1])},
        {"color3", vector(l.colors[2])},
        {"color4", vector(l.colors[3])},
        {"speed1to2", number(l.speeds[0])},
        {"speed2to3", number(l.speeds[1])},
        {"speed3to4", number(l.speeds[2])},
        {"speed4to1", number(l.speeds[3])},
        {"min_radius", number(l.minradius)},
        {"max_radius", number(l.maxradius)},
        {"vibration_factor", number(l.vibrationfactor)},
        {"vibration_time", number(l.vibrationtime)},
        {"size_sinus_speed", number(l.sizesinspeed)},
        {"size_sinus_amplitude", number(l.sizesinamplitude)},
        {"sinus_phase", number(l.sinphase)},
        {"move_sinus_amplitude", vector(l.movesinamplitude)},
        {"move_sinus_speed", vector(l.movesinspeed)},
    };
    text += "\t<light ";
    for (size_t i = 0; i < sizeof(pairs) / sizeof(pairs[0]); ++i) {
      if (i) text += " ";
      text += std::string(pairs[i].first) + "=\"" + pairs[i].second + "\"";
    }
    text += std::string(" />") + eol;
  }
  return text + "</lights>";
}
