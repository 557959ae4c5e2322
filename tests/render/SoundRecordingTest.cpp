// The game really plays: OpenAL Soft's file-writing backend records a short
// windowed autopilot run to a WAV file, which must carry sound that never
// clips, and nothing at all with --mute.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the real program as a child process, has OpenAL Soft write its mix to a file, and reduces
// that file to a length, a loudness and a peak. Record prepares a scratch folder, runs the
// command, passes the result to Read and deletes the folder. Failures travel in the error text, so
// the test checks that before trusting the numbers.
struct Recording {
  double seconds = 0;
  double rms = 0;
  double peak = 0;
  std::string error;  // empty when read
};

// Builds the value from the last byte down, as WAV stores the lowest byte first: 0x44 0xAC gives
// 0xAC44, or 44100. The bytes read must lie inside the buffer.
std::uint32_t Little(const std::vector<unsigned char>& b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

// Reads a RIFF WAVE of 16-bit integer or 32-bit float samples (plain or
// extensible format), all channels together.
Recording Read(const fs::path& file) {
  Recording r;
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) {
    r.error = "not a WAV file: " + file.string();
    return r;
  }
  int channels = 0, bits = 0, rate = 0;
  bool isFloat = false;
  // Walks the chunks, each an 8-byte header of id and size followed by its body. Unknown ids are
  // skipped, and data is only read once the format chunk has given channels and rate.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(reinterpret_cast<const char*>(b.data() + at), 4);
    size_t size = Little(b, at + 4, 4);
    const size_t body = at + 8;
    if (body + size > b.size()) size = b.size() - body;  // a writer cut short
    if (id == "fmt ") {
      const std::uint32_t tag = Little(b, body, 2);
      channels = static_cast<int>(Little(b, body + 2, 2));
      rate = static_cast<int>(Little(b, body + 4, 4));
      bits = static_cast<int>(Little(b, body + 14, 2));
      // The extensible tag 0xfffe moves the real format code to the start of the sub-format field,
      // 24 bytes into the chunk; code 3 means float samples.
      const std::uint32_t format = tag == 0xfffe ? Little(b, body + 24, 2) : tag;
      isFloat = format == 3;
    } else if (id == "data" && channels > 0 && rate > 0) {
      const size_t width = static_cast<size_t>(bits / 8);
      const size_t count = size / width;
      double sum = 0;
      for (size_t i = 0; i < count; ++i) {
        double s = 0;
        if (isFloat && bits == 32) {
          float f;
          std::memcpy(&f, b.data() + body + i * 4, 4);
          s = f;
        } else if (bits == 16) {
          // The cast to 16 bits restores the sign: 0x8000 becomes -32768 and so -1.0.
          s = static_cast<std::int16_t>(Little(b, body + i * 2, 2)) / 32768.0;
        }
        sum += s * s;
        r.peak = std::fmax(r.peak, std::fabs(s));
      }
      // The count covers all channels together: 88200 samples in 2 channels at 44100 Hz make 1
      // second.
      r.seconds = static_cast<double>(count) / channels / rate;
      r.rms = count ? std::sqrt(sum / static_cast<double>(count)) : 0;
      return r;
    }
    // Chunks are padded to an even length that their size leaves out, so a body of 5 bytes
    // advances by 6.
    at = body + size + (size & 1);
  }
  r.error = "no samples in " + file.string();
  return r;
}

// Plays `frames` frames of the autopilot in a window with OpenAL writing the
// mix to a WAV file, and reads it back.
Recording Record(const std::string& extra) {
  const char* binary = std::getenv("CYCLONE_BINARY");
  if (!binary) return {0, 0, 0, "CYCLONE_BINARY is not set (run the test through ctest)"};
  const fs::path dir = fs::temp_directory_path() / ("cyclone-sound-" + std::to_string(::getpid()));
  // Both recordings share this folder name within one process, so clearing it keeps an earlier mix
  // or saved game out of the next run.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path wav = dir / "mix.wav";
  // The temporary stream closes at the end of the statement, so the settings are on disk before
  // the program starts.
  std::ofstream(dir / "alsoft.conf") << "drivers=wave\n[wave]\nfile=" << wav.string() << "\n";
  const std::string command = "ALSOFT_CONF='" + (dir / "alsoft.conf").string() + "' '" + binary +
                              "' --autoplay --levels 1 --frames 360 --data-dir '" +
                              (dir / "data").string() + "' " + extra + " >'" +
                              (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  // Exit codes 0 and 1 both count as a finished run; any other ending replaces whatever error Read
  // reported.
  Recording r = Read(wav);
  if (!(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1)))
    r.error = "the program failed: " + command;
  fs::remove_all(dir);
  return r;
}

TEST(SoundRecordingTest, AnAutopilotRunIsHeardWithoutClippingAndMutedIsSilent) {
  const Recording played = Record("");
  ASSERT_EQ(played.error, "");
  std::cout << "recorded: " << played.seconds << " s, RMS " << played.rms << ", peak "
            << played.peak << '\n';
  EXPECT_GT(played.seconds, 3.0) << "six seconds of play, less what the device buffers";
  EXPECT_GT(played.rms, 0.005) << "music, wind, buttons and buildings are heard";
  EXPECT_LT(played.peak, 0.98) << "the mix never reaches full scale";

  const Recording muted = Record("--mute");
  ASSERT_EQ(muted.error, "");
  std::cout << "muted: " << muted.seconds << " s, RMS " << muted.rms << ", peak " << muted.peak
            << '\n';
  // Shows that the muted run still wrote samples, as an empty recording would also have a peak of
  // 0.
  EXPECT_GT(muted.seconds, 3.0);
  EXPECT_EQ(muted.peak, 0.0);
}

}  // namespace
