/*
 * Translates between SDL scancodes and Win32 virtual-key codes in both directions. One list of
 * pairs, built at first use, serves both: the way to Win32 searches it, and the way back reads a
 * table of 256 entries made from it. The pairs tell left and right Shift, Control and Alt apart,
 * and each direction adds the generic codes in its own way.
 */
#include "platform/sdl/keymap_sdl.h"

#include <array>

#include "platform/win32.h"

namespace {

struct KeyPair {
  SDL_Scancode code;
  int vk;
};

std::vector<KeyPair> buildPairs() {
  std::vector<KeyPair> pairs;
  // Letters run in order in both sets, so one offset serves: i = 2 pairs SDL_SCANCODE_C with 'C'.
  for (int i = 0; i < 26; ++i) pairs.push_back({SDL_Scancode(SDL_SCANCODE_A + i), 'A' + i});
  // Zero stands apart because SDL places it after 9, while the character codes start with it; the
  // keypad digits below differ in the same way.
  pairs.push_back({SDL_SCANCODE_0, '0'});
  for (int i = 0; i < 9; ++i) pairs.push_back({SDL_Scancode(SDL_SCANCODE_1 + i), '1' + i});
  for (int i = 0; i < 12; ++i) pairs.push_back({SDL_Scancode(SDL_SCANCODE_F1 + i), VK_F1 + i});
  pairs.push_back({SDL_SCANCODE_KP_0, VK_NUMPAD0});
  for (int i = 0; i < 9; ++i) pairs.push_back({SDL_Scancode(SDL_SCANCODE_KP_1 + i), VK_NUMPAD0 + 1 + i});
  // Return and keypad Enter share VK_RETURN, so that code leads back to two scancodes.
  const KeyPair fixed[] = {
      {SDL_SCANCODE_BACKSPACE, VK_BACK},   {SDL_SCANCODE_TAB, VK_TAB},
      {SDL_SCANCODE_RETURN, VK_RETURN},    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {SDL_SCANCODE_LSHIFT, VK_LSHIFT},    {SDL_SCANCODE_RSHIFT, VK_RSHIFT},
      {SDL_SCANCODE_LCTRL, VK_LCONTROL},   {SDL_SCANCODE_RCTRL, VK_RCONTROL},
      {SDL_SCANCODE_LALT, VK_LMENU},       {SDL_SCANCODE_RALT, VK_RMENU},
      {SDL_SCANCODE_PAUSE, VK_PAUSE},      {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
      {SDL_SCANCODE_ESCAPE, VK_ESCAPE},    {SDL_SCANCODE_SPACE, VK_SPACE},
      {SDL_SCANCODE_PAGEUP, VK_PRIOR},     {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
      {SDL_SCANCODE_END, VK_END},          {SDL_SCANCODE_HOME, VK_HOME},
      {SDL_SCANCODE_LEFT, VK_LEFT},        {SDL_SCANCODE_UP, VK_UP},
      {SDL_SCANCODE_RIGHT, VK_RIGHT},      {SDL_SCANCODE_DOWN, VK_DOWN},
      {SDL_SCANCODE_INSERT, VK_INSERT},    {SDL_SCANCODE_DELETE, VK_DELETE},
      {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_PLUS, VK_ADD},
      {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
      {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},     {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
      {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},      {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
      {SDL_SCANCODE_MINUS, VK_OEM_MINUS},      {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
      {SDL_SCANCODE_SLASH, VK_OEM_2},          {SDL_SCANCODE_GRAVE, VK_OEM_3},
      {SDL_SCANCODE_BACKSLASH, VK_OEM_5},      {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
  };
  pairs.insert(pairs.end(), std::begin(fixed), std::end(fixed));
  return pairs;
}

const std::vector<KeyPair>& pairs() {
  static const std::vector<KeyPair> all = buildPairs();
  return all;
}

}  // namespace

int sdl_scancode_to_vk(SDL_Scancode code) {
  for (const KeyPair& p : pairs())
    if (p.code == code) {
      // Messages carry the generic Shift, Control and Alt codes, as Win32's do.
      if (p.vk == VK_LSHIFT || p.vk == VK_RSHIFT) return VK_SHIFT;
      if (p.vk == VK_LCONTROL || p.vk == VK_RCONTROL) return VK_CONTROL;
      if (p.vk == VK_LMENU || p.vk == VK_RMENU) return VK_MENU;
      return p.vk;
    }
  // Callers take 0 as a key without a code and send no message for it.
  return 0;
}

const std::vector<SDL_Scancode>& sdl_vk_to_scancodes(int virtualKey) {
  static const std::array<std::vector<SDL_Scancode>, 256> table = [] {
    std::array<std::vector<SDL_Scancode>, 256> t;
    // Codes are appended, not assigned, so that a virtual key can gather several physical keys.
    for (const KeyPair& p : pairs()) t[p.vk & 0xFF].push_back(p.code);
    // No pair carries the three generic codes, so their entries would stay empty without these
    // lines.
    t[VK_SHIFT] = {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT};
    t[VK_CONTROL] = {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL};
    t[VK_MENU] = {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT};
    return t;
  }();
  // The mask keeps the index within the table, and a code without keys gives an empty list. The
  // reference stays valid because the table is static.
  return table[virtualKey & 0xFF];
}
