#pragma once
// One building of a city, from its entry in the level file:
//
//   "Building <i>"  at the footprint centre, tag "Building": the Building
//                   actor (buildingPower from the file) and a static
//                   trigger box around the whole building, which the tornado
//                   touches to break it open (a trigger, so the pieces that
//                   fall inside it are not pushed out).
//     "Whole"       the intact model: one box the building's size.
//     "Pieces"      the piece model, hidden until the building breaks open:
//                   the building cut into the file's grid of pieces.
//       "Piece x,y,z"  tag "BuildingPiece": a kinematic rigid body, a mesh
//                   collider (on) and a box collider (off until it rests),
//                   the BuildingPiece, and a cube drawn a little inside its
//                   cell so the cut shows and neighbours never start
//                   interpenetrating when they fall. The cubes are the
//                   building's rubble: its own colour and a deeper shade of
//                   it in a checker, each tilted a few degrees.
//       "Debris"    a burst of chips in the building's colour, played each
//                   time the piece model is shown (the moment it breaks).
//     "PowerLabel"  a world text over the roof: the Power level the building
//                   needs, shown by BuildingShading while it is too strong.
// Pieces keep scale 1 (the collected piece's flight scales it back to 1);
// their size sits on the colliders and the drawn cube.
#include "content/levels/CityLayout.hpp"
#include "content/templates/CityMaterials.hpp"

namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace Game::Actors {
class Building;
}

namespace Content {

class BuildingTemplate {
 public:
  static constexpr const char* kBuildingTag = "Building";
  static constexpr const char* kPieceTag = "BuildingPiece";
  // Share of a cell that a piece fills.
  static constexpr float kPieceFill = 0.94f;
  static constexpr float kPieceMass = 1.0f;
  // The largest tilt of a piece's drawn cube, degrees.
  static constexpr float kRubbleTilt = 5.0f;
  // Warm white: it reads over grey roofs, asphalt and fog alike.
  static constexpr Platform::Color kLabelColour{1.0f, 0.93f, 0.72f, 1.0f};

  static Game::Actors::Building& Build(Platform::World& world, Platform::Transform& parent,
                                       int index, const CityLayout::Building& entry,
                                       const CityMaterials& looks);
};

}  // namespace Content
