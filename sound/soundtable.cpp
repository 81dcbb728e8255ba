/*
 * Holds the names from which the sound manager builds its file paths and map keys, and decides how
 * each slot is loaded. effectload judges a slot partly by its number and partly by its name, so
 * the order of the slot table matters as much as its text.
 */
#include "sound/soundtable.h"

#include <cstring>

// Each name is both the .mp3 file's stem and the key that playmusic expects.
const std::array<const char*, SOUND_MUSICCOUNT> SOUND_MUSICTRACKS = {
    "mistery", "warm",   "main_theme", "main_theme_2", "puzzle",     "ending",    "preending",
    "rollercoaster", "rollercoaster_intro", "sala5", "final_boss", "main_menu", "intro",
    "sala1_combat"};

// Inserting or moving a name shifts the indices that other code uses and that effectload tests.
// The list has to fill all 97 places: a shorter one still compiles but ends in null pointers,
// which cannot be turned into strings.
const std::array<const char*, SOUND_SLOTCOUNT> SOUND_SLOTNAMES = {
    "jump",  // 0
    "", "", "", "", "", "", "",  // 1 to 7
    "Bell drum, high", "Big drum", "Evil crack 02", "Evil crack 04",  // 8 to 11
    "Glass break 05, short, dull", "Glass break 07, pop", "Glass break 08, short",  // 12 to 14
    "minion_death", "Plataforma Giratoria 01", "door_open", "Engranaje 02", "Hard hit",  // 15 to 19
    "hit1", "hit2", "Paper turn", "Paper rip fast 02, scratch duct tape", "hit_miss",  // 20 to 24
    "hit_miss2", "boss_hit_miss", "minion_hit_miss", "bury", "unbury",  // 25 to 29
    "pause", "field_disappear", "teleport_move", "Puerta Cerrada 01", "teleport_unbury",  // 30 to 34
    "teleport_bury", "teleport", "change_lights", "Paper shifting", "field_appear",  // 35 to 39
    "evade", "click", "vapor", "powerdown", "powerup",  // 40 to 44
    "blade", "damage", "minion1", "minion2", "minion3",  // 45 to 49
    "minion4", "minion5", "minion6", "minion7", "minion_laugh8",  // 50 to 54
    "minion_laugh9", "minion_laugh10", "minion_laugh12", "", "walk_buried",  // 55 to 59
    "elevator_stop", "minion_victory", "landing", "air_attack", "upward_attack",  // 60 to 64
    "upward_attack2", "final_boss", "boss_death", "hit_to_knockdown", "minion_knockdown1",  // 65 to 69
    "minion_knockdown2", "step_left", "step_right", "steps", "minion_preattack1",  // 70 to 74
    "minion_knockdown_spin", "minion_heavy_hit", "Ketrel_hit_damage", "Ketrel_knockdown1",  // 75 to 78
    "dispensador_recargando", "dispensador_recargando2", "dispensador_recargado",  // 79 to 81
    "counter_long_to_the_back", "counter_long_to_the_front", "counter_short_to_the_back",  // 82 to 84
    "counter", "cuchilla_move", "green_bar_reload", "waterfall", "bubbles",  // 85 to 89
    "minion_stomp", "wind", "hit_inmune_boss", "rumble", "rumble2",  // 90 to 94
    "windy", "end"};  // 95, 96

TEffectLoad effectload(int slot) {
  // Has to precede the table access; the last valid slot is 96.
  if (slot < 0 || slot >= SOUND_SLOTCOUNT) return TEffectLoad::None;
  const char* name = SOUND_SLOTNAMES[slot];
  // Slots 54 to 57 name laughs that are not loaded.
  if (name[0] == '\0' || (slot >= 54 && slot <= 57)) return TEffectLoad::None;
  // minion1 and minion2 go to the random group, so playsound does not find them, while minion3 in
  // slot 49 is an ordinary effect.
  if (slot == 47 || slot == 48) return TEffectLoad::Random;
  // Whole names are compared: "wind" in slot 91 loops, but "windy" in slot 95 falls through and
  // plays once.
  for (const char* looped : {"waterfall", "bubbles", "wind", "steps"})
    if (std::strcmp(name, looped) == 0) return TEffectLoad::Loop;
  return TEffectLoad::Once;
}
