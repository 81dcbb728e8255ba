/*
 * Builds small floor meshes in memory, reads them into CStaticMesh and checks either the data read
 * or the refusal. The usual path is a CMeshWriter whose fields are changed before bytes() is
 * called, or whose finished bytes are patched or cut, then readbytes, then checks on the mesh.
 * After a refusal the mesh has to be empty. The physics tests go one step further and cast a ray
 * onto a Bullet shape built from the mesh that was read.
 */
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "render/staticmesh.h"
#include "tests/render/meshfixtures.h"
#include "tests/support/raydown.h"

using meshfixtures::TBytes;

namespace {

// Offsets of the header words and of the blocks of a written mesh.
constexpr size_t headerbytes = 44;

// The buffer and its provider are gone once this returns, so whatever a test checks afterwards has
// to be held by the mesh itself.
bool readbytes(CStaticMesh& mesh, const std::string& bytes) {
  TBytes buffer(bytes);
  CMemoryDataProvider source = buffer.provider();
  return mesh.readdata(source);
}

// The state a refused read must leave behind. The error text is not checked here, because it is
// meant to survive the refusal.
void expectempty(const CStaticMesh& mesh) {
  EXPECT_EQ(mesh.vertexcount(), 0u);
  EXPECT_EQ(mesh.indexcount(), 0u);
  EXPECT_TRUE(mesh.groups.empty());
  EXPECT_TRUE(mesh.palettes.empty());
  EXPECT_TRUE(mesh.vertexdata.empty());
  EXPECT_EQ(mesh.vertexformat, 0u);
}

// The two groups split the floor's six indices into runs of three, given as first index and count,
// so the second group starts at index 3. No palettes are written, and asking for one must then
// give an empty list.
TEST(StaticMeshRead, AGoodFileGivesItsHeaderGroupsAndData) {
  CMeshWriter w = meshfixtures::floor(1, 0);
  w.groups = {{0, 3}, {3, 3}};
  CStaticMesh mesh;
  ASSERT_TRUE(readbytes(mesh, w.bytes())) << mesh.error;
  EXPECT_EQ(mesh.trianglecount(), 2u);
  EXPECT_EQ(mesh.vertexcount(), 4u);
  EXPECT_EQ(mesh.vertexsize(), 32u);
  EXPECT_EQ(mesh.vertexformat, 0x112u);
  ASSERT_EQ(mesh.groups.size(), 2u);
  EXPECT_EQ(mesh.groups[1].first, 3u);
  EXPECT_EQ(mesh.groups[1].count, 3u);
  EXPECT_EQ(mesh.vertexdata, w.vertices);
  for (size_t i = 0; i < w.indices.size(); ++i) EXPECT_EQ(mesh.index(i), w.indices[i]);
  EXPECT_TRUE(mesh.palettes.empty());
  EXPECT_TRUE(mesh.getpalette(0).empty());
}

TEST(StaticMeshRead, VertexTypesSelectTheirFormatsAndUnknownTypesNone) {
  const struct {
    uint32_t type, size;
    DWORD format;
  } cases[] = {{1, 12, 0x002}, {2, 20, 0x102}, {3, 28, 0x202}, {4, 32, 0x112},
               {5, 56, 0x802D2}, {6, 56, 0x200312}, {7, 32, 0}, {0, 32, 0}};
  // Types 7 and 0 have no format, yet the file is still read: the vertex size comes from the
  // header and only the format stays 0.
  for (const auto& c : cases) {
    CMeshWriter w = meshfixtures::floor(1, 0);
    w.vertextype = c.type;
    w.vertexsize = c.size;
    // The vertex block has to match the size in the header. Four vertices of type 5, for example,
    // take 4 * 56 = 224 bytes.
    w.vertices.assign(4 * c.size, 0);
    CStaticMesh mesh;
    ASSERT_TRUE(readbytes(mesh, w.bytes())) << "type " << c.type << ": " << mesh.error;
    EXPECT_EQ(mesh.vertexformat, c.format) << "type " << c.type;
    EXPECT_EQ(mesh.vertexdata.size(), 4u * c.size) << "type " << c.type;
  }
}

// One header word of a good file is overwritten at a time, so a refusal can only come from that
// word. The vertex size of 20 is wrong because the floor's vertices are of type 4, which needs 32
// bytes.
TEST(StaticMeshRead, DamagedHeadersAreRefusedAndLeaveAnEmptyMesh) {
  const struct {
    const char* what;
    size_t offset;
    uint32_t word;
  } cases[] = {
      {"magic", 0, 0x55776689},   {"version", 4, 1},      {"end word", 40, 0x11112223},
      {"index size 3", 32, 3},    {"vertex size below its type", 24, 20},
      {"huge vertex count", 12, 0x7fffffff}, {"huge group count", 36, 0x40000000},
  };
  for (const auto& c : cases) {
    std::string bytes = meshfixtures::floor(1, 0).bytes();
    meshfixtures::putword(bytes, c.offset, c.word);
    CStaticMesh mesh;
    EXPECT_FALSE(readbytes(mesh, bytes)) << c.what;
    EXPECT_FALSE(mesh.error.empty()) << c.what;
    expectempty(mesh);
  }
}

// Covers two kinds of closed source: a provider that was given nothing, and one whose file could
// not be opened.
TEST(StaticMeshRead, ANotOpenSourceIsRefused) {
  CDataProvider nothing;
  CStaticMesh mesh;
  EXPECT_FALSE(mesh.readdata(nothing));
  expectempty(mesh);
  CDataProvider missing(std::string("no\\such\\file.mesh"));
  EXPECT_FALSE(missing.isopen());
  EXPECT_FALSE(mesh.readdata(missing));
}

// A file cut anywhere before the end of its index block is refused with the
// reason, and nothing of it is kept; the closing word alone may be missing.
TEST(StaticMeshRead, AFileCutBeforeTheEndOfItsIndicesIsRefusedAsEndingEarly) {
  CMeshWriter w = meshfixtures::floor(1, 0);
  const std::string whole = w.bytes();
  // With one group the vertices start at 44 + 8 + 4 = 56. Their 128 bytes and one more word put
  // the indices at 188, and six 2-byte indices end at 200.
  const size_t vertexstart = headerbytes + 8 + 4;
  const size_t indexstart = vertexstart + w.vertices.size() + 4;
  const size_t indexend = indexstart + 2 * w.indices.size();
  // The cuts fall at 44, 96, 188, 193 and 199: after the header, inside the vertices, before the
  // first index, in the middle of the third index, and one byte short of the end.
  for (size_t cut : {headerbytes, vertexstart + 40, indexstart, indexstart + 5, indexend - 1}) {
    CStaticMesh mesh;
    EXPECT_FALSE(readbytes(mesh, whole.substr(0, cut))) << "cut at " << cut;
    EXPECT_EQ(mesh.error, "the file ends early") << "cut at " << cut;
    expectempty(mesh);
  }
  CStaticMesh mesh;
  ASSERT_TRUE(readbytes(mesh, whole.substr(0, indexend))) << mesh.error;
  EXPECT_EQ(mesh.index(w.indices.size() - 1), w.indices.back());
}

// A header that promises more than the bytes that follow is refused before
// anything is allocated: 8,000,000 indices behind a 52-byte file.
TEST(StaticMeshRead, AHeaderPromisingMoreThanTheFileHoldsIsRefused) {
  CMeshWriter w = meshfixtures::floor(1, 0);
  std::string bytes = w.bytes();
  const uint32_t many = 8000000;
  // HW_INDICES counts header words, so it is multiplied by 4 to give a byte offset.
  std::memcpy(&bytes[CStaticMesh::HW_INDICES * 4], &many, 4);
  CStaticMesh mesh;
  EXPECT_FALSE(readbytes(mesh, bytes));
  EXPECT_EQ(mesh.error, "the file ends early");
  expectempty(mesh);
}

TEST(StaticMeshRead, IndicesAndGroupsThatPointOutsideAreRefused) {
  CMeshWriter badindex = meshfixtures::floor(1, 0);
  badindex.indices[4] = 4;  // only vertices 0 to 3 exist
  CMeshWriter badgroup = meshfixtures::floor(1, 0);
  // The second group would end at 3 + 4 = 7, one past the six indices there are.
  badgroup.groups = {{0, 3}, {3, 4}};
  // 70000 does not fit in 16 bits, so this floor is written with 4-byte indices.
  CMeshWriter wideindex = meshfixtures::floor(1, 0, 4);
  wideindex.indices[5] = 70000;
  for (const CMeshWriter* w : {&badindex, &badgroup, &wideindex}) {
    CStaticMesh mesh;
    EXPECT_FALSE(readbytes(mesh, w->bytes()));
    EXPECT_FALSE(mesh.error.empty());
    expectempty(mesh);
  }
}

TEST(StaticMeshRead, PalettesGiveOneListPerGroupInGroupOrder) {
  CMeshWriter w = meshfixtures::floor(1, 0);
  // The middle group has no indices and an empty palette, which shows that an empty list still
  // takes its place and does not shift the third group's palette.
  w.groups = {{0, 3}, {3, 0}, {3, 3}};
  w.palettes = {{7, 8, 9}, {}, {42}};
  CStaticMesh mesh;
  ASSERT_TRUE(readbytes(mesh, w.bytes())) << mesh.error;
  ASSERT_EQ(mesh.palettes.size(), 3u);
  EXPECT_EQ(mesh.getpalette(0), (std::vector<uint32_t>{7, 8, 9}));
  EXPECT_TRUE(mesh.getpalette(1).empty());
  EXPECT_EQ(mesh.getpalette(2), (std::vector<uint32_t>{42}));
  EXPECT_TRUE(mesh.getpalette(3).empty());

  // A second section replaces the first.
  std::string bytes = w.bytes();
  bytes.resize(bytes.size() - 4);  // the closing word gives way to a second section
  std::string second;
  appendword(second, MESHFRAME_PALETTE);
  // Written out, the section holds 1, 5, 1, 5, 0: a count before each list, and a bare 0 for the
  // group without entries.
  for (uint32_t n : {1u, 1u, 0u}) {
    appendword(second, n);
    if (n) appendword(second, 5);
  }
  appendword(second, MESHFRAME_END);
  // The same mesh object is read again, so the palettes of the first read must not linger either.
  ASSERT_TRUE(readbytes(mesh, bytes + second)) << mesh.error;
  EXPECT_EQ(mesh.getpalette(0), (std::vector<uint32_t>{5}));
  EXPECT_EQ(mesh.getpalette(1), (std::vector<uint32_t>{5}));
  EXPECT_TRUE(mesh.getpalette(2).empty());
}

TEST(StaticMeshRead, APaletteLongerThanTheDataIsRefused) {
  CMeshWriter w = meshfixtures::floor(1, 0);
  w.palettes = {{1, 2}};
  std::string bytes = w.bytes();
  // The count of the only group's palette sits after the palette mark.
  size_t countoffset = bytes.size() - 4 - 2 * 4 - 4;
  // 0x40000000 entries of 4 bytes are 2^32 bytes, a size that would wrap to 0 in 32-bit
  // arithmetic.
  meshfixtures::putword(bytes, countoffset, 0x40000000);
  CStaticMesh mesh;
  EXPECT_FALSE(readbytes(mesh, bytes));
  expectempty(mesh);
}

TEST(StaticMeshRead, IndexSizeTwoAndFourBothRead) {
  for (uint32_t size : {2u, 4u}) {
    CStaticMesh mesh;
    CMeshWriter w = meshfixtures::floor(1, 0, size);
    ASSERT_TRUE(readbytes(mesh, w.bytes())) << mesh.error;
    // indexdata holds raw bytes, 12 or 24 for the six indices, while index() gives the same values
    // for both widths.
    EXPECT_EQ(mesh.indexdata.size(), 6u * size);
    for (size_t i = 0; i < w.indices.size(); ++i) EXPECT_EQ(mesh.index(i), w.indices[i]);
  }
}

TEST(StaticMeshRead, TheWholeMeshDrawNeverNamesMoreTrianglesThanTheIndicesHold) {
  std::string bytes = meshfixtures::floor(1, 0).bytes();
  // The word at offset 8 is the triangle count. A wrong count does not refuse the file:
  // trianglecount() repeats the 50, but six indices limit drawing to 2.
  meshfixtures::putword(bytes, 8, 50);
  CStaticMesh mesh;
  ASSERT_TRUE(readbytes(mesh, bytes));
  EXPECT_EQ(mesh.trianglecount(), 50u);
  EXPECT_EQ(mesh.drawabletriangles(), 2u);
}

// The height a ray straight down at (x, z) meets on a static triangle-mesh
// shape built over the mesh, or NaN for a miss.
float rayheight(CStaticMesh& mesh, float x, float z) {
  // The shape only refers to this array and does not own it, so the array is declared first and
  // destroyed last. The mesh must outlive both.
  std::unique_ptr<btTriangleIndexVertexArray> array(mesh.makephysicsmesh());
  if (!array) return std::nanf("");
  btBvhTriangleMeshShape shape(array.get(), true, true);
  btCollisionObject body;
  body.setCollisionShape(&shape);
  return rayheight(&body, x, z);
}

TEST(StaticMeshPhysics, ARayHitsTheFloorOfAMeshFileWithEitherIndexSize) {
  for (uint32_t size : {2u, 4u}) {
    // Two floors at different heights in one file; the second one's indices
    // are 4 to 7, so a reader that took 4-byte indices as 16-bit ones would
    // build its triangles from the wrong vertices.
    CMeshWriter w = meshfixtures::floor(1, 3, size);
    // The second floor lies around x = 10 at height 7. The rays at x = 0.2 and 10.2 must meet
    // heights 3 and 7, and the one at x = 5 falls through the gap between them.
    meshfixtures::addfloor(w, 10, 7, 1);
    CStaticMesh mesh;
    std::string bytes = w.bytes();
    ASSERT_TRUE(readbytes(mesh, bytes)) << mesh.error;
    EXPECT_NEAR(rayheight(mesh, 0.2f, 0.3f), 3.0f, 1e-4) << "index size " << size;
    EXPECT_NEAR(rayheight(mesh, 10.2f, -0.5f), 7.0f, 1e-4) << "index size " << size;
    EXPECT_TRUE(std::isnan(rayheight(mesh, 5, 0))) << "index size " << size;
  }
}

TEST(StaticMeshPhysics, AnEmptyMeshGivesNoPhysicsMesh) {
  CStaticMesh mesh;
  EXPECT_EQ(mesh.makephysicsmesh(), nullptr);
  EXPECT_FALSE(mesh.error.empty());
}

}  // namespace
