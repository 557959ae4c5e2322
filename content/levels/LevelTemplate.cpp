/*
 * Makes the recipe that builds a level from its file. Make captures the file and one Shared record
 * in a function; each run of that function creates a new root, sets up its level actor and lets
 * BuildCity add the city below it. The materials and the bill template are made once per call of
 * Make and reused by every build of that template. The piece budget is applied in two places, to
 * the buildings built and to the actor's count, and the two must agree.
 */
#include "content/levels/LevelTemplate.hpp"

#include "content/levels/CityCheck.hpp"
#include "content/templates/BuildingTemplate.hpp"
#include "content/templates/CityMaterials.hpp"
#include "content/templates/GroundTemplate.hpp"
#include "content/templates/MoneyTemplate.hpp"
#include "content/templates/SellingTemplate.hpp"
#include "content/templates/TornadoTemplate.hpp"
#include "game/city/BuildingPlacer.hpp"
#include "game/city/ProgressActor.hpp"
#include "game/economy/MoneyConverter.hpp"
#include "game/levels/GameLevelActor.hpp"
#include "platform/core/World.hpp"

namespace Content {

namespace {

// What every build of one template shares: its materials and the bill
// template.
struct Shared {
  CityMaterials looks = CityMaterials::Make();
  Platform::Template bill = MoneyTemplate::Make();
};

void BuildCity(Platform::World& world, Platform::Transform& root, const CityLayout& city,
               const Shared& shared) {
  GroundTemplate::BuildGround(world, root, city, shared.looks);
  GroundTemplate::BuildWalls(world, root, city, shared.looks);
  Platform::GameObject& buildings = world.CreateGameObject("Buildings", &root);
  buildings.AddComponent<BuildingPlacer>();
  // Past the piece budget the rest is left out (CityCheck reports it).
  const std::size_t built = CityCheck::BuildingsWithinBudget(city);
  // The building's number is its index in the file's list, so cutting to the budget drops
  // buildings from the end and leaves the earlier numbers unchanged.
  for (std::size_t i = 0; i < built; ++i) {
    BuildingTemplate::Build(world, buildings.transform(), static_cast<int>(i), city.buildings[i],
                            shared.looks);
  }
  // Must come before the sell area, which takes a reference to this converter.
  MoneyConverter& converter =
      SellingTemplate::BuildConverter(world, root, city, shared.bill, shared.looks);
  SellingTemplate::BuildSellArea(world, root, city, converter, shared.looks);
  if (city.upgradeArea) {
    SellingTemplate::BuildUpgradeArea(world, root, *city.upgradeArea, shared.looks);
  }
  TornadoTemplate::Build(world, root, city.tornadoStart, shared.looks);
  world.CreateGameObject("Progress", &root).AddComponent<Game::Actors::ProgressActor>();
}

}  // namespace

Platform::Template LevelTemplate::Make(std::shared_ptr<const LevelFile> file) {
  std::string name = file->templateName;
  auto shared = std::make_shared<const Shared>();
  return Platform::Template(
      std::move(name), [file, shared](Platform::World& world) -> Platform::GameObject& {
        Platform::GameObject& root = world.CreateGameObject(file->templateName);
        auto& actor = root.AddComponent<Game::Actors::GameLevelActor>();
        actor.IsTutorialLevel = file->IsTutorialLevel;
        actor.IsDarkLevel = file->IsDarkLevel;
        actor.BuildingCount = file->BuildingCount;
        // The progress total counts what stands, so a city cut to the piece
        // budget can still be finished.
        const auto built = static_cast<std::int32_t>(CityCheck::BuildingsWithinBudget(file->city));
        // The file's own BuildingCount stands unless the budget cuts the list. With 500 buildings
        // listed and 420 within the budget, the count becomes 420; left at 500 it would wait for
        // buildings that were not built.
        if (built < static_cast<std::int32_t>(file->city.buildings.size())) {
          actor.BuildingCount = built;
        }
        BuildCity(world, root.transform(), file->city, *shared);
        return root;
      });
}

}  // namespace Content
