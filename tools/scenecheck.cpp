/*
 * Reads one level's scene description and reports what the scene loader would ignore, reject or
 * fail to find. Elements are dispatched as they are met: each handler checks its own attributes
 * and records names, lines and a few facts in the reader's maps. References that may point forward
 * wait until the closing scene element, when finish resolves them against those maps. The names a
 * level supplies from outside, such as its meshes and textures, come in through the facts, while
 * lights, controller types and needed script functions go out through the summary for the caller
 * to use.
 */
#include "tools/scenecheck.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/description.h"
#include "tools/mechanismnames.h"

namespace databuilder {

namespace {

// The limit for sizes and speeds, and also the starting value of the corners in worldbox, where
// any coordinate within the limit replaces it.
constexpr float big = 100000;

// What later elements and finish need to know of a placed object. The line is kept so that a
// second placement can point back to the first.
struct TObjectFacts {
  int line = 0;
  bool bounding = false;
  std::string response;
  bool bulletmesh = false;
  std::string controller;  // type, empty without one
  bool meshsource = false;  // another object's collision shape: deleted at the scene's end
  D3DXMATRIX world;
};

// A controller's references, held until finish because the systems, lights, trackers and objects
// they name may stand later in the scene. "unnamed" marks a system or light that was not given.
struct TControllerFacts {
  std::string object, type, tracker, light;
  std::string systems[4];
  int line = 0;
};

// A tracker of "no" means that the spawn point follows none, and finish then skips the lookup.
struct TSpawnFacts {
  std::string name, tracker;
  bool boss = false, dispen = false, noinit = false;
  int line = 0;
};

// A solid box of the level in world space, for the floor under the origin.
struct TWorldBox {
  D3DXVECTOR3 low, high;
};

const std::set<std::string> glowwords = {"none", "false", "sinus", "true", "still", "prox", "liquid", "field", "cascade"};
// The empty string is the value of an object that gives no response, so it has to be in the set
// for such an object to pass.
const std::set<std::string> responses = {"", "death", "vapor", "blade", "powerup", "powerdown", "teleport"};

class CSceneCheck : public CDescriptionReader {
 public:
  CSceneCheck(const std::string& path, const TSceneFacts& facts, TSceneSummary* summary)
      : CDescriptionReader(path), facts(facts), summary(summary) {}

  // The element count is raised before the dispatch, so the root is the element seen with a count
  // of 1. That is also how scene tells the root from a nested <scene>. An unknown element is
  // reported, but reading goes on.
  void startelement(const std::string& element, const CXMLAttributes& a) override {
    ++elements;
    if (elements == 1 && element != "scene") fault("the root element is <" + element + ">, not <scene>");
    if (element == "scene") scene(a);
    else if (element == "object") object(a);
    else if (element == "mat") mat(a);
    else if (element == "boundings") boundings(a);
    else if (element == "logicobject") logic(element, a, terrains);
    else if (element == "navobject") logic(element, a, navigation);
    else if (element == "controller") controller(a);
    else if (element == "triggerbox") trigger(a);
    else if (element == "tracker") tracker(a);
    else if (element == "knot") knot(a);
    else if (element == "camline") camline(a);
    else if (element == "particle_system") particles(a);
    else if (element == "spawn") spawn(a);
    else if (element == "player_spawn") {
      allowonly(element, a, {"pos"});
      vector3(a, "pos", D3DXVECTOR3(0, 0, 0));
    } else if (element == "room_center") {
      allowonly(element, a, {"position"});
      vector3(a, "position", D3DXVECTOR3(0, 0, 0));
    } else if (element == "light") light(a);
    else fault("the scene loader does not read <" + element + ">");
  }

  // Clearing current here is what makes a later <mat> or <controller> count as outside an object.
  // The end of the scene is the first moment when all names are known, so the cross references are
  // run from it.
  void endelement(const std::string& element) override {
    if (element == "object") current.clear();
    if (element == "scene") finish();
  }

 private:
  void scene(const CXMLAttributes& a) {
    allowonly("scene", a, {"center", "length", "width"});
    if (elements != 1) fault("<scene> inside the scene");
    center = vector3(a, "center", D3DXVECTOR3(0, 0, 0));
    length = number(a, "length", 0, 0, big);
    width = number(a, "width", 0, 0, big);
    // A missing length or width is read as 0 and is caught here. Length runs along x and width
    // along z, both centred on center: with length 40, a center.x of 15 covers -5 to 35 and
    // passes, while 25 covers 5 to 45 and fails.
    if (length <= 0 || width <= 0) fault("the scene needs a length and a width: its grids cover that area");
    else if (std::fabs(center.x) > length / 2 || std::fabs(center.z) > width / 2)
      fault("the scene's area does not take in the origin, where the heroine starts");
  }

