/*
 * Looks for mistakes in a city that show only when its parts are compared: footprints with the
 * ground and each other, positions with buildings, and powers with what the tornado can reach.
 * Check calls Problems, which runs a short-lived Checker whose passes append to one list,
 * problems_. No pass uses another's result, so their order only sets the order of the messages.
 * The budget and overlap passes both ask BuildingsWithinBudget, so they agree on which buildings
 * get built.
 */
#include "content/levels/CityCheck.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "content/loading/ContentReader.hpp"
#include "content/templates/SellingTemplate.hpp"
#include "platform/core/Math.hpp"

namespace Content {

namespace {

// A rectangle on the ground (x and z), edges included.
struct Footprint {
  // The Of functions fill these by position, so the order of the fields matters: both x limits,
  // then both z limits.
  float minX, maxX, minZ, maxZ;

  // Sizes are full widths, halved to each side of the centre: x = 3 with a width of 4 gives 1 to
  // 5.
  static Footprint Of(const Platform::Vector3& centre, float sizeX, float sizeZ) {
    return {centre.x - sizeX / 2, centre.x + sizeX / 2, centre.z - sizeZ / 2, centre.z + sizeZ / 2};
  }
  static Footprint Of(const CityLayout::Building& b) { return Of(b.position, b.size.x, b.size.z); }
  // An area's size is a Vector2, so its y is the extent along z. For a building, size.y is the
  // height and plays no part here.
  static Footprint Of(const CityLayout::Area& a) { return Of(a.position, a.size.x, a.size.y); }

  // Overlap with a positive area: buildings side by side may touch.
  bool Overlaps(const Footprint& o) const {
    // Strict comparisons let shared edges pass: for x ranges 0 to 4 and 4 to 8, the test 4 < 4
    // fails and the two count as apart.
    return minX < o.maxX && o.minX < maxX && minZ < o.maxZ && o.minZ < maxZ;
  }
  // A point exactly on an edge is not contained, so a start or converter on the ground's very edge
  // is reported as off the ground.
  bool Contains(const Platform::Vector3& p) const {
    return p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ;
  }
  // Edges may coincide here, so a building flush with the ground's edge is accepted.
  bool Within(const Footprint& o) const {
    return minX >= o.minX && maxX <= o.maxX && minZ >= o.minZ && maxZ <= o.maxZ;
  }
  // Distance from a point on the ground (0 inside).
  float DistanceTo(const Platform::Vector3& p) const {
    // On each axis at most one of the two differences is positive, and 0 wins when the point lies
    // between the edges. For a rectangle from 0 to 4 on both axes and the point (7, 8), dx is 3,
    // dz is 4 and the distance 5.
    const float dx = std::max({minX - p.x, 0.0f, p.x - maxX});
    const float dz = std::max({minZ - p.z, 0.0f, p.z - maxZ});
    return std::sqrt(dx * dx + dz * dz);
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

std::string BuildingPath(size_t index) {
  return "/city/buildings/" + std::to_string(index);
}

class Checker {
 public:
  Checker(const CityLayout& city, const GameSettings& settings)
      : city_(city),
        settings_(settings),
        ground_(Footprint::Of({0, 0, 0}, city_.groundSize.x, city_.groundSize.y)) {}

  // The list is moved out at the end, so a Checker is good for one Run.
  std::vector<CityCheck::Problem> Run() {
    Budget();
    Buildings();
    Start();
    Converter();
    Areas();
    Powers();
    return std::move(problems_);
  }

 private:
  void Budget() {
    const std::size_t built = CityCheck::BuildingsWithinBudget(city_);
    // Past this line, built is the index of the first building left out, so it is valid for Named
    // and the subtraction below cannot wrap.
    if (built == city_.buildings.size()) return;
    std::string message = Named(built);
    message += " and the ";
    // One less, because the building at index built is already named: with 1,003 buildings and
    // built = 1,000, the message names building 1000 and the 2 after it.
    message += std::to_string(city_.buildings.size() - built - 1);
    // BuildingsWithinBudget tests the count before it adds pieces, so a result equal to this limit
    // means that the count was the reason, not the pieces.
    if (built == CityCheck::kMaxCityBuildings) {
      message += " after it are left out: the city would have more than ";
      message += std::to_string(CityCheck::kMaxCityBuildings);
      message += " buildings; use fewer, larger buildings";
    } else {
      message += " after it are left out: the city would stand more than ";
      message += std::to_string(CityCheck::kMaxCityPieces);
      message += " pieces; use fewer buildings or coarser piece grids";
    }
    Add(BuildingPath(built), message);
  }

  void Buildings() {
    const auto& all = city_.buildings;
    std::vector<Footprint> rects;
    rects.reserve(all.size());
    // The ground check covers all buildings, including those past the budget; only the overlap
    // search below is cut short.
    for (size_t i = 0; i < all.size(); ++i) {
      rects.push_back(Footprint::Of(all[i]));
      if (!rects.back().Within(ground_)) {
        Add(BuildingPath(i), Named(i) + " reaches past the ground's edge into the " +
                                 "boundary wall; move it inside the ground (" + Ground() + ")");
      }
    }
    // Sweep along x: only buildings whose x ranges overlap are compared, so
    // a city of thousands of buildings is checked at once. Only the
    // buildings the level template builds (those within the piece budget)
    // are compared, and a file of buildings heaped on each other has only
    // the first kMaxOverlapsNamed overlaps it shows named.
    rects.resize(CityCheck::BuildingsWithinBudget(city_));
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      // Equal left edges are ordered by index, since std::sort does not keep the order of ties and
      // the result should be the same on each run.
      return rects[a].minX < rects[b].minX || (rects[a].minX == rects[b].minX && a < b);
    });
    std::vector<std::pair<size_t, size_t>> pairs;  // (later, earlier) in the file
    bool more = false;
    for (size_t i = 0; i < order.size() && !more; ++i) {
      // With the left edges sorted, the first building that starts at or past this one's right
      // edge ends the search, as those after it start no earlier. For a building from 0 to 4, one
      // starting at 2 is compared and one starting at 4 stops the loop.
      for (size_t j = i + 1; j < order.size() && rects[order[j]].minX < rects[order[i]].maxX; ++j) {
        if (!rects[order[i]].Overlaps(rects[order[j]])) continue;
        // Tested before storing, so exactly kMaxOverlapsNamed overlaps do not set more; the next
        // one found does, and the outer loop then stops as well.
        if (pairs.size() == CityCheck::kMaxOverlapsNamed) {
          more = true;
          break;
        }
        // The sweep runs by x, not by file order, so the indices are put in order here; the
        // problem is then filed under the later building.
        pairs.emplace_back(std::max(order[i], order[j]), std::min(order[i], order[j]));
      }
    }
    // Puts the messages in file order. The overlaps named are still the first ones met along x,
    // not those with the lowest indices.
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [later, earlier] : pairs) {
      Add(BuildingPath(later), Named(later) + " overlaps " + Named(earlier) +
                                   "; move one of them so their footprints are apart");
    }
    if (more) {
      Add("/city/buildings", "more buildings overlap than the " +
                                 std::to_string(CityCheck::kMaxOverlapsNamed) +
                                 " named; move those first");
    }
  }

