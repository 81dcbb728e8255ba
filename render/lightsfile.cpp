// The text of the lights file: one "light" element per line, its attributes in
// a fixed order, floats in the stream's default notation.
#include "core/xmltext.h"
#include "render/lightmanager.h"

std::string TLightManager::filetext() const {
  // Lines end as a text-mode file on the game's original platform writes them.
  const char* const eol = "\r\n";
  std::string text = std::string("<lights>") + eol;
  for (const TLight& l : lights) {
    const std::pair<const char*, std::string> pairs[] = {
        {"name", xmlescaped(l.name)},
        {"position", xmlvector(l.baseposition)},
        {"num_of_colors", std::to_string(l.numcolors)},
        {"color1", xmlvector(l.colors[0])},
        {"color2", xmlvector(l.colors[1])},
        {"color3", xmlvector(l.colors[2])},
        {"color4", xmlvector(l.colors[3])},
        {"speed1to2", xmlnumber(l.speeds[0])},
        {"speed2to3", xmlnumber(l.speeds[1])},
        {"speed3to4", xmlnumber(l.speeds[2])},
        {"speed4to1", xmlnumber(l.speeds[3])},
        {"min_radius", xmlnumber(l.minradius)},
        {"max_radius", xmlnumber(l.maxradius)},
        {"vibration_factor", xmlnumber(l.vibrationfactor)},
        {"vibration_time", xmlnumber(l.vibrationtime)},
        {"size_sinus_speed", xmlnumber(l.sizesinspeed)},
        {"size_sinus_amplitude", xmlnumber(l.sizesinamplitude)},
        {"sinus_phase", xmlnumber(l.sinphase)},
        {"move_sinus_amplitude", xmlvector(l.movesinamplitude)},
        {"move_sinus_speed", xmlvector(l.movesinspeed)},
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
