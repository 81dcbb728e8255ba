// An ordered map from a name to a resource that the cache owns: the common
// body of the texture, model, mesh and collision-mesh caches. Free is how a
// resource is let go (delete for the game's own records, Release for device
// resources).
#pragma once

#include <map>
#include <string>

template <class T, void (*Free)(T*)>
class TNamedCache {
 public:
  TNamedCache() = default;
  ~TNamedCache() { releaseall(); }
  TNamedCache(const TNamedCache&) = delete;
  TNamedCache& operator=(const TNamedCache&) = delete;

  bool has(const std::string& name) const { return items.count(name) != 0; }
  // The resource under the name, or null (also for a name that holds null).
  T* find(const std::string& name) const {
    auto it = items.find(name);
    return it == items.end() ? nullptr : it->second;
  }
  // Stores the resource under a name that is not in the cache yet.
  T* store(const std::string& name, T* resource) {
    items[name] = resource;
    return resource;
  }
  void releaseall() {
    for (auto& item : items)
      if (item.second) Free(item.second);
    items.clear();
  }
  size_t size() const { return items.size(); }

 private:
  std::map<std::string, T*> items;
};

template <class T>
void deleteresource(T* resource) {
  delete resource;
}
