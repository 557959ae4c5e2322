#pragma once
// Templates: named recipes that build a fresh object hierarchy.
//
// A recipe is a function that creates the hierarchy's objects in a World and
// returns its root. Code builders and data files (read into a builder) are
// both recipes. World::Spawn runs a recipe as one activation batch: all
// creation callbacks of the new objects run after the whole hierarchy exists,
// in execution order, then the enable callbacks.
#include <functional>
#include <memory>
#include <string>

namespace Platform {

class GameObject;
class World;

class Template {
 public:
  using Builder = std::function<GameObject&(World&)>;

  Template() = default;
  Template(std::string name, Builder build)
      : recipe_(std::make_shared<const Recipe>(Recipe{std::move(name), std::move(build)})) {}

  // The template's own name (not the name of its instances).
  const std::string& name() const {
    static const std::string none;
    return recipe_ ? recipe_->name : none;
  }
  explicit operator bool() const { return recipe_ != nullptr; }
  bool operator==(const Template& o) const { return recipe_ == o.recipe_; }

 private:
  friend class World;
  struct Recipe {
    std::string name;
    Builder build;
  };
  std::shared_ptr<const Recipe> recipe_;
};

}  // namespace Platform