  // Checks the attributes and records the object under its name for the elements that follow. Many
  // values are read and dropped: those calls are there for the checks on their form and range.
  void object(const CXMLAttributes& a) {
    allowonly("object", a,
              {"name", "instanceof", "visible", "bullet_mesh", "world", "center", "level", "glowy", "glow_active",
               "glow_level", "flag", "mix", "alpha_test", "bounding", "response", "teleport_id", "radius"});
    const std::string name = requirename("object", a);
    if (!current.empty()) fault("<object> inside the object \"" + current + "\"");
    const std::string mesh = a.getstring("instanceof", "");
    if (mesh.empty()) fault("the object \"" + name + "\" names no mesh (instanceof)");
    else if (!facts.meshes.count(mesh)) fault("the object \"" + name + "\" is an instance of \"" + mesh + "\", which this level's meshes do not hold");
    TObjectFacts o;
    o.line = line();
    o.world = matrix12(a, "world");
    o.bounding = boolean(a, "bounding", false);
    o.bulletmesh = boolean(a, "bullet_mesh", false);
    o.response = a.getstring("response", "");
    if (!responses.count(o.response)) fault("response=\"" + o.response + "\" is none of the contact responses");
    // Tests whether the attribute is present, not what it holds, so even an empty response is
    // reported on an object without a body.
    if (!o.bounding && a.count("response")) fault("the object \"" + name + "\" has a response but no body (bounding)");
    const std::string glow = a.getstring("glowy", "none");
    if (!glowwords.count(glow)) fault("glowy=\"" + glow + "\" is none of the glow kinds");
    boolean(a, "visible", true);
    boolean(a, "glow_active", true);
    boolean(a, "flag", false);
    boolean(a, "mix", false);
    boolean(a, "alpha_test", false);
    vector3(a, "center", D3DXVECTOR3(0, 0, 0));
    integer(a, "level", 0, -1000, 1000);
    integer(a, "teleport_id", -1, -1, 1000000);
    number(a, "glow_level", 0.7f, 0, 100);
    number(a, "radius", 0, 0, big);
    if (name.empty()) return;
    // The earlier line has to be read before the assignment below, which replaces the first
    // placement's facts with the second's.
    if (objects.count(name)) fault("the object \"" + name + "\" is placed twice (first on line " + std::to_string(objects[name].line) + ")");
    objects[name] = o;
    // Opens the object for its child elements. It is set only after the entry is in objects, so a
    // current that is not empty can be looked up there.
    current = name;
  }

  void mat(const CXMLAttributes& a) {
    allowonly("mat", a, {"diffuse", "lightmap", "normalmap", "specmap", "mix", "diffuse2", "diffuse3", "normalmap2", "normalmap3"});
    if (current.empty()) fault("<mat> outside an object is ignored by the scene loader");
    const std::string diffuse = a.getstring("diffuse", "");
    if (diffuse.empty()) fault("a material without a diffuse texture");
    else texture(diffuse, "");
    texture(a.getstring("lightmap", ""), "lightingmaps\\");
    texture(a.getstring("normalmap", ""), "normalmaps\\");
    texture(a.getstring("specmap", ""), "specularmaps\\");
    // The second and third layers are looked up only for a mixed material; without mix, their
    // names are accepted unchecked.
    if (boolean(a, "mix", false)) {
      texture(a.getstring("diffuse2", ""), "");
      texture(a.getstring("diffuse3", ""), "");
      texture(a.getstring("normalmap2", ""), "normalmaps\\");
      texture(a.getstring("normalmap3", ""), "normalmaps\\");
    }
  }

  // Builds the key as the texture set spells it, folder first: "wall" with "normalmaps\\" is
  // looked up as "normalmaps\\wall". An empty name passes, which is what lets the optional maps be
  // left out.
  void texture(const std::string& name, const std::string& folder) {
    if (!name.empty() && !facts.textures.count(folder + name))
      fault("the texture \"" + folder + name + "\" is not one of the data set's textures");
  }

