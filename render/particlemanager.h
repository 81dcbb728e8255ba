// The single owner of the particle models and systems: reads the models from
// "particles.xml" and writes them back, makes systems by behaviour, draws
// them in batches through one quad mesh built in memory, and empties
// everything when a level is unloaded.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/xmlparser.h"
#include "render/particlesystem.h"
#include "render/staticmesh.h"

class TParticleManager : public CXMLParser {
 public:
  static TParticleManager& getinstance();
  TParticleManager() = default;
  ~TParticleManager() override;

  void startelement(const std::string& name, const CXMLAttributes& attributes) override;

  // Builds the batch mesh for that many particles a draw, then reads the definitions file.
  void load(int batch);
  // The bytes of the batch mesh for that many particles a draw, in the binary mesh format.
  static std::string batchmeshbytes(int batch);
  // The model of that type, or a new one with the constructor's defaults,
  // texture name "no_part" and that behaviour.
  TParticleModel* getmodel(const std::string& type, const std::string& behaviour);
  // The system of that instance name made visible again, or a new one of that
  // behaviour ("circular", "spherical", anything else common) following the model.
  TParticleSystem* createsystem(const std::string& name, const std::string& type, const D3DXVECTOR3& origin,
                                const D3DXVECTOR3& direction, bool emitting, const std::string& behaviour);
  // Writes the models to the definitions file (through a temporary file, so a
  // failed write keeps the old one). False, with a report, when it cannot.
  bool save();
  // The text save writes.
  std::string filetext() const;
  // Uploads the first twelve floats of each particle to "particle_data" and
  // draws them through the batch mesh, a full batch a call and the remainder last.
  void drawparticles(const TParticle* first, size_t count, size_t stride);
  // Deletes every system and model and releases the batch mesh.
  void clear();

  CStaticMesh batchmesh;
  int batchsize = 0;
  int registersperparticle = 3;
  // The model the reader fills; while parsing only.
  TParticleModel* current = nullptr;
  std::map<std::string, std::unique_ptr<TParticleModel>> models;
  // Owned.
  std::vector<TParticleSystem*> systems;
  // The reader loads each model's sprite; the data builder's check only reads the names.
  bool loadtextures = true;

 private:
  void readmodel(const CXMLAttributes& a);
  void readparticle(const CXMLAttributes& a);
};

// Where the game reads and writes the definitions.
extern const char* const PARTICLES_FILE;
