// The particle manager: the models read from the definitions file, the
// systems made from them, and the batch mesh they are drawn through.
#include "render/particlemanager.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/debugprint.h"
#include "render/meshwriter.h"
#include "render/texturemanager.h"
#include "world/gameworld.h"

// The upload copies the floats that open a particle record.
static_assert(offsetof(TParticle, emission) == PARTICLE_UPLOAD_FLOATS * sizeof(float),
              "a particle record opens with the twelve floats of its three registers");

const char* const PARTICLES_FILE = ".\\data\\particles.xml";

TParticleManager& TParticleManager::getinstance() {
  static TParticleManager instance;
  return instance;
}

// The systems are plain pointers, so clear has to delete them; the models would go by themselves.
TParticleManager::~TParticleManager() { clear(); }

// Lays out one quad per particle. All quads have the same corners and differ only in z, so the
// mesh is built once and the particles' own data arrives at draw time. With 16-bit indices a batch
// can have at most 16384 particles: that makes 65536 vertices, the last one 65535.
std::string TParticleManager::batchmeshbytes(int batch) {
  CMeshWriter mesh;
  // Position and one texture coordinate: five floats.
  mesh.vertextype = 2;
  // Five floats of 4 bytes; it must match what each appendfloats call below adds.
  mesh.vertexsize = 20;
  mesh.indexsize = 2;
  for (int k = 0; k < batch; ++k) {
    // z names the particle's first register.
    const float z = static_cast<float>(3 * k);
    // Particle 2 gets z = 6, and its data fills registers 6, 7 and 8 of the uploaded array.
    appendfloats(mesh.vertices, {-1, -1, z, 1, 0});
    appendfloats(mesh.vertices, {1, -1, z, 0, 0});
    appendfloats(mesh.vertices, {1, 1, z, 0, 1});
    appendfloats(mesh.vertices, {-1, 1, z, 1, 1});
    const uint32_t v = 4 * static_cast<uint32_t>(k);
    // Two triangles share the diagonal from v to v + 2; particle 1 gives 4, 5, 6 and 4, 6, 7.
    for (uint32_t i : {v, v + 1, v + 2, v, v + 2, v + 3}) mesh.indices.push_back(i);
  }
  // No groups are set, so the writer adds one that spans all the indices.
  return mesh.bytes();
}

// Can run again without clear: the batch mesh is replaced, and a type already in models is
// refilled in place, so systems that follow it keep a valid pointer.
void TParticleManager::load(int batch) {
  registersperparticle = 3;
  batchsize = batch;
  const std::string bytes = batchmeshbytes(batch);
  CMemoryDataProvider source(bytes.data(), bytes.size());
  batchmesh.release();
  if (!batchmesh.read(source, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT))
    debugprint("The particle batch mesh cannot be made: " + batchmesh.error + "\n");
  parsefile(PARTICLES_FILE);
  // Without this a later stray particle element would overwrite the template of the last model
  // read.
  current = nullptr;
}

// The order of elements carries the link between them: a particle belongs to the ps_model read
// most recently. Other element names, such as the enclosing particles, are passed over.
void TParticleManager::startelement(const std::string& name, const CXMLAttributes& a) {
  if (name == "ps_model") readmodel(a);
  else if (name == "particle") readparticle(a);
}

