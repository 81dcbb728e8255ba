/*
 * Computes music from a steady low tone and a repeating pattern of eight notes, and effects from a
 * handful of generators picked by words in the sound's name. The randomness comes from a Noise
 * seeded by the name or the track number, so a sound comes out the same on each run; adding,
 * dropping or reordering a draw changes the values that later draws get. An effect's generator
 * fills a buffer that starts at zero, and finish then sets its level. Music does not pass through
 * finish and keeps its level by fixed weights.
 */
#include "tools/soundsynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace databuilder {

namespace {

constexpr double TAU = 6.283185307179586;

// A small deterministic generator seeded by the sound's name.
struct Noise {
  uint32_t state;
  // A state of 0 would stay 0 through the shifts and exclusive ors of next, so it is replaced by
  // 1.
  explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
  double next() {  // in [0, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Keeps the low 24 bits and divides by 2 to the 24th, so the result stays below 1 and next() *
    // 8 cast to int gives 0 to 7.
    return (state & 0xFFFFFF) / 16777216.0;
  }
  double between(double lo, double hi) { return lo + (hi - lo) * next(); }
  double signedunit() { return 2.0 * next() - 1.0; }
};

// An FNV-1a hash, written out because std::hash may differ between libraries. The bytes are taken
// as unsigned, so the result does not depend on whether char is signed.
uint32_t hashname(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// Finds a word anywhere in the name. Only the name is turned to lower case, so the words passed in
// must be lower case already.
bool mentions(const std::string& name, std::initializer_list<const char*> words) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* w : words)
    if (lower.find(w) != std::string::npos) return true;
  return false;
}

// Scales the peak to 0.8 and ramps the last few milliseconds down, so a sound
// never ends in a click.
void finish(std::vector<float>* sound, int rate, bool looped) {
  float peak = 0;
  for (float s : *sound) peak = std::max(peak, std::fabs(s));
  // A silent buffer has no peak to divide by and stays silent.
  if (peak > 0)
    for (float& s : *sound) s *= 0.8f / peak;
  if (looped) return;
  // rate / 200 samples last 5 ms. The very last sample is multiplied by 0 and the factor rises
  // towards 1 going backwards. A loop returns before this, as the ramp would be heard at each
  // repeat.
  size_t tail = std::min(sound->size(), static_cast<size_t>(rate / 200));
  for (size_t i = 0; i < tail; ++i) (*sound)[sound->size() - 1 - i] *= static_cast<float>(i) / tail;
}

double decay(double t, double seconds) { return std::exp(-t / seconds); }

// A low thump falling in pitch, with a burst of noise on top.
void impact(std::vector<float>* out, Noise* n, int rate) {
  double f = n->between(90, 240), phase = 0;
  for (size_t i = 0; i < out->size(); ++i) {
    double t = static_cast<double>(i) / rate;
    // Adding up the phase lets the pitch slide without a break: the factor falls from 1 to 0.5 in
    // the first 0.2 seconds, so 200 Hz ends at 100 Hz.
    phase += TAU * f * (1.0 - 0.5 * std::min(1.0, t / 0.2)) / rate;
    (*out)[i] += static_cast<float>(std::sin(phase) * decay(t, 0.12) + n->signedunit() * decay(t, 0.04) * 0.6);
  }
}

// Noise that swells and fades through a filter that opens and closes: a swish.
void swish(std::vector<float>* out, Noise* n, int rate) {
  double low = 0, length = static_cast<double>(out->size()) / rate;
  double bright = n->between(0.05, 0.3);
  for (size_t i = 0; i < out->size(); ++i) {
    double t = static_cast<double>(i) / rate, x = t / length;
    double opening = bright * std::sin(3.14159265 * x);
    // A one-pole low-pass filter: near 0 at both ends of the sound opening hardly lets low move,
    // and in the middle, where it reaches bright, more of the high noise gets through.
    low += opening * (n->signedunit() - low);
    (*out)[i] += static_cast<float>(low * std::sin(3.14159265 * x));
  }
}

// A tone gliding up or down with a little vibrato.
void sweep(std::vector<float>* out, Noise* n, int rate, bool rising) {
  double f0 = n->between(200, 500), f1 = f0 * n->between(1.8, 3.0);
  // Swapped after both draws, so the two directions share one range: a pair of 300 and 600 Hz
  // rises from 300 or falls from 600.
  if (!rising) std::swap(f0, f1);
  double length = static_cast<double>(out->size()) / rate, phase = 0;
  for (size_t i = 0; i < out->size(); ++i) {
    double t = static_cast<double>(i) / rate, x = t / length;
    double f = f0 + (f1 - f0) * x;
    phase += TAU * f * (1.0 + 0.02 * std::sin(TAU * 7 * t)) / rate;
    (*out)[i] += static_cast<float>(std::sin(phase) * std::sin(3.14159265 * x));
  }
}

