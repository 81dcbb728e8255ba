/*
 * Checks the DDS and TGA readers and writers, the DXT decoder, the mip filter and loading from
 * disk. Images made in memory are encoded and decoded again, while layouts the writers do not
 * produce are built byte by byte, so that a fault shared by writer and reader cannot hide. Pixels
 * are compared as blue, green, red, alpha. Malformed input must return false with a message; where
 * a test damages a file, it leaves the rest plausible so that the intended check is the one that
 * refuses.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/image_codec.h"

namespace {

void put32(std::vector<uint8_t>* out, uint32_t v) {
  // Lowest byte first whatever the machine: 0x20534444 goes out as 44 44 53 20, the letters DDS
  // and a space.
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A DDS header as other tools write it, for the layouts our writer does not make.
std::vector<uint8_t> ddsheader(int width, int height, uint32_t pfflags, uint32_t fourcc, uint32_t bits, uint32_t r,
                               uint32_t g, uint32_t b, uint32_t a, uint32_t mipcount = 0) {
  // Writes 32 values of 4 bytes, 128 in all: the magic and a header of 124. Pixel data is left to
  // the caller.
  std::vector<uint8_t> out;
  put32(&out, 0x20534444);
  put32(&out, 124);
  // The mip count flag is set only for a nonzero count, so the default describes a file with a
  // single level.
  put32(&out, 0x1 | 0x2 | 0x4 | 0x1000 | (mipcount ? 0x20000 : 0));
  // Height comes before width in this format, the reverse of the parameters.
  put32(&out, static_cast<uint32_t>(height));
  put32(&out, static_cast<uint32_t>(width));
  put32(&out, 0);
  put32(&out, 0);
  put32(&out, mipcount);
  for (int i = 0; i < 11; ++i) put32(&out, 0);
  put32(&out, 32);
  for (uint32_t v : {pfflags, fourcc, bits, r, g, b, a}) put32(&out, v);
  // The capability fields stay zero, as does the pitch above, so the reader has to work out row
  // sizes from width and bits.
  for (int i = 0; i < 5; ++i) put32(&out, 0);
  return out;
}

uint32_t fourcc(const char* s) {
  // Needs at least four characters. The first lands in the lowest byte: DXT1 gives 0x31545844,
  // which put32 writes back in reading order.
  return static_cast<uint32_t>(s[0]) | s[1] << 8 | s[2] << 16 | static_cast<uint32_t>(s[3]) << 24;
}

// Width x height BGRA pixels that differ from each other and in alpha.
ImageData pattern(int width, int height) {
  // Pixel (1, 2) is 40, 100, 3, 245. Up to 7 columns and 6 rows no channel wraps around; the tests
  // stay within that.
  ImageData image;
  ImageLevel level;
  level.width = width;
  level.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      level.bytes.insert(level.bytes.end(), {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 50),
                                             static_cast<uint8_t>(x + y), static_cast<uint8_t>(255 - x * 10)});
  image.levels.push_back(level);
  return image;
}

std::vector<uint8_t> pixel(const ImageLevel& level, int x, int y) {
  const uint8_t* p = &level.bytes[(static_cast<size_t>(y) * level.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void expectsameimage(const ImageData& a, const ImageData& b) {
  ASSERT_EQ(a.format, b.format);
  // The counts must agree before the loop indexes both lists. A fatal failure leaves this helper
  // only, not the test that called it.
  ASSERT_EQ(a.levels.size(), b.levels.size());
  for (size_t i = 0; i < a.levels.size(); ++i) {
    EXPECT_EQ(a.levels[i].width, b.levels[i].width) << "level " << i;
    EXPECT_EQ(a.levels[i].height, b.levels[i].height) << "level " << i;
    EXPECT_EQ(a.levels[i].bytes, b.levels[i].bytes) << "level " << i;
  }
}

}  // namespace

TEST(ImageCodecDds, RoundTripsBgraWithMipLevels) {
  ImageData image = pattern(5, 3);
  buildmiplevels(&image);
  // Sides are halved, rounded down and kept at 1 or more: 5 gives 2 and then 1, 3 gives 1 and
  // stays there.
  ASSERT_EQ(image.levels.size(), 3u);  // 5x3, 2x1, 1x1
  EXPECT_EQ(image.levels[1].width, 2);
  EXPECT_EQ(image.levels[1].height, 1);
  ImageData back;
  std::string error;
  ASSERT_TRUE(decodedds(encodedds(image), &back, &error)) << error;
  expectsameimage(back, image);
}

TEST(ImageCodecDds, RoundTripsDxtBlocksUntouched) {
  for (PixelFormat format : {PixelFormat::DXT1, PixelFormat::DXT3, PixelFormat::DXT5}) {
    ImageData image;
    image.format = format;
    int side = 8;
    // Sides 8, 4, 2, 1. A DXT1 level of 8 x 8 takes 4 blocks of 8 bytes, 32 in all.
    for (int level = 0; level < 4; ++level, side /= 2) {
      ImageLevel l;
      l.width = l.height = side;
      l.bytes.resize(imagelevelbytes(format, side, side));
      // Adding the level tells the last three apart: 4 x 4, 2 x 2 and 1 x 1 take one block each,
      // so their sizes alone would not show a swap.
      for (size_t i = 0; i < l.bytes.size(); ++i) l.bytes[i] = static_cast<uint8_t>(i * 7 + level);
      image.levels.push_back(l);
    }
    EXPECT_EQ(image.levels[3].bytes.size(), format == PixelFormat::DXT1 ? 8u : 16u);  // 1x1 is one block
    ImageData back;
    std::string error;
    ASSERT_TRUE(decodedds(encodedds(image), &back, &error)) << error;
    expectsameimage(back, image);
  }
}

TEST(ImageCodecDds, ReadsOtherUncompressedLayouts) {
  struct Case {
    const char* name;
    // In the flags 0x40 means plain colour and the added 1 means that the alpha mask counts.
    uint32_t pfflags, bits, r, g, b, a;
    std::vector<uint8_t> stored;  // one pixel as the file holds it
  };
  // Expected BGRA: blue 0x10, green 0x20, red 0x30, alpha as the layout says.
  const Case cases[] = {
      {"A8R8G8B8", 0x41, 32, 0xff0000, 0xff00, 0xff, 0xff000000, {0x10, 0x20, 0x30, 0x80}},
      {"X8R8G8B8", 0x40, 32, 0xff0000, 0xff00, 0xff, 0, {0x10, 0x20, 0x30, 0x00}},
      {"R8G8B8", 0x40, 24, 0xff0000, 0xff00, 0xff, 0, {0x10, 0x20, 0x30}},
      {"A8B8G8R8", 0x41, 32, 0xff, 0xff00, 0xff0000, 0xff000000, {0x30, 0x20, 0x10, 0x80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = ddsheader(2, 1, c.pfflags, 0, c.bits, c.r, c.g, c.b, c.a);
    // Two equal pixels, and the second is the one checked, so the step between pixels is tested
    // too: with 24 bits it begins at byte 3, not 4.
    for (int i = 0; i < 2; ++i) file.insert(file.end(), c.stored.begin(), c.stored.end());
    ImageData image;
    std::string error;
    ASSERT_TRUE(decodedds(file, &image, &error)) << error;
    ASSERT_EQ(image.format, PixelFormat::BGRA8);
    // Without an alpha mask a pixel comes out opaque, even where the unused fourth byte holds 0.
    uint8_t alpha = c.a ? 0x80 : 0xff;
    EXPECT_EQ(pixel(image.levels[0], 1, 0), (std::vector<uint8_t>{0x10, 0x20, 0x30, alpha}));
  }
}

TEST(ImageCodecDds, RefusesMalformedFiles) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  std::vector<uint8_t> badmagic = encodedds(pattern(2, 2));
  badmagic[0] = 'X';
  // A 4 x 4 image has three levels at most, 4, 2 and 1, and this header claims four.
  std::vector<uint8_t> toomanymips = ddsheader(4, 4, 0x41, 0, 32, 0xff0000, 0xff00, 0xff, 0xff000000, 4);
  // Supplies the bytes for all four claimed levels, so the file is not refused merely for being
  // short.
  toomanymips.resize(toomanymips.size() + (16 + 4 + 1 + 1) * 4);
  // The pixels would take 2^42 bytes, which in 32 bits comes out as 0, so a size computed too
  // narrowly would seem to fit a file without pixels.
  std::vector<uint8_t> huge = ddsheader(1 << 20, 1 << 20, 0x41, 0, 32, 0xff0000, 0xff00, 0xff, 0xff000000);
  std::vector<uint8_t> sixteenbit = ddsheader(2, 2, 0x40, 0, 16, 0xf800, 0x7e0, 0x1f, 0);
  // Holds the full 2 x 2 pixels of 2 bytes, which leaves the pixel depth as the reason.
  sixteenbit.resize(sixteenbit.size() + 8);
  std::vector<uint8_t> unknownfourcc = ddsheader(4, 4, 0x4, fourcc("ATI2"), 0, 0, 0, 0, 0);
  // One 4 x 4 block of 16 bytes, so the length gives no cause for refusal.
  unknownfourcc.resize(unknownfourcc.size() + 16);
  std::vector<uint8_t> zerowidth = ddsheader(0, 4, 0x4, fourcc("DXT1"), 0, 0, 0, 0, 0);
  const Case cases[] = {{"bad magic", badmagic},         {"more mips than a full chain", toomanymips},
                        {"forged size", huge},           {"16-bit pixels", sixteenbit},
                        {"unknown compression", unknownfourcc}, {"zero width", zerowidth},
                        {"empty", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with a picture in it, to show that a failed decode does not touch the output.
    ImageData image = pattern(1, 1);
    std::string error;
    EXPECT_FALSE(decodedds(c.file, &image, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(image.levels[0].width, 1);  // left as it was
  }
}

TEST(ImageCodecDds, EveryTruncationFails) {
  ImageData image = pattern(4, 4);
  buildmiplevels(&image);
  std::vector<uint8_t> whole = encodedds(image);
  ImageData dxt;
  dxt.format = PixelFormat::DXT5;
  // A block covers 4 x 4 pixels and takes 16 bytes in DXT5, so the smaller levels need as many
  // bytes as the first.
  dxt.levels.push_back({4, 4, std::vector<uint8_t>(16, 0x5a)});
  dxt.levels.push_back({2, 2, std::vector<uint8_t>(16, 0xa5)});
  dxt.levels.push_back({1, 1, std::vector<uint8_t>(16, 0x33)});
  for (const std::vector<uint8_t>& file : {whole, encodedds(dxt)}) {
    ASSERT_FALSE(file.empty());
    // Covers cuts inside the header, inside a level and between levels. A cut between levels must
    // fail too, because the header still promises the rest.
    for (size_t length = 0; length < file.size(); ++length) {
      std::vector<uint8_t> cut(file.begin(), file.begin() + length);
      ImageData out;
      std::string error;
      // Fatal, so one bad length ends the test instead of failing again for the lengths after it.
      ASSERT_FALSE(decodedds(cut, &out, &error)) << "length " << length;
      ASSERT_FALSE(error.empty());
    }
  }
}

TEST(ImageCodecDds, WriterRefusesInconsistentLevels) {
  ImageData image = pattern(4, 4);
  buildmiplevels(&image);
  // The size stays 2 x 2 but one of its 16 bytes is gone.
  image.levels[1].bytes.pop_back();
  EXPECT_TRUE(encodedds(image).empty());
  image = pattern(4, 4);
  // The added level is sound in itself, 3 x 2 with 24 bytes, so only its place after a 4 x 4 level
  // can be refused.
  image.levels.push_back(pattern(3, 2).levels[0]);  // not half of 4 x 4
  EXPECT_TRUE(encodedds(image).empty());
  // No levels at all. The writer reports failure by returning no bytes, as it has no error
  // argument.
  EXPECT_TRUE(encodedds(ImageData()).empty());
}

TEST(ImageCodecTga, RoundTripsPlainAndRle) {
  // Long runs (past the 128-pixel packet limit), single pixels and pairs.
  ImageData image;
  ImageLevel level;
  level.width = 300;
  level.height = 3;
  for (int y = 0; y < level.height; ++y)
    for (int x = 0; x < level.width; ++x) {
      // Rows 0 and 2 start with 200 equal pixels, which need two packets, such as 128 and 72. Row
      // 1 has no such run.
      bool run = x < 200 && y != 1;
      // Elsewhere the value changes every second pixel, by 13, and wraps around at 256.
      uint8_t v = run ? 7 : static_cast<uint8_t>((x / 2) * 13 + y);
      level.bytes.insert(level.bytes.end(), {v, static_cast<uint8_t>(v + 1), static_cast<uint8_t>(y), 200});
    }
  image.levels.push_back(level);
  std::vector<uint8_t> plain = encodetga(image, false), rle = encodetga(image, true);
  // Guards against a writer that ignores the flag: both files would then decode correctly but have
  // the same size.
  EXPECT_LT(rle.size(), plain.size());
  for (const std::vector<uint8_t>* file : {&plain, &rle}) {
    ImageData back;
    std::string error;
    ASSERT_TRUE(decodetga(*file, &back, &error)) << error;
    expectsameimage(back, image);
  }
}

TEST(ImageCodecTga, BottomUpRowsComeOutTopFirst) {
  // 2 x 2, 24 bits, origin bottom left (descriptor 0): the first stored row is the bottom one.
  std::vector<uint8_t> file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
  // Six bytes a row: two pixels of blue, green, red. Without an alpha byte the decoded alpha is
  // 255.
  file.insert(file.end(), {1, 2, 3, 4, 5, 6,      // bottom row
                           11, 12, 13, 14, 15, 16});  // top row
  ImageData image;
  std::string error;
  ASSERT_TRUE(decodetga(file, &image, &error)) << error;
  ASSERT_EQ(image.levels.size(), 1u);
  EXPECT_EQ(pixel(image.levels[0], 0, 0), (std::vector<uint8_t>{11, 12, 13, 255}));
  EXPECT_EQ(pixel(image.levels[0], 1, 0), (std::vector<uint8_t>{14, 15, 16, 255}));
  EXPECT_EQ(pixel(image.levels[0], 0, 1), (std::vector<uint8_t>{1, 2, 3, 255}));

  // The same with right-to-left columns and an id field of 3 bytes to skip.
  file[0] = 3;
  // This bit reverses the columns while the rows stay bottom-up, so the top left pixel is now the
  // last one stored.
  file[17] = 0x10;
  // The id field sits between the 18-byte header and the pixels; a reader that did not skip it
  // would take its letters for colours.
  file.insert(file.begin() + 18, {'a', 'b', 'c'});
  ASSERT_TRUE(decodetga(file, &image, &error)) << error;
  EXPECT_EQ(pixel(image.levels[0], 0, 0), (std::vector<uint8_t>{14, 15, 16, 255}));
}

TEST(ImageCodecTga, DecodesRunLengthPacketsAcrossRows) {
  // 3 x 2, 32 bits, top-down: a run of 4 crosses into the second row, then 2 literal pixels.
  std::vector<uint8_t> file = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 32, 0x28};
  // In a packet byte the high bit marks a run and the low seven bits hold the count less one: 0x83
  // repeats one pixel 4 times, 0x01 is followed by 2 literal pixels. Together they fill the 6
  // pixels.
  file.insert(file.end(), {0x83, 9, 8, 7, 6, 0x01, 1, 2, 3, 4, 5, 6, 7, 8});
  ImageData image;
  std::string error;
  ASSERT_TRUE(decodetga(file, &image, &error)) << error;
  const ImageLevel& l = image.levels[0];
  EXPECT_EQ(pixel(l, 2, 0), (std::vector<uint8_t>{9, 8, 7, 6}));
  EXPECT_EQ(pixel(l, 0, 1), (std::vector<uint8_t>{9, 8, 7, 6}));
  EXPECT_EQ(pixel(l, 1, 1), (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(pixel(l, 2, 1), (std::vector<uint8_t>{5, 6, 7, 8}));

  // A packet that claims more pixels than the image has left is refused.
  std::vector<uint8_t> overrun = file;
  // Offset 18 + 5 steps over the header and the run packet, which is one count byte and one pixel
  // of 4 bytes.
  overrun[18 + 5] = 0x02;  // three literal pixels where two remain
  // The bytes for the third pixel are there, so the refusal must come from the count and not from
  // the end of the file.
  overrun.insert(overrun.end(), {0, 0, 0, 0});
  EXPECT_FALSE(decodetga(overrun, &image, &error));
  EXPECT_NE(error.find("past the image"), std::string::npos) << error;
}

TEST(ImageCodecTga, RefusesTruncatedAndUnsupportedFiles) {
  ImageData image = pattern(3, 3);
  for (bool rle : {false, true}) {
    std::vector<uint8_t> file = encodetga(image, rle);
    // Holds as long as the writer puts nothing behind the pixels that the reader could do without.
    for (size_t length = 0; length < file.size(); ++length) {
      std::vector<uint8_t> cut(file.begin(), file.begin() + length);
      ImageData out;
      std::string error;
      ASSERT_FALSE(decodetga(cut, &out, &error)) << "length " << length << (rle ? " rle" : "");
      ASSERT_FALSE(error.empty());
    }
  }
  struct Case {
    const char* name;
    std::vector<uint8_t> header;
  };
  const Case cases[] = {
      {"colour-mapped", {0, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0}},
      {"16-bit", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 16, 0}},
      {"zero height", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 32, 0}},
      {"forged RLE size", {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0x40, 32, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = c.header;
    // Enough bytes for the single pixel of the small cases, so the header is what is refused. The
    // forged size is 0x4000 on both sides, 1 GiB once decoded, far more than 64 bytes of packets
    // can fill.
    file.resize(file.size() + 64, 0x7f);
    ImageData out;
    std::string error;
    EXPECT_FALSE(decodetga(file, &out, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(ImageCodecDxt, DecodesBlocksOfEachKind) {
  // DXT1, c0 = red > c1 = blue: four colours, indices 0, 1, 2, 3 for the first row.
  ImageData dxt1;
  dxt1.format = PixelFormat::DXT1;
  // The colours are 16-bit, low byte first: 0xf800 is red, 0x001f is blue. The index byte 0xe4 is
  // 11 10 01 00 in bits and is read from the low end. Index 2 is two thirds red and one third
  // blue: red 170, blue 85.
  dxt1.levels.push_back({4, 4, {0x00, 0xf8, 0x1f, 0x00, 0xe4, 0, 0, 0}});
  ImageData out;
  std::string error;
  ASSERT_TRUE(decompressimage(dxt1, &out, &error)) << error;
  ASSERT_EQ(out.format, PixelFormat::BGRA8);
  const ImageLevel& a = out.levels[0];
  EXPECT_EQ(pixel(a, 0, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(a, 1, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(a, 2, 0), (std::vector<uint8_t>{85, 0, 170, 255}));
  EXPECT_EQ(pixel(a, 3, 0), (std::vector<uint8_t>{170, 0, 85, 255}));
  // The other index bytes are 0, so the remaining rows take the first colour.
  EXPECT_EQ(pixel(a, 3, 3), (std::vector<uint8_t>{0, 0, 255, 255}));

  // DXT1 with c0 <= c1: three colours and transparent black at index 3.
  dxt1.levels[0].bytes = {0x1f, 0x00, 0x00, 0xf8, 0xe4, 0, 0, 0};
  ASSERT_TRUE(decompressimage(dxt1, &out, &error));
  // Index 2 is now the mean of both colours, 255 / 2 rounded down to 127.
  EXPECT_EQ(pixel(out.levels[0], 2, 0), (std::vector<uint8_t>{127, 0, 127, 255}));
  EXPECT_EQ(pixel(out.levels[0], 3, 0), (std::vector<uint8_t>{0, 0, 0, 0}));

  // DXT3: explicit 4-bit alpha (0xf, 0x8 for the first two pixels); colours always four.
  ImageData dxt3;
  dxt3.format = PixelFormat::DXT3;
  // The alpha byte 0x8f is read low half first: 0xf gives 255 and 8 gives 8 * 17 = 136. The index
  // byte 0x0c gives pixel 1 index 3 and its neighbours index 0.
  dxt3.levels.push_back({4, 4, {0x8f, 0, 0, 0, 0, 0, 0, 0, 0x1f, 0x00, 0x00, 0xf8, 0x0c, 0, 0, 0}});
  ASSERT_TRUE(decompressimage(dxt3, &out, &error));
  EXPECT_EQ(pixel(out.levels[0], 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
  // Index 3 with c0 (blue) <= c1 (red) is still a colour, two thirds toward red.
  EXPECT_EQ(pixel(out.levels[0], 1, 0), (std::vector<uint8_t>{85, 0, 170, 136}));

  // DXT5: a0 = 255 > a1 = 0, indices 0, 1, 2 for the first three pixels: 255, 0, 6/7 of 255.
  ImageData dxt5;
  dxt5.format = PixelFormat::DXT5;
  // Alpha indices are 3 bits each from the low end, so 0x88 holds 0, then 1, then the two low bits
  // of 2, whose third bit comes from the next byte.
  dxt5.levels.push_back({4, 4, {255, 0, 0x88, 0, 0, 0, 0, 0, 0x00, 0xf8, 0x00, 0xf8, 0, 0, 0, 0}});
  ASSERT_TRUE(decompressimage(dxt5, &out, &error));
  EXPECT_EQ(out.levels[0].bytes[3], 255);
  EXPECT_EQ(out.levels[0].bytes[7], 0);
  // 6 * 255 / 7 is 218.57, rounded down.
  EXPECT_EQ(out.levels[0].bytes[11], 218);
  EXPECT_EQ(pixel(out.levels[0], 0, 0)[2], 255);  // red
}

TEST(ImageCodecDxt, PartialBlocksKeepTheImageSize) {
  // 5 x 5 is 2 x 2 blocks; the block at the bottom right gives one pixel.
  ImageData dxt1;
  dxt1.format = PixelFormat::DXT1;
  // Four blocks of 8 bytes. A zero block has two equal black colours and index 0 throughout, which
  // decodes to opaque black.
  std::vector<uint8_t> blocks(32, 0);
  const uint8_t green[8] = {0xe0, 0x07, 0xe0, 0x07, 0, 0, 0, 0};
  // Byte 24 starts the fourth block, which covers x and y from 4 to 7; only (4, 4) lies inside the
  // image.
  std::memcpy(&blocks[24], green, 8);
  dxt1.levels.push_back({5, 5, blocks});
  ImageData out;
  std::string error;
  ASSERT_TRUE(decompressimage(dxt1, &out, &error)) << error;
  EXPECT_EQ(out.levels[0].width, 5);
  EXPECT_EQ(out.levels[0].bytes.size(), 5u * 5 * 4);
  EXPECT_EQ(pixel(out.levels[0], 4, 4), (std::vector<uint8_t>{0, 255, 0, 255}));
  // The last pixel of the first block, so it stays black; green here would mean that blocks were
  // misplaced.
  EXPECT_EQ(pixel(out.levels[0], 3, 3), (std::vector<uint8_t>{0, 0, 0, 255}));

  // 31 bytes where 32 are needed: a partly covered block must still be stored whole.
  dxt1.levels[0].bytes.pop_back();
  EXPECT_FALSE(decompressimage(dxt1, &out, &error));
}

TEST(ImageCodecMips, BoxFilterAveragesEveryPixel) {
  // 3 x 1 halves to 1 x 1 over all three pixels, not two.
  ImageData image;
  // Blue is 0, 30, 60, with mean 30. Averaging just the first two would give 15.
  image.levels.push_back({3, 1, {0, 0, 0, 0, 30, 60, 90, 120, 60, 120, 180, 240}});
  buildmiplevels(&image);
  ASSERT_EQ(image.levels.size(), 2u);
  EXPECT_EQ(image.levels[1].bytes, (std::vector<uint8_t>{30, 60, 90, 120}));

  // A second call replaces the levels instead of adding to them.
  buildmiplevels(&image);
  EXPECT_EQ(image.levels.size(), 2u);

  ImageData square = pattern(4, 4);
  buildmiplevels(&square);
  ASSERT_EQ(square.levels.size(), 3u);
  // Top-left 2 x 2 of the pattern: blue 0, 40, 0, 40 -> 20; green 0, 0, 50, 50 -> 25.
  EXPECT_EQ(pixel(square.levels[1], 0, 0)[0], 20);
  EXPECT_EQ(pixel(square.levels[1], 0, 0)[1], 25);
  // Every pixel of every channel is its own block's rounded mean.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int j = 0; j < 2; ++j)
          for (int i = 0; i < 2; ++i) sum += pixel(square.levels[0], 2 * x + i, 2 * y + j)[c];
        // Adding 2 before the division rounds to the nearest: a sum of 6 gives 2, where 6 / 4
        // would give 1.
        EXPECT_EQ(pixel(square.levels[1], x, y)[c], (sum + 2) / 4) << x << "," << y << " channel " << c;
      }
}

TEST(ImageCodecFiles, LoadsThroughWindowsPathsAndReportsMissingFiles) {
  std::string dir = ::testing::TempDir() + "mossvale_images";
  // The result is not checked, since the folder may be there from an earlier run; a folder that is
  // really missing shows when the file is opened.
  mkdir(dir.c_str(), 0755);
  ImageData image = pattern(2, 2);
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {{"picture.DDS", encodedds(image)}, {"picture.tga", encodetga(image, true)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FILE* f = std::fopen((dir + "/" + c.name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    // Closing flushes the buffered bytes, so the load below sees the whole file.
    std::fclose(f);
    ImageData back;
    std::string error;
    // The backslash has to be taken as a separator, and the extension in capitals has to load as
    // well.
    ASSERT_TRUE(loadimagefile(dir + "\\" + c.name, &back, &error)) << error;
    expectsameimage(back, image);
  }

  ImageData out;
  std::string error;
  std::string missing = dir + "\\missing.dds";
  EXPECT_FALSE(loadimagefile(missing, &out, &error));
  // The message must hold the path as the caller wrote it, backslash included, not a converted
  // form.
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  // This file was not written either, so the test asks just for a refusal with some message.
  EXPECT_FALSE(loadimagefile(dir + "\\picture.png", &out, &error));
  EXPECT_FALSE(error.empty());
}
