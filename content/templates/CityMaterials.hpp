#pragma once
// The shared look of a city: one material per kind of surface, made once per
// level template and shared by everything drawn with it, so the renderer
// batches equal meshes into one instanced draw.
//
// Buildings are coloured by the power they need: pale for what a new tornado
// breaks, warmer and darker with every Power level they ask for, so a player
// sees at a glance what is within reach and what is still too strong. A
// building broken open keeps its colour: its pieces are the rubble of that
// building in two shades of its own hue, never a grey that would read as
// "too strong".
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Material.hpp"

namespace Content {

struct CityMaterials {
  // How much of a building shows while it stands between the camera and the
  // tornado (BuildingFade): enough to keep the street readable, little
  // enough that the funnel shows through.
  static constexpr float kFadedAlpha = 0.28f;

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
  std::shared_ptr<Platform::Material> reach;  // the ring on the ground the tornado catches in
  std::shared_ptr<Platform::Material> marker;
  // The land beyond the walls, drawn only: its ground, streets and blocks.
  std::shared_ptr<Platform::Material> outskirtsGround;
  std::shared_ptr<Platform::Material> outskirtsStreet;
  std::vector<std::shared_ptr<Platform::Material>> outskirtsBlocks;
  // By Power level asked for ((power - 1) / 10, clamped to the last entry):
  // intact walls, and the two shades of rubble they are cut into (the
  // building's own colour and a deeper one, alternating, so the cut shows).
  std::vector<std::shared_ptr<Platform::Material>> buildingWhole;
  std::vector<std::shared_ptr<Platform::Material>> buildingPiece;
  std::vector<std::shared_ptr<Platform::Material>> buildingRubble;
  // Their own colours, which the materials show while the tornado is strong
  // enough (BuildingShading greys them out otherwise).
  std::vector<Platform::Color> wholeColours;
  std::vector<Platform::Color> pieceColours;
  std::vector<Platform::Color> rubbleColours;
  // Each building material with its see-through twin (kFadedAlpha), which
  // BuildingFade swaps in while a building hides the tornado.
  struct Fade {
    std::shared_ptr<Platform::Material> solid, faded;
  };
  std::vector<Fade> fades;

  static CityMaterials Make();

  const std::shared_ptr<Platform::Material>& WholeFor(std::int32_t power) const;
  const std::shared_ptr<Platform::Material>& PieceFor(std::int32_t power) const;
  const std::shared_ptr<Platform::Material>& RubbleFor(std::int32_t power) const;
  // The see-through twin of a building material, or null for any other.
  std::shared_ptr<Platform::Material> FadedOf(const Platform::Material* solid) const;
};

}  // namespace Content