// A few clicks over a buzzing square-ish tone: doors, gears, paper, machines.
void mechanism(std::vector<float>* out, Noise* n, int rate) {
  double f = n->between(60, 180), phase = 0;
  int clicks = 1 + static_cast<int>(n->next() * 4);
  for (size_t i = 0; i < out->size(); ++i) {
    double t = static_cast<double>(i) / rate;
    phase += TAU * f / rate;
    // tanh flattens the tops of the enlarged sine, which brings it close to a square wave.
    double buzz = std::tanh(3 * std::sin(phase)) * 0.4 * decay(t, 0.15);
    (*out)[i] += static_cast<float>(buzz);
  }
  for (int c = 0; c < clicks; ++c) {
    // Each of the one to four clicks starts in the first 70 percent of the buffer; the loop's
    // bound cuts off one that would run past the end.
    size_t at = static_cast<size_t>(n->next() * 0.7 * out->size());
    for (size_t i = 0; i < static_cast<size_t>(rate / 100) && at + i < out->size(); ++i)
      (*out)[at + i] += static_cast<float>(n->signedunit() * decay(static_cast<double>(i) / rate, 0.003));
  }
}

// A voice-like tone: a few harmonics with a pitch that rises and falls.
void voice(std::vector<float>* out, Noise* n, int rate) {
  double f = n->between(140, 420), bend = n->between(-0.4, 0.4), phase = 0;
  double length = static_cast<double>(out->size()) / rate;
  // A braced list is evaluated from left to right, so these draws come in a fixed order.
  double weights[4] = {1, n->between(0.2, 0.8), n->between(0.1, 0.6), n->between(0.05, 0.4)};
  for (size_t i = 0; i < out->size(); ++i) {
    double t = static_cast<double>(i) / rate, x = t / length;
    // With a bend of 0.4 the pitch reaches 1.4 times f halfway and returns; a negative bend dips
    // instead. The last term is a vibrato of 3 percent, six times a second.
    phase += TAU * f * (1 + bend * std::sin(3.14159265 * x) + 0.03 * std::sin(TAU * 6 * t)) / rate;
    double v = 0;
    for (int h = 0; h < 4; ++h) v += weights[h] * std::sin((h + 1) * phase);
    (*out)[i] += static_cast<float>(v * std::min(1.0, t / 0.02) * std::sin(3.14159265 * x));
  }
}

// A struck bell: three partials, each dying away.
void chime(std::vector<float>* out, Noise* n, int rate) {
  double f = n->between(400, 1200);
  double ratios[3] = {1.0, n->between(2.0, 2.8), n->between(3.9, 5.4)};
  for (size_t i = 0; i < out->size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double v = 0;
    // Higher partials are weaker and die sooner: the strengths are 1, 1/2 and 1/3, with decay
    // times of 0.25, 0.125 and about 0.083 seconds.
    for (int p = 0; p < 3; ++p) v += std::sin(TAU * f * ratios[p] * t) * decay(t, 0.25 / (p + 1)) / (p + 1);
    (*out)[i] += static_cast<float>(v * std::min(1.0, t / 0.003));
  }
}

// One-second loops.
void waterfall(std::vector<float>* out, Noise* n, double bright) {
  double low = 0;
  for (float& s : *out) {
    low += bright * (n->signedunit() - low);
    s += static_cast<float>(low);
  }
}

// The swell runs between 0.1 and 1 and takes exactly one second, the length of a loop, so its end
// meets its beginning.
void wind(std::vector<float>* out, Noise* n, int rate) {
  waterfall(out, n, 0.02);
  for (size_t i = 0; i < out->size(); ++i)
    (*out)[i] *= static_cast<float>(0.55 + 0.45 * std::sin(TAU * static_cast<double>(i) / rate));
}

void bubbles(std::vector<float>* out, Noise* n, int rate) {
  for (int b = 0; b < 7; ++b) {
    // Leaves room for a whole bubble of rate / 20 samples, since the loop below has no bound of
    // its own. The buffer must be at least that long, which even the shortest effect of 0.15
    // seconds is.
    size_t at = static_cast<size_t>(n->next() * (out->size() - rate / 20));
    double f = n->between(300, 900), phase = 0;
    for (size_t i = 0; i < static_cast<size_t>(rate / 20); ++i) {
      double t = static_cast<double>(i) / rate;
      phase += TAU * f * (1 + 8 * t) / rate;
      (*out)[at + i] += static_cast<float>(std::sin(phase) * std::sin(3.14159265 * t * 20));
    }
  }
}

