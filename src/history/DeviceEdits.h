#pragma once
// DeviceEdits: the one road every change of the user takes to the device. A window says what it
// changes (a parameter of a sound, the effects, the system, a perc set; a whole sound or set); this
// sends the message, writes the device state only once the send went through, records the change
// in the history and, when a change comes back by undo or redo, tells the windows that show it.
// Undo and redo are the same road with the values swapped.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

#include "app/DeviceState.h"
#include "app/SysexProtocol.h"
#include "history/History.h"

namespace dazur {

// The windows that show what undo and redo change; each is told what to show again, whether it
// is on screen or not.
class EditViews {
 public:
  virtual ~EditViews() = default;
  virtual void SoundChanged(int part) = 0;
  virtual void EffectsChanged() = 0;
  virtual void SystemChanged() = 0;
  virtual void PercSetChanged() = 0;
};

class DeviceEdits {
 public:
  using Clock = std::chrono::steady_clock;
  // The references start as the parts' sounds at start-up.
  DeviceEdits(TDeviceState& state, SysexProtocol& protocol)
      : state_(state), protocol_(protocol), references_(state.PartRecords) {}

  void SetViews(EditViews* views) { views_ = views; }
  // Whether a mouse button is held now: steps made meanwhile are one gesture, however slow.
  std::function<bool()> GestureHeld;
  std::function<Clock::time_point()> Now = [] { return Clock::now(); };
  // The history moved: an entry recorded, undone, redone.
  std::function<void()> OnHistoryChanged;

  // One parameter. Each sends one data-set message, exactly as the windows always sent it.
  void SetSoundParameter(int part, std::uint8_t wire, std::uint8_t recordByte, std::uint8_t value);
  void SetEffectParameter(std::uint8_t wire, std::uint8_t blockByte, std::uint8_t value);
  void SetSystemParameter(std::uint8_t wire, std::uint8_t value);
  void SetPercSetParameter(std::uint8_t set, std::uint8_t slot, std::uint8_t parameter, std::uint8_t value);
  // A whole sound as one block write addressed to the part; a whole set as its 12 entry messages.
  void SetSoundRecord(int part, const SoundPartRecord& record, EditCause cause);
  void SetPercSet(std::uint8_t set, const PercSet& table, EditCause cause);
  // A dump already replaced them in the state: only recorded, nothing is sent.
  void SoundReplaced(int part, const SoundPartRecord& before);
  void PercSetReplaced(std::uint8_t set, const PercSet& before);
  // A restore replaced what the editor mirrors; before is the state as it was. Its undo can give
  // back only that: the five sounds, the effects, the system and the one perc set table (set).
  void DeviceReplaced(const TDeviceState& before, std::uint8_t set);
  // Lets the device play a sound without making it the part's: sent, neither stored nor recorded.
  void Audition(int part, const SoundPartRecord& record);

  // Each returns false when there was nothing to do. A send that fails raises its error and
  // leaves the history where it was.
  bool Undo();
  bool Redo();
  // To the state after entry index - 1 (0: before every entry), sending only what differs: one
  // message per parameter, one block per whole sound, the entries of a whole set.
  void GoTo(std::size_t index);

  const History& history() const { return history_; }

  // The sound an edited part is compared with: the part as last loaded from or saved to a file,
  // fetched with GET TEMP or made by DO.
  const SoundPartRecord& Reference(int part) const { return references_.at(static_cast<std::size_t>(part - 1)); }
  void SetReference(int part, const SoundPartRecord& record) { references_.at(static_cast<std::size_t>(part - 1)) = record; }

 private:
  void Record(HistoryEntry entry);
  void SendSoundRecord(int part, const SoundPartRecord& record);
  void SendPercSet(std::uint8_t set, const PercSet& table);
  bool Held() const { return GestureHeld && GestureHeld(); }

  TDeviceState& state_;
  SysexProtocol& protocol_;
  EditViews* views_ = nullptr;
  History history_;
  std::array<SoundPartRecord, kPartCount> references_;
};

}  // namespace dazur
