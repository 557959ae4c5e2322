#pragma once
// The command line of cyclone-levelgen:
//
//   cyclone-levelgen --seed N (--pieces N | --buildings N) [--ground W D]
//                    [--name NAME] [--template NAME] [--power MIN MAX]
//                    [--mix KIND] [--sizes LIST] [--block M] [--street M]
//                    [--wall-margin M] [--wall-height M] [--look KIND]
//                    [--sky R G B] [--fog-color R G B] [--fog-density D]
//                    [--no-fog] [--no-upgrade-area] [--tutorial] [--out FILE]
//   cyclone-levelgen --campaign DIR
//
// The first form writes one level (to FILE, or to the standard output);
// the second writes the shipped campaign and its levelLists.json into DIR
// and prints the campaign table. Exit codes: 0 done, 1 the level could not
// be made or written (the reason is on the error stream), 2 bad arguments.
// A level that is made but lacks part of what was asked (a power range the
// city is too small for) is written, with a warning on the error stream.
#include <iosfwd>
#include <string>
#include <vector>

namespace LevelGen {

class LevelGenCommand {
 public:
  static int Main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
  static const char* Usage();
};

}  // namespace LevelGen
