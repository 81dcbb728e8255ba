// The particle manager: the batch mesh it builds, the two tables of defaults,
// the definitions file read and written back, systems made by behaviour and
// the batched draw.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/filereplace.h"
#include "platform/testing/recording.h"
#include "render/particlemanager.h"
#include "render/texturemanager.h"
#include "tests/support/devicefixtures.h"
#include "tests/support/temporaryfiles.h"
#include "world/gameworld.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own as the working folder, with a data folder in it.
struct ParticlesFolder : ::testing::Test {
  fs::path root, before;
  // This is the one manager of the whole process, so models and systems made in one test would
  // show up in the counts of the next without the clear at both ends.
  TParticleManager& manager = TParticleManager::getinstance();
  void SetUp() override {
    char pattern[] = "/tmp/mossvale_particles_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    before = fs::current_path();
    fs::current_path(root);
    fs::create_directories("data");
    manager.clear();
  }
  void TearDown() override {
    manager.clear();
    // Reset here rather than in the test that sets it, so that the hook is gone even when an
    // assertion ends that test early.
    replacefilebeforerename = nullptr;
    CTextureManager::getinstance().releaseall();
    fs::current_path(before);
    fs::remove_all(root);
  }
  static void write(const std::string& text) { std::ofstream("data/particles.xml", std::ios::binary) << text; }
  // Binary mode on both sides keeps the line ends as they are in the file, which matters because
  // the saved text is compared down to its \r\n.
  static std::string read() {
    std::ifstream in("data/particles.xml", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// Copies the bytes out instead of casting the pointer, since an offset into a string need not be
// aligned for the type. The caller has to keep offset + 4 within the string; nothing is checked
// here.
uint32_t word(const std::string& bytes, size_t offset) {
  uint32_t w;
  std::memcpy(&w, bytes.data() + offset, 4);
  return w;
}
float floatat(const std::string& bytes, size_t offset) {
  float f;
  std::memcpy(&f, bytes.data() + offset, 4);
  return f;
}
uint16_t shortat(const std::string& bytes, size_t offset) {
  uint16_t s;
  std::memcpy(&s, bytes.data() + offset, 2);
  return s;
}

}  // namespace

TEST(ParticleBatchMesh, HoldsOneQuadPerParticleWhoseZNamesItsFirstRegister) {
  const int n = 64;
  const std::string bytes = TParticleManager::batchmeshbytes(n);
  // For 64 particles, 128 is two triangles each, 256 four vertices each and 384 six indices each.
  // 20 is the size in bytes of a vertex of five floats.
  const uint32_t header[] = {0, 2, 128, 256, 2, 0, 20, 384, 2, 1, 0x11112222};
  // The comparison starts at word 1; header[0] only keeps the table's positions in step with the
  // offsets.
  for (int i = 1; i < 11; ++i) EXPECT_EQ(word(bytes, 4 * i), header[i]) << "header word " << i;
  // The header takes 11 x 4 = 44 bytes. Then comes the single group, from index 0 with 384
  // indices, and the word 0x11112222 that closes each section, so the vertices start at 44 + 12 =
  // 56.
  EXPECT_EQ(word(bytes, 44), 0u);
  EXPECT_EQ(word(bytes, 48), 384u);
  EXPECT_EQ(word(bytes, 52), 0x11112222u);
  const size_t vertices = 56;
  // Each quad: (x, y, u, v) of its four corners.
  const float corners[4][4] = {{-1, -1, 1, 0}, {1, -1, 0, 0}, {1, 1, 0, 1}, {-1, 1, 1, 1}};
  // The first two quads and the last one stand for the rest. Quad 63 starts at vertex 252, which
  // is byte 56 + 252 * 20 = 5096.
  for (int k : {0, 1, 63})
    for (int c = 0; c < 4; ++c) {
      const size_t at = vertices + (4 * k + c) * 20;
      EXPECT_EQ(floatat(bytes, at), corners[c][0]);
      EXPECT_EQ(floatat(bytes, at + 4), corners[c][1]);
      // Each particle takes three registers, so z rises by 3 from quad to quad and is 189 for the
      // last. All four corners of a quad carry the same z.
      EXPECT_EQ(floatat(bytes, at + 8), 3.0f * k);
      EXPECT_EQ(floatat(bytes, at + 12), corners[c][2]);
      EXPECT_EQ(floatat(bytes, at + 16), corners[c][3]);
    }
  // The 256 vertices end at byte 5176, and the closing word takes four more bytes, so the indices
  // start at 5180.
  const size_t indices = vertices + 256 * 20 + 4;
  EXPECT_EQ(word(bytes, indices - 4), 0x11112222u);
  // Quad 63 has its indices from 63 * 6 = 378 on and its vertices from 63 * 4 = 252 on. Both
  // triangles start at the first corner and share the edge from there to the third.
  const uint16_t last[] = {252, 253, 254, 252, 254, 255};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shortat(bytes, indices + 2 * (378 + i)), last[i]);
  EXPECT_EQ(word(bytes, indices + 2 * 384), 0x11112222u);
  // An exact size of 5180 + 768 + 4 = 5952 bytes leaves no room for anything after the last
  // closing word.
  EXPECT_EQ(bytes.size(), indices + 2 * 384 + 4);
}

// The folder holds no definitions file here, so the models stay empty while the batch mesh is
// still built in full from the batch size alone.
TEST_F(ParticlesFolder, LoadingBuildsTheBatchMeshWithoutAFileAndMakesNoModel) {
  manager.load(64);
  EXPECT_EQ(manager.batchsize, 64);
  EXPECT_EQ(manager.registersperparticle, 3);
  EXPECT_EQ(manager.batchmesh.vertexcount(), 256u);
  EXPECT_EQ(manager.batchmesh.indexcount(), 384u);
  EXPECT_EQ(manager.batchmesh.trianglecount(), 128u);
  EXPECT_TRUE(manager.models.empty());
}

// The constructor's defaults (a model made on request) and the file's (a
// model whose element gives no attribute) differ; each is kept.
TEST_F(ParticlesFolder, AModelMadeOnRequestAndABareModelOfTheFileTakeTheirOwnDefaults) {
  // Both elements stand without a value of their own (the type only names the model), so the
  // model's fields and its particle's fields alike come from the reader's defaults.
  write("<particles><ps_model type=\"bare\"><particle/></ps_model></particles>");
  manager.load(4);
  const TParticleModel& made = *manager.getmodel("made", "spherical");
  const TParticleModel& bare = *manager.models.at("bare");
  // One field of both models with the value wanted for each. Counts and flags are turned into
  // floats so that one loop can compare them all, and field names the row when it fails.
  struct Row {
    const char* field;
    float made, bare, wantmade, wantbare;
  };
  const Row rows[] = {
      {"nframes_horizontal", float(made.nframeshorizontal), float(bare.nframeshorizontal), 1, 3},
      {"nframes_vertical", float(made.nframesvertical), float(bare.nframesvertical), 1, 3},
      {"time_between", made.timebetween, bare.timebetween, 1.5f, 1},
      {"max_num_particles", float(made.maxparticles), float(bare.maxparticles), 16, 1},
      {"particle_limit", float(made.particlelimit), float(bare.particlelimit), 64, 64},
      {"max_activity_time", made.maxactivitytime, bare.maxactivitytime, 10, 10},
      {"start_size", made.startsize, bare.startsize, 1, 1},
      {"start_alpha", made.startalpha, bare.startalpha, 1, 1},
      {"start_color_correction", made.startcolorcorrection.y, bare.startcolorcorrection.y, 0.5f, 0},
      {"forbid_Y_vibration", float(made.forbidyvibration), float(bare.forbidyvibration), 1, 1},
      {"life_time", made.particle.lifetime, bare.particle.lifetime, 10, 1},
      {"frame_speed", made.particle.framespeed, bare.particle.framespeed, 0, 30},
      {"speed_factor", made.particle.speedfactor, bare.particle.speedfactor, 0.1f, 1},
      {"vibration_time", made.particle.vibrationtime, bare.particle.vibrationtime, 0.03f, 0.3f},
      {"alpha_time1", made.particle.alphatime1, bare.particle.alphatime1, 100, 0},
      {"particle_softness", made.particle.softness, bare.particle.softness, 0.065f, 0.065f},
      {"rotation_speed", made.particle.rotationspeed, bare.particle.rotationspeed, 0, 0},
      {"acceleration_factor", made.particle.accelerationfactor, bare.particle.accelerationfactor, 0, 0},
  };
  for (const Row& r : rows) {
    EXPECT_FLOAT_EQ(r.made, r.wantmade) << r.field;
    EXPECT_FLOAT_EQ(r.bare, r.wantbare) << r.field;
  }
  EXPECT_EQ(made.texturename, "no_part");
  EXPECT_EQ(made.behaviour, "spherical");
  EXPECT_EQ(bare.texturename, "");
  EXPECT_EQ(bare.behaviour, "common");
  EXPECT_FALSE(made.timed || made.limited || made.glowy || bare.timed || bare.limited || bare.glowy);
}

// Follows one model through load, save and a second parse. The first file uses mixed spellings and
// escaped characters; the saved text has one fixed form, and the second manager has to get the
// same values from it.
TEST_F(ParticlesFolder, AModelSavedAndReadBackIsTheSameModel) {
  write(
      "<particles>"
      "<particle life_time=\"99\"/>"  // before any model: ignored
      "<ps_model type=\"a &quot;quoted&quot; &lt;name&gt;\" texture_name=\"spark\" mesh_name=\"m\" "
      "max_num_particles=\"12\" is_timed=\"yes\" is_limited=\"1\" particle_limit=\"7\" max_activity_time=\"2.5\" "
      "forbid_Y_vibration=\"false\" start_size=\"0.25\" start_size_rndm=\"0.125\" start_speed_rndm=\"0.3\" "
      "rotation_speed_rndm=\"0.4\" size_speed_rndm=\"0.5\" start_angle=\"-1.5\" start_angle_rndm=\"3.14\" "
      "speed_factor_rndm=\"0.6\" start_alpha=\"0.75\" start_alpha_rndm=\"0.2\" start_point_rndm=\"1.5\" "
      "forbid_Y_start_point_rndm=\"true\" start_sinus_rndm=\"0.7\" sinus_speed_rndm=\"0.8\" sinus_wideness_rndm=\"0.9\" "
      "nframes_horizontal=\"0\" nframes_vertical=\"-2\" time_between_new_particles=\"0.05\" "
      "time_between_new_particles_rndm=\"0.01\" start_color_correction=\"0.1 0.2 0.3\" glowy=\"true\" behaviour=\"circular\">"
      "<particle gravity=\"0 -9.5 1\" gravity_speed=\"1 2 3\" speed_factor=\"2.5\" acceleration_factor=\"-0.5\" "
      "rotation_speed=\"4\" alpha_speed=\"-1\" size_speed=\"0.2\" vibration_factor=\"0.1\" vibration_time=\"0.4\" "
      "vibration_time_rndm=\"0.05\" life_time=\"1.25\" frame_speed=\"12.5\" sinus_speed=\"3\" sinus_wideness=\"0.01\" "
      "color_correction_speed=\"0.1 -0.1 0\" particle_softness=\"0.5\" alpha_speed1=\"1\" alpha_speed2=\"0\" "
      "alpha_speed3=\"-2\" alpha_time1=\"0.3\" alpha_time2=\"0.4\"/></ps_model>"
      "<ps_model type=\"b\"/>"
      "</particles>");
  manager.load(4);
  // The particle element that stands before any model makes no entry, so only the two ps_model
  // elements count.
  ASSERT_EQ(manager.models.size(), 2u);
  // The quoted name comes ahead of "b" in models, so the first entry is the model with all the
  // attributes; the check of its type confirms this.
  const TParticleModel& a = *manager.models.begin()->second;
  EXPECT_EQ(a.type, "a \"quoted\" <name>");
  EXPECT_EQ(a.nframeshorizontal, 1);  // at least one frame each way
  EXPECT_EQ(a.nframesvertical, 1);
  EXPECT_FLOAT_EQ(a.particle.framespeed, 12.5f);
  EXPECT_FLOAT_EQ(a.particle.alpha, 0.75f);  // the model's start alpha

  ASSERT_TRUE(manager.save());
  const std::string saved = read();
  // Thirteen characters are the eleven of the opening tag and the line end \r\n.
  EXPECT_EQ(saved.substr(0, 13), "<particles>\r\n");
  // The file said "yes" and "1" for these two flags, but the writer puts "true" for both. The
  // quotes and angle brackets of the name are escaped again, without which the saved file could
  // not be parsed.
  EXPECT_NE(saved.find("\t<ps_model type=\"a &quot;quoted&quot; &lt;name&gt;\" texture_name=\"spark\" mesh_name=\"m\" "
                       "max_num_particles=\"12\" is_timed=\"true\" is_limited=\"true\" particle_limit=\"7\""),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("behaviour=\"circular\" >\r\n\t\t<particle gravity=\"0 -9.5 1\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("frame_speed=\"12.5\""), std::string::npos);
  const std::string end = "\" />\r\n\t</ps_model>\r\n</particles>";
  // Compares the very end of the text, so a line end or anything else after the closing tag would
  // fail.
  EXPECT_EQ(saved.substr(saved.size() - end.size()), end);

  // A manager of its own starts apart from the shared one, so what it holds after the parse can
  // only come from the saved file.
  TParticleManager again;
  again.loadtextures = false;
  ASSERT_TRUE(again.parsefile("data/particles.xml"));
  ASSERT_EQ(again.models.size(), 2u);
  // Equal text covers every attribute the writer puts out, but a value lost in the first parse
  // would be missing from both texts. The rows below therefore compare against the values of the
  // file written by hand.
  EXPECT_EQ(again.filetext(), saved);
  const TParticleModel& b = *again.models.begin()->second;
  struct Row {
    const char* field;
    float read, want;
  };
  const Row rows[] = {
      {"max_num_particles", float(b.maxparticles), 12},     {"particle_limit", float(b.particlelimit), 7},
      {"max_activity_time", b.maxactivitytime, 2.5f},       {"start_size_rndm", b.startsizerndm, 0.125f},
      {"start_angle", b.startangle, -1.5f},                 {"start_alpha_rndm", b.startalpharndm, 0.2f},
      {"start_point_rndm", b.startpointrndm, 1.5f},         {"start_sinus_rndm", b.startsinusrndm, 0.7f},
      {"sinus_wideness_rndm", b.sinuswidenessrndm, 0.9f},   {"time_between_rndm", b.timebetweenrndm, 0.01f},
      {"start_color_correction", b.startcolorcorrection.z, 0.3f},
      {"gravity", b.particle.gravity.y, -9.5f},             {"gravity_speed", b.particle.gravityspeed.z, 3},
      {"speed_factor", b.particle.speedfactor, 2.5f},       {"acceleration_factor", b.particle.accelerationfactor, -0.5f},
      {"alpha_speed", b.particle.alphaspeed, -1},           {"vibration_time_rndm", b.particle.vibrationtimerndm, 0.05f},
      {"life_time", b.particle.lifetime, 1.25f},            {"frame_speed", b.particle.framespeed, 12.5f},
      {"color_correction_speed", b.particle.colorcorrectionspeed.y, -0.1f},
      {"particle_softness", b.particle.softness, 0.5f},     {"alpha_speed3", b.particle.alphaspeed3, -2},
      {"alpha_time2", b.particle.alphatime2, 0.4f},
  };
  for (const Row& r : rows) EXPECT_FLOAT_EQ(r.read, r.want) << r.field;
  EXPECT_TRUE(b.timed && b.limited && b.glowy && b.forbidystartpoint);
  // This is the one flag the file sets to false, and its default is true, so the result shows that
  // the false was read, saved and read again.
  EXPECT_FALSE(b.forbidyvibration);
  EXPECT_EQ(b.behaviour, "circular");
  EXPECT_EQ(b.meshname, "m");
}

TEST_F(ParticlesFolder, AFailedSaveKeepsTheOldFileAndSaysSo) {
  write("<particles></particles>");
  // Adds a model that the old file lacks, so that a save that went through would show in the
  // file's text.
  manager.getmodel("new", "common");
  // A hook that answers false makes the replacement fail, and the save has to pass that on to its
  // caller.
  replacefilebeforerename = [](const std::string&) { return false; };
  EXPECT_FALSE(manager.save());
  EXPECT_EQ(read(), "<particles></particles>");
  EXPECT_FALSE(holdstemporaryfile("data"));
}

TEST_F(ParticlesFolder, SystemsAreMadeByBehaviourAndAskingAgainGivesTheSameOne) {
  struct Row {
    const char* behaviour;
    bool circular, spherical;
  };
  const Row rows[] = {{"common", false, false}, {"circular", true, false}, {"spherical", false, true},
                      {"sphercial", false, false}};
  for (const Row& r : rows) {
    // The four systems share the model name "m", yet each takes its class from the behaviour
    // passed with its own call.
    TParticleSystem* s = manager.createsystem(std::string("s_") + r.behaviour, "m", D3DXVECTOR3(1, 2, 3),
                                              D3DXVECTOR3(0, 1, 0), true, r.behaviour);
    EXPECT_EQ(dynamic_cast<TCircularBPS*>(s) != nullptr, r.circular) << r.behaviour;
    EXPECT_EQ(dynamic_cast<TSphericalBPS*>(s) != nullptr, r.spherical) << r.behaviour;
    // Unequal bools work as an exclusive or: a system is a TCommonBPS exactly when it is neither
    // of the other two. "sphercial" matches no behaviour, so its system ends up as a common one.
    EXPECT_NE(dynamic_cast<TCommonBPS*>(s) != nullptr, r.circular || r.spherical) << r.behaviour;
  }
  TParticleSystem* first = manager.systems[0];
  EXPECT_EQ(first->origin, D3DXVECTOR3(1, 2, 3));
  // 1.5 is the interval of a model made on request, which "m" is, as no file was loaded.
  EXPECT_FLOAT_EQ(first->emissioninterval, 1.5f);
  // One step far shorter than the interval already emits a particle. The test needs it below, to
  // see that asking again does not empty the system.
  first->step(0.1f);
  ASSERT_EQ(first->size(), 1u);
  first->visible = false;
  // The name decides here: "s_common" gives back the old system in spite of another model and
  // behaviour. It keeps its particle and is shown again, and neither a fifth system nor a model
  // named "other" is made.
  EXPECT_EQ(manager.createsystem("s_common", "other", D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), false, "circular"),
            first);
  EXPECT_TRUE(first->visible);
  EXPECT_TRUE(first->emitting);
  EXPECT_EQ(first->size(), 1u);
  EXPECT_EQ(manager.systems.size(), 4u);
  EXPECT_FALSE(manager.models.count("other"));
}

