#include "content/templates/CityMaterials.hpp"

#include <algorithm>
#include <string>

#include "platform/camera/Color.hpp"

namespace Content {

namespace {

using Platform::Color;
using Platform::Material;

// Power 0-10, 11-20, 21-30, ...: sand, ochre, brick, wine, slate.
const Color kBuildingColours[] = {{0.93f, 0.89f, 0.78f, 1},
                                  {0.90f, 0.70f, 0.38f, 1},
                                  {0.78f, 0.40f, 0.28f, 1},
                                  {0.55f, 0.22f, 0.30f, 1},
                                  {0.35f, 0.35f, 0.45f, 1}};
constexpr float kPieceShade = 0.85f;

std::size_t Step(std::int32_t power, std::size_t count) {
  // 10 and below is the first step: what Power level 0 breaks.
  const std::int32_t step = power <= 0 ? 0 : (power - 1) / 10;
  return std::min<std::size_t>(static_cast<std::size_t>(step), count - 1);
}

}  // namespace

CityMaterials CityMaterials::Make() {
  CityMaterials m;
  m.ground = Material::Create("Ground", {0.42f, 0.58f, 0.36f, 1});
  m.wall = Material::Create("BoundaryWall", {0.55f, 0.55f, 0.58f, 1});
  m.sellArea = Material::Create("SellArea", {0.98f, 0.80f, 0.20f, 1});
  m.sellPoint = Material::Create("SellPoint", {0.95f, 0.55f, 0.10f, 1});
  m.upgradeArea = Material::Create("UpgradeArea", {0.30f, 0.60f, 0.95f, 1});
  m.converterBody = Material::Create("ConverterBody", {0.25f, 0.45f, 0.70f, 1});
  m.converterCylinder = Material::Create("ConverterCylinder", {0.80f, 0.82f, 0.85f, 1});
  m.funnel = Material::Create("TornadoFunnel", {0.72f, 0.76f, 0.82f, 0.75f});
  m.funnelCore = Material::Create("TornadoCore", {0.55f, 0.58f, 0.66f, 0.9f});
  m.marker = Material::Create("SellMarker", {1.0f, 1.0f, 1.0f, 0.8f});
  int i = 0;
  for (const Color& c : kBuildingColours) {
    const std::string n = std::to_string(i++);
    m.buildingWhole.push_back(Material::Create("Building" + n, c));
    m.buildingPiece.push_back(Material::Create(
        "BuildingPiece" + n, {c.r * kPieceShade, c.g * kPieceShade, c.b * kPieceShade, 1}));
  }
  return m;
}

const std::shared_ptr<Platform::Material>& CityMaterials::WholeFor(std::int32_t power) const {
  return buildingWhole[Step(power, buildingWhole.size())];
}

const std::shared_ptr<Platform::Material>& CityMaterials::PieceFor(std::int32_t power) const {
  return buildingPiece[Step(power, buildingPiece.size())];
}

}  // namespace Content
