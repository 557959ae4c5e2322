#pragma once
// Whether the program can write a file the player named on the command line
// (a screenshot, a recording, a frame-time log), asked before the run spends
// its frames, so a bad path fails at once and not after minutes of play.
#include <filesystem>
#include <string>

namespace App {

// Empty when a file can be made at `file`; otherwise "cannot write the
// <what> <file> (<why>)". Never blocks: a FIFO or a device named here is
// refused at once. A file that was not there before is removed again.
std::string CheckWritable(const std::filesystem::path& file, const char* what);

}  // namespace App
