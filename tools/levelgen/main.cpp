// cyclone-levelgen: writes level files for the game (see LevelGenCommand).
#include <iostream>

#include "tools/levelgen/LevelGenCommand.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return LevelGen::LevelGenCommand::Main(arguments, std::cout, std::cerr);
}
