// The board of the linked platforms: where each of the three stands, by the
// platform's name, shared by their controllers for the whole process.
#pragma once

#include <map>
#include <string>

class CPlatformBoard {
 public:
  static CPlatformBoard& getinstance();
  // Only the three keys are stored; any other is ignored.
  void set(const std::string& key, const std::string& value);
  // "" for a key that is not on the board.
  std::string get(const std::string& key) const;

 private:
  CPlatformBoard();
  std::map<std::string, std::string> positions;
};
