// The data builder's textures: the patterns, their normal and specular maps
// and the particle sprites read back through the game's image reader as
// drawn, under the names the texture cache asks for; a broken description is
// rejected with its file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/image_codec.h"
#include "tests/tools/faultlines.h"
#include "tools/texturebuilder.h"

namespace fs = std::filesystem;

namespace {

class TextureDescription : public ::testing::Test {
 protected:
  void SetUp() override {
    path = fs::temp_directory_path() / ("mossvale_textures_" + std::to_string(getpid()) + ".build.xml");
  }
  void TearDown() override { fs::remove(path); }

  bool read(const std::string& xml, std::vector<databuilder::TTextureDescription>* textures, std::string* errors) {
    std::ofstream(path) << xml;
    return databuilder::readtextures(path.string(), textures, errors);
  }
  // A texture of the outputs as the game's reader gives it back.
  static ImageData decoded(const databuilder::COutputs& out, const std::string& file) {
    ImageData image;
    std::string why;
    auto found = out.files.find(file);
    EXPECT_NE(found, out.files.end()) << file;
    if (found == out.files.end()) return image;
    const std::string& bytes = found->second.bytes;
    EXPECT_TRUE(decodedds(std::vector<uint8_t>(bytes.begin(), bytes.end()), &image, &why)) << file << ": " << why;
    return image;
  }
  static const uint8_t* pixel(const ImageData& image, int x, int y) {
    return &image.levels[0].bytes[(static_cast<size_t>(y) * image.levels[0].width + x) * 4];
  }

  fs::path path;
};

TEST_F(TextureDescription, PatternsMapsAndSpritesReadBackAsDrawnUnderTheCacheNames) {
  std::vector<databuilder::TTextureDescription> textures;
  std::string errors;
  ASSERT_TRUE(read("<textures>\n"
                   "  <checker name=\"tiles\" size=\"16\" cells=\"2\" color1=\"255 0 0\" color2=\"0 0 255\"\n"
                   "           normalmap=\"true\" specmap=\"true\"/>\n"
                   "  <sprite name=\"spark\" folder=\"particles2d\" size=\"32\" color1=\"255 255 255\"/>\n"
                   "  <bricks name=\"wall\" size=\"64\" rows=\"4\"/>\n"
                   "  <noise name=\"noise\" size=\"8\" seed=\"3\"/>\n"
                   "</textures>\n",
                   &textures, &errors))
      << errors;
  EXPECT_EQ(databuilder::texturenames(textures),
            (std::set<std::string>{"tiles", "normalmaps\\tiles", "specularmaps\\tiles", "particles2d\\spark", "wall",
                                   "noise"}));
  databuilder::COutputs out;
  ASSERT_TRUE(databuilder::maketextures(textures, &out, &errors)) << errors;
  EXPECT_EQ(out.files.size(), 6u);

  const ImageData tiles = decoded(out, "textures/tiles.dds");
  ASSERT_EQ(tiles.levels.size(), 5u);  // 16, 8, 4, 2, 1
  // Blue, green, red, alpha: the first cell red, the next one blue.
  EXPECT_EQ(pixel(tiles, 0, 0)[2], 255);
  EXPECT_EQ(pixel(tiles, 8, 0)[0], 255);
  EXPECT_EQ(pixel(tiles, 8, 0)[2], 0);
  // Inside a cell the relief is flat: the normal points straight out of the picture.
  const ImageData normals = decoded(out, "textures/normalmaps/tiles.dds");
  ASSERT_FALSE(normals.levels.empty());
  EXPECT_EQ(pixel(normals, 3, 3)[0], 255);  // blue: z
  EXPECT_NEAR(pixel(normals, 3, 3)[1], 128, 1);
  EXPECT_NEAR(pixel(normals, 3, 3)[2], 128, 1);
  // At a cell's edge it tilts.
  EXPECT_NE(pixel(normals, 7, 3)[2], pixel(normals, 3, 3)[2]);
  const ImageData shine = decoded(out, "textures/specularmaps/tiles.dds");
  ASSERT_FALSE(shine.levels.empty());
  EXPECT_EQ(pixel(shine, 0, 0)[0], pixel(shine, 0, 0)[2]) << "grey";

  // A sprite is opaque in its middle and clear at its corners.
  const ImageData spark = decoded(out, "textures/particles2d/spark.dds");
  ASSERT_FALSE(spark.levels.empty());
  EXPECT_GT(pixel(spark, 16, 16)[3], 220);
  EXPECT_EQ(pixel(spark, 0, 0)[3], 0);
}

TEST_F(TextureDescription, ABrokenDescriptionIsRejectedWithItsFileAndLine) {
  struct Case {
    const char* element;  // on line 3
    const char* fault;
  };
  const Case cases[] = {
      {"<dots name=\"d\"/>", "unknown pattern <dots>"},
      {"<checker size=\"16\"/>", "<checker> without a name"},
      {"<checker name=\"c\" size=\"48\"/>", "size=\"48\" is not a power of two"},
      {"<checker name=\"c\" color1=\"300 0 0\"/>", "is not three numbers from 0 to 255"},
      {"<checker name=\"c\" stripes=\"4\"/>", "has no attribute \"stripes\""},
      {"<sprite name=\"s\" folder=\"sprites\"/>", "folder=\"sprites\" is not particles2d or lightingmaps"},
      {"<checker name=\"a/b\"/>", "holds no folder"},
      {"<checker name=\"c\" normalmap=\"ture\"/>", "is neither true nor false"},
      {"<checker name=\"tiles\"/>", "the texture \"tiles\" is described twice"},
  };
  for (const Case& c : cases) {
    std::vector<databuilder::TTextureDescription> textures;
    std::string errors;
    EXPECT_FALSE(read(std::string("<textures>\n  <checker name=\"tiles\"/>\n  ") + c.element + "\n</textures>\n",
                      &textures, &errors))
        << c.element;
    EXPECT_TRUE(faultat(errors, path.string() + ":3: ", c.fault)) << c.element << "\n" << errors;
  }
  // Without the tile texture the game has nothing to show for a missing one.
  std::vector<databuilder::TTextureDescription> textures;
  std::string errors;
  ASSERT_TRUE(read("<textures><checker name=\"moss\"/></textures>", &textures, &errors)) << errors;
  databuilder::COutputs out;
  EXPECT_FALSE(databuilder::maketextures(textures, &out, &errors));
  EXPECT_NE(errors.find("\"tiles\""), std::string::npos) << errors;
}

}  // namespace
