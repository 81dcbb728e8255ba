/*
 * Holds the particles file against three things: the textures of the data set, the models that the
 * heroine's effects name, and the text a save would write. Parsing goes through the game's own
 * manager, so the check sees the models as the game does, while a thin subclass keeps the facts
 * that parsing loses. Faults are gathered into one string, so a single run reports as many as it
 * can. The build step copies the file only after the check has passed; the scene check is separate
 * and compares one scene's systems with the same models.
 */
#include "tools/particlescheck.h"

#include <map>
#include <vector>

#include "characters/playereffects.h"
#include "render/particlemanager.h"
#include "tools/lightscheck.h"

namespace databuilder {

namespace {

// The manager's reader, remembering where each model starts and the frame
// counts as the file gives them (the reader raises those below 1).
class CParticlesReader : public TParticleManager {
 public:
  // Takes its notes before handing the element to the base reader, because current must still tell
  // whether a model was open before this element. A type that occurs twice keeps the line of its
  // first occurrence. A missing frame count is read as 3 and so passes.
  void startelement(const std::string& name, const CXMLAttributes& a) override {
    if (name == "ps_model") {
      const std::string type = a.getstring("type", "<unnamed>");
      if (!lines.count(type)) lines[type] = line();
      if (a.getint("nframes_horizontal", 3) < 1 || a.getint("nframes_vertical", 3) < 1) fewframes.insert(type);
    } else if (name == "particle" && !current) {
      orphans.push_back(line());
    }
    TParticleManager::startelement(name, a);
  }
  std::map<std::string, int> lines;
  std::set<std::string> fewframes;
  std::vector<int> orphans;
};

// Where a scene names a model, and the sprite it gives it.
struct TSceneSystem {
  std::string path;
  int line;
  std::string type;
  std::string texture;
};

class CSceneSystems : public CXMLParser {
 public:
  void startelement(const std::string& name, const CXMLAttributes& a) override {
    // The path is copied into each entry, so it has to be set before parsing starts.
    if (name == "particle_system")
      systems.push_back({path, line(), a.getstring("type", "not_defined_in_MAX"), a.getstring("texture", "no_part")});
  }
  std::string path;
  std::vector<TSceneSystem> systems;
};

}  // namespace

bool checkparticles(const std::string& content, const std::set<std::string>& textures, std::string* errors) {
  const std::string path = content + "/particles.xml";
  std::string text;
  if (!readfile(path, &text)) {
    *errors += path + ": the data set has no particles file\n";
    return false;
  }
  CParticlesReader file;
  file.verbose = false;
  file.loadtextures = false;
  if (!file.parsefile(path)) {
    *errors += path + ": cannot be read: " + file.error + "\n";
    return false;
  }
  bool ok = true;
  // Appends one fault and clears ok without returning, so the later checks still run.
  auto fault = [&](const std::string& where, int line, const std::string& what) {
    *errors += where + ":" + std::to_string(line) + ": " + what + "\n";
    ok = false;
  };
  for (int line : file.orphans) fault(path, line, "a \"particle\" before any \"ps_model\", which the game ignores");
  for (const auto& [type, model] : file.models) {
    const int line = file.lines[type];
    if (file.fewframes.count(type)) fault(path, line, "the model \"" + type + "\" has fewer than one frame across or down");
    if (!textures.count("particles2d\\" + model->texturename))
      fault(path, line, "the model \"" + type + "\" names the sprite \"" + model->texturename +
                            "\", which the textures do not make in particles2d");
  }

  // A missing model has no line of its own, so this message gives the path alone instead of going
  // through fault.
  for (const TPlayerEffectRow& row : playereffectrows)
    if (!file.models.count(row.model)) {
      *errors += path + ": the heroine's effect \"" + std::string(row.instance) + "\" names the model \"" + row.model +
                 "\", which the file does not have\n";
      ok = false;
    }

  // The comparison is of the whole text, so a difference in spacing or attribute order fails just
  // as a changed value does. The message carries the first differing line only.
  const std::string written = file.filetext();
  if (written != text) {
    std::string why;
    const size_t line = firstdifference(text, written, &why);
    fault(path, static_cast<int>(line), "differs from what the game's save writes back: " + why);
  }
  return ok;
}

bool checkscenemodels(const std::string& scene, const std::string& particles, std::string* errors) {
  CParticlesReader file;
  file.verbose = false;
  file.loadtextures = false;
  file.parsefile(particles);
  CSceneSystems systems;
  systems.verbose = false;
  systems.path = scene;
  systems.parsefile(scene);
  bool ok = true;
  for (const TSceneSystem& s : systems.systems) {
    // The lookup is by exact type. A system that gives no texture is compared as "no_part", and so
    // fails unless the model's sprite has that name.
    auto model = file.models.find(s.type);
    if (model == file.models.end()) {
      *errors += s.path + ":" + std::to_string(s.line) + ": the particle model \"" + s.type + "\" is not in " +
                 particles + "\n";
      ok = false;
    } else if (model->second->texturename != s.texture) {
      // The scene loader gives the model the system's sprite.
      *errors += s.path + ":" + std::to_string(s.line) + ": the system gives the model \"" + s.type +
                 "\" the sprite \"" + s.texture + "\", but " + particles + " has \"" + model->second->texturename +
                 "\": a save would change the file; give the system a model of its own\n";
      ok = false;
    }
  }
  return ok;
}

bool buildparticles(const std::string& content, const std::set<std::string>& textures, COutputs* outputs,
                    std::string* errors) {
  // A failed check returns before outputs is touched. The text is then read again, since
  // checkparticles keeps its copy to itself.
  if (!checkparticles(content, textures, errors)) return false;
  std::string text;
  readfile(content + "/particles.xml", &text);
  outputs->addgamewritten("particles.xml", std::move(text));
  return true;
}

}  // namespace databuilder