void TParticleManager::readmodel(const CXMLAttributes& a) {
  // The behaviour given here only fills a new model until the attribute is read further down. A
  // type that occurs twice in the file is one model, and the later element wins.
  TParticleModel* m = current = getmodel(a.getstring("type", "<unnamed>"), "common");
  m->startsize = a.getfloat("start_size", 1);
  m->maxactivitytime = a.getfloat("max_activity_time", 10);
  m->timed = a.getbool("is_timed", false);
  m->particlelimit = a.getint("particle_limit", 64);
  m->limited = a.getbool("is_limited", false);
  m->glowy = a.getbool("glowy", false);
  m->startalpha = a.getfloat("start_alpha", 1);
  m->startalpharndm = a.getfloat("start_alpha_rndm", 0);
  // A sprite sheet has at least one frame each way: the shader divides by them.
  m->nframeshorizontal = std::max(1, a.getint("nframes_horizontal", 3));
  m->nframesvertical = std::max(1, a.getint("nframes_vertical", 3));
  m->timebetween = a.getfloat("time_between_new_particles", 1);
  m->timebetweenrndm = a.getfloat("time_between_new_particles_rndm", 0);
  // A missing attribute gets the default named here, not the one in TParticleModel: this one falls
  // to 1, where a model made by getmodel alone has 16.
  m->maxparticles = a.getint("max_num_particles", 1);
  m->startpointrndm = a.getfloat("start_point_rndm", 0);
  m->startsizerndm = a.getfloat("start_size_rndm", 0);
  m->startspeedrndm = a.getfloat("start_speed_rndm", 0);
  m->rotationspeedrndm = a.getfloat("rotation_speed_rndm", 0);
  m->sizespeedrndm = a.getfloat("size_speed_rndm", 0);
  m->startanglerndm = a.getfloat("start_angle_rndm", 0);
  m->startangle = a.getfloat("start_angle", 0);
  m->speedfactorrndm = a.getfloat("speed_factor_rndm", 0);
  m->forbidystartpoint = a.getbool("forbid_Y_start_point_rndm", false);
  m->forbidyvibration = a.getbool("forbid_Y_vibration", true);
  m->startsinusrndm = a.getfloat("start_sinus_rndm", 0);
  m->sinusspeedrndm = a.getfloat("sinus_speed_rndm", 0);
  m->sinuswidenessrndm = a.getfloat("sinus_wideness_rndm", 0);
  m->startcolorcorrection = a.getvector3("start_color_correction");
  m->behaviour = a.getstring("behaviour", "common");
  m->texturename = a.getstring("texture_name", "");
  // When this is skipped the texture pointer stays as it was, null in a new model; createsystem
  // asks for the texture again by name.
  if (!m->texturename.empty() && loadtextures)
    m->texture = CTextureManager::getinstance().gettexture("particles2d\\" + m->texturename);
  m->meshname = a.getstring("mesh_name", "");
}

void TParticleManager::readparticle(const CXMLAttributes& a) {
  if (!current) {
    debugprint(std::string(PARTICLES_FILE) + ":" + std::to_string(line()) +
               ": a 'particle' before any 'ps_model' is ignored\n");
    return;
  }
  // Filled as a fresh record and assigned whole at the end, so nothing of an earlier template
  // survives. Fields without an attribute, such as size, keep the defaults of TParticle.
  TParticle p;
  p.colorcorrection = D3DXVECTOR3(0, 0, 0);
  // Taken from the model, so the ps_model attributes must have been read by now.
  p.alpha = current->startalpha;
  p.gravity = a.getvector3("gravity");
  p.lifetime = a.getfloat("life_time", 1);
  // Read as a float, so that a fractional speed survives a save and a load.
  p.framespeed = a.getfloat("frame_speed", 30);
  p.speedfactor = a.getfloat("speed_factor", 1);
  p.accelerationfactor = a.getfloat("acceleration_factor", 0);
  p.rotationspeed = a.getfloat("rotation_speed", 0);
  p.alphaspeed = a.getfloat("alpha_speed", 0);
  p.alphaspeed1 = a.getfloat("alpha_speed1", 0);
  p.alphaspeed2 = a.getfloat("alpha_speed2", 0);
  p.alphaspeed3 = a.getfloat("alpha_speed3", 0);
  p.alphatime1 = a.getfloat("alpha_time1", 0);
  p.alphatime2 = a.getfloat("alpha_time2", 0);
  p.gravityspeed = a.getvector3("gravity_speed");
  p.sizespeed = a.getfloat("size_speed", 0);
  p.vibrationfactor = a.getfloat("vibration_factor", 0);
  p.vibrationtime = a.getfloat("vibration_time", 0.3f);
  p.vibrationtimerndm = a.getfloat("vibration_time_rndm", 0);
  p.sinuswideness = a.getfloat("sinus_wideness", 0);
  p.sinusspeed = a.getfloat("sinus_speed", 0);
  p.colorcorrectionspeed = a.getvector3("color_correction_speed");
  p.softness = a.getfloat("particle_softness", 0.065f);
  current->particle = p;
}

