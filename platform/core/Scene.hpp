#pragma once
#include <string>

namespace Platform {

// A scene: a named set of root objects. The World keeps one persistent scene
// ("Permanent") whose objects survive LoadScene, and one active scene.
struct Scene {
  std::string name;
  int handle = -1;
  bool IsValid() const { return handle >= 0; }
  bool operator==(const Scene& o) const { return handle == o.handle; }
};

}  // namespace Platform
