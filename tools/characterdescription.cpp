/*
 * Reads a character's XML description into plain structs and checks that its names fit together.
 * The reader only fills the structs in file order. readcharacter then runs over the finished
 * result, because a key may name a pose described further down. Other code calls posefor to turn a
 * key's pose expression into bone turns, which relies on those checks since it reports nothing
 * itself.
 */
#include "tools/characterdescription.h"

#include <cstdio>
#include <set>
#include <sstream>

#include "core/xmlparser.h"

namespace databuilder {

namespace {

// Trims spaces and tabs from each piece and drops pieces that are then empty: "a + b" gives "a"
// and "b", and "a++b" gives the same two. An empty piece holds no place, so the pieces after it
// move down an index.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) {
    size_t a = part.find_first_not_of(" \t"), b = part.find_last_not_of(" \t");
    if (a != std::string::npos) parts.push_back(part.substr(a, b - a + 1));
  }
  return parts;
}

// There is no handler for closing tags, so a child element belongs to whatever was opened last:
// turns to the name kept in pose, keys to the last animation. The description is borrowed and must
// outlive the reader.
class CCharacterReader : public CXMLParser {
 public:
  explicit CCharacterReader(TCharacterDescription* c) : c(c) {}

  void startelement(const std::string& e, const CXMLAttributes& a) override {
    if (e == "character") {
      c->name = a.getstring("name", "");
    } else if (e == "bone") {
      c->bones.push_back({a.getstring("name", ""), a.getstring("parent", ""), a.getvector3("at")});
    } else if (e == "part") {
      TPartDescription p;
      p.bone = a.getstring("bone", "");
      p.joint = a.getstring("joint", "");
      p.shape = a.getstring("shape", "box");
      p.from = a.getvector3("from");
      p.to = a.getvector3("to");
      float w = 0.1f, d = 0.1f;
      // Numbers that are not given keep their defaults: size="0.2" gives width 0.2 and depth 0.1.
      std::sscanf(a.getstring("size", "0.1 0.1").c_str(), "%f %f", &w, &d);
      p.width = w;
      p.depth = d;
      p.radius = a.getfloat("radius", 0.1f);
      p.paint = a.getint("paint", 0);
      p.submesh = a.getint("submesh", 0);
      c->parts.push_back(p);
    } else if (e == "skin") {
      TSkinDescription s;
      s.suffix = a.getstring("suffix", "");
      for (const std::string& colour : split(a.getstring("colors", ""), ',')) {
        float r = 128, g = 128, b = 128;
        std::sscanf(colour.c_str(), "%f %f %f", &r, &g, &b);
        s.colors.emplace_back(r, g, b);
      }
      c->skins.push_back(s);
    } else if (e == "pose") {
      pose = a.getstring("name", "");
      // Creates the entry even when no turn follows, so that an empty pose still counts as a known
      // name. A second pose of the same name adds its turns to the first.
      c->poses[pose];
    } else if (e == "turn") {
      c->poses[pose].push_back({a.getstring("bone", ""), a.getvector3("axis"), a.getfloat("deg", 0)});
    } else if (e == "anim") {
      TAnimationDescription an;
      an.name = a.getstring("name", "");
      an.duration = a.getfloat("duration", 1);
      an.loop = a.getbool("loop", false);
      an.blendin = a.getfloat("blend_in", 0);
      an.blendout = a.getfloat("blend_out", 0);
      c->animations.push_back(an);
    } else if (e == "key" && !c->animations.empty()) {
      // The test for an animation guards back(), which is undefined on an empty vector; a key
      // before the first animation is ignored.
      c->animations.back().keys.push_back({a.getfloat("t", 0), a.getstring("pose", ""), a.getvector3("move")});
    }
  }

 private:
  TCharacterDescription* c;
  std::string pose;
};

}  // namespace

// Turns follow the order of the expression and are not merged: if both "a" and "b" turn the same
// bone, "a+b" lists that bone twice, the turn from "a" first.
std::vector<TTurn> posefor(const TCharacterDescription& character, const std::string& expression) {
  std::vector<TTurn> turns;
  for (const std::string& name : split(expression, '+')) {
    auto it = character.poses.find(name);
    if (it != character.poses.end()) turns.insert(turns.end(), it->second.begin(), it->second.end());
  }
  return turns;
}

// A parse failure ends the work at once, while the later checks all run so that one call reports
// every fault they find. On false the character still holds what was read.
bool readcharacter(const std::string& path, TCharacterDescription* character, std::string* errors) {
  *character = TCharacterDescription();
  CCharacterReader reader(character);
  if (!reader.parsefile(path)) {
    *errors += path + ": " + reader.error + "\n";
    return false;
  }
  bool ok = true;
  auto fail = [&](const std::string& why) {
    *errors += path + ": " + why + "\n";
    ok = false;
  };
  if (character->name.empty()) fail("the character has no name");
  if (character->bones.empty()) fail("the character has no bones");
  std::set<std::string> bones;
  for (const TBoneDescription& b : character->bones) {
    // The set holds only the bones already passed, so a parent must stand earlier in the list, and
    // a bone cannot be its own parent. A first bone with a parent fails here too, which leaves the
    // first bone as the single root.
    if (!b.parent.empty() && !bones.count(b.parent)) fail("bone " + b.name + " comes before its parent " + b.parent);
    if (&b != &character->bones.front() && b.parent.empty()) fail("bone " + b.name + " is a second root");
    if (!bones.insert(b.name).second) fail("bone " + b.name + " is named twice");
  }
  for (const TPartDescription& p : character->parts)
    if (!bones.count(p.bone) || (!p.joint.empty() && !bones.count(p.joint)))
      fail("a part names a bone that does not exist: " + p.bone + " " + p.joint);
  for (const auto& [pose, turns] : character->poses)
    for (const TTurn& t : turns)
      if (!bones.count(t.bone)) fail("pose " + pose + " turns a bone that does not exist: " + t.bone);
  std::set<std::string> animations;
  for (const TAnimationDescription& a : character->animations) {
    if (!animations.insert(a.name).second) fail("animation " + a.name + " is described twice");
    if (a.keys.empty() || a.duration <= 0) fail("animation " + a.name + " has no keys or no duration");
    // An empty pose expression splits into no names and passes, so a key may leave its pose out.
    for (const TKey& k : a.keys)
      for (const std::string& name : split(k.pose, '+'))
        if (!character->poses.count(name)) fail("animation " + a.name + " names an unknown pose " + name);
  }
  return ok;
}

}  // namespace databuilder
