#pragma once
// StopSignals: a headless run asked to stop (SIGTERM from a service manager
// or `timeout`, SIGINT from Ctrl-C, SIGHUP when the terminal goes) finishes
// the frame it is in, saves and exits with 128 + the signal's number, as a
// shell reports a program the signal ended. Without this the signal would end
// the process on the spot, like SIGKILL, mid-frame.
//
// While an object of this class lives, the three signals only set a flag
// (Received()); the handlers that were there before come back when it goes.
// One at a time (the program's run); the handler is async-signal-safe.
namespace App {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop (the first one), or 0.
  static int Received();
  // "SIGTERM", "SIGINT", "SIGHUP".
  static const char* Name(int signal);
  // The exit code of a run the signal stopped: 128 + its number.
  static int ExitCode(int signal) { return 128 + signal; }
};

}  // namespace App
