// The whole road through SDL2_mixer: the real data set is loaded, played and
// cross-faded, and the mix that SDL's disk driver writes is read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/testing/audio.h"
#include "sound/soundmanager.h"
#include "tests/platform/audio_helpers.h"
#include "tools/soundsynth.h"

namespace fs = std::filesystem;

namespace {

// Sets environment variables for the test's life and puts them back after.
class ScopedEnv {
 public:
  void set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved.push_back({name, old ? old : "", old != nullptr});
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
      if (it->had) setenv(it->name, it->value.c_str(), 1); else unsetenv(it->name);
  }

 private:
  struct Saved {
    const char* name;
    std::string value;
    bool had;
  };
  std::vector<Saved> saved;
};

// The mix as mono values, read from the disk driver's 16-bit stereo output.
std::vector<float> readmix(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<float> mono;
  int16_t frame[2];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) mono.push_back((frame[0] + frame[1]) / 65536.0f);
  return mono;
}

// Amplitude of one frequency over a Hann-windowed stretch of the mix.
double amplitude(const std::vector<float>& mix, double from, double seconds, double hz, int rate) {
  const size_t start = static_cast<size_t>(from * rate), n = static_cast<size_t>(seconds * rate);
  if (start + n > mix.size()) return -1;
  double re = 0, im = 0;
  for (size_t i = 0; i < n; ++i) {
    double w = 0.5 - 0.5 * std::cos(6.283185307 * i / n);
    double phase = 6.283185307 * hz * i / rate;
    re += mix[start + i] * w * std::cos(phase);
    im += mix[start + i] * w * std::sin(phase);
  }
  return std::sqrt(re * re + im * im) / (n / 4.0);
}

}  // namespace

TEST(SoundMix, TheCrossFadeRisesAndFallsInTheWrittenMix) {
  const fs::path file = fs::temp_directory_path() / ("mossvale_mix_" + std::to_string(getpid()) + ".raw");
  ScopedEnv env;
  env.set("SDL_AUDIODRIVER", "disk");
  env.set("SDL_DISKAUDIOFILE", file.string());
  env.set("SDL_DISKAUDIODELAY", "1");  // the mix runs many times faster than real time

  CSoundManager sound;
  testing::internal::CaptureStderr();
  sound.load();
  ASSERT_EQ(testing_audiodriver(), "disk");
  const int rate = testing_audiorate();
  sound.playsound("jump");
  sound.playrandomsound();
  sound.playmusic("mistery");  // A
  const double a0 = static_cast<double>(testing_audioframes()) / rate;
  ASSERT_TRUE(audiotest::waitaudio(4200));
  sound.playmusic("ending");  // B: A falls over 3 s while B rises over 5 s
  const double t1 = static_cast<double>(testing_audioframes()) / rate;
  sound.playsound("click");
  ASSERT_TRUE(audiotest::waitaudio(5600));
  sound.shutdown();
  const std::string reports = testing::internal::GetCapturedStderr();
  EXPECT_EQ(reports.find("Sound:"), std::string::npos) << reports;
  EXPECT_EQ(testing_audiohandles(), 0u);

  const std::vector<float> mix = readmix(file);
  fs::remove(file);
  const double fa = databuilder::musicroot(0, databuilder::MUSIC_SECONDS);
  const double fb = databuilder::musicroot(5, databuilder::MUSIC_SECONDS);
  auto a = [&](double t) { return amplitude(mix, t - 0.1, 0.2, fa, rate); };
  auto b = [&](double t) { return amplitude(mix, t - 0.1, 0.2, fb, rate); };
  // A call takes effect from the next block the mixer makes.
  const double late = 0.01;

  // A's volume: rising from 0 over 5 s from a0, then from where it stood at t1
  // down to 0 over 3 s. B's: from 0 to 1 over 5 s from t1.
  auto volumea = [&](double t) {
    double rise = std::min(1.0, (std::min(t, t1) - a0) / 5.0);
    return t < t1 ? rise : rise * std::max(0.0, 1.0 - (t - t1) / 3.0);
  };
  const double ref = t1 - 0.15;
  const double unit = a(ref) / volumea(ref);  // A's amplitude at volume 1
  ASSERT_GT(unit, 0.05) << "A sounds before the switch";
  EXPECT_NEAR(a(a0 + 2.5) / unit, volumea(a0 + 2.5), 0.06) << "A rose from the first playmusic";
  EXPECT_LT(b(ref), 0.02 * unit) << "B is silent before the switch";
  for (double s : {0.75, 1.5, 2.25})
    EXPECT_NEAR(a(t1 + late + s) / unit, volumea(t1 + late + s), 0.06) << "A, " << s << " s after";
  EXPECT_LT(a(t1 + 3.3), 0.02 * unit) << "A has faded out";
  const double bunit = b(t1 + 5.3);
  ASSERT_GT(bunit, 0.05);
  for (double s : {1.0, 2.5, 4.0})
    EXPECT_NEAR(b(t1 + late + s) / bunit, (late + s) / 5.0, 0.06) << "B, " << s << " s after";
}
