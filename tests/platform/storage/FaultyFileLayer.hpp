#pragma once
// A file layer (VFS) for SQLite that wraps the default one and fails on
// purpose, to show what the preference store does when the disk does:
// a read error part-way through loading, a full disk in the middle of a
// commit. While an object lives, it is SQLite's default file layer, so every
// database opened by name in the process goes through it; the counts and the
// faults are for the whole process. Tests only; main thread only.
#include <sqlite3.h>

namespace TestSupport {

class FaultyFileLayer {
 public:
  FaultyFileLayer();
  ~FaultyFileLayer();
  FaultyFileLayer(const FaultyFileLayer&) = delete;
  FaultyFileLayer& operator=(const FaultyFileLayer&) = delete;

  // Reads of database and log files: after `reads` more reads that succeed,
  // the next one fails with SQLITE_IOERR_READ, and so does every later one
  // unless `once`.
  void FailReadsAfter(int reads, bool once = false);
  // Writes to any file: after `writes` more writes that succeed, the next
  // fails with `code` (a full disk by default), and so does every later one
  // unless `once`.
  void FailWritesAfter(int writes, int code = SQLITE_FULL, bool once = false);
  // No more faults.
  void Heal();

  int Reads() const;   // reads seen since the layer was installed
  int Writes() const;  // writes seen since the layer was installed
  int Faults() const;  // failures handed out
};

}  // namespace TestSupport
