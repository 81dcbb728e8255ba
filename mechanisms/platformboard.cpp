// The platform board: three fixed keys, each "" until a platform's init
// writes its starting position.
#include "mechanisms/platformboard.h"

CPlatformBoard::CPlatformBoard() : positions{{"platformA", ""}, {"platformB", ""}, {"platformC", ""}} {}

CPlatformBoard& CPlatformBoard::getinstance() {
  static CPlatformBoard board;
  return board;
}

void CPlatformBoard::set(const std::string& key, const std::string& value) {
  auto it = positions.find(key);
  if (it != positions.end()) it->second = value;
}

std::string CPlatformBoard::get(const std::string& key) const {
  auto it = positions.find(key);
  return it == positions.end() ? std::string() : it->second;
}
