// The checkpoint record of a level and the writer of the save-game file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx_math.h"

class CSaveGame {
 public:
  static constexpr const char* defaultpath = ".\\data\\config\\savegame.xml";

  explicit CSaveGame(const std::string& path = defaultpath);

  // Stores the checkpoint with the in-level state's level index and rewrites
  // the file. The previous save survives a failed write, which is reported to
  // the debug output; the record in memory holds the new checkpoint either way.
  void save(const D3DXVECTOR3& position, float yaw, float life, float special, int camera);

  int getlevel() const { return level; }
  const D3DXVECTOR3& getposition() const { return position; }
  float getyaw() const { return yaw; }
  float getlife() const { return life; }
  float getspecial() const { return special; }
  // The camera that the return to the checkpoint switches to; never written to the file.
  int getcamera() const { return camera; }

  // The file's text for the record as it stands.
  std::string text() const;

 private:
  int32_t level = 0;
  D3DXVECTOR3 position;
  float yaw = 0;
  float life = 0;
  float special = 0;
  int32_t camera = 0;
  std::string path;
};
