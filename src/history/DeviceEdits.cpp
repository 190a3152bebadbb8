/*
 * Sends edits to the device through protocol_, writes them into the shared TDeviceState and
 * records each one as a HistoryEntry. An entry holds either one value before and after, or both
 * whole blocks in whole. GoTo walks that history for undo and redo, rebuilding the wanted device
 * in an Image and sending only what differs. The *Known_ bitsets mark bytes whose device value the
 * editor has. The *Written_ counters of each byte are compared with askedAt when a dump arrives.
 * TakeSound, TakeEffects and TakeSystem either take the dump's value or pass it to LearnBefore to
 * complete an entry's unknown "before". OnHistoryChanged fires after each change to the history.
 */
#include "history/DeviceEdits.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "app/Tr.h"
#include "editor/SoundParameters.h"
#include "settings/EffectParameters.h"
#include "settings/PercSetParameters.h"
#include "settings/SystemParameters.h"

namespace dazur {
namespace {

// An entry's whole block is the state before followed by the state after, in two equal halves.
std::vector<std::uint8_t> Flat(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after) {
  std::vector<std::uint8_t> bytes(before.begin(), before.end());
  bytes.insert(bytes.end(), after.begin(), after.end());
  return bytes;
}

std::vector<std::uint8_t> Bytes(const PercSet& set) {
  std::vector<std::uint8_t> bytes;
  // The reservation assumes every slot's entry has the size of slot 0's.
  bytes.reserve(kPercSlots * set[0].size());
  for (const PercSetEntry& entry : set) bytes.insert(bytes.end(), entry.begin(), entry.end());
  return bytes;
}

// bytes must hold at least kPercSlots full entries laid out as Bytes writes them.
PercSet PercSetOf(std::span<const std::uint8_t> bytes) {
  PercSet set{};
  for (std::size_t slot = 0; slot < set.size(); ++slot) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(slot * set[slot].size()), set[slot].size(),
                set[slot].begin());
  }
  return set;
}

SoundPartRecord RecordOf(std::span<const std::uint8_t> bytes) {
  SoundPartRecord record{};
  // Only the first record.size() bytes are taken, so a whole block yields its "before" half when
  // passed unsplit.
  std::copy_n(bytes.begin(), record.size(), record.begin());
  return record;
}

void StoreNibbles(PercSetEntry& entry, std::uint8_t parameter, std::uint8_t value) {
  const auto [high, low] = SplitNibbles(value);
  // Each perc parameter takes two entry bytes at 2 × parameter, high nibble first.
  entry[2u * parameter] = high;
  entry[2u * parameter + 1] = low;
}

// Everything undo and redo may change, as the device should hold it at an entry of the history.
struct Image {
  // Indexed by part - 1, as unit counts parts from 1.
  std::array<SoundPartRecord, kPartCount> records;
  std::array<std::uint8_t, 14> effects;
  std::array<std::uint8_t, 9> system;
  PercSet percSet;
  std::uint8_t percSetNumber = 0;

  // Writes one entry's value, or its whole block, into the image, picking the field by the
  // target's section.
  void Apply(const EditTarget& t, std::uint8_t value, std::span<const std::uint8_t> whole) {
    switch (t.section) {
      case EditSection::Sound: records.at(t.unit - 1u)[t.byte] = value; break;
      case EditSection::Effect: effects.at(t.byte) = value; break;
      case EditSection::System: system.at(t.parameter) = value; break;
      case EditSection::PercParameter:
        StoreNibbles(percSet.at(t.slot), t.parameter, value);
        // A perc set edit also records which set number the image's table belongs to, so GoTo
        // sends the table to that set.
        percSetNumber = t.unit;
        break;
      case EditSection::SoundRecord: records.at(t.unit - 1u) = RecordOf(whole); break;
      case EditSection::PercSet:
        percSet = PercSetOf(whole);
        percSetNumber = t.unit;
        break;
      case EditSection::Device: {
        // whole is read in DeviceBytes' order: each part's record, the effects, the system, then
        // the perc set table.
        std::size_t at = 0;
        auto take = [&](auto& block) {
          std::copy_n(whole.begin() + static_cast<std::ptrdiff_t>(at), block.size(), block.begin());
          at += block.size();
        };
        for (auto& record : records) take(record);
        take(effects);
        take(system);
        percSet = PercSetOf(whole.subspan(at));
        percSetNumber = t.unit;
        break;
      }
    }
  }
};