  // Attaches a collision shape to an object placed earlier; one placed later is not found, so
  // order in the file matters. The type is "box", "cylinder" or the name of a placed object whose
  // mesh serves as the shape.
  void boundings(const CXMLAttributes& a) {
    allowonly("boundings", a, {"pivot_dif", "min", "max", "rotation", "owner", "type"});
    const std::string owner = a.getstring("owner", "");
    auto found = objects.find(owner);
    if (found == objects.end() || !found->second.bounding) {
      fault("<boundings> of \"" + owner + "\": no placed object of that name with a body (bounding) before it");
      return;
    }
    const std::string type = a.getstring("type", "box");
    const D3DXVECTOR3 pivot = vector3(a, "pivot_dif", D3DXVECTOR3(0, 0, 0));
    const D3DXVECTOR3 low = vector3(a, "min", D3DXVECTOR3(0, 0, 0)), high = vector3(a, "max", D3DXVECTOR3(0, 0, 0));
    const D3DXMATRIX rotation = matrix12(a, "rotation");
    if (type == "box" || type == "cylinder") {
      // The absolute values make the order of min and max irrelevant. Only their distance counts,
      // as the position comes from the pivot: min (-1, 0, -2) and max (1, 1, 2) give the half
      // sizes (1, 0.5, 2).
      const D3DXVECTOR3 half(std::fabs(high.x - low.x) / 2, std::fabs(high.y - low.y) / 2, std::fabs(high.z - low.z) / 2);
      if (half.x <= 0 || half.y <= 0 || half.z <= 0) fault("a collision " + type + " without volume (min and max)");
      else if (found->second.response == "" || found->second.response == "teleport")
        solids.push_back(worldbox(pivot, half, rotation, found->second.world));
      return;
    }
    auto source = objects.find(type);
    if (source == objects.end()) {
      fault("<boundings> of type \"" + type + "\": no placed object of that name gives its mesh");
      return;
    }
    // An object that lends its mesh to another is marked, since checkneed must not accept it as
    // one that stays in the scene's map. An object using its own mesh is left unmarked.
    if (type != owner) source->second.meshsource = true;
  }

  // Gives the box along the world axes that encloses the turned and placed shape. For a shape
  // turned off the axes it is larger than the shape itself, and a cylinder is treated as its
  // surrounding box.
  static TWorldBox worldbox(const D3DXVECTOR3& pivot, const D3DXVECTOR3& half, const D3DXMATRIX& rotation,
                            const D3DXMATRIX& world) {
    TWorldBox box{D3DXVECTOR3(big, big, big), D3DXVECTOR3(-big, -big, -big)};
    // Each of the three low bits picks the sign of one axis, so 0 to 7 visits the eight corners.
    // For example, 5 is binary 101 and gives (+x, -y, +z).
    for (int bits = 0; bits < 8; ++bits) {
      const D3DXVECTOR3 offset(bits & 1 ? half.x : -half.x, bits & 2 ? half.y : -half.y, bits & 4 ? half.z : -half.z);
      D3DXVECTOR3 turned, placed;
      // The offset is turned about the shape's own middle without any translation, and the pivot
      // is added afterwards. Adding it first would swing the whole shape around the object's
      // origin.
      D3DXVec3TransformNormal(&turned, &offset, &rotation);
      turned += pivot;
      D3DXVec3TransformCoord(&placed, &turned, &world);
      D3DXVec3Minimize(&box.low, &box.low, &placed);
      D3DXVec3Maximize(&box.high, &box.high, &placed);
    }
    return box;
  }

  // Serves both kinds of element, each with its own map, so one name may be used once as a logic
  // object and once as a navigation object. Only the logic objects can satisfy a Terrain need
  // later.
  void logic(const std::string& element, const CXMLAttributes& a, std::map<std::string, int>& into) {
    if (element == "logicobject") allowonly(element, a, {"name", "world", "inactive"});
    else allowonly(element, a, {"name", "world", "level"});
    const std::string name = requirename(element, a);
    matrix12(a, "world");
    boolean(a, "inactive", false);
    integer(a, "level", 0, -1000, 1000);
    if (name.empty()) return;
    if (!facts.logicmeshes.count(name)) fault("<" + element + "> \"" + name + "\" has no collision mesh of that name");
    if (into.count(name)) fault("<" + element + "> \"" + name + "\" is placed twice");
    into[name] = line();
  }

