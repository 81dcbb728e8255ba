// The copy of the data set that tolerates other tests writing into it.
#include "tests/support/datacopy.h"

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

// The first level number that the tests' own level folders take (testlevel.h).
constexpr long firsttestlevel = 100;

bool writtenbyothertests(const fs::path& relative) {
  const std::string name = relative.filename().string();
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) return true;
  const std::string top = relative.begin()->string();
  if (top.rfind("level", 0) != 0 || top.size() == 5) return false;
  char* end = nullptr;
  long number = std::strtol(top.c_str() + 5, &end, 10);
  return *end == '\0' && number >= firsttestlevel;
}

}  // namespace

bool copydataset(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_directories(to, error);
  if (error) return false;
  bool whole = true;
  fs::recursive_directory_iterator walk(from, fs::directory_options::skip_permission_denied, error);
  if (error) return false;
  for (; walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    if (error) break;
    const fs::path relative = walk->path().lexically_relative(from);
    if (writtenbyothertests(relative)) {
      if (walk->is_directory(error)) walk.disable_recursion_pending();
      continue;
    }
    std::error_code entry;
    if (walk->is_directory(entry)) {
      fs::create_directories(to / relative, entry);
      if (entry) whole = false;
    } else if (walk->is_regular_file(entry)) {
      fs::copy_file(walk->path(), to / relative, fs::copy_options::overwrite_existing, entry);
      // Gone since the folder was listed: another test removed or replaced it.
      if (entry && fs::exists(walk->path())) whole = false;
    }
  }
  // A folder that vanished under the walk ends it early; what it held was another test's.
  return whole && (!error || error == std::errc::no_such_file_or_directory);
}
