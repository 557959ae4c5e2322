#include "content/templates/CityMaterials.hpp"

#include <algorithm>
#include <string>

#include "platform/camera/Color.hpp"

namespace Content {

namespace {

using Platform::Color;
using Platform::Material;

// One colour per Power level a building asks for (power 10 and below is what
// a new tornado breaks, each further 10 one more level): pale cream, then
// warmer and darker through yellow, orange and red to purple and slate, so
// the deeper the colour, the more Power the building wants.
const Color kBuildingColours[] = {
    {0.96f, 0.93f, 0.84f, 1},  // 10
    {0.98f, 0.84f, 0.42f, 1},  // 20
    {0.97f, 0.66f, 0.27f, 1},  // 30
    {0.93f, 0.48f, 0.22f, 1},  // 40
    {0.86f, 0.32f, 0.25f, 1},  // 50
    {0.74f, 0.20f, 0.27f, 1},  // 60
    {0.62f, 0.18f, 0.40f, 1},  // 70
    {0.49f, 0.22f, 0.55f, 1},  // 80
    {0.35f, 0.27f, 0.60f, 1},  // 90
    {0.25f, 0.28f, 0.50f, 1},  // 100
    {0.20f, 0.21f, 0.29f, 1},  // 110 and above
};
constexpr float kPieceShade = 0.85f;

std::size_t Step(std::int32_t power, std::size_t count) {
  // 10 and below is the first step: what Power level 0 breaks.
  const std::int32_t step = power <= 0 ? 0 : (power - 1) / 10;
  return std::min<std::size_t>(static_cast<std::size_t>(step), count - 1);
}

}  // namespace

CityMaterials CityMaterials::Make() {
  CityMaterials m;
  // Asphalt between the blocks, grass lots under the buildings: the streets
  // are what is left between the lots.
  m.ground = Material::Create("Ground", {0.27f, 0.28f, 0.31f, 1});
  m.lot = Material::Create("Lot", {0.42f, 0.62f, 0.33f, 1});
  m.wall = Material::Create("BoundaryWall", {0.60f, 0.60f, 0.64f, 1});
  m.sellArea = Material::Create("SellArea", {0.99f, 0.80f, 0.16f, 1});
  m.sellPoint = Material::Create("SellPoint", {0.95f, 0.50f, 0.08f, 1});
  m.upgradeArea = Material::Create("UpgradeArea", {0.22f, 0.58f, 0.98f, 1});
  m.converterBody = Material::Create("ConverterBody", {0.18f, 0.40f, 0.72f, 1});
  m.converterCylinder = Material::Create("ConverterCylinder", {0.82f, 0.84f, 0.88f, 1});
  // The funnel is seen through: a pale grey shell of wind around a darker
  // core, and the pieces it carries show inside.
  m.funnel = Material::Create("TornadoFunnel", {0.80f, 0.82f, 0.86f, 0.72f});
  m.funnelCore = Material::Create("TornadoCore", {0.58f, 0.60f, 0.66f, 0.75f});
  m.marker = Material::Create("SellMarker", {1.0f, 1.0f, 1.0f, 0.8f});
  int i = 0;
  for (const Color& c : kBuildingColours) {
    const std::string n = std::to_string(i++);
    const Color piece{c.r * kPieceShade, c.g * kPieceShade, c.b * kPieceShade, 1};
    m.buildingWhole.push_back(Material::Create("Building" + n, c));
    m.buildingPiece.push_back(Material::Create("BuildingPiece" + n, piece));
    m.wholeColours.push_back(c);
    m.pieceColours.push_back(piece);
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