// What a device entry keeps: the records, the effects, the system, the perc set table.
std::vector<std::uint8_t> DeviceBytes(const TDeviceState& state) {
  // The order must match Image::Apply's Device case, which reads the block back.
  std::vector<std::uint8_t> bytes;
  for (const SoundPartRecord& record : state.PartRecords) bytes.insert(bytes.end(), record.begin(), record.end());
  bytes.insert(bytes.end(), state.EffectBlock.begin(), state.EffectBlock.end());
  bytes.insert(bytes.end(), state.SystemBlock.begin(), state.SystemBlock.end());
  const std::vector<std::uint8_t> set = Bytes(state.PercSetTable);
  bytes.insert(bytes.end(), set.begin(), set.end());
  return bytes;
}

}  // namespace

void DeviceEdits::Record(HistoryEntry entry) {
  entry.last = Now();
  // Stamps the entry with the current time and serial_, which LearnBefore compares with askedAt.
  entry.serial = serial_;
  history_.Record(std::move(entry), Held());
  if (OnHistoryChanged) OnHistoryChanged();
}

void DeviceEdits::SetSoundParameter(int part, std::uint8_t wire, std::uint8_t recordByte, std::uint8_t value) {
  // The send comes first; if it throws, neither the state nor the history has changed.
  protocol_.SendEdit(SoundEditPayload(static_cast<std::uint8_t>(part), wire, value));
  std::uint8_t& stored = state_.PartRecord(part)[recordByte];
  const std::uint8_t before = stored;
  // Read before WroteSound, so the entry records whether the value it overwrote was ever known.
  const bool unknown = !soundKnown_.at(part - 1u).test(recordByte);
  stored = value;  // only once the send went through
  WroteSound(part, recordByte);
  Record({.target = {EditSection::Sound, static_cast<std::uint8_t>(part), 0, wire, recordByte},
          .before = before,
          .after = value,
          .unknownBefore = unknown ? 1u : 0u});
}

void DeviceEdits::SetEffectParameter(std::uint8_t wire, std::uint8_t blockByte, std::uint8_t value) {
  protocol_.SendEdit(EffectEditPayload(wire, value));
  const std::uint8_t before = state_.EffectBlock.at(blockByte);
  const bool unknown = !effectsKnown_.test(blockByte);
  state_.EffectBlock[blockByte] = value;
  Wrote(effectsWritten_[blockByte], effectsKnown_, blockByte);
  Record({.target = {EditSection::Effect, 0, 0, wire, blockByte},
          .before = before,
          .after = value,
          .unknownBefore = unknown ? 1u : 0u});
}

void DeviceEdits::SetSystemParameter(std::uint8_t wire, std::uint8_t value) {
  protocol_.SendEdit(SystemEditPayload(wire, value));
  // The system block is indexed by the wire number itself.
  const std::uint8_t before = state_.SystemBlock.at(wire);
  const bool unknown = !systemKnown_.test(wire);
  state_.SystemBlock[wire] = value;
  Wrote(systemWritten_.at(wire), systemKnown_, wire);
  Record({.target = {EditSection::System, 0, 0, wire, wire},
          .before = before,
          .after = value,
          .unknownBefore = unknown ? 1u : 0u});
}

void DeviceEdits::SetPercSetParameter(std::uint8_t set, std::uint8_t slot, std::uint8_t parameter,
                                      std::uint8_t value) {
  protocol_.SendEdit(PercSetParameterPayload(set, slot, parameter, value));
  PercSetEntry& entry = state_.PercSetTable.at(slot);
  const auto before = static_cast<std::uint8_t>(EntryValue(entry, parameter));
  StoreNibbles(entry, parameter, value);
  // Perc parameter entries never carry an unknownBefore, so GoTo does not refuse to undo them.
  Record({.target = {EditSection::PercParameter, set, slot, parameter, 0}, .before = before, .after = value});
}

