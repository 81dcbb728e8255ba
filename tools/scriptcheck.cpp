#include "tools/scriptcheck.h"

#include <lua.hpp>

#include <filesystem>
#include <map>
#include <regex>

#include "tools/datafiles.h"

namespace fs = std::filesystem;

namespace databuilder {

std::set<std::string> definedfunctions(const std::string& script) {
  // Comments out first, so that a function in a comment does not count.
  static const std::regex comment("--[^\n]*");
  static const std::regex definition("(^|[^.:\\w])function\\s+([A-Za-z_]\\w*)\\s*\\(");
  const std::string code = std::regex_replace(script, comment, "");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), definition); it != std::sregex_iterator(); ++it)
    names.insert((*it)[2].str());
  return names;
}

bool checkscripts(const std::vector<std::string>& folders, const std::string& scenepath,
                  const std::vector<TNeededFunction>& needed, std::string* errors) {
  std::vector<fs::path> scripts;
  for (const std::string& folder : folders)
    if (fs::is_directory(folder))
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".lua") scripts.push_back(entry.path());
  if (scripts.empty()) {
    *errors += folders.back() + ": no \"*.lua\" script; the game ends when it enters a level without one\n";
    return false;
  }
  bool ok = true;
  // Each function with the script that defines it: the game runs a level's
  // scripts in the order it finds them, so a second definition would win or
  // lose by chance.
  std::map<std::string, std::string> defined;
  lua_State* lua = luaL_newstate();
  for (const fs::path& script : scripts) {
    std::string text;
    if (!readfile(script.string(), &text)) {
      *errors += script.string() + ": cannot be read\n";
      ok = false;
      continue;
    }
    // Compiled, not run: the level's scripts call the game at their top level.
    const std::string chunk = "@" + script.string();
    if (luaL_loadbuffer(lua, text.data(), text.size(), chunk.c_str()) != LUA_OK) {
      *errors += std::string(lua_tostring(lua, -1)) + "\n";
      ok = false;
    }
    lua_settop(lua, 0);
    for (const std::string& name : definedfunctions(text)) {
      auto [where, fresh] = defined.emplace(name, script.string());
      if (!fresh) {
        *errors += script.string() + ": defines " + name + " as " + where->second + " does; the level may run either\n";
        ok = false;
      }
    }
  }
  lua_close(lua);
  for (const TNeededFunction& f : needed)
    if (!defined.count(f.name)) {
      *errors += scenepath + ":" + std::to_string(f.line) + ": the level's scripts define no function " + f.name + "\n";
      ok = false;
    }
  return ok;
}

}  // namespace databuilder
