/*
 * Keeps the latest checkpoint in memory and writes it out as a small XML text. save fills the
 * record first, since text builds the file from the members, and then hands the text to
 * replacefile.
 */
#include "app/savegame.h"

#include <locale>
#include <sstream>

#include "core/debugprint.h"
#include "core/filereplace.h"
#include "app/gsengine.h"

CSaveGame::CSaveGame(const std::string& path_) : path(path_) {}

std::string CSaveGame::text() const {
  // The stream's default formatting: six significant digits, no trailing zeros.
  std::ostringstream s;
  // The classic locale keeps the decimal point a dot whatever the global locale is.
  s.imbue(std::locale::classic());
  s << "<savegame level=\"" << level << "\">\n";
  s << "\t<rebirth position=\"" << position.x << " " << position.y << " " << position.z << "\" yaw=\""
    << yaw << "\" />\n";
  s << "\t<player life=\"" << life << "\" special=\"" << special << "\" />\n";
  s << "</savegame>\n";
  return s.str();
}

void CSaveGame::save(const D3DXVECTOR3& position_, float yaw_, float life_, float special_,
                     int camera_) {
  position = position_;
  yaw = yaw_;
  life = life_;
  special = special_;
  camera = camera_;
  level = GSEngine::getinstance().level;
  if (!replacefile(path, text())) debugprint("The save game could not be written to " + path + "\n");
}
