// Slide shows: the show file and its default names, the fades and holds at a
// fixed frame time, skipping, and files that give nothing to show.
#include "render/slideshow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/testing/clock.h"
#include "render/texturemanager.h"

namespace {

namespace fs = std::filesystem;

// Shows are read from data/slideshows below the working directory: the tests
// write theirs into a folder of their own and work there.
class SlideShows : public ::testing::Test {
 protected:
  void SetUp() override {
    before = fs::current_path();
    root = fs::temp_directory_path() / ("mossvale_slideshows_" + std::to_string(getpid()));
    fs::create_directories(root / "data" / "slideshows");
    fs::current_path(root);
    CTextureManager::getinstance().releaseall();
    testing_setclock([this] { return ticks; });
  }
  void TearDown() override {
    testing_setclock(nullptr);
    CTextureManager::getinstance().releaseall();
    fs::current_path(before);
    fs::remove_all(root);
  }
  void write(const std::string& name, const std::string& xml) {
    std::ofstream(root / "data" / "slideshows" / (name + ".xml")) << xml;
  }
  // One frame at 60 frames a second.
  void frame(SlideShow& show) {
    ticks += 10000000 / 60;
    show.update(1.0f / 60);
  }
  // Frames until the condition holds (at most a minute of them); -1 if it never does.
  int framesuntil(SlideShow& show, const std::function<bool()>& condition) {
    for (int n = 1; n <= 3600; ++n) {
      frame(show);
      if (condition()) return n;
    }
    return -1;
  }

  fs::path before, root;
  int64_t ticks = 100 * 10000000LL;
};

// 1 / 0.8 s at 60 frames a second: the ease lands within 0.005 of its end.
const int fadeframes = static_cast<int>(std::ceil(0.995 / (0.8 / 60)));
// 7001 ms in frames of 1/60 s.
const int holdframes = static_cast<int>(std::ceil(7001 / (1000.0 / 60)));

}  // namespace

TEST_F(SlideShows, SlidesAndCaptionsTakeTheirDefaultNames) {
  write("tale",
        "<slideshow><slide/><slide name='river'><text/><text name='boat'/><text/></slide><slide><text/></slide>"
        "</slideshow>");
  SlideShow show("tale");
  ASSERT_EQ(show.slides.size(), 3u);
  EXPECT_EQ(show.slides[0].name, "tale_slide0");
  EXPECT_TRUE(show.slides[0].captionnames.empty());
  EXPECT_EQ(show.slides[1].name, "river");
  EXPECT_EQ(show.slides[1].captionnames, (std::vector<std::string>{"river_text0", "boat", "river_text2"}));
  EXPECT_EQ(show.slides[2].name, "tale_slide2");
  EXPECT_EQ(show.slides[2].captionnames, (std::vector<std::string>{"tale_slide2_text0"}));
  EXPECT_EQ(show.slides[1].captiontextures.size(), 3u);
  // Every name went through the texture cache: asking again adds nothing.
  CTextureManager& cache = CTextureManager::getinstance();
  EXPECT_EQ(cache.size(), 7u);
  for (const char* name :
       {"tale_slide0", "river", "river_text0", "boat", "river_text2", "tale_slide2", "tale_slide2_text0"})
    cache.gettexturetga(name);
  EXPECT_EQ(cache.size(), 7u);

  EXPECT_EQ(show.blackness, 0);
  EXPECT_EQ(show.captionalpha, 1);
  EXPECT_FALSE(show.finished);
  show.reset();
  EXPECT_EQ(show.blackness, 1);
  EXPECT_EQ(show.captionalpha, 0);
  EXPECT_EQ(show.slidestate, "init");
  EXPECT_EQ(show.captionstate, "fade_in");
}

TEST_F(SlideShows, FadesAndHoldsTakeTheirTimesAtSixtyFramesASecond) {
  write("two", "<slideshow><slide><text/><text/></slide><slide><text/></slide></slideshow>");
  SlideShow show("two");
  show.reset();
  frame(show);
  EXPECT_EQ(show.slidestate, "fade_in") << "the first update only starts the fade";

  // The slide fades in from black in 1.25 s.
  EXPECT_EQ(framesuntil(show, [&] { return show.slidestate == "keep_still"; }), fadeframes);
  EXPECT_EQ(show.blackness, 0);
  for (int caption = 0; caption < 2; ++caption) {
    EXPECT_EQ(show.slides[0].currentcaption, caption);
    EXPECT_EQ(framesuntil(show, [&] { return show.captionstate == "keep_still"; }), fadeframes) << caption;
    EXPECT_EQ(show.captionalpha, 1);
    EXPECT_EQ(framesuntil(show, [&] { return show.captionstate == "fade_out"; }), holdframes) << caption;
    EXPECT_EQ(framesuntil(show, [&] { return show.captionstate == "fade_in"; }), fadeframes) << caption;
    EXPECT_EQ(show.captionalpha, 0);
  }
  // After its last caption the slide fades out to black, and the next one in.
  EXPECT_EQ(show.slidestate, "fade_out");
  EXPECT_EQ(framesuntil(show, [&] { return show.slidestate == "fade_in"; }), fadeframes);
  EXPECT_EQ(show.currentslide, 1);
  EXPECT_EQ(show.slides[0].currentcaption, 0);
  int rest = framesuntil(show, [&] { return show.finished; });
  EXPECT_EQ(rest, 4 * fadeframes + holdframes) << "in, caption in, hold, caption out, out";
  EXPECT_EQ(show.slidestate, "finished");
  EXPECT_EQ(show.currentslide, 0);
  frame(show);
  EXPECT_TRUE(show.finished);
}

TEST_F(SlideShows, SkippingFinishesAtOnce) {
  write("long", "<slideshow><slide><text/></slide><slide><text/></slide></slideshow>");
  SlideShow show("long");
  show.reset();
  for (int i = 0; i < 100; ++i) frame(show);
  show.skip();
  EXPECT_TRUE(show.finished);
}

TEST_F(SlideShows, ShowsWithNothingToShowFinishWithoutFailing) {
  struct Case {
    const char* what;
    const char* xml;  // null: no file
    size_t slides;
    int frames;       // how long the show runs, at most
  };
  const int oneslide = 5 * fadeframes + holdframes + 2;
  const Case cases[] = {
      {"no file", nullptr, 0, 1},
      {"no slides", "<slideshow></slideshow>", 0, 1},
      {"a caption before any slide", "<slideshow><text name='x'/><slide name='a'><text/></slide></slideshow>", 1,
       oneslide},
      {"a slide without captions, held as long as one caption", "<slideshow><slide/></slideshow>", 1, oneslide},
      {"a file cut short", "<slideshow><slide name='a'><text/></slide><slide", 1, oneslide},
      {"not XML at all", "slides: a, b", 0, 1},
  };
  for (const Case& c : cases) {
    const std::string name = "case" + std::to_string(&c - cases);
    if (c.xml) write(name, c.xml);
    SlideShow show(name);
    EXPECT_EQ(show.slides.size(), c.slides) << c.what;
    if (c.slides == 1) EXPECT_EQ(show.slides[0].captionnames.size(), c.xml == cases[3].xml ? 0u : 1u) << c.what;
    show.reset();
    // With nothing to show nothing is drawn: not even the game's effect is needed.
    if (c.slides == 0) show.render();
    int frames = framesuntil(show, [&] { return show.finished; });
    EXPECT_GT(frames, 0) << c.what;
    EXPECT_LE(frames, c.frames) << c.what;
  }
}
