/*
 * Turns the sound table's JSON text into a SoundTable by starting from the built-in tuning and
 * overwriting it with the values that pass their range checks. Load fetches the text and passes it
 * to Parse, which runs Read through the reader's Guarded; Read walks the sounds and the wind and
 * hands their numbers to ReadWithin. Since Read edits a table that Fallback() has already filled,
 * an entry it skips still has usable values.
 */
#include "content/audio/SoundTableFile.hpp"

#include <string>

#include "platform/storage/Resources.hpp"

namespace Content {

namespace {

using Game::Audio::SoundCue;
using Game::Audio::SoundEffect;
using Game::Audio::SoundTable;
using Node = ContentReader::Node;
constexpr auto Show = &ContentReader::Show;
constexpr const char* kUsingDefaults = "every sound plays with its built-in tuning";

// A number member within [low, high]; outside, the value before stays.
template <class T>
void ReadWithin(ContentReader& reader, const Node& object, const char* key, T& field, T low,
                T high) {
  // Saved first because Read writes straight into the field, so the old value is gone by the time
  // the range is tested. T is deduced from the field and both limits together, so the limits must
  // have the field's exact type: 0.0f for a float, 1 for an int.
  const T before = field;
  if (!reader.Read(object, key, field, ContentReader::Optional)) return;
  // Both limits are allowed values. A NaN fails the comparisons and so counts as out of range.
  if (field >= low && field <= high) return;
  const auto text = [](T v) {
    if constexpr (std::is_same_v<T, float>)
      return Show(v);
    else
      return std::to_string(v);
  };
  reader.Invalid(ContentReader::MemberPath(object.path, key),
                 "a number from " + text(low) + " to " + text(high), "number " + text(field),
                 "using " + text(before));
  // For example, a volume of 1.5 for brickSold lands in the field, exceeds the limit of 1, is
  // reported, and the 0.18 from Fallback() goes back in.
  field = before;
}

void ReadEffect(ContentReader& reader, const Node& entry, SoundEffect& effect) {
  reader.ExpectOnly(entry, {"volume", "pitch", "pitchSpread", "minInterval", "maxVoices"});
  ReadWithin(reader, entry, "volume", effect.volume, 0.0f, 1.0f);
  ReadWithin(reader, entry, "pitch", effect.pitch, 0.25f, 4.0f);
  ReadWithin(reader, entry, "pitchSpread", effect.pitchSpread, 0.0f, 0.5f);
  ReadWithin(reader, entry, "minInterval", effect.minInterval, 0.0f, 10.0f);
  ReadWithin(reader, entry, "maxVoices", effect.maxVoices, 1, 8);
}

// Leaves the pitch as SoundEffect initialises it; Fallback() sets none of its own.
SoundEffect Effect(float volume, float pitchSpread, float minInterval, int maxVoices) {
  SoundEffect e;
  e.volume = volume;
  e.pitchSpread = pitchSpread;
  e.minInterval = minInterval;
  e.maxVoices = maxVoices;
  return e;
}

}  // namespace

SoundTable SoundTableFile::Fallback() {
  // The loudest moments together (music, wind at full, a completed level)
  // stay under the mixer's headroom; the many small sounds are quiet and
  // spaced, so a storm of pieces is a patter, not a wall.
  SoundTable t;
  t[SoundCue::BuildingBreaks] = Effect(0.35f, 0.12f, 0.08f, 2);
  t[SoundCue::PieceCollected] = Effect(0.10f, 0.25f, 0.06f, 3);
  t[SoundCue::BrickSold] = Effect(0.18f, 0.10f, 0.05f, 3);
  t[SoundCue::BillCollected] = Effect(0.18f, 0.12f, 0.05f, 3);
  t[SoundCue::GoldArrives] = Effect(0.18f, 0.05f, 0.10f, 2);
  t[SoundCue::UpgradeBought] = Effect(0.30f, 0.0f, 0.10f, 1);
  t[SoundCue::ButtonPress] = Effect(0.30f, 0.05f, 0.05f, 2);
  t[SoundCue::ButtonDenied] = Effect(0.25f, 0.0f, 0.15f, 1);
  t[SoundCue::LevelCompleted] = Effect(0.40f, 0.0f, 0.5f, 1);
  t[SoundCue::LevelFailed] = Effect(0.40f, 0.0f, 0.5f, 1);
  t[SoundCue::Wind] = Effect(0.22f, 0.0f, 0.0f, 1);
  t[SoundCue::Music] = Effect(0.20f, 0.0f, 0.0f, 1);
  t.windFullSpeed = 10.0f;
  t.windSpeedPitch = 0.5f;
  t.windWidthPitch = 0.03f;
  return t;
}

SoundTable SoundTableFile::Parse(std::string_view text, ContentReader& reader) {
  // The Fallback() argument is built on each call, whether or not Read succeeds.
  return reader.Guarded<SoundTable>([&] { return Read(text, reader); }, Fallback(), kUsingDefaults);
}

SoundTable SoundTableFile::Read(std::string_view text, ContentReader& reader) {
  SoundTable t = Fallback();
  const Node root = reader.Parse(text);
  if (!root) {
    reader.Error("", kUsingDefaults);
    return t;
  }
  reader.ExpectOnly(root, {"sounds", "wind"});
  if (const Node sounds = reader.Object(root, "sounds", ContentReader::Required)) {
    // These names are written out by hand while the loop below takes them from kSoundCueNames, so
    // a new sound has to be added in both places.
    reader.ExpectOnly(sounds, {"buildingBreaks", "pieceCollected", "brickSold", "billCollected",
                               "goldArrives", "upgradeBought", "buttonPress", "buttonDenied",
                               "levelCompleted", "levelFailed", "wind", "music"});
    // The index picks both the name and the slot in effects, so the two arrays must keep the same
    // order; otherwise one sound's tuning would land on another.
    for (std::size_t i = 0; i < Game::Audio::kSoundCueCount; ++i) {
      const Node entry =
          reader.Object(sounds, Game::Audio::kSoundCueNames[i],
                        ContentReader::RequiredElse("the sound plays with its built-in tuning"));
      if (entry) ReadEffect(reader, entry, t.effects[i]);
    }
  }
  if (const Node wind = reader.Object(root, "wind", ContentReader::Optional)) {
    reader.ExpectOnly(wind, {"fullSpeed", "speedPitch", "widthPitch"});
    // The lower limit is above zero, so the file cannot set a full speed of 0.
    ReadWithin(reader, wind, "fullSpeed", t.windFullSpeed, 0.1f, 1000.0f);
    ReadWithin(reader, wind, "speedPitch", t.windSpeedPitch, 0.0f, 2.0f);
    ReadWithin(reader, wind, "widthPitch", t.windWidthPitch, 0.0f, 0.1f);
  }
  return t;
}

std::shared_ptr<const SoundTable> SoundTableFile::Load(ContentReport& report) {
  ContentReader reader(std::string(FileName), report);
  // A level designer's own content folder need not tune the sounds: without
  // the file they play as made, and nothing is wrong.
  std::optional<std::string> text = Platform::Resources::LoadText(ResourcePath);
  // Returns before anything goes through the reader, so a missing file adds nothing to the report.
  if (!text) return std::make_shared<const SoundTable>(Fallback());
  return std::make_shared<const SoundTable>(Parse(*text, reader));
}

}  // namespace Content