void DeviceEdits::SendSoundRecord(int part, const SoundPartRecord& record) { protocol_.SendSoundRecord(part, record); }

void DeviceEdits::SendPercSet(std::uint8_t set, const PercSet& table) {
  // Slots go out one by one; a throw partway leaves the earlier slots sent.
  for (std::uint8_t slot = 0; slot < kPercSlots; ++slot) protocol_.SendPercSetEntry(set, slot, table[slot]);
}

std::optional<SoundPartRecord> DeviceEdits::AmendableSoundRecord(int part, EditCause cause) const {
  // Amending is possible only at the end of the history, on a SoundRecord entry of the same part
  // with the same cause.
  if (history_.Size() == 0 || history_.Index() != history_.Size()) return std::nullopt;
  const HistoryEntry& top = history_.At(history_.Size() - 1);
  if (top.target != EditTarget{EditSection::SoundRecord, static_cast<std::uint8_t>(part)} || top.cause != cause) {
    return std::nullopt;
  }
  // A dump taken quietly since then changed the part without an entry: the entry no longer ends
  // where the part is.
  if (RecordOf(top.WholeAfter()) != state_.PartRecord(part)) return std::nullopt;
  // The old entry's "before" is returned, so an amended entry spans from before the first DO to
  // the new record.
  return RecordOf(top.WholeBefore());
}

void DeviceEdits::SetSoundRecord(int part, const SoundPartRecord& record, EditCause cause, bool amendLast) {
  const std::optional<SoundPartRecord> amended = amendLast ? AmendableSoundRecord(part, cause) : std::nullopt;
  SendSoundRecord(part, record);
  SoundPartRecord& stored = state_.PartRecord(part);
  // When amending, the before half keeps the state that the replaced DO started from.
  auto whole = std::make_shared<const std::vector<std::uint8_t>>(Flat(amended ? *amended : stored, record));
  // Bit b is set when byte b of the part is not known; 31 bits fit the 32-bit field.
  const auto unknown = static_cast<std::uint32_t>((~soundKnown_.at(part - 1u)).to_ulong());
  stored = record;
  for (std::uint8_t b = 0; b < record.size(); ++b) WroteSound(part, b);
  SetReference(part, record);
  if (amended) {
    // The entry keeps what it knew of the sound before it, and when that was.
    HistoryEntry entry = history_.At(history_.Size() - 1);
    entry.whole = whole;
    entry.last = Now();
    history_.ReplaceLast(std::move(entry));
    if (OnHistoryChanged) OnHistoryChanged();
    return;
  }
  Record({.target = {EditSection::SoundRecord, static_cast<std::uint8_t>(part)},
          .cause = cause,
          .whole = whole,
          .unknownBefore = unknown});
}

void DeviceEdits::SetPercSet(std::uint8_t set, const PercSet& table, EditCause cause) {
  SendPercSet(set, table);
  auto whole = std::make_shared<const std::vector<std::uint8_t>>(Flat(Bytes(state_.PercSetTable), Bytes(table)));
  state_.PercSetTable = table;
  Record({.target = {EditSection::PercSet, set}, .cause = cause, .whole = whole});
}

void DeviceEdits::SoundReplaced(int part, const SoundPartRecord& before) {
  SetReference(part, state_.PartRecord(part));
  // A dump that changed nothing records no entry.
  if (before == state_.PartRecord(part)) {
    if (OnHistoryChanged) OnHistoryChanged();  // the reference moved all the same
    return;
  }
  // Taken before KnowSound marks every byte known.
  const auto unknown = static_cast<std::uint32_t>((~soundKnown_.at(part - 1u)).to_ulong());
  KnowSound(part);
  Record({.target = {EditSection::SoundRecord, static_cast<std::uint8_t>(part)},
          .cause = EditCause::Dump,
          .whole = std::make_shared<const std::vector<std::uint8_t>>(Flat(before, state_.PartRecord(part))),
          .unknownBefore = unknown});
}

