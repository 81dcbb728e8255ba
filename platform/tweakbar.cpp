// The tuning bars' own record: bars, their rows and the attributes of their
// definition strings. The drawing and the input are in imgui/.
#include "platform/tweakbar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/imgui/tweakbar_imgui.h"

namespace {

// Holds plain pointers into the bars that owned keeps alive, so a bar must enter and leave both
// lists together.
std::vector<TwBar*> bars;
std::vector<std::unique_ptr<TwBar>> owned;

// key=value pairs; a value is 'quoted' (spaces allowed) or runs to the next space.
std::map<std::string, std::string> attributes(const std::string& text, std::string* first) {
  std::map<std::string, std::string> out;
  size_t i = 0;
  // With first null, bare words are skipped; otherwise the first one is stored there and later
  // ones are dropped. " Bar size='200 320' " gives first "Bar" and size "200 320".
  bool named = first == nullptr;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    size_t key = i;
    while (i < text.size() && text[i] != '=' && text[i] != ' ') ++i;
    std::string name = text.substr(key, i - key);
    if (i >= text.size() || text[i] == ' ') {
      if (!named) *first = name;
      named = true;
      continue;
    }
    ++i;  // '='
    std::string value;
    if (i < text.size() && text[i] == '\'') {
      size_t end = text.find('\'', i + 1);
      // A missing closing quote takes the rest of the text; i then ends one past the size, which
      // the bounds checks above tolerate.
      if (end == std::string::npos) end = text.size();
      value = text.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      size_t end = text.find(' ', i);
      if (end == std::string::npos) end = text.size();
      value = text.substr(i, end - i);
      i = end;
    }
    // A repeated key keeps its last value.
    out[name] = value;
  }
  return out;
}

// NaN marks an absent key, so test it with isnan, not ==. A value that is present but not numeric
// gives 0.
float number(const std::map<std::string, std::string>& a, const char* key) {
  auto it = a.find(key);
  return it == a.end() ? NAN : std::strtof(it->second.c_str(), nullptr);
}

// Completes its own copy of the row from the definition and appends it. Appending can move the
// bar's rows in memory, so don't keep pointers to them across calls.
int addrow(TwBar* bar, TwRow row, const char* definition) {
  if (!bar) return 0;
  row.definition = definition ? definition : "";
  const std::map<std::string, std::string> a = attributes(row.definition, nullptr);
  row.group = a.count("group") ? a.at("group") : "";
  row.label = a.count("label") ? a.at("label") : row.name;
  row.help = a.count("help") ? a.at("help") : "";
  row.min = number(a, "min");
  row.max = number(a, "max");
  row.step = number(a, "step");
  bar->rows.push_back(row);
  return 1;
}

}  // namespace

// Without a drawing device the bars are still made, so the level runs as with them.
int TwInit(TwGraphAPI, void* device) {
  twimgui::start(device);
  return 1;
}

int TwTerminate() {
  twimgui::stop();
  bars.clear();
  owned.clear();
  return 1;
}

int TwWindowSize(int width, int height) {
  twimgui::resize(width, height);
  return 1;
}

// Each bar is allocated separately, so its address stays valid while the lists grow. Duplicate
// names are accepted.
TwBar* TwNewBar(const char* name) {
  owned.push_back(std::make_unique<TwBar>());
  TwBar* bar = owned.back().get();
  bar->name = name ? name : "";
  bar->label = bar->name;
  bars.push_back(bar);
  return bar;
}

// Looks the pointer up before using it, so null or an unlisted bar gives 0.
int TwDeleteBar(TwBar* bar) {
  for (size_t i = 0; i < bars.size(); ++i)
    if (bars[i] == bar) {
      bars.erase(bars.begin() + static_cast<long>(i));
      for (size_t j = 0; j < owned.size(); ++j)
        if (owned[j].get() == bar) owned.erase(owned.begin() + static_cast<long>(j));
      return 1;
    }
  return 0;
}

int TwDefine(const char* definition) {
  if (!definition) return 0;
  std::string name;
  const std::map<std::string, std::string> a = attributes(definition, &name);
  TwBar* bar = nullptr;
  // The search runs to the end, so among bars of the same name the newest is changed.
  for (TwBar* b : bars)
    if (b->name == name) bar = b;
  if (!bar) return 0;
  // Only the first non-empty definition is kept as text, but the attributes of later ones still
  // apply below.
  if (bar->definition.empty()) bar->definition = definition;
  if (a.count("label")) bar->label = a.at("label");
  // Numbers are read in order: "40" sets x to 40 and leaves y as it was.
  if (a.count("position")) std::sscanf(a.at("position").c_str(), "%d %d", &bar->x, &bar->y);
  if (a.count("size")) std::sscanf(a.at("size").c_str(), "%d %d", &bar->width, &bar->height);
  // Any value but "true" or "1" hides the bar.
  if (a.count("visible")) bar->visible = a.at("visible") == "true" || a.at("visible") == "1";
  return 1;
}

namespace {

// Only the variable's address is stored, so the variable must outlive the row.
int addvariable(TwBar* bar, const char* name, TwType type, void* variable, const char* definition, bool readonly) {
  TwRow row;
  row.name = name ? name : "";
  row.type = type;
  row.variable = variable;
  row.readonly = readonly;
  return addrow(bar, row, definition);
}

}  // namespace

int TwAddVarRW(TwBar* bar, const char* name, TwType type, void* variable, const char* definition) {
  return addvariable(bar, name, type, variable, definition, false);
}

int TwAddVarRO(TwBar* bar, const char* name, TwType type, void* variable, const char* definition) {
  return addvariable(bar, name, type, variable, definition, true);
}

// The row's type stays TW_TYPE_UNDEF and its variable null; the button flag tells it apart.
int TwAddButton(TwBar* bar, const char* name, TwButtonCallback callback, void* clientdata, const char* definition) {
  TwRow row;
  row.name = name ? name : "";
  row.button = true;
  row.callback = callback;
  row.clientdata = clientdata;
  return addrow(bar, row, definition);
}

int TwDraw() {
  twimgui::draw(bars);
  return 1;
}

// The messages listed first return 0 before reaching twimgui, which gets the others even when no
// bar is visible, with shown false.
int TwEventWin(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return 0;
    default:
      break;
  }
  bool shown = false;
  for (TwBar* b : bars) shown = shown || b->visible;
  return twimgui::event(message, wParam, lParam, shown) ? 1 : 0;
}

int TwCapturesInput() { return twimgui::capturing() ? 1 : 0; }

// This is the live list: creating or deleting a bar while iterating over it invalidates the
// iterators.
const std::vector<TwBar*>& TwBars() { return bars; }
bool TwDrawing() { return twimgui::running(); }
