// cyclone: the game. See CycloneProgram.hpp for the command line.
#include <iostream>
#include <string>
#include <vector>

#include "app/CycloneProgram.hpp"
#include "app/InstalledContent.hpp"

int main(int argc, char** argv) {
  App::InstalledContent::Use();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return App::CycloneProgram::Main(arguments, std::cout, std::cerr);
}