void DeviceEdits::PercSetReplaced(std::uint8_t set, const PercSet& before) {
  // An unchanged table records no entry and does not call OnHistoryChanged.
  if (before == state_.PercSetTable) return;
  Record({.target = {EditSection::PercSet, set},
          .cause = EditCause::Dump,
          .whole = std::make_shared<const std::vector<std::uint8_t>>(Flat(Bytes(before), Bytes(state_.PercSetTable)))});
}

void DeviceEdits::DeviceReplaced(const TDeviceState& before, std::uint8_t set, EditCause cause) {
  // A device entry has one flag for "anything unknown", not one bit per byte, so LearnBefore never
  // clears it.
  const bool unknown = !UnknownText().empty();
  Record({.target = {EditSection::Device, set},
          .cause = cause,
          .whole = std::make_shared<const std::vector<std::uint8_t>>(Flat(DeviceBytes(before), DeviceBytes(state_))),
          .unknownBefore = unknown ? 1u : 0u});
}

// Sends the record without touching the state or the history.
void DeviceEdits::Audition(int part, const SoundPartRecord& record) { SendSoundRecord(part, record); }

bool DeviceEdits::Undo() {
  if (!history_.CanUndo()) return false;
  GoTo(history_.Index() - 1);
  return true;
}

bool DeviceEdits::Redo() {
  if (!history_.CanRedo()) return false;
  GoTo(history_.Index() + 1);
  return true;
}