  void Start() {
    const Platform::Vector3& start = city_.tornadoStart;
    if (!ground_.Contains(start)) {
      Add("/city/tornadoStart", "the tornado starts at " + Point(start) + ", off the ground (" +
                                    Ground() + "); start it inside");
    }
    for (size_t i = 0; i < city_.buildings.size(); ++i) {
      const Footprint b = Footprint::Of(city_.buildings[i]);
      if (b.Contains(start)) {
        // The distance is 0 inside a building, so without the else below one building would be
        // reported twice. A start exactly on a wall line is not inside and falls to the clearance
        // test.
        Add("/city/tornadoStart",
            "the tornado starts inside " + Named(i) + "; start it on open ground");
      } else if (b.DistanceTo(start) < CityCheck::StartClearance) {
        Add("/city/tornadoStart", "the tornado starts within " +
                                      ContentReader::Show(CityCheck::StartClearance) + " m of " +
                                      Named(i) + "; leave it room to move off");
      }
    }
  }

  void Converter() {
    const Platform::Vector3& at = city_.converterPosition;
    if (!ground_.Contains(at)) {
      Add("/city/converter/position",
          "the converter at " + Point(at) + " stands off the ground (" + Ground() + ")");
      // Off the ground, the distances to buildings and the landing point of the bills are not
      // looked at.
      return;
    }
    for (size_t i = 0; i < city_.buildings.size(); ++i) {
      // Being inside a building gives distance 0 and is reported here too; a distance of exactly
      // ConverterClearance passes.
      if (Footprint::Of(city_.buildings[i]).DistanceTo(at) < CityCheck::ConverterClearance) {
        Add("/city/converter/position", "the converter at " + Point(at) + " stands within " +
                                            ContentReader::Show(CityCheck::ConverterClearance) +
                                            " m of " + Named(i) + "; give it open ground");
      }
    }
    // Bills land in front of the machine, along its forward axis.
    const float turn = city_.converterRotationY * Platform::Math::Deg2Rad;
    // A turn of 0 degrees faces along +z, as sin is 0 and cos is 1; 90 degrees faces along +x.
    const Platform::Vector3 landing = at + Platform::Vector3(std::sin(turn), 0, std::cos(turn)) *
                                               SellingTemplate::kMoneyAreaDistance;
    if (!ground_.Contains(landing)) {
      Add("/city/converter/rotationY",
          "the converter faces off the ground: its bills would land at " + Point(landing) +
              ", out of the tornado's reach; turn it towards the city");
    }
  }

