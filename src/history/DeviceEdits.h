#pragma once
// DeviceEdits: the one road every change of the user takes to the device. A window says what it
// changes (a parameter of a sound, the effects, the system, a perc set; a whole sound or set); this
// sends the message, writes the device state only once the send went through, records the change
// in the history and, when a change comes back by undo or redo, tells the windows that show it.
// Undo and redo are the same road with the values swapped.
#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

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
  // With amendLast, a sound that tries again what the history's last entry did (AmendableSound
  // Record) takes that entry's place: still one block write, but no second entry.
  void SetSoundRecord(int part, const SoundPartRecord& record, EditCause cause, bool amendLast = false);
  // The part's sound before the history's last entry, when that entry replaced the part's whole
  // sound for cause, is in effect and nothing came after it: what trying again starts from.
  std::optional<SoundPartRecord> AmendableSoundRecord(int part, EditCause cause) const;
  void SetPercSet(std::uint8_t set, const PercSet& table, EditCause cause);
  // A dump already replaced them in the state: only recorded, nothing is sent.
  void SoundReplaced(int part, const SoundPartRecord& before);
  void PercSetReplaced(std::uint8_t set, const PercSet& before);
  // A restore replaced what the editor mirrors; before is the state as it was. Its undo can give
  // back only that: the five sounds, the effects, the system and the one perc set table (set).
  void DeviceReplaced(const TDeviceState& before, std::uint8_t set, EditCause cause = EditCause::FileLoad);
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

  // Which values the editor has had from the device, a file or the user. A plain state counts
  // as known; the program's start forgets them all, since its windows show placeholders until
  // the device told its values.
  void ForgetAll();
  // Another device on the ports: its history starts anew and none of its values is known yet.
  void StartAnew();
  // The count of changes sent so far: what a request's reply is measured against.
  std::uint64_t Serial() const { return serial_; }
  // The device's own values, from a reply to a request that left when Serial() was askedAt.
  // A value the user changed since then stays, since that change went out after the request;
  // the reply is then what it replaced, and the history learns it. Nothing is sent or recorded.
  void TakeSound(int part, const SoundDumpParameters& dump, std::uint64_t askedAt);
  void TakeEffects(const std::array<std::uint8_t, 14>& block, std::uint64_t askedAt);
  void TakeSystem(const std::array<std::uint8_t, 9>& block, std::uint64_t askedAt);
  // Every value of these now came from the device or a file (a backup, a restore, a dump).
  void KnowSound(int part);
  void KnowEffects() { effectsKnown_.set(); }
  void KnowSystem() { systemKnown_.set(); }
  // "Kick, Snare, Effekte": what the editor shows only placeholders of; empty when all is known.
  std::string UnknownText() const;
  // Undo or a step back in the history would have to send a value never had: nothing is sent,
  // and this is told why.
  std::function<void(const std::string& text)> OnRefused;

  // The sound an edited part is compared with: the part as last loaded from or saved to a file,
  // fetched with GET TEMP or made by DO.
  const SoundPartRecord& Reference(int part) const { return references_.at(static_cast<std::size_t>(part - 1)); }
  void SetReference(int part, const SoundPartRecord& record) { references_.at(static_cast<std::size_t>(part - 1)) = record; }

 private:
  void Record(HistoryEntry entry);
  void SendSoundRecord(int part, const SoundPartRecord& record);
  void SendPercSet(std::uint8_t set, const PercSet& table);
  bool Held() const { return GestureHeld && GestureHeld(); }
  // The bytes a sound dump carries: the only ones the device can tell.
  static std::bitset<31> DumpBytes();
  // Notes a value the device holds now because it was sent.
  void WroteSound(int part, std::uint8_t byte) { Wrote(soundWritten_.at(part - 1u)[byte], soundKnown_.at(part - 1u), byte); }
  void Wrote(std::uint64_t& when, auto& known, std::size_t byte) {
    when = ++serial_;
    known.set(byte);
  }
  // Fills the value before the entries made after askedAt that did not know it.
  void LearnBefore(EditSection section, std::uint8_t unit, std::uint8_t byte, std::uint8_t value, std::uint64_t askedAt);

  TDeviceState& state_;
  SysexProtocol& protocol_;
  EditViews* views_ = nullptr;
  History history_;
  std::array<SoundPartRecord, kPartCount> references_;
  std::uint64_t serial_ = 0;
  std::array<std::array<std::uint64_t, 31>, kPartCount> soundWritten_{};
  std::array<std::uint64_t, 14> effectsWritten_{};
  std::array<std::uint64_t, 9> systemWritten_{};
  std::array<std::bitset<31>, kPartCount> soundKnown_ = AllKnown<31, kPartCount>();
  std::bitset<14> effectsKnown_ = std::bitset<14>().set();
  std::bitset<9> systemKnown_ = std::bitset<9>().set();
  template <std::size_t N, std::size_t M>
  static std::array<std::bitset<N>, M> AllKnown() {
    std::array<std::bitset<N>, M> all;
    for (auto& bits : all) bits.set();
    return all;
  }
};

}  // namespace dazur
