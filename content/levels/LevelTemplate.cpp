#include "content/levels/LevelTemplate.hpp"

#include "game/levels/GameLevelActor.hpp"
#include "platform/core/World.hpp"

namespace Content {

Platform::Template LevelTemplate::Make(std::shared_ptr<const LevelFile> file) {
  std::string name = file->templateName;
  return Platform::Template(
      std::move(name), [file](Platform::World& world) -> Platform::GameObject& {
        Platform::GameObject& root = world.CreateGameObject(file->templateName);
        auto& actor = root.AddComponent<Game::Actors::GameLevelActor>();
        actor.IsTutorialLevel = file->IsTutorialLevel;
        actor.IsDarkLevel = file->IsDarkLevel;
        actor.BuildingCount = file->BuildingCount;
        return root;
      });
}

}  // namespace Content
