// The global script functions that report, steer the game's flow, set the look
// of the world, play sounds and drive the HUD. Each reaches the managers
// through their single instances; most report one line on the console, green
// for "<OK> " lines, red for "<FAILED> " lines, yellow for write. Lua reaches
// them by the same names (the script interface registers them); the game
// calls a few of them too (the in-level state starts every level dark through
// fadeinstantly).
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx_math.h"

namespace scriptfunctions {

// Reporting (the conversions itos and ftos are the game's own, core/numbertext.h).
void write(const std::string& text);
// Shown on the next frame's overlay, once, in opaque white at the top right.
void print(const std::string& text, int height, const std::string& face);

// Flow.
int exec(const std::string& name);
void delay(const std::string& chunk, unsigned long ms);
unsigned int getlevel();
// Rooms 0 to 9; any other room is reported and gives the origin.
D3DXVECTOR3 getwarppoint(int room);
void warp(unsigned int room);
void nextroom();
void youwin();
// The yaw arrives in degrees.
void savecheckpoint(const D3DXVECTOR3& position, float yaw, float life, float special, int camera);

// Debug switches of the world.
void togshaders();
void togstats();
void togscene();
void togenemies(int room);
void explodeallminions();

// The look of the world.
void setfogcolor(const D3DXVECTOR3& color);
void setfogcolorinstantly(const D3DXVECTOR3& color);
void setfognearfar(float nearby, float faraway);
void setglowfogcolor(const D3DXVECTOR3& color);
void setglowfogcolorinstantly(const D3DXVECTOR3& color);
void setglowfognearfar(float nearby, float faraway);
void setambientlightcolor(const D3DXVECTOR3& color);
void setlightsintensity(float factor);
void setcolorcor(const D3DXVECTOR3& color);
void setscreenluminosity(float luminosity);
void fade(float luminosity);
void fadeinstantly(float luminosity);
// Part of the interface; it changes nothing.
void activatePS(const std::string& name);

// Sound and music.
void playsound(const std::string& name);
void pausesound(const std::string& name);
void playmusic(const std::string& name);
void setmusiclevel(float factor);

// HUD.
void showhud();
void hidehud();
void showrollercoasterhud();
void hiderollercoasterhud();
void showtips();
void hidetips();
// "combat", "lever", "flower" or "other"; any other kind does nothing.
void addtips(const std::string& kind);

}  // namespace scriptfunctions
