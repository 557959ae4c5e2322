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
// The rubble's second shade: the colour pushed away from its grey (more of
// its hue) and darkened, so even the pale cream keeps a hue in its rubble.
constexpr float kRubbleSaturate = 1.6f;
constexpr float kRubbleShade = 0.84f;

Color Rubble(const Color& c) {
  const float grey = 0.30f * c.r + 0.59f * c.g + 0.11f * c.b;
  auto channel = [&](float v) {
    return std::clamp((grey + (v - grey) * kRubbleSaturate) * kRubbleShade, 0.0f, 1.0f);
  };
  return {channel(c.r), channel(c.g), channel(c.b), 1};
}

Color Faded(const Color& c) {
  return {c.r, c.g, c.b, CityMaterials::kFadedAlpha};
}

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
  // The funnel must stand out from the dark asphalt and from the pale fog
  // alike: a bright, slightly icy shell around a deep indigo core, so one of
  // the two always contrasts with what lies behind, and a hue no building,
  // street or sky has.
  m.funnel = Material::Create("TornadoFunnel", {0.86f, 0.93f, 1.0f, 0.70f});
  m.funnelCore = Material::Create("TornadoCore", {0.24f, 0.20f, 0.52f, 0.85f});
  m.reach = Material::Create("TornadoReach", {0.55f, 0.95f, 1.0f, 0.45f});
  m.marker = Material::Create("SellMarker", {1.0f, 1.0f, 1.0f, 0.8f});
  // Outside the walls: grass with asphalt streets and low blocks in muted
  // tones, none of them a building colour, so nothing there reads as
  // something to break.
  m.outskirtsGround = Material::Create("OutskirtsGround", {0.40f, 0.55f, 0.35f, 1});
  m.outskirtsStreet = Material::Create("OutskirtsStreet", {0.29f, 0.30f, 0.33f, 1});
  m.outskirtsBlocks = {Material::Create("OutskirtsBlock0", {0.64f, 0.69f, 0.76f, 1}),
                       Material::Create("OutskirtsBlock1", {0.72f, 0.67f, 0.60f, 1}),
                       Material::Create("OutskirtsBlock2", {0.58f, 0.65f, 0.60f, 1})};
  int i = 0;
  for (const Color& c : kBuildingColours) {
    const std::string n = std::to_string(i++);
    const Color rubble = Rubble(c);
    m.buildingWhole.push_back(Material::Create("Building" + n, c));
    m.buildingPiece.push_back(Material::Create("BuildingPiece" + n, c));
    m.buildingRubble.push_back(Material::Create("BuildingRubble" + n, rubble));
    m.wholeColours.push_back(c);
    m.pieceColours.push_back(c);
    m.rubbleColours.push_back(rubble);
    for (const auto* solid : {&m.buildingWhole, &m.buildingPiece, &m.buildingRubble}) {
      const auto& material = solid->back();
      m.fades.push_back(
          {material, Material::Create(material->name() + "Faded", Faded(material->color()))});
    }
  }
  return m;
}

const std::shared_ptr<Platform::Material>& CityMaterials::WholeFor(std::int32_t power) const {
  return buildingWhole[Step(power, buildingWhole.size())];
}

const std::shared_ptr<Platform::Material>& CityMaterials::PieceFor(std::int32_t power) const {
  return buildingPiece[Step(power, buildingPiece.size())];
}

const std::shared_ptr<Platform::Material>& CityMaterials::RubbleFor(std::int32_t power) const {
  return buildingRubble[Step(power, buildingRubble.size())];
}

std::shared_ptr<Platform::Material> CityMaterials::FadedOf(const Platform::Material* solid) const {
  for (const Fade& f : fades) {
    if (f.solid.get() == solid) return f.faded;
  }
  return nullptr;
}

}  // namespace Content
