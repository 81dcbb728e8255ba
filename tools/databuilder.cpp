// Makes the game's data folder from the hand-written content, remaking only
// what a change in the content (or in the builder) affects.
//   mossvale_databuilder <content folder> <data folder> --glslang <glslangValidator>
#include <iostream>
#include <string>

#include "tools/databuild.h"

int main(int argc, char** argv) {
  if (argc != 5 || std::string(argv[3]) != "--glslang") {
    std::cerr << "usage: mossvale_databuilder <content folder> <data folder> --glslang <glslangValidator>\n";
    return 2;
  }
  databuilder::TBuildOptions options;
  options.content = argv[1];
  options.data = argv[2];
  options.glslang = argv[4];
  databuilder::TBuildReport report;
  const bool ok = databuilder::builddata(options, &report);
  std::cerr << report.errors;
  std::string made;
  for (const std::string& step : report.made) made += " " + step;
  std::cout << "data set:" << (made.empty() ? " nothing to make" : made) << " (" << report.skipped.size()
            << " steps unchanged)";
  if (!report.failed.empty()) {
    std::cout << "; failed:";
    for (const std::string& step : report.failed) std::cout << " " << step;
  }
  std::cout << "\n";
  return ok ? 0 : 1;
}
