#pragma once
// The `cyclone` program: command line, data folder, content, the permanent
// scene and the frame loop. With a display it opens the game's window
// (WindowSession.hpp); headless (--headless, or no display) it draws nothing
// and never starts SDL video or GL. Either way it prints the game flow (each
// state transition, the level built, the gold shown, each analytics event)
// and, at exit, the records in the store.
//
// Exit codes: 0 done; 1 the autopilot could not play the levels asked for, a
// recording or the frame times could not be written, a replay did not match
// its recording, or
// the window, GL 3.3, the font or the screenshot failed (the message says
// which); 2 bad command line (the message names the argument); 3 the content
// gave no level to build (the lists name no usable ordered or random level);
// 4 progress not saved: the store held changes at the end it could not write
// (this one wins over every other code but 2, since the player's progress
// is lost); 128 + N a headless run stopped by signal N at the end of a frame
// and saved (129 SIGHUP, 130 SIGINT, 143 SIGTERM).
//
// Text from outside the program (paths, level names, stored values, input
// lines) is printed through PrintableText: control characters escaped.
#include <ostream>
#include <string>
#include <vector>

namespace App {

class CycloneProgram {
 public:
  // The preference store's file in the data folder.
  static constexpr const char* StoreFileName = "preferences.sqlite";
  static constexpr int kExitProgressNotSaved = 4;

  // `arguments` without the program name.
  static int Main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
};

}  // namespace App
