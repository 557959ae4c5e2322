#pragma once
// Where an installed `cyclone` finds its content: next to the program, in
// <prefix>/share/cyclone-city/data for <prefix>/bin/cyclone (as cmake
// --install and the .deb lay it out). When that folder exists it is the
// content root; a program run from its build tree has none and keeps the
// build's CYCLONE_CONTENT_DIR. --content still overrides either.
#include <filesystem>

namespace App {

struct InstalledContent {
  // The installed content folder for the program at `program`, or empty.
  static std::filesystem::path BesideProgram(const std::filesystem::path& program);
  // Points the resources at the installed folder of the running program,
  // if there is one.
  static void Use();
};

}  // namespace App