void DeviceEdits::GoTo(std::size_t target) {
  target = std::min(target, history_.Size());
  const std::size_t from = history_.Index();
  if (target == from) return;
  // Back past an entry whose value before it the editor never had: that value cannot be sent.
  for (std::size_t k = target; k < from; ++k) {
    if (history_.At(k).unknownBefore == 0) continue;
    if (OnRefused) {
      const std::string unknown = UnknownText();
      OnRefused(Arg(Tr("dazur", "Nicht rückgängig: der Wert davor kam nie vom Gerät (%1)"),
                    {unknown.empty() ? names::PartName(history_.At(k).target.unit) : unknown}));
    }
    return;
  }

  // The device as it should be at the target: the state with the entries in between undone or
  // redone, in their order.
  Image image{state_.PartRecords, state_.EffectBlock, state_.SystemBlock, state_.PercSetTable, state_.RequestedPercSet};
  // Each target that was touched is sent once, in the set's order, however often the walk passed
  // it.
  std::set<std::tuple<EditSection, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>> touched;
  // Parts and the perc set that go out whole skip their single-byte edits, which the whole send
  // already covers.
  std::array<bool, kPartCount> wholeSound{};
  bool wholePercSet = false;
  auto visit = [&](const HistoryEntry& e, bool back) {
    const EditTarget& t = e.target;
    image.Apply(t, back ? e.before : e.after, back ? e.WholeBefore() : e.WholeAfter());
    if (t.section == EditSection::SoundRecord) wholeSound.at(t.unit - 1u) = true;
    if (t.section == EditSection::PercSet) wholePercSet = true;
    if (t.section == EditSection::Device) {
      // Everything it holds, each sent as the other entries send it: the sounds and the set whole.
      for (std::uint8_t part = kKick; part <= kBass; ++part) {
        wholeSound.at(part - 1u) = true;
        touched.insert({EditSection::SoundRecord, part, 0, 0, 0});
      }
      for (std::uint8_t k = 0; k < image.effects.size(); ++k) {
        touched.insert({EditSection::Effect, 0, 0, static_cast<std::uint8_t>(kFirstEffectWire + k), k});
      }
      for (std::uint8_t k = 0; k < image.system.size(); ++k) touched.insert({EditSection::System, 0, 0, k, k});
      wholePercSet = true;
      touched.insert({EditSection::PercSet, t.unit, 0, 0, 0});
      return;
    }
    touched.insert({t.section, t.unit, t.slot, t.parameter, t.byte});
  };
  if (target < from) {
    // Undo applies "before" values from from - 1 down to target, and redo applies "after" values
    // from from up to target - 1. For example, going from 5 to 3 visits entries 4 and then 3.
    for (std::size_t k = from; k-- > target;) visit(history_.At(k), true);
  } else {
    for (std::size_t k = from; k < target; ++k) visit(history_.At(k), false);
  }

  // What differs goes out, each value stored once its message went through; a failed send ends
  // the walk there, and the history stays where it was.
  std::set<int> soundsChanged;
  bool effectsChanged = false, systemChanged = false, percChanged = false;
  auto tell = [&] {
    // With no views attached, nothing is told.
    if (!views_) return;
    for (int part : soundsChanged) views_->SoundChanged(part);
    if (effectsChanged) views_->EffectsChanged();
    if (systemChanged) views_->SystemChanged();
    if (percChanged) views_->PercSetChanged();
  };
  try {
    for (const auto& [section, unit, slot, parameter, byte] : touched) {
      switch (section) {
        case EditSection::System:
          // Equal values are not sent, so an edit later set back to its old value sends nothing.
          if (image.system[parameter] == state_.SystemBlock[parameter]) break;
          protocol_.SendEdit(SystemEditPayload(parameter, image.system[parameter]));
          state_.SystemBlock[parameter] = image.system[parameter];
          Wrote(systemWritten_.at(parameter), systemKnown_, parameter);
          systemChanged = true;
          break;
        case EditSection::Effect:
          if (image.effects[byte] == state_.EffectBlock[byte]) break;
          // For effects, parameter holds the wire number and byte the index into the effect block.
          protocol_.SendEdit(EffectEditPayload(parameter, image.effects[byte]));
          state_.EffectBlock[byte] = image.effects[byte];
          Wrote(effectsWritten_.at(byte), effectsKnown_, byte);
          effectsChanged = true;
          break;
        case EditSection::Sound: {
          const std::uint8_t value = image.records.at(unit - 1u)[byte];
          if (wholeSound.at(unit - 1u) || value == state_.PartRecord(unit)[byte]) break;
          protocol_.SendEdit(SoundEditPayload(unit, parameter, value));
          state_.PartRecord(unit)[byte] = value;
          WroteSound(unit, byte);
          soundsChanged.insert(unit);
          break;
        }
        case EditSection::SoundRecord: {
          const SoundPartRecord& record = image.records.at(unit - 1u);
          if (record == state_.PartRecord(unit)) break;
          SendSoundRecord(unit, record);
          state_.PartRecord(unit) = record;
          for (std::uint8_t b = 0; b < record.size(); ++b) WroteSound(unit, b);
          soundsChanged.insert(unit);
          break;
        }
        case EditSection::PercParameter: {
          const auto value = static_cast<std::uint8_t>(EntryValue(image.percSet.at(slot), parameter));
          if (wholePercSet || value == EntryValue(state_.PercSetTable.at(slot), parameter)) break;
          protocol_.SendEdit(PercSetParameterPayload(unit, slot, parameter, value));
          StoreNibbles(state_.PercSetTable[slot], parameter, value);
          percChanged = true;
          break;
        }
        case EditSection::Device:  // spread over the sections above when visited
          break;
        case EditSection::PercSet:
          if (image.percSet == state_.PercSetTable) break;
          // The set number is the one the last visited perc entry gave, or else RequestedPercSet.
          SendPercSet(image.percSetNumber, image.percSet);
          state_.PercSetTable = image.percSet;
          percChanged = true;
          break;
      }
    }
  } catch (...) {
    // Views hear of what has already been sent, the index stays at from and the exception passes
    // on.
    tell();
    throw;
  }
  // The index moves only after every send has gone through.
  history_.SetIndex(target);
  tell();
  if (OnHistoryChanged) OnHistoryChanged();
}

std::bitset<31> DeviceEdits::DumpBytes() {
  // An all-ones dump is laid over a zeroed record; the bytes it makes non-zero count as carried by
  // a dump.
  SoundPartRecord none{};
  SoundDumpParameters all;
  all.fill(1);
  TakeSoundDump(none, all);
  std::bitset<31> bytes;
  for (std::size_t b = 0; b < none.size(); ++b) bytes[b] = none[b] != 0;
  return bytes;
}

