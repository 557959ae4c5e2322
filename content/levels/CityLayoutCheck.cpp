/*
 * Checks a city's layout and powers against its settings and returns plain messages, with no file
 * paths and no report. Problems creates the list and passes it through the helpers, which only
 * append to it, so the order of the calls is the order of the messages. Positions are measured
 * against the ground minus the wall thickness, and buildings are compared as flat rectangles in x
 * and z. An empty list means that none of these checks found anything.
 */
#include "content/levels/CityLayoutCheck.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "content/loading/ContentReader.hpp"

namespace Content {

namespace {

// An axis-aligned rectangle on the ground (x and z).
struct Rect {
  // Filled by position throughout: both minimums first, then both maximums.
  float minX, minZ, maxX, maxZ;
};

Rect Footprint(const CityLayout::Building& b) {
  // Uses size.x and size.z, since a building's size.y is its height; AreaRect below uses size.y,
  // which is an area's extent along z.
  return {b.position.x - b.size.x / 2, b.position.z - b.size.z / 2, b.position.x + b.size.x / 2,
          b.position.z + b.size.z / 2};
}

Rect AreaRect(const CityLayout::Area& a) {
  return {a.position.x - a.size.x / 2, a.position.z - a.size.y / 2, a.position.x + a.size.x / 2,
          a.position.z + a.size.y / 2};
}

// Touching edges are not an overlap: two buildings may share a wall line.
bool Overlap(const Rect& a, const Rect& b) {
  return a.minX < b.maxX && b.minX < a.maxX && a.minZ < b.maxZ && b.minZ < a.maxZ;
}

// Distance from a point to a rectangle (0 inside it).
float Distance(const Rect& r, float x, float z) {
  // Each maximum is 0 while the point lies between the two edges, so beside a wall only the other
  // axis counts, and past a corner the result is the diagonal.
  const float dx = std::max({r.minX - x, 0.0f, x - r.maxX});
  const float dz = std::max({r.minZ - z, 0.0f, z - r.maxZ});
  return std::sqrt(dx * dx + dz * dz);
}

std::string Where(const CityLayout::Building& b) {
  return "[" + ContentReader::Show(b.position.x) + ", " + ContentReader::Show(b.position.z) + "]";
}

std::string Name(size_t index, const CityLayout& city) {
  return "building " + std::to_string(index) + " at " + Where(city.buildings[index]);
}

// The ground inside the walls.
Rect Inside(const CityLayout& city) {
  // A ground of 40 by 80 with walls 1 thick leaves x from -19 to 19 and z from -39 to 39. Walls
  // thicker than half the ground turn the limits round, and then no rectangle is Within them.
  const float hx = city.groundSize.x / 2 - city.wallThickness;
  const float hz = city.groundSize.y / 2 - city.wallThickness;
  return {-hx, -hz, hx, hz};
}

bool Within(const Rect& outer, const Rect& r) {
  return r.minX >= outer.minX && r.maxX <= outer.maxX && r.minZ >= outer.minZ &&
         r.maxZ <= outer.maxZ;
}

void CheckBuildings(const CityLayout& city, std::vector<std::string>& out) {
  const Rect inside = Inside(city);
  std::vector<Rect> rects;
  for (size_t i = 0; i < city.buildings.size(); ++i) {
    rects.push_back(Footprint(city.buildings[i]));
    if (!Within(inside, rects.back())) {
      out.push_back(Name(i, city) + " reaches into the walls or past the ground");
    }
  }
  // Sweep along x: only buildings whose x ranges overlap are compared.
  std::vector<size_t> order(rects.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    // The index breaks ties, so the messages come out in the same order on each run.
    return rects[a].minX < rects[b].minX || (rects[a].minX == rects[b].minX && a < b);
  });
  for (size_t i = 0; i < order.size(); ++i) {
    // The sorted left edges allow the loop to stop at the first building that starts at or beyond
    // this one's right edge. Overlaps are added as the sweep meets them, so their messages follow
    // x rather than file order.
    for (size_t j = i + 1; j < order.size() && rects[order[j]].minX < rects[order[i]].maxX; ++j) {
      if (Overlap(rects[order[i]], rects[order[j]])) {
        // Names the building with the lower index first, whichever of the two lies further left.
        const size_t a = std::min(order[i], order[j]);
        const size_t b = std::max(order[i], order[j]);
        out.push_back(Name(a, city) + " overlaps " + Name(b, city));
      }
    }
  }
}

// An area or point the tornado must reach: inside the walls and clear of
// every building.
void CheckFree(const CityLayout& city, const std::string& what, const Rect& r, float clearance,
               std::vector<std::string>& out) {
  if (!Within(Inside(city), r)) out.push_back(what + " is not inside the walls");
  for (size_t i = 0; i < city.buildings.size(); ++i) {
    const Rect b = Footprint(city.buildings[i]);
    // A positive clearance means that r is a single point, and only its minimum corner is
    // measured; with a clearance of 2, a point 1.5 m away is blocked and one exactly 2 m away is
    // not. A clearance of 0 compares whole rectangles, which may touch.
    const bool blocked = clearance > 0 ? Distance(b, r.minX, r.minZ) < clearance : Overlap(b, r);
    if (blocked) {
      out.push_back(what +
                    (clearance > 0 ? " is within " + ContentReader::Show(clearance) + " m of "
                                   : " overlaps ") +
                    Name(i, city));
    }
  }
}

void CheckPowers(const CityLayout& city, const GameSettings& settings,
                 std::vector<std::string>& out) {
  // The return keeps the read of buildings[0] below valid.
  if (city.buildings.empty()) {
    out.push_back("the city has no buildings");
    return;
  }
  // With a base of 10, 5 levels and 3 per level, the highest is 25: a building needing 25 passes
  // and one needing 26 is named.
  const std::int32_t highest =
      settings.PowerBase + settings.PowerMaxLevel * settings.PowerIncreaseByLevel;
  std::int32_t weakest = city.buildings[0].power;
  for (size_t i = 0; i < city.buildings.size(); ++i) {
    weakest = std::min(weakest, city.buildings[i].power);
    if (city.buildings[i].power > highest) {
      out.push_back(Name(i, city) + " needs power " + std::to_string(city.buildings[i].power) +
                    ", more than the tornado's highest (" + std::to_string(highest) + ")");
    }
  }
  // The weakest building decides, so one that breaks at the starting power is enough.
  if (weakest > settings.PowerBase) {
    out.push_back("nothing breaks at Power level 0: the weakest building needs power " +
                  std::to_string(weakest) + ", the tornado starts with " +
                  std::to_string(settings.PowerBase));
  }
}

}  // namespace

std::vector<std::string> CityLayoutCheck::Problems(const CityLayout& city,
                                                   const GameSettings& settings) {
  std::vector<std::string> out;
  CheckBuildings(city, out);
  const Platform::Vector3& start = city.tornadoStart;
  // The start is passed as a rectangle of no size, its minimum and maximum being the same point,
  // which is the form CheckFree expects with a clearance.
  CheckFree(city, "the tornado's start", {start.x, start.z, start.x, start.z}, StartClearance, out);
  const Platform::Vector3& converter = city.converterPosition;
  CheckFree(city, "the converter", {converter.x, converter.z, converter.x, converter.z},
            ConverterClearance, out);
  // The clearance of 0 selects the overlap test, so a building may stand right against the area.
  CheckFree(city, "the sell area", AreaRect(city.sellArea), 0, out);
  if (city.upgradeArea) {
    CheckFree(city, "the upgrade area", AreaRect(*city.upgradeArea), 0, out);
    if (Overlap(AreaRect(city.sellArea), AreaRect(*city.upgradeArea))) {
      out.push_back("the upgrade area overlaps the sell area");
    }
  }
  CheckPowers(city, settings, out);
  return out;
}

}  // namespace Content