  // The sell and upgrade areas must be wholly on open ground.
  void Area(const CityLayout::Area& area, const std::string& path, const std::string& what) {
    const Footprint rect = Footprint::Of(area);
    if (!rect.Within(ground_)) {
      Add(path, what + " at " + Point(area.position) + " is not wholly on the ground (" + Ground() +
                    "); the tornado could not reach all of it");
    }
    // Each building under the area gives its own problem, in addition to one for leaving the
    // ground.
    for (size_t i = 0; i < city_.buildings.size(); ++i) {
      if (rect.Overlaps(Footprint::Of(city_.buildings[i]))) {
        Add(path, what + " at " + Point(area.position) + " overlaps " + Named(i) +
                      "; the tornado could not stand on all of it");
      }
    }
  }

  void Areas() {
    Area(city_.sellArea, "/city/sellArea", "the sell area");
    // The optional area is dereferenced below, so this return has to come first.
    if (!city_.upgradeArea) return;
    Area(*city_.upgradeArea, "/city/upgradeArea", "the upgrade area");
    if (Footprint::Of(city_.sellArea).Overlaps(Footprint::Of(*city_.upgradeArea))) {
      Add("/city/upgradeArea", "the upgrade area at " + Point(city_.upgradeArea->position) +
                                   " overlaps the sell area; standing there would do both");
    }
  }

  void Powers() {
    if (city_.buildings.empty()) {
      // Returning here also protects the read of buildings[0] below.
      Add("/city/buildings", "the city has no building; the level could never be completed");
      return;
    }
    const std::int32_t base = settings_.PowerBase;
    const std::int32_t highest = Game::Helpers::PowerAtLevel(settings_, settings_.PowerMaxLevel);
    std::int32_t weakest = city_.buildings[0].power;
    for (size_t i = 0; i < city_.buildings.size(); ++i) {
      const std::int32_t power = city_.buildings[i].power;
      weakest = std::min(weakest, power);
      if (power > highest) {
        Add(BuildingPath(i) + "/power", Named(i) + " needs power " + std::to_string(power) +
                                            ", more than the tornado's highest (" +
                                            std::to_string(highest) +
                                            "); it could never be broken");
      }
    }
    // Compared after the loop, once the minimum is known: with a base of 10 and buildings needing
    // 15 and 20, the weakest is 15 and the city is reported.
    if (weakest > base) {
      Add("/city/buildings",
          "no building can be broken by a new tornado (power " + std::to_string(base) +
              "): the weakest needs power " + std::to_string(weakest) +
              "; give at least one building a power of " + std::to_string(base) + " or less");
    }
  }

  std::string Named(size_t index) const {
    return "building " + std::to_string(index) + " at " + Point(city_.buildings[index].position);
  }
  std::string Ground() const {
    return ContentReader::Show(city_.groundSize.x) + " by " +
           ContentReader::Show(city_.groundSize.y) + ", centred on the origin";
  }
  void Add(std::string path, std::string message) {
    problems_.push_back({std::move(path), std::move(message)});
  }

  // Both references must outlive the Checker. city_ has to stay declared before ground_, because
  // members are initialised in declaration order and ground_ is computed from it.
  const CityLayout& city_;
  const GameSettings& settings_;
  Footprint ground_;
  std::vector<CityCheck::Problem> problems_;
};

}  // namespace

// Counts a prefix: the first building that breaks a limit ends it, even if a smaller one later
// would still fit. Buildings of 12,000, 7,000 and 2,000 pieces sum to 12,000, 19,000 and 21,000,
// so the result is 2. A sum of exactly kMaxCityPieces still fits.
std::size_t CityCheck::BuildingsWithinBudget(const CityLayout& city) {
  std::int64_t pieces = 0;
  for (std::size_t i = 0; i < city.buildings.size(); ++i) {
    if (i == kMaxCityBuildings) return i;
    pieces += city.buildings[i].PieceCount();
    if (pieces > kMaxCityPieces) return i;
  }
  return city.buildings.size();
}

std::vector<CityCheck::Problem> CityCheck::Problems(const CityLayout& city,
                                                    const GameSettings& settings) {
  return Checker(city, settings).Run();
}

void CityCheck::Check(const LevelFile& level, const GameSettings& settings, ContentReport& report) {
  const std::string file = LevelFile::FileName(level.name);
  for (const Problem& p : Problems(level.city, settings)) report.Error(file, p.path, p.message);
}

}  // namespace Content
