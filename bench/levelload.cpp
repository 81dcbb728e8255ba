// Level-load benchmark: each sample level entered through the loading screen
// and left again by the game's own loop (the recording device stands in for
// the graphics card), and in the same run the bytes of every file that the
// entry opened read into memory. The ratio says how much the load does
// beyond reading its files; the files are in the page cache for both. Times
// are the main thread's processor time, medians of the rounds.
//
//   build/bench_levelload [rounds]        (from build/, where the data is made)
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/files.h"
#include "tests/support/playtest.h"

namespace {

// The main thread's processor time: what the load itself costs, less
// disturbed than the wall clock by other work on a shared machine.
double threadseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Stopwatch {
  double start = threadseconds();
  double seconds() const { return threadseconds() - start; }
};

bool isfile(const std::string& path) {
  struct stat s {};
  return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// Every byte of the files, as a reader that takes them whole would.
size_t readall(const std::vector<std::string>& files) {
  size_t bytes = 0;
  std::vector<char> buffer(1 << 16);
  for (const std::string& path : files) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) continue;
    for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;) bytes += got;
    std::fclose(f);
  }
  return bytes;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  if (rounds < 1) rounds = 5;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("MOSSVALE_NO_DIALOGS", "1", 0);
  PlayTest play;

  std::printf("%-8s %6s %10s %12s %12s %12s %8s\n", "level", "files", "bytes", "enter ms", "leave ms", "read ms",
              "ratio");
  double alltimes = 0, allreads = 0;
  for (int level = 1; level <= 6; ++level) {
    std::set<std::string> opened;
    std::vector<double> enters, leaves, reads;
    std::vector<std::string> files;
    size_t bytes = 0;
    for (int r = 0; r <= rounds; ++r) {  // round 0 warms the caches and lists the files
      if (r == 0) testing_observepaths([&](const std::string& path) { opened.insert(path); });
      Stopwatch entering;
      if (!play.enterlevel(level)) {
        std::fprintf(stderr, "level %d could not be entered: run from build/, where the data is made\n", level);
        return 1;
      }
      const double entered = entering.seconds();
      if (r == 0) {
        testing_observepaths(nullptr);
        for (const std::string& path : opened)
          if (isfile(path)) files.push_back(path);
      }
      Stopwatch leaving;
      play.leavetomenus();
      const double left = leaving.seconds();
      Stopwatch reading;
      bytes = readall(files);
      const double read = reading.seconds();
      if (r == 0) continue;
      enters.push_back(entered);
      leaves.push_back(left);
      reads.push_back(read);
    }
    const double enter = median(enters), leave = median(leaves), read = median(reads);
    alltimes += enter + leave;
    allreads += read;
    std::printf("%-8d %6zu %10zu %12.2f %12.2f %12.3f %7.1fx\n", level, files.size(), bytes, 1000 * enter,
                1000 * leave, 1000 * read, read > 0 ? (enter + leave) / read : 0.0);
  }
  std::printf("\nall levels: entering and leaving take %.1fx the time of reading their files (target: at most 3)\n",
              allreads > 0 ? alltimes / allreads : 0.0);
  return 0;
}
