/*
 * Sends the note-on and note-off messages for the test notes and keeps, per voice, the note last
 * started, so that its note-off goes to the same channel and key.
 */
#include "app/TestNotes.h"

#include "midi/TMidiOutput.h"

namespace dazur {
namespace {

constexpr std::uint8_t kNoteOn = 0x90, kNoteOff = 0x80, kControlChange = 0xB0;

}  // namespace

void TestNotes::Play(Voice voice, Note note) {
  // Ending the old note first means a voice never leaves one sounding.
  End(voice);
  output_.SendShortMessage(static_cast<std::uint8_t>(kNoteOn | note.channel), note.key, kVelocity);
  // Stored only after SendShortMessage returned.
  sounding_[Index(voice)] = note;
}

void TestNotes::Stop(Voice voice, Note fallback) {
  NoteOff(voice, sounding_[Index(voice)].value_or(fallback));
}

void TestNotes::End(Voice voice) {
  if (const std::optional<Note> note = sounding_[Index(voice)]) NoteOff(voice, *note);
}

void TestNotes::NoteOff(Voice voice, Note note) {
  output_.SendShortMessage(static_cast<std::uint8_t>(kNoteOff | note.channel), note.key, kVelocity);
  // Reset only after the note-off went out.
  sounding_[Index(voice)].reset();
}

void TestNotes::AllOff() {
  for (Voice voice : {Voice::Main, Voice::PercSet}) End(voice);
  for (std::uint8_t channel = 0; channel < kPartChannels; ++channel) {
    output_.SendShortMessage(static_cast<std::uint8_t>(kControlChange | channel), kAllNotesOff, 0);
  }
}

}  // namespace dazur