void DeviceEdits::ForgetAll() {
  // A byte no dump carries is the editor's own and never waits for the device.
  for (auto& known : soundKnown_) known = ~DumpBytes();
  // Effects and system come wholly from dumps, so all of their bytes are unknown again.
  effectsKnown_.reset();
  systemKnown_.reset();
}

void DeviceEdits::StartAnew() {
  history_.Clear();
  ForgetAll();
  if (OnHistoryChanged) OnHistoryChanged();
}

void DeviceEdits::KnowSound(int part) { soundKnown_.at(part - 1u).set(); }

std::string DeviceEdits::UnknownText() const {
  std::string text;
  auto add = [&text](const std::string& name) { text += (text.empty() ? "" : ", ") + name; };
  for (std::uint8_t part = kKick; part <= kBass; ++part) {
    // A part counts as unknown when any of its bytes is.
    if (!soundKnown_.at(part - 1u).all()) add(names::PartName(part));
  }
  if (!effectsKnown_.all()) add(Tr("dazur", "Effekte"));
  if (!systemKnown_.all()) add(Tr("dazur", "System"));
  return text;
}

void DeviceEdits::LearnBefore(EditSection section, std::uint8_t unit, std::uint8_t byte, std::uint8_t value,
                              std::uint64_t askedAt) {
  for (std::size_t i = 0; i < history_.Size(); ++i) {
    HistoryEntry& e = history_.Entry(i);
    // Only entries recorded after the question whose "before" is missing are filled in, since the
    // dump shows the value those edits overwrote.
    if (e.serial <= askedAt || e.unknownBefore == 0) continue;
    const EditTarget& t = e.target;
    if (t.section == section && t.unit == unit && t.byte == byte) {
      e.before = value;
      e.unknownBefore = 0;
    } else if (section == EditSection::Sound && t.section == EditSection::SoundRecord && t.unit == unit &&
               (e.unknownBefore >> byte & 1u) != 0) {
      // A SoundRecord entry gets the byte patched into its shared block, which is copied rather
      // than changed in place, and that byte's bit cleared.
      std::vector<std::uint8_t> whole = *e.whole;
      whole.at(byte) = value;
      e.whole = std::make_shared<const std::vector<std::uint8_t>>(std::move(whole));
      e.unknownBefore &= ~(1u << byte);
    }
  }
}

void DeviceEdits::TakeSound(int part, const SoundDumpParameters& dump, std::uint64_t askedAt) {
  // told is the current record with the dump laid over it.
  SoundPartRecord told = state_.PartRecord(part);
  TakeSoundDump(told, dump);
  SoundPartRecord& record = state_.PartRecord(part);
  const std::bitset<31> carried = DumpBytes();
  for (std::uint8_t b = 0; b < record.size(); ++b) {
    if (!carried.test(b)) continue;
    // A byte written since the question keeps the editor's value, and the dump's value becomes
    // that edit's "before".
    if (soundWritten_.at(part - 1u)[b] > askedAt) {
      LearnBefore(EditSection::Sound, static_cast<std::uint8_t>(part), b, told[b], askedAt);
    } else {
      record[b] = told[b];
    }
  }
  KnowSound(part);
  // Compare plays the device's own sound against the edits.
  SetReference(part, told);
}

void DeviceEdits::TakeEffects(const std::array<std::uint8_t, 14>& block, std::uint64_t askedAt) {
  for (std::uint8_t b = 0; b < block.size(); ++b) {
    // The same rule as for sounds: a write after askedAt keeps the editor's value.
    if (effectsWritten_[b] > askedAt) {
      LearnBefore(EditSection::Effect, 0, b, block[b], askedAt);
    } else {
      state_.EffectBlock[b] = block[b];
    }
  }
  KnowEffects();
}

void DeviceEdits::TakeSystem(const std::array<std::uint8_t, 9>& block, std::uint64_t askedAt) {
  for (std::uint8_t b = 0; b < block.size(); ++b) {
    if (systemWritten_[b] > askedAt) {
      LearnBefore(EditSection::System, 0, b, block[b], askedAt);
    } else {
      state_.SystemBlock[b] = block[b];
    }
  }
  KnowSystem();
}

}  // namespace dazur