  // Checks what can be judged on the spot and stores the rest for finish. A controller outside an
  // object is reported and dropped, so it adds nothing to the summary and its needs are not
  // checked.
  void controller(const CXMLAttributes& a) {
    allowonly("controller", a, {"type", "mov_speed", "rot_speed", "tracker", "particle_system", "particle_system2",
                                "particle_system3", "particle_system4", "light"});
    TControllerFacts c;
    c.line = line();
    c.object = current;
    c.type = a.getstring("type", "");
    c.tracker = a.getstring("tracker", "none");
    c.light = a.getstring("light", "unnamed");
    const char* names[] = {"particle_system", "particle_system2", "particle_system3", "particle_system4"};
    for (int i = 0; i < 4; ++i) c.systems[i] = a.getstring(names[i], "unnamed");
    number(a, "mov_speed", 0, -big, big);
    number(a, "rot_speed", 0, -big, big);
    const std::vector<std::string>& types = controllertypes();
    if (std::find(types.begin(), types.end(), c.type) == types.end())
      fault("the controller type \"" + c.type + "\" is not one of the controller factory's");
    if (current.empty()) {
      fault("<controller> outside an object is ignored by the scene loader");
      return;
    }
    summary->controllertypes.insert(c.type);
    TObjectFacts& o = objects[current];
    if (!o.controller.empty()) fault("the object \"" + current + "\" is given a second controller");
    o.controller = c.type;
    // Tested here because finish takes "unnamed" to mean that no system was given and would pass
    // over it.
    if (c.type == "vapor" && c.systems[0] == "unnamed")
      fault("a vapour jet without its particle_system: the loader would ask for a system named \"unnamed\"");
    controllers.push_back(c);
  }

  void trigger(const CXMLAttributes& a) {
    allowonly("triggerbox", a, {"mines", "maxes", "name", "id", "action", "center", "level"});
    const std::string name = a.getstring("name", "");
    if (name.empty()) fault("a trigger box without a name");
    const D3DXVECTOR3 low = vector3(a, "mines", D3DXVECTOR3(0, 0, 0)), high = vector3(a, "maxes", D3DXVECTOR3(0, 0, 0));
    vector3(a, "center", D3DXVECTOR3(0, 0, 0));
    integer(a, "id", -1, -1000000, 1000000);
    integer(a, "level", 0, -1000, 1000);
    // The comparison is strict on all three axes, so a flat box fails, and so does one whose
    // corners are both missing and therefore zero.
    if (!(low.x < high.x && low.y < high.y && low.z < high.z)) fault("the trigger box \"" + name + "\" has no inside: mines must lie below maxes");
    if (name.empty()) return;
    if (!triggers.insert(name).second) fault("the trigger box \"" + name + "\" is defined twice");
    // Each box asks for two script functions, named by plain joining: "Gate" gives OnEnterVolGate
    // and OnExitVolGate. The line goes along so that the caller can point at the box.
    summary->functions.push_back({"OnEnterVol" + name, line()});
    summary->functions.push_back({"OnExitVol" + name, line()});
  }

  // Makes this tracker the target of the knots that follow and ends the effect of an earlier
  // camera line. The entry starts with its line and a knot count of 0.
  void tracker(const CXMLAttributes& a) {
    allowonly("tracker", a, {"name"});
    currenttracker = a.getstring("name", "");
    if (currenttracker.empty()) fault("a tracker without a name");
    else if (trackers.count(currenttracker)) fault("the tracker \"" + currenttracker + "\" is defined twice");
    else trackers[currenttracker] = {line(), 0};
    aftercamline = false;
  }

  void knot(const CXMLAttributes& a) {
    allowonly("knot", a, {"x", "y", "z"});
    for (const char* axis : {"x", "y", "z"}) number(a, axis, 0, -big, big);
    if (aftercamline) return;  // the camera line's knots, which the loader ignores as it should
    // Reached only while no camera line is in force. The test of the map keeps the increment below
    // from creating an entry for a name that was never recorded.
    if (currenttracker.empty() || !trackers.count(currenttracker)) fault("a knot before any tracker is ignored by the scene loader");
    else ++trackers[currenttracker].second;
  }

  void camline(const CXMLAttributes& a) {
    allowonly("camline", a, {"name", "type", "camline_id"});
    integer(a, "camline_id", -1, -1, 1000000);
    // Stays set until the next tracker, so the knots in between are checked for form but counted
    // for no tracker.
    aftercamline = true;
  }

