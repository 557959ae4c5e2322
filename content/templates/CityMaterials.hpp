#pragma once
// The shared look of a city: one material per kind of surface, made once per
// level template and shared by everything drawn with it, so the renderer
// batches equal meshes into one instanced draw.
//
// Buildings are coloured by the power they need: pale for what a new tornado
// breaks, warmer and darker with every Power level they ask for, so a player
// sees at a glance what is within reach and what is still too strong.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Material.hpp"

namespace Content {

struct CityMaterials {
  std::shared_ptr<Platform::Material> ground;
  std::shared_ptr<Platform::Material> lot;  // the grass under each building
  std::shared_ptr<Platform::Material> wall;
  std::shared_ptr<Platform::Material> sellArea;
  std::shared_ptr<Platform::Material> sellPoint;
  std::shared_ptr<Platform::Material> upgradeArea;
  std::shared_ptr<Platform::Material> converterBody;
  std::shared_ptr<Platform::Material> converterCylinder;
  std::shared_ptr<Platform::Material> funnel;
  std::shared_ptr<Platform::Material> funnelCore;
  std::shared_ptr<Platform::Material> marker;
  // By Power level asked for ((power - 1) / 10, clamped to the last entry): intact walls and
  // the pieces they are cut into (a shade darker, so the cut shows).
  std::vector<std::shared_ptr<Platform::Material>> buildingWhole;
  std::vector<std::shared_ptr<Platform::Material>> buildingPiece;
  // Their own colours, which the materials show while the tornado is strong
  // enough (BuildingShading greys them out otherwise).
  std::vector<Platform::Color> wholeColours;
  std::vector<Platform::Color> pieceColours;

  static CityMaterials Make();

  const std::shared_ptr<Platform::Material>& WholeFor(std::int32_t power) const;
  const std::shared_ptr<Platform::Material>& PieceFor(std::int32_t power) const;
};

}  // namespace Content
