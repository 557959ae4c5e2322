#include "content/levels/CityCheck.hpp"

#include <cmath>
#include <string>

#include "content/loading/ContentReader.hpp"
#include "content/templates/SellingTemplate.hpp"
#include "platform/core/Math.hpp"

namespace Content {

namespace {

// A rectangle on the ground (x and z), edges included.
struct Footprint {
  float minX, maxX, minZ, maxZ;

  static Footprint Of(const Platform::Vector3& centre, float sizeX, float sizeZ) {
    return {centre.x - sizeX / 2, centre.x + sizeX / 2, centre.z - sizeZ / 2, centre.z + sizeZ / 2};
  }
  // Overlap with a positive area: buildings side by side may touch.
  bool Overlaps(const Footprint& o) const {
    return minX < o.maxX && o.minX < maxX && minZ < o.maxZ && o.minZ < maxZ;
  }
  bool Contains(const Platform::Vector3& p) const {
    return p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ;
  }
  bool Within(const Footprint& o) const {
    return minX >= o.minX && maxX <= o.maxX && minZ >= o.minZ && maxZ <= o.maxZ;
  }
};

// Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on
// "[" + std::string.
std::string Point(const Platform::Vector3& p) {
  std::string text = "[";
  text += ContentReader::Show(p.x);
  text += ", ";
  text += ContentReader::Show(p.y);
  text += ", ";
  text += ContentReader::Show(p.z);
  text += "]";
  return text;
}

std::string Named(size_t index, const CityLayout::Building& b) {
  return "building " + std::to_string(index) + " at " + Point(b.position);
}

std::string BuildingPath(size_t index) {
  return "/city/buildings/" + std::to_string(index);
}

class Checker {
 public:
  Checker(const LevelFile& level, ContentReport& report)
      : city_(level.city),
        file_(LevelFile::FileName(level.name)),
        report_(report),
        ground_(Footprint::Of({0, 0, 0}, city_.groundSize.x, city_.groundSize.y)) {}

  void Buildings() {
    const auto& all = city_.buildings;
    for (size_t i = 0; i < all.size(); ++i) {
      const Footprint a = Of(all[i]);
      if (!a.Within(ground_)) {
        Error(BuildingPath(i), Named(i, all[i]) + " reaches past the ground's edge into the " +
                                   "boundary wall; move it inside the ground (" + Ground() + ")");
      }
      for (size_t j = 0; j < i; ++j) {
        if (a.Overlaps(Of(all[j]))) {
          Error(BuildingPath(i), Named(i, all[i]) + " overlaps " + Named(j, all[j]) +
                                     "; move one of them so their footprints are apart");
        }
      }
    }
  }

  void Start() {
    const Platform::Vector3& start = city_.tornadoStart;
    if (!ground_.Contains(start)) {
      Error("/city/tornadoStart", "the tornado starts at " + Point(start) + ", off the ground (" +
                                      Ground() + "); start it inside");
    }
    for (size_t i = 0; i < city_.buildings.size(); ++i) {
      if (Of(city_.buildings[i]).Contains(start)) {
        Error("/city/tornadoStart", "the tornado starts inside " + Named(i, city_.buildings[i]) +
                                        "; start it on open ground");
      }
    }
  }

  void Selling() {
    const auto& sell = city_.sellArea;
    if (!Footprint::Of(sell.position, sell.size.x, sell.size.y).Within(ground_)) {
      Error("/city/sellArea", "the sell area at " + Point(sell.position) +
                                  " is not wholly on the ground (" + Ground() +
                                  "); the tornado could not reach all of it");
    }
    if (!ground_.Contains(city_.converterPosition)) {
      Error("/city/converter/position", "the converter at " + Point(city_.converterPosition) +
                                            " stands off the ground (" + Ground() + ")");
      return;
    }
    // Bills land in front of the machine, along its forward axis.
    const float turn = city_.converterRotationY * Platform::Math::Deg2Rad;
    const Platform::Vector3 landing =
        city_.converterPosition +
        Platform::Vector3(std::sin(turn), 0, std::cos(turn)) * SellingTemplate::kMoneyAreaDistance;
    if (!ground_.Contains(landing)) {
      Error("/city/converter/rotationY",
            "the converter faces off the ground: its bills would land at " + Point(landing) +
                ", out of the tornado's reach; turn it towards the city");
    }
  }

  void Budget() {
    const std::size_t built = CityCheck::BuildingsWithinBudget(city_);
    if (built == city_.buildings.size()) return;
    std::string message = Named(built, city_.buildings[built]);
    message += " and the ";
    message += std::to_string(city_.buildings.size() - built - 1);
    message += " after it are left out: the city would stand more than ";
    message += std::to_string(CityCheck::kMaxCityPieces);
    message += " pieces; use fewer buildings or coarser piece grids";
    Error(BuildingPath(built), message);
  }

  void Breakable(const GameSettings& settings) {
    if (city_.buildings.empty()) {
      Error("/city/buildings", "the city has no building; the level could never be completed");
      return;
    }
    for (const auto& b : city_.buildings) {
      if (b.power <= settings.PowerBase) return;
    }
    Error("/city/buildings", "no building can be broken by a new tornado (power " +
                                 std::to_string(settings.PowerBase) +
                                 "); give at least one building a power of " +
                                 std::to_string(settings.PowerBase) + " or less");
  }

 private:
  static Footprint Of(const CityLayout::Building& b) {
    return Footprint::Of(b.position, b.size.x, b.size.z);
  }
  std::string Ground() const {
    return ContentReader::Show(city_.groundSize.x) + " by " +
           ContentReader::Show(city_.groundSize.y) + ", centred on the origin";
  }
  void Error(const std::string& path, const std::string& message) {
    report_.Error(file_, path, message);
  }

  const CityLayout& city_;
  std::string file_;
  ContentReport& report_;
  Footprint ground_;
};

}  // namespace

std::size_t CityCheck::BuildingsWithinBudget(const CityLayout& city) {
  std::int64_t pieces = 0;
  for (std::size_t i = 0; i < city.buildings.size(); ++i) {
    pieces += city.buildings[i].PieceCount();
    if (pieces > kMaxCityPieces) return i;
  }
  return city.buildings.size();
}

void CityCheck::Check(const LevelFile& level, const GameSettings& settings, ContentReport& report) {
  Checker check(level, report);
  check.Budget();
  check.Buildings();
  check.Start();
  check.Selling();
  check.Breakable(settings);
}

}  // namespace Content