void steps(std::vector<float>* out, Noise* n, int rate) {
  // The two steps lie half a buffer apart, so a repeated loop keeps an even tread.
  for (size_t at : {size_t(0), out->size() / 2}) {
    for (size_t i = 0; i < static_cast<size_t>(rate / 8) && at + i < out->size(); ++i) {
      double t = static_cast<double>(i) / rate;
      (*out)[at + i] += static_cast<float>(std::sin(TAU * 85 * t) * decay(t, 0.03) +
                                           n->signedunit() * decay(t, 0.008) * 0.5);
    }
  }
}

}  // namespace

double musicroot(int track, double seconds) {
  double f = 98.0 * std::pow(2.0, track / 12.0);
  return std::round(f * seconds) / seconds;
}

std::vector<float> synthmusic(int track, double seconds) {
  const size_t frames = static_cast<size_t>(seconds * MUSIC_RATE);
  std::vector<float> out(frames);
  Noise n(hashname("track") + static_cast<uint32_t>(track) * 7919u);
  const double root = musicroot(track, seconds);
  // Semitones above the root, from the major pentatonic scale, which has no half steps that could
  // clash when notes are picked at random.
  const int degrees[] = {0, 2, 4, 7, 9, 12, 14, 16};
  const int notesPerSecond = 3 + track % 4;
  const size_t noteFrames = MUSIC_RATE / notesPerSecond;
  int pattern[8];
  for (int& p : pattern) p = degrees[static_cast<int>(n.next() * 8)];
  for (size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / MUSIC_RATE;
    size_t note = i / noteFrames;
    double tn = static_cast<double>(i % noteFrames) / MUSIC_RATE;
    // Counts to the end of the note or of the track, whichever comes first, so a note cut short by
    // the end of the track still fades out.
    size_t left = std::min(noteFrames - i % noteFrames, frames - i);
    // The melody lies two octaves above the low tone: for a root of 98 Hz, degree 0 sounds at 392
    // Hz and degree 7 at about 587 Hz.
    double f = root * 4 * std::pow(2.0, pattern[note % 8] / 12.0);
    // Each note starts and ends at silence, so the loop joins without a click.
    double shape = std::min(1.0, tn / 0.005) * decay(tn, 0.12) *
                   std::min(1.0, static_cast<double>(left) / (0.005 * MUSIC_RATE));
    double melody = (std::sin(TAU * f * tn) + 0.3 * std::sin(2 * TAU * f * tn)) * shape;
    // The sum cannot pass 0.3 + 0.2 * 1.3 = 0.56, so it stays within [-1, 1] without scaling.
    out[i] = static_cast<float>(0.3 * std::sin(TAU * root * t) + 0.2 * melody);
  }
  return out;
}

std::vector<float> syntheffect(const std::string& name, bool looped) {
  Noise n(hashname(name));
  const int rate = EFFECT_RATE;
  double seconds = looped ? 1.0 : n.between(0.15, 0.45);
  std::vector<float> out(static_cast<size_t>(seconds * rate), 0.0f);
  // The first match wins, so the order of the tests matters: "boss_attack" becomes a swish, not a
  // voice. "wind" is compared whole, which leaves "windy" to the swishes, and "disappear" is ruled
  // out of the rising sweeps because it contains "appear".
  if (name == "waterfall") waterfall(&out, &n, 0.3);
  else if (name == "wind") wind(&out, &n, rate);
  else if (name == "bubbles") bubbles(&out, &n, rate);
  else if (name == "steps" || mentions(name, {"step", "walk", "landing"})) steps(&out, &n, rate);
  else if (mentions(name, {"hit", "crack", "break", "death", "knockdown", "stomp", "damage", "drum", "rumble"}))
    impact(&out, &n, rate);
  else if (mentions(name, {"miss", "evade", "counter", "attack", "blade", "cuchilla", "vapor", "windy", "jump"}))
    swish(&out, &n, rate);
  else if (mentions(name, {"teleport", "field", "power", "lights", "reload", "recarg", "bury"}))
    sweep(&out, &n, rate,
          mentions(name, {"appear", "up", "unbury", "reload", "recargado"}) && !mentions(name, {"disappear"}));
  else if (mentions(name, {"click", "pause", "paper", "door", "puerta", "engranaje", "plataforma", "elevator"}))
    mechanism(&out, &n, rate);
  else if (mentions(name, {"minion", "boss", "ketrel", "victory"}))
    voice(&out, &n, rate);
  else
    chime(&out, &n, rate);
  finish(&out, rate, looped);
  return out;
}

}  // namespace databuilder
