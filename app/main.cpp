// cyclone: the game. See CycloneProgram.hpp for the command line.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CycloneProgram.hpp"
#include "app/InstalledContent.hpp"

int main(int argc, char** argv) {
  // Each line reaches a pipe or a file as it is printed (a `tail -f` of a
  // long headless run follows it), not when a block is full.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  App::InstalledContent::Use();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return App::CycloneProgram::Main(arguments, std::cout, std::cerr);
}
