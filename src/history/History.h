#pragma once
// History: every change the user made to the device, in order, with what it replaced, so that it
// can be undone and redone. One history for the whole device. A parameter entry is its address
// and two bytes; whole sounds and sets keep their bytes beside it. Steps on the same control that
// follow each other quickly, or while the mouse button is held, are one entry: one gesture.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/DeviceState.h"

namespace dazur {

// Where a change lands on the device.
enum class EditSection : std::uint8_t {
  Sound,         // one parameter of a part: unit = part, parameter = wire number, byte = record byte
  Effect,        // parameter = wire number, byte = effect block byte
  System,        // parameter = wire number (= system block byte)
  PercParameter, // unit = set, slot = note, parameter = 0 .. 5
  SoundRecord,   // a whole sound: unit = part
  PercSet,       // a whole set: unit = set
  Device,        // everything the editor mirrors, as a restore replaced it: unit = the set in the table
};

// Why a whole sound or set was replaced; a single edit's cause is always Edit.
enum class EditCause : std::uint8_t { Edit, FileLoad, Random, Dump, Library, DeviceTaken };

struct EditTarget {
  EditSection section;
  std::uint8_t unit = 0;
  std::uint8_t slot = 0;
  std::uint8_t parameter = 0;
  std::uint8_t byte = 0;
  bool operator==(const EditTarget&) const = default;
  bool Whole() const {
    return section == EditSection::SoundRecord || section == EditSection::PercSet || section == EditSection::Device;
  }
};

struct HistoryEntry {
  using Clock = std::chrono::steady_clock;
  EditTarget target;
  EditCause cause = EditCause::Edit;
  std::uint8_t before = 0;  // parameter entries
  std::uint8_t after = 0;
  // Whole entries: the bytes before and after, back to back (2 x 31 for a sound, 2 x 144 for a set).
  std::shared_ptr<const std::vector<std::uint8_t>> whole = nullptr;
  Clock::time_point last{};  // the time of the entry's latest step
  // Values before this entry that the editor never had (the start's placeholders, not yet told
  // by the device): bit 0 for a parameter entry, bit b for byte b of a whole sound, any bit for
  // a whole device. Undo cannot give them back until the device has told them.
  std::uint32_t unknownBefore = 0;
  // When the entry was made, in the count of changes sent: a reply to a request that left
  // earlier knows the values before it.
  std::uint64_t serial = 0;

  std::span<const std::uint8_t> WholeBefore() const;
  std::span<const std::uint8_t> WholeAfter() const;
};

// The lists whose names the windows show for a value, where the program has read them.
struct EntryLists {
  const std::array<std::vector<std::string>, kPartCount>* waves = nullptr;  // each part's, index part - 1
  const std::vector<std::string>* instruments = nullptr;                     // the percussion instruments
};

// The entry's name as the user reads it, each value as its window shows it: "Bass Tune 0 → -12",
// "Kick Panning CEN → L20", "Kick Wave Kick 01 → Kick 07", "Bass: Datei geladen".
std::string EntryName(const HistoryEntry& entry, const EntryLists& lists = {});

// The names of the device's parts and parameters as the user reads them, taken from the windows'
// tables: the history's entries and the MIDI monitor say them alike.
namespace names {
std::string PartName(std::uint8_t part);             // "Kick" .. "Bass"
std::string SoundParameterName(std::uint8_t wire);   // "Cutoff", "Attack", "Wave"
std::string EffectParameterName(std::uint8_t wire);  // "FX1 Level", "FX2 Typ"
std::string SystemParameterName(std::uint8_t wire);  // "Local"
std::string PercParameterName(std::uint8_t parameter);  // "Instrument", "Level"
}  // namespace names

class History {
 public:
  static constexpr std::size_t kCapacity = 1000;
  static constexpr std::chrono::milliseconds kMergeWindow{1000};

  // Records a change that went to the device: what was undone and not redone is dropped first.
  // A step on the entry last recorded, while the gesture is held or within the merge window,
  // extends that entry; a gesture that ends where it began leaves no entry.
  void Record(HistoryEntry entry, bool gestureHeld);

  std::size_t Size() const { return entries_.size(); }
  // Entries [0, Index()) are in effect; Index() == Size() when nothing was undone.
  std::size_t Index() const { return index_; }
  void SetIndex(std::size_t index);
  // Puts entry in place of the last one, when nothing of the history is undone; false otherwise.
  bool ReplaceLast(HistoryEntry entry);
  const HistoryEntry& At(std::size_t i) const { return entries_.at(i); }
  // For filling in a value before an entry that the device told only later.
  HistoryEntry& Entry(std::size_t i) { return entries_.at(i); }
  // A history of another device: nothing of it may be undone onto this one.
  void Clear() {
    entries_.clear();
    index_ = 0;
  }
  bool CanUndo() const { return index_ > 0; }
  bool CanRedo() const { return index_ < entries_.size(); }
  // Bytes the entries take, whole values included.
  std::size_t MemoryBytes() const;

 private:
  std::deque<HistoryEntry> entries_;
  std::size_t index_ = 0;
};

}  // namespace dazur