TParticleModel* TParticleManager::getmodel(const std::string& type, const std::string& behaviour) {
  // Indexing inserts an empty slot for an unknown type, and the reference lets the code below fill
  // that slot. For a known type the behaviour argument has no effect. The returned pointer stays
  // good until clear, since the map owns the model and adding others does not move it.
  std::unique_ptr<TParticleModel>& model = models[type];
  if (!model) {
    model = std::make_unique<TParticleModel>();
    model->type = type;
    model->texturename = "no_part";
    model->behaviour = behaviour;
  }
  return model.get();
}

TParticleSystem* TParticleManager::createsystem(const std::string& name, const std::string& type,
                                                const D3DXVECTOR3& origin, const D3DXVECTOR3& direction,
                                                bool emitting, const std::string& behaviour) {
  // Instance names are unique. On a match the type, origin, direction, emitting and behaviour
  // arguments are all ignored; only visibility changes.
  for (TParticleSystem* existing : systems)
    if (existing->name == name) {
      existing->visible = true;
      return existing;
    }
  TParticleSystem* system;
  // The class follows the argument, not the model's own behaviour field: a model read as
  // "circular" but asked for here as "common" gets a TCommonBPS.
  if (behaviour == "circular") system = new TCircularBPS();
  else if (behaviour == "spherical") system = new TSphericalBPS();
  else system = new TCommonBPS();
  system->model = getmodel(type, behaviour);
  system->name = name;
  system->origin = origin;
  system->direction = direction;
  system->visible = true;
  system->emitting = emitting;
  // The model is shared, so this sets the texture for every system that follows it. It also serves
  // models that getmodel has just made, whose sprite is "no_part".
  system->model->texture = CTextureManager::getinstance().gettexture("particles2d\\" + system->model->texturename);
  system->emittedcount = 0;
  system->activitytime = 0;
  system->emissioninterval = system->model->timebetween;
  systems.push_back(system);
  return system;
}

void TParticleManager::drawparticles(const TParticle* first, size_t count, size_t stride) {
  // A batch of zero would leave the buffer empty and the copy below would write outside it.
  if (batchsize <= 0 || !first) return;
  LPD3DXEFFECT effect = CGameWorld::getinstance().effect;
  std::vector<float> buffer(static_cast<size_t>(batchsize) * PARTICLE_UPLOAD_FLOATS);
  // The stride is in bytes, so the particles may sit inside larger records as long as each begins
  // with the twelve floats.
  const unsigned char* at = reinterpret_cast<const unsigned char*>(first);
  size_t held = 0;
  auto flush = [&] {
    if (held == 0) return;
    if (effect) {
      effect->SetFloatArray("particle_data", buffer.data(), static_cast<UINT>(held * PARTICLE_UPLOAD_FLOATS));
      // Inside an effect pass, changed parameters reach the device only with this call; without it
      // a second batch would be drawn with the first one's data.
      effect->CommitChanges();
    }
    // Two triangles per particle, so a partial batch of 20 draws the first 40 triangles and leaves
    // the other quads out.
    batchmesh.drawtriangles(static_cast<uint32_t>(2 * held));
    held = 0;
  };
  for (size_t i = 0; i < count; ++i, at += stride) {
    std::copy_n(reinterpret_cast<const float*>(at), PARTICLE_UPLOAD_FLOATS, &buffer[held * PARTICLE_UPLOAD_FLOATS]);
    // With a batch of 50, 120 particles go out as 50, 50 and, after the loop, 20. If the count is
    // an exact multiple, the last flush finds nothing held and returns.
    if (++held == static_cast<size_t>(batchsize)) flush();
  }
  flush();
}

void TParticleManager::clear() {
  // Systems hold plain pointers to models, so they go before the models do.
  for (TParticleSystem* system : systems) delete system;
  systems.clear();
  models.clear();
  current = nullptr;
  batchmesh.release();
}