// 130 particles: two full batches of 64 and the remaining 2, each uploaded
// as twelve floats a particle and drawn as two triangles a particle.
TEST_F(ParticlesFolder, ParticlesAreUploadedAndDrawnSixtyFourABatch) {
  CallLog log;
  LPDIRECT3DDEVICE9 device = testing_createrecordingdevice(&log, 64, 48);
  LPDIRECT3DDEVICE9 previous = testing_replacedevice(device);
  LPD3DXEFFECT effect = testing_createrecordingeffect(device, &log, {{"CompositeParticlesTech", 1}});
  // The effect that the draw uploads to is reached through the game world, so it has to be set
  // there before the draw and taken out again before it is released.
  CGameWorld::getinstance().effect = effect;
  // Loading comes after the device was replaced, so that the batch mesh gets its buffers on the
  // recording device.
  manager.load(64);
  std::vector<TParticle> particles(130);
  for (size_t i = 0; i < particles.size(); ++i) particles[i].position.x = static_cast<float>(i);
  // Drops the calls that loading made, which leaves only those of the draw to compare.
  log.clear();
  manager.drawparticles(particles.data(), particles.size(), sizeof(TParticle));
  std::vector<std::string> calls;
  // Keeps three kinds of call and cuts each to the one number of interest, so that both order and
  // sizes can be compared as a single list.
  for (const RecordedCall& call : log.calls) {
    const std::string n = call.name();
    // A draw ends with its triangle count. For an upload, the 35 characters cut off are the call,
    // the name particle_data and the space after each, which leaves the number of floats.
    if (n == "DrawIndexedPrimitive") calls.push_back("draw " + call.text.substr(call.text.rfind(' ') + 1));
    else if (call.text.rfind("effect.SetFloatArray particle_data", 0) == 0) calls.push_back("upload " + call.text.substr(35));
    else if (n == "effect.CommitChanges") calls.push_back("commit");
  }
  // A full batch is 64 * 12 = 768 floats and 64 * 2 = 128 triangles; the last 2 particles give 24
  // and 4. The commit has to stand between upload and draw, because a D3DX effect passes a value
  // changed inside a pass to the device only with CommitChanges.
  EXPECT_EQ(calls, (std::vector<std::string>{"upload 768", "commit", "draw 128", "upload 768", "commit", "draw 128",
                                             "upload 24", "commit", "draw 4"}));
  // Undone from the users to the used: the world lets go of the effect and the manager is cleared,
  // then the effect is released, and the device goes last, once the program has its previous one
  // back.
  CGameWorld::getinstance().effect = nullptr;
  manager.clear();
  effect->Release();
  testing_replacedevice(previous);
  device->Release();
}
