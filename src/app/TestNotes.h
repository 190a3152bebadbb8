#pragma once
// TestNotes: the notes the program itself starts to let the user hear a sound (the main window's
// Play Note, the perc set window's keys). Each window plays on a voice of its own, and a voice
// sounds one note at a time: a new note, a stop or a part switch ends the note that voice
// started, on the channel and note it went out on, so that nothing sounds for ever.
#include <array>
#include <cstdint>
#include <optional>

namespace dazur {
namespace midi {
class TMidiOutput;
}

class TestNotes {
 public:
  enum class Voice : std::uint8_t { Main, PercSet };
  struct Note {
    std::uint8_t channel;  // 0 .. 15
    std::uint8_t key;
  };
  static constexpr std::uint8_t kVelocity = 127;
  static constexpr std::uint8_t kAllNotesOff = 123;
  static constexpr int kPartChannels = 5;

  explicit TestNotes(midi::TMidiOutput& output) : output_(output) {}

  // Ends the note the voice sounds, then starts this one. A note-on that fails is not kept.
  void Play(Voice voice, Note note);
  // A note-off for the note the voice sounds; when it sounds none, for fallback, as the stop
  // button always did. A failed note-off keeps the note, so that it can be ended later.
  void Stop(Voice voice, Note fallback);
  // Ends the voice's note if it sounds one; sends nothing otherwise.
  void End(Voice voice);
  // A note-off for every note still sounding, then All Notes Off on the five part channels.
  void AllOff();

  std::optional<Note> Sounding(Voice voice) const { return sounding_[Index(voice)]; }

 private:
  static std::size_t Index(Voice voice) { return static_cast<std::size_t>(voice); }
  void NoteOff(Voice voice, Note note);

  midi::TMidiOutput& output_;
  std::array<std::optional<Note>, 2> sounding_{};
};

}  // namespace dazur
