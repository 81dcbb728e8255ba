/*
 * Turns three small configuration files into one pair of settings structures. load() parses them
 * one after another and records in stem which one is open; the parser calls startelement() for
 * each element, and stem decides which reader gets it. The window settings and combat numbers pass
 * the field's present value as the default, so a missing attribute changes nothing. Elements read
 * before a syntax error keep their effect.
 */
#include "core/gameparamsreader.h"

#include "core/debugprint.h"

namespace {

constexpr float degreestoradians = 0.017453292f;
constexpr float radianstodegrees = 57.295776f;
// Both ends are levels that can be continued; readsavegame() turns anything outside them into the
// first.
constexpr int firstlevel = 1;
constexpr int lastlevel = 6;
// The smallest window side: the pad poll divides by the half of each side, so
// a side of 1 pixel would make a half of 0.
constexpr int smallestside = 2;

}  // namespace

GameParamsReader::GameParamsReader(const std::string& folder_) : folder(folder_) {}

// The results of parsefile() are not needed, since a file that fails just leaves the fields as
// they are. Folder and name are joined directly, so folder must end with its separator.
std::pair<GameParams, CombatParams> GameParamsReader::load() {
  for (const char* name : {"window", "combat", "savegame"}) {
    // Must be set before parsefile(), because the callbacks run inside that call and choose by it.
    stem = name;
    parsefile(folder + stem + (stem == "window" ? ".txt" : ".xml"));
  }
  return {params, combat};
}

void GameParamsReader::startelement(const std::string& name, const CXMLAttributes& attributes) {
  if (stem == "window") readwindow(name, attributes);
  else if (stem == "combat") readcombat(name, attributes);
  else if (stem == "savegame") readsavegame(name, attributes);
}

void GameParamsReader::readwindow(const std::string& name, const CXMLAttributes& a) {
  if (name == "resolution") {
    // Both sides are read into locals and stored only together: 800 x 1 is refused whole, and the
    // old width stays with the old height.
    int width = a.getint("width", params.width);
    int height = a.getint("height", params.height);
    // A window without area cannot be created, nor one whose half side is
    // nothing; keep the size there was.
    if (width >= smallestside && height >= smallestside) {
      params.width = width;
      params.height = height;
    } else {
      debugprint("window.txt: resolution " + std::to_string(width) + " x " + std::to_string(height) +
                 " is not a window size; keeping " + std::to_string(params.width) + " x " +
                 std::to_string(params.height) + "\n");
    }
  } else if (name == "fullscreen") {
    params.fullscreen = a.getbool("enabled", params.fullscreen);
  } else if (name == "autores") {
    params.autores = a.getbool("enabled", params.autores);
  }
}

void GameParamsReader::readcombat(const std::string& name, const CXMLAttributes& a) {
  CombatParams& c = combat;
  if (name == "init") {
    c.initstate = a.getstring("state", c.initstate);
  } else if (name == "vision-cone") {
    // The field is in radians and the file in degrees, so the default is turned into degrees first
    // to survive the conversion back. A value of 90 is stored as about 1.5708.
    c.fov = a.getfloat("fov_in_deg", c.fov * radianstodegrees) * degreestoradians;
    c.length = a.getfloat("length_in_m", c.length);
  } else if (name == "radiuses") {
    c.shortattack = a.getfloat("short_attack", c.shortattack);
    c.lightattack = a.getfloat("light_attack", c.lightattack);
    c.heavyattack = a.getfloat("heavy_attack", c.heavyattack);
    c.upwardattack = a.getfloat("upward_attack", c.upwardattack);
    c.contact = a.getfloat("contact", c.contact);
    c.scape = a.getfloat("scape", c.scape);
    c.help = a.getfloat("help", c.help);
    c.aerial = a.getfloat("aerial", c.aerial);
  } else if (name == "counter-attack") {
    c.highness = a.getfloat("highness_in_m", c.highness);
    c.floatduration = a.getfloat("float_duration_in_ms", c.floatduration);
    c.inconduration = a.getfloat("incon_duration_in_ms", c.inconduration);
  } else if (name == "attackants") {
    c.maxattackants = a.getint("max", c.maxattackants);
    c.maxinring = a.getint("max_in_ring", c.maxinring);
  } else if (name == "animation") {
    // Adds a state or replaces its default animation; states that the file does not name keep
    // theirs. A missing attribute counts as "idle" on either side.
    c.animations[a.getstring("state", "idle")] = a.getstring("anim", "idle");
  } else if (name == "wander-state") {
    c.wanderrot = a.getfloat("rotspeed_in_rad", c.wanderrot);
    c.wandermov = a.getfloat("movspeed_in_m", c.wandermov);
    c.wandertol = a.getfloat("tolerance_in_m", c.wandertol);
  } else if (name == "preparecombat-state") {
    c.preparerot = a.getfloat("rotspeed_in_m", c.preparerot);
    c.preparemov = a.getfloat("movspeed_in_m", c.preparemov);
    c.preparetol = a.getfloat("tolerance_in_m", c.preparetol);
  } else if (name == "faceplayer-state") {
    c.facerot = a.getfloat("rotspeed_in_rad", c.facerot);
    // Taken as read: the controllers compare it as it stands.
    c.facetol = a.getfloat("tolerance_in_deg", c.facetol);
  } else if (name == "chaseplayer-state") {
    c.chaserot = a.getfloat("rotspeed_in_rad", c.chaserot);
    c.chasemov = a.getfloat("movspeed_in_m", c.chasemov);
  } else if (name == "attackhub-state") {
    c.attackprob = a.getfloat("attack_probability_one_to", c.attackprob);
  } else if (name == "combatidle-state") {
    c.chasedistance = a.getfloat("chase_distance", c.chasedistance);
  }
}

void GameParamsReader::readsavegame(const std::string& name, const CXMLAttributes& a) {
  if (name != "savegame") return;
  // Text that is not a number reads as 0, which the range check below turns into level 1, as it
  // does 7 or a negative number.
  int level = a.getint("level", firstlevel);
  // "continue" enters this level; anything but a level would load no level at all.
  if (level < firstlevel || level > lastlevel) {
    debugprint("savegame.xml: level " + std::to_string(level) + " is not a level; continuing from level 1\n");
    level = firstlevel;
  }
  params.savelevel = level;
}
