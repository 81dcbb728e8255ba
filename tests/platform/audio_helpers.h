// Helpers of the audio tests: small sounds made on the spot, and waits on the
// mixer's own clock, which runs in real time on SDL's dummy driver.
#pragma once

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/audio.h"
#include "tools/soundencode.h"

namespace audiotest {

// A tone as 8-bit WAV bytes at 22050 Hz.
inline std::string tonewav(double seconds, double hz = 440) {
  std::vector<float> sound(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < sound.size(); ++i) sound[i] = 0.5f * static_cast<float>(std::sin(6.2831853 * hz * i / 22050));
  return databuilder::encodewav8(sound, 22050);
}

// Polls until the condition holds or the time is up; returns the condition.
inline bool waitfor(const std::function<bool()>& condition, double seconds = 5) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Waits until the mixer has made the given milliseconds of sound more.
inline bool waitaudio(double milliseconds) {
  const uint64_t until = testing_audioframes() + static_cast<uint64_t>(milliseconds * testing_audiorate() / 1000);
  return waitfor([&] { return testing_audioframes() >= until; }, 5 + milliseconds / 1000 * 4);
}

}  // namespace audiotest
