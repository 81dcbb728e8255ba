/*
 * Sets up a throwaway game folder on disk and builds the small meshes and scene text that go with
 * it. A target calls enterlevelfolder first, because writefile takes paths relative to the working
 * directory set there, then writes its input and runs a reader on it. Names have to agree: the
 * scene's "floor" and "ground" are the files put under level1/meshes and level1/logicmeshes.
 */
#include "fuzzlevel.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/gsengine.h"

namespace fuzzlevel {

CMeshWriter floormesh(uint32_t indexsize) {
  CMeshWriter w;
  w.indexsize = indexsize;
  const float corners[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  for (const auto& c : corners) appendfloats(w.vertices, {c[0], 0, c[1], 0, 1, 0, 0, 0});
  // Both triangles are wound so that the cross product of their edges points up: for 0, 2, 1 the
  // edges (10, 0, 10) and (10, 0, 0) give (0, 100, 0).
  w.indices = {0, 2, 1, 0, 3, 2};
  w.groups = {{0, 3}, {3, 3}};
  return w;
}

CLogicMeshWriter groundmesh() {
  CLogicMeshWriter w;
  const D3DXVECTOR3 up(0, 1, 0);
  for (D3DXVECTOR3 p : {D3DXVECTOR3(-5, 0, -5), D3DXVECTOR3(-5, 0, 5), D3DXVECTOR3(5, 0, 5), D3DXVECTOR3(5, 0, -5),
                        D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 3, 0), D3DXVECTOR3(3, 0, 0)})
    w.vertices.push_back({p, up});
  w.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6};
  w.groups = {{0, 6, 2}, {6, 3, 7}};
  return w;
}

// The door's controller names a particle system and a light that are declared further down, and
// some elements leave attributes out, such as the second knot without y and z.
std::string fullscene() {
  return "<scene center=\"0 0 0\" length=\"20\" width=\"20\">\n"
         "<object name=\"floor\" instanceof=\"floor\" world=\"1 0 0 0 1 0 0 0 1 0 0 0\" bounding=\"true\">\n"
         "  <mat diffuse=\"tiles\" lightmap=\"l\" normalmap=\"n\" specmap=\"s\" mix=\"true\" diffuse2=\"a\"/>\n"
         "  <boundings owner=\"floor\" type=\"box\" min=\"-5 -1 -5\" max=\"5 0 5\" pivot_dif=\"0 -0.5 0\"/>\n"
         "  <boundings owner=\"floor\" type=\"cylinder\" min=\"0 0 0\" max=\"1 2 1\"/>\n"
         "  <boundings owner=\"floor\" type=\"source\" rotation=\"1 0 0 0 1 0 0 0 1 0 0 0\"/>\n"
         "</object>\n"
         "<object name=\"source\" instanceof=\"floor\" bullet_mesh=\"true\"/>\n"
         "<object name=\"door\" instanceof=\"floor\" bounding=\"true\" response=\"teleport\" glowy=\"prox\">\n"
         "  <controller type=\"door1\" mov_speed=\"2\" particle_system=\"dust\" light=\"lamp\"/>\n"
         "</object>\n"
         "<object name=\"raising_poison\" bounding=\"true\" response=\"death\"/>\n"
         "<logicobject name=\"ground\" world=\"1 0 0 0 1 0 0 0 1 0 0 0\" inactive=\"true\"/>\n"
         "<navobject name=\"ground\" level=\"2\"/>\n"
         "<triggerbox name=\"gate\" mines=\"0 0 0\" maxes=\"1 1 1\" id=\"3\" action=\"open\" center=\"0.5 0.5 0.5\"/>\n"
         "<tracker name=\"path\"/><knot x=\"1\" y=\"2\" z=\"3\"/><knot x=\"4\"/>\n"
         "<camline name=\"c\" type=\"rails\" camline_id=\"2\"/><knot x=\"7\"/>\n"
         "<particle_system name=\"dust\" type=\"puff\" start_point=\"1 1 1\" texture=\"cloud\"/>\n"
         "<spawn name=\"s\" pos=\"1 0 1\" yaw=\"90\" tracker=\"path\" boss=\"true\"/>\n"
         "<player_spawn pos=\"0 0 0\"/><room_center position=\"0 0 0\"/>\n"
         "<light name=\"lamp\" center=\"0 5 0\"/>\n"
         "</scene>\n";
}

namespace {

// Empty until enterlevelfolder has made the folder, so it doubles as the once-per-process flag.
std::filesystem::path folder;

// The error_code overload does not throw on a file system error; an exception leaving an exit
// handler would end in std::terminate. std::abort skips exit handlers, so the folder stays after
// it.
void removefolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

void enterlevelfolder() {
  if (!folder.empty()) return;
  char pattern[] = "/tmp/mossvale_fuzz_XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  folder = pattern;
  std::atexit(removefolder);
  const std::filesystem::path& root = folder;
  std::filesystem::create_directories(root / "data/level1/meshes");
  std::filesystem::create_directories(root / "data/level1/logicmeshes");
  std::ofstream(root / "data/level1/meshes/floor.mesh", std::ios::binary) << floormesh(2).bytes();
  std::ofstream(root / "data/level1/logicmeshes/ground.lmesh", std::ios::binary) << groundmesh().bytes();
  std::filesystem::current_path(root);
  GSEngine::getinstance().level = 1;
}

// Truncation matters because one process runs many inputs through the same path: 10 bytes written
// after 50 must leave 10. The stream closes at the end of the statement, before a reader opens the
// file.
void writefile(const std::string& path, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzzlevel
