// The point lights of a level: read from the level's "lights.xml", merged by
// name with the scene's lights, advanced every frame, scaled by one global
// factor, and written back to the lights file.
#pragma once

#include <deque>
#include <string>

#include "core/xmlparser.h"
#include "render/light.h"

class TLightManager : public CXMLParser {
 public:
  static TLightManager& getinstance();

  void startelement(const std::string& name, const CXMLAttributes& attributes) override;
  void endelement(const std::string& name) override;

  // Takes the level from the in-level state and reads its lights file in place
  // of the lights held so far; the global factor and its target return to 1.
  void load();
  // Writes the lights to the level's lights file (through a temporary file, so
  // a failed write keeps the old one). False, with a report, when it cannot or
  // must not: the file read last could not be parsed or held a malformed number.
  bool save();
  // The text save writes.
  std::string filetext() const;
  std::string filepath() const;

  // Merges a scene light: every stored light takes the volume mesh named like
  // it; a stored light of the same name takes its place and mesh; a light
  // that no stored one matches is appended.
  void addSceneLight(TLight light);
  // The first light of that name, or null. The address stays good until
  // clear: the mechanisms keep it for the whole level.
  TLight* findlight(const std::string& name);
  // dt is the world's frame time, by which the global factor eases.
  void update(float dt);
  void settargetfactor(float factor) { targetfactor = factor; }
  void clear() {
    lights.clear();
    keepfile = false;
  }

  int level = 1;
  // A deque: appending a scene light leaves the lights already held where
  // they are, so the addresses that findlight gave out stay good.
  std::deque<TLight> lights;
  // Set by load when the file exists but did not parse or held a value that is
  // no number: writing the lights back would replace what its author wrote.
  bool keepfile = false;
  float globalfactor = 1.0f;
  float targetfactor = 1.0f;

 private:
  // Reports each attribute of the light element whose value is not made of at
  // most the given count of numbers, and marks the file as not to be replaced.
  void checknumbers(const CXMLAttributes& attributes, const std::string& light);
};