  void particles(const CXMLAttributes& a) {
    allowonly("particle_system", a, {"name", "type", "start_point", "direction", "texture", "active", "visible", "behaviour"});
    const std::string name = requirename("particle_system", a);
    vector3(a, "start_point", D3DXVECTOR3(0, 0, 0));
    vector3(a, "direction", D3DXVECTOR3(0, 0, 0));
    boolean(a, "active", true);
    boolean(a, "visible", true);
    const std::string texturename = a.getstring("texture", "");
    if (texturename.empty()) fault("the particle system \"" + name + "\" names no sprite (texture)");
    else texture(texturename, "particles2d\\");
    // Only the presence of the type is checked here; whether the model exists and has the same
    // sprite is what checkscenemodels compares.
    if (!a.count("type")) fault("the particle system \"" + name + "\" names no model (type)");
    if (!name.empty() && !systems.insert(name).second) fault("the particle system \"" + name + "\" is defined twice");
  }

  void spawn(const CXMLAttributes& a) {
    allowonly("spawn", a, {"name", "pos", "yaw", "tracker", "can_fall", "dispen", "noinit", "boss"});
    TSpawnFacts s;
    s.line = line();
    s.name = requirename("spawn", a);
    s.tracker = a.getstring("tracker", "no");
    vector3(a, "pos", D3DXVECTOR3(0, 0, 0));
    number(a, "yaw", 0, -720, 720);
    boolean(a, "can_fall", false);
    s.dispen = boolean(a, "dispen", false);
    s.noinit = boolean(a, "noinit", false);
    s.boss = boolean(a, "boss", false);
    for (const TSpawnFacts& other : spawns)
      if (!s.name.empty() && other.name == s.name) fault("the spawn point \"" + s.name + "\" is defined twice");
    // Recorded even when the name is missing or repeated, so that the boss mark and the tracker of
    // this point still reach finish.
    spawns.push_back(s);
  }

  // A light is tied to its volume by name alone, so a mesh of the same name has to be among the
  // level's meshes. The name and centre go straight into the summary, where finish also looks for
  // the lights that controllers name.
  void light(const CXMLAttributes& a) {
    allowonly("light", a, {"name", "center"});
    const std::string name = requirename("light", a);
    const D3DXVECTOR3 c = vector3(a, "center", D3DXVECTOR3(0, 0, 0));
    if (name.empty()) return;
    if (!facts.meshes.count(name)) fault("the light \"" + name + "\" has no volume mesh of its name");
    for (const TSceneLight& l : summary->lights)
      if (l.name == name) fault("the light \"" + name + "\" is defined twice");
    summary->lights.push_back({name, c});
  }

  // Cross references, checked once the whole scene is known, at the line of
  // the element that makes them.
  void finish() {
    for (const TControllerFacts& c : controllers) {
      const int at = c.line;
      for (int i = 0; i < 4; ++i)
        if (c.systems[i] != "unnamed" && !systems.count(c.systems[i]))
          faultat(at, "the controller of \"" + c.object + "\" names the particle system \"" + c.systems[i] + "\", which the scene does not define");
      if (c.light != "unnamed" && std::none_of(summary->lights.begin(), summary->lights.end(),
                                               [&](const TSceneLight& l) { return l.name == c.light; }))
        faultat(at, "the controller of \"" + c.object + "\" names the light \"" + c.light + "\", which the scene does not define");
      // The needs depend on the controller's type, and one controller may have several; each is
      // reported at the controller's line.
      for (const TNeed& need : mechanismneeds(c.type)) checkneed(need, c, at);
    }
    bool boss = false;
    for (const TSpawnFacts& s : spawns) {
      boss = boss || s.boss;
      if (s.tracker != "no" && !trackers.count(s.tracker))
        faultat(s.line, "the spawn point \"" + s.name + "\" follows the tracker \"" + s.tracker + "\", which the scene does not define");
    }
    // The boss mark may be on any spawn point, so the dispensers are checked once after the loop.
    // It can only come from a recorded point, which is why spawns.front() exists here.
    if (boss)
      for (const char* dispenser : {"dispen00", "dispen01"}) {
        auto found = objects.find(dispenser);
        if (found == objects.end() || found->second.controller != "dispenser")
          faultat(spawns.front().line, std::string("a level with the boss needs the dispenser \"") + dispenser + "\"");
      }
    // The pair holds the line first and the number of knots second. A tracker followed directly by
    // another keeps a count of 0 and is reported at its own line.
    for (const auto& [name, facts] : trackers)
      if (facts.second < 2) faultat(facts.first, "the tracker \"" + name + "\" needs at least two knots");
    // The box must span x = 0 and z = 0, with its top above -0.5 and at most 0.5. A slab of half
    // height 0.5 with its middle at y = -0.5 has its top at 0 and passes; lowered by another 0.5
    // it has its top at -0.5 and fails.
    const bool floor = std::any_of(solids.begin(), solids.end(), [](const TWorldBox& b) {
      return b.low.x <= 0 && b.high.x >= 0 && b.low.z <= 0 && b.high.z >= 0 && b.high.y > -0.5f && b.high.y <= 0.5f;
    });
    if (!floor) faultat(line(), "no solid collision box has its top at the origin: the heroine starts there");
  }

