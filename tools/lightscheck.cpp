/*
 * Compares a level's lights file with the text that reading it, merging the scene's lights and
 * writing it again would give. mergedlights builds that state in memory, its filetext gives the
 * expected text, and firstdifference turns a mismatch into a line number and a reason. checklights
 * adds a separate test of each merged light's radii.
 */
#include "tools/lightscheck.h"

#include <sstream>

#include "render/lightmanager.h"
#include "tools/datafiles.h"

namespace databuilder {

namespace {

// The manager's reading and merging without the level's meshes: the merge
// gives every light a volume mesh, which the file does not hold.
TLightManager mergedlights(const std::string& path, const std::vector<TSceneLight>& scenelights) {
  TLightManager lights;
  lights.verbose = false;
  lights.parsefile(path);
  // A scene light moves each stored light of its name and leaves the other values alone. An
  // unmatched one is appended with default values, so a second scene light of the same name then
  // moves that entry.
  for (const TSceneLight& s : scenelights) {
    bool matched = false;
    for (TLight& stored : lights.lights)
      if (stored.name == s.name) {
        stored.baseposition = stored.position = s.center;
        matched = true;
      }
    if (!matched) {
      TLight light;
      light.name = s.name;
      light.baseposition = light.position = s.center;
      lights.lights.push_back(light);
    }
  }
  return lights;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

}  // namespace

size_t firstdifference(const std::string& text, const std::string& written, std::string* why) {
  const std::vector<std::string> have = lines(text), want = lines(written);
  size_t n = 0;
  // lines() drops the line ends, so texts that differ can still give equal lists: "a\nb" and
  // "a\r\nb\r\n" both give a, b. Callers pass texts that differ, which leaves the line ends as the
  // cause.
  if (have == want) {
    *why = "its lines end with a carriage return and a line feed, as the game writes them, and the last one with none";
    return 1;
  }
  while (n < have.size() && n < want.size() && have[n] == want[n]) ++n;
  if (n == have.size()) *why = "a line is missing here: " + want[n];
  else if (n == want.size()) *why = "this line is not written back";
  else *why = "the game writes this line as: " + want[n];
  return n + 1;
}

std::string lightsafterload(const std::string& path, const std::vector<TSceneLight>& scenelights) {
  return mergedlights(path, scenelights).filetext();
}

bool checklights(const std::string& path, const std::vector<TSceneLight>& scenelights, std::string* errors) {
  std::string text;
  if (!readfile(path, &text)) {
    *errors += path + ": the level has no lights file\n";
    return false;
  }
  const TLightManager lights = mergedlights(path, scenelights);
  bool ok = true;
  const std::string written = lights.filetext();
  if (written != text) {
    std::string why;
    const size_t n = firstdifference(text, written, &why);
    *errors += path + ":" + std::to_string(n) +
               ": differs from what the game writes back after merging the scene's lights: " + why + "\n";
    ok = false;
  }
  // With a max_radius of 10 the limit is 10 - 1.1 = 8.9, so a min_radius of 9 is reported and 8
  // passes.
  for (const TLight& light : lights.lights)
    if (light.minradius > light.maxradius - light.maxradius * 0.11f) {
      *errors += path + ": the light \"" + light.name +
                 "\" has a min_radius above 0.89 of its max_radius, which its first frame lowers\n";
      ok = false;
    }
  return ok;
}

}  // namespace databuilder
