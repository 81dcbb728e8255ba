// Data-build benchmark: the sample data set made from a copy of content/ into
// a folder of its own, step by step from nothing, then again with nothing
// changed, then after one level's scene changed, the times side by side with
// their share of the clean build (which should stay well within a minute).
//
//   build/bench_databuild [glslangValidator]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/databuild.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// One whole build; false (with the faults printed) when a step failed.
bool build(const databuilder::TBuildOptions& options, double* took, size_t* made) {
  databuilder::TBuildReport report;
  const Clock::time_point start = Clock::now();
  const bool ok = databuilder::builddata(options, &report);
  *took = seconds(start);
  *made = report.made.size();
  if (!ok) std::fprintf(stderr, "%s", report.errors.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = fs::temp_directory_path() / ("mossvale_bench_databuild_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy(fs::path(MOSSVALE_SOURCE_DIR) / "content", root / "content", fs::copy_options::recursive);
  databuilder::TBuildOptions options;
  options.content = (root / "content").string();
  options.data = (root / "data").string();
  options.glslang = argc > 1 ? argv[1] : MOSSVALE_GLSLANG;

  // The clean build, one step at a time, so that each step's share shows.
  std::printf("%-14s %10s\n", "step", "seconds");
  double clean = 0;
  for (const databuilder::TBuildStep& step : databuilder::datasetsteps(options)) {
    databuilder::TBuildReport report;
    const Clock::time_point start = Clock::now();
    if (!databuilder::runsteps({step}, options, &report)) {
      std::fprintf(stderr, "%s", report.errors.c_str());
      return 1;
    }
    const double took = seconds(start);
    clean += took;
    std::printf("%-14s %10.3f\n", step.name.c_str(), took);
  }

  double unchanged = 0, onelevel = 0;
  size_t madeunchanged = 0, madeonelevel = 0;
  if (!build(options, &unchanged, &madeunchanged)) return 1;
  std::ofstream(root / "content/level3/scene.xml", std::ios::app) << "<!-- changed -->\n";
  if (!build(options, &onelevel, &madeonelevel)) return 1;

  std::printf("\n%-22s %10s %8s %12s\n", "build", "seconds", "steps", "of clean");
  std::printf("%-22s %10.3f %8zu %11.1f%%\n", "clean", clean, databuilder::datasetsteps(options).size(), 100.0);
  std::printf("%-22s %10.3f %8zu %11.1f%%\n", "nothing changed", unchanged, madeunchanged, 100 * unchanged / clean);
  std::printf("%-22s %10.3f %8zu %11.1f%%\n", "one level's scene", onelevel, madeonelevel, 100 * onelevel / clean);
  fs::remove_all(root);
  return 0;
}