  // Resolves one need of a controller against the recorded scene. The name looked for is worked
  // out from the need and the name of the controller's object, so objects can be linked by how
  // they are named.
  void checkneed(const TNeed& need, const TControllerFacts& c, int at) {
    const std::string name = neededname(need, c.object);
    const std::string who = "the " + c.type + " \"" + c.object + "\" needs ";
    switch (need.kind) {
      case TNeedKind::OwnName:
        if (c.object != name) faultat(at, "a controller of type " + c.type + " must be on the object named \"" + name + "\"");
        break;
      case TNeedKind::SceneObject: {
        auto found = objects.find(name);
        if (found == objects.end()) faultat(at, who + "the object \"" + name + "\"");
        else if (!found->second.controller.empty() || found->second.bulletmesh || found->second.meshsource)
          faultat(at, who + "the object \"" + name + "\" to stay in the scene's map: it must not have a controller, a bullet_mesh or be another object's collision mesh");
        break;
      }
      case TNeedKind::Controllable: {
        auto found = objects.find(name);
        if (found == objects.end() || found->second.controller != need.controllertype)
          faultat(at, who + "the object \"" + name + "\" with a controller of type " + need.controllertype);
        break;
      }
      case TNeedKind::SpawnPoint: {
        auto found = std::find_if(spawns.begin(), spawns.end(), [&](const TSpawnFacts& s) { return s.name == name; });
        if (found == spawns.end()) faultat(at, who + "the spawn point \"" + name + "\"");
        else if (need.name == "*-spawntop" && !found->dispen)
          faultat(at, who + "its statue at \"" + name + "\": the spawn point must be marked dispen");
        else if (need.name == "*-spawnbottom" && !found->noinit)
          faultat(at, who + "\"" + name + "\" empty at the level's start: the spawn point must be marked noinit");
        break;
      }
      case TNeedKind::Terrain:
        if (!terrains.count(name)) faultat(at, who + "the logic object \"" + name + "\"");
        break;
      case TNeedKind::Tracker:
        // Looks up the tracker the controller itself names, not the name worked out above. A
        // controller that gives none holds "none", which fails unless a tracker is called that.
        if (!trackers.count(c.tracker)) faultat(at, who + "its path: the tracker \"" + c.tracker + "\" is not in the scene");
        break;
      case TNeedKind::LuaFunction:
        // Scripts are not read here, so the function is handed to the caller together with the
        // line that asks for it.
        summary->functions.push_back({name, at});
        break;
    }
  }

  // Takes the line as an argument because finish runs at the scene's end, when the reader's own
  // position no longer matches the element at fault.
  void faultat(int at, const std::string& what) { faults += path + ":" + std::to_string(at) + ": " + what + "\n"; }

  // Held by reference, so the caller's facts must outlive the reader.
  const TSceneFacts& facts;
  TSceneSummary* summary;
  int elements = 0;
  D3DXVECTOR3 center{0, 0, 0};
  float length = 0, width = 0;
  std::string current;
  std::string currenttracker;
  bool aftercamline = false;
  std::map<std::string, TObjectFacts> objects;
  std::vector<TControllerFacts> controllers;
  std::vector<TSpawnFacts> spawns;
  std::map<std::string, std::pair<int, int>> trackers;  // line, knots
  std::map<std::string, int> terrains, navigation;
  std::set<std::string> triggers, systems;
  std::vector<TWorldBox> solids;
};

}  // namespace

// The summary is cleared first, so nothing from an earlier scene remains in it, while faults are
// added to whatever errors already holds. The summary is filled even when the scene has faults, so
// the result should be tested before relying on it.
bool checkscene(const std::string& path, const TSceneFacts& facts, TSceneSummary* summary, std::string* errors) {
  *summary = TSceneSummary();
  CSceneCheck check(path, facts, summary);
  const bool ok = check.read();
  *errors += check.faults;
  return ok;
}

}  // namespace databuilder
