/*
 * Builds a level's lights from two sources and keeps them moving. load parses the lights file,
 * where startelement makes one light per element and endelement sorts them; addSceneLight then
 * supplies places and meshes by name, and update advances the lights under one shared factor.
 * keepfile ties reading to writing: once set, save refuses until load or clear resets it.
 */
#include "render/lightmanager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/debugprint.h"
#include "core/filereplace.h"
#include "app/gsengine.h"  // the level index names the lights file
#include "core/numbertext.h"
#include "render/approach.h"
#include "render/meshmanager.h"
#include "platform/win32.h"

TLightManager& TLightManager::getinstance() {
  static TLightManager instance;
  return instance;
}

std::string TLightManager::filepath() const { return "data\\level" + itos(level) + "\\lights.xml"; }

void TLightManager::load() {
  // Must come first, since filepath builds the name from it.
  level = GSEngine::getinstance().level;
  lights.clear();
  // Reset before the parse, because checknumbers may set it while the file is being read.
  keepfile = false;
  // A missing file is no damage: the scene's lights make a new one.
  // The parser prints its error, which names the file.
  if (!parsefile(filepath()) && std::filesystem::exists(win32_path(filepath()))) keepfile = true;
  globalfactor = targetfactor = 1.0f;
}

namespace {

// The numeric attributes of a light element and how many numbers each holds.
const std::pair<const char*, int> numericattributes[] = {
    {"position", 3},         {"num_of_colors", 1},        {"color1", 3},          {"color2", 3},
    {"color3", 3},           {"color4", 3},               {"speed1to2", 1},       {"speed2to3", 1},
    {"speed3to4", 1},        {"speed4to1", 1},            {"min_radius", 1},      {"max_radius", 1},
    {"vibration_factor", 1}, {"vibration_time", 1},       {"size_sinus_speed", 1}, {"size_sinus_amplitude", 1},
    {"sinus_phase", 1},      {"move_sinus_amplitude", 3}, {"move_sinus_speed", 3},
};

// Whether the text is one to most numbers apart by whitespace (a vector may
// also be empty, which reads as zeros).
bool arenumbers(const std::string& text, int most) {
  std::istringstream words(text);
  std::string word;
  int count = 0;
  while (words >> word) {
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    // The whole word must be a number, so "1.5x" fails, and so does a fourth number where most is
    // 3. Fewer than most pass.
    if (end == word.c_str() || *end != '\0' || ++count > most) return false;
  }
  return count > 0 || most > 1;
}

}  // namespace

void TLightManager::checknumbers(const CXMLAttributes& a, const std::string& light) {
  // The values as the parser gave them, looked up without the getters' defaults.
  const std::map<std::string, std::string>& values = a;
  for (const auto& [attribute, most] : numericattributes) {
    auto value = values.find(attribute);
    // An absent attribute is fine; the getters' defaults cover it.
    if (value == values.end() || arenumbers(value->second, most)) continue;
    debugprint("Lights file " + filepath() + ": light \"" + light + "\", attribute " + attribute + ": \"" +
               value->second + "\" is not a number; the file is kept as it is\n");
    // The loop goes on, so one load reports every malformed attribute.
    keepfile = true;
  }
}

void TLightManager::startelement(const std::string& element, const CXMLAttributes& a) {
  if (element != "light") return;
  TLight light;
  light.name = a.getstring("name", "<unnamed>");
  checknumbers(a, light.name);
  int count = a.getint("num_of_colors", 1);
  // Tested before the cast: -1 would turn into a huge unsigned count, which clampcolors would cut
  // to 4 instead of 1.
  light.numcolors = count < 1 ? 1 : static_cast<uint32_t>(count);
  light.clampcolors();
  light.minradius = light.currentminradius = a.getfloat("min_radius", 10);
  light.maxradius = light.currentmaxradius = a.getfloat("max_radius", 11);
  const char* colornames[] = {"color1", "color2", "color3", "color4"};
  const char* speednames[] = {"speed1to2", "speed2to3", "speed3to4", "speed4to1"};
  for (uint32_t i = 0; i < TLight::maxcolors; ++i) {
    light.colors[i] = a.getvector3(colornames[i]);
    light.speeds[i] = a.getfloat(speednames[i], 1);
  }
  // The cycle starts on the first colour, matching the colorindex of 0.
  light.color = light.colors[0];
  light.vibrationfactor = a.getfloat("vibration_factor", 0.5f);
  light.vibrationtime = a.getfloat("vibration_time", 0.3f);
  light.sizesinamplitude = a.getfloat("size_sinus_amplitude", 0);
  light.sizesinspeed = a.getfloat("size_sinus_speed", 0);
  light.sinphase = a.getfloat("sinus_phase", 0);
  light.movesinamplitude = a.getvector3("move_sinus_amplitude");
  light.movesinspeed = a.getvector3("move_sinus_speed");
  lights.push_back(light);
}

void TLightManager::endelement(const std::string& element) {
  if (element != "lights") return;
  // Lights of the same name keep their file order, so findlight returns the earlier one. Sorting
  // moves lights between slots, so it has to happen before any address from findlight is in use.
  std::stable_sort(lights.begin(), lights.end(),
                   [](const TLight& x, const TLight& y) { return x.name < y.name; });
}

void TLightManager::addSceneLight(TLight scene) {
  bool matched = false;
  for (TLight& stored : lights) {
    stored.volumemesh = CMeshManager::getinstance().getlevelmesh(scene.name, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
    // No break after a match: every stored light of this name takes the scene's place and mesh,
    // while its colours, radii and motion stay as the file gave them.
    if (stored.name == scene.name) {
      scene.merged = stored.merged = matched = true;
      stored.baseposition = stored.position = scene.baseposition;
      stored.volumemesh = scene.volumemesh;
    }
  }
  // Appended after the sorted lights and not sorted in.
  if (!matched) lights.push_back(scene);
}

TLight* TLightManager::findlight(const std::string& name) {
  for (TLight& light : lights)
    if (light.name == name) return &light;
  return nullptr;
}

void TLightManager::update(float dt) {
  // Eased before the loop, so all lights of a frame share one factor. At 0.05 per second, going
  // from 1 to 0 takes about 20 seconds.
  approachfloat(&globalfactor, targetfactor, 0.05f, true);
  for (TLight& light : lights) light.update(dt, globalfactor);
}

bool TLightManager::save() {
  // The reader has said why the file is kept.
  if (keepfile) return false;
  if (replacefile(filepath(), filetext())) return true;
  debugprint("Lights file " + filepath() + " not written\n");
  return false;
}
