/*
 * Gives history entries and device parameters the names a user reads, and keeps the undo list
 * itself. The names functions look a part or parameter up in the windows' tables and fall back to
 * a numbered caption. ValueText shows a value the way its window would, and EntryName joins name,
 * cause or values into one line per entry. History::Record drops what was undone, merges a step
 * into the top entry of the same target, and trims the oldest entries past kCapacity; Index()
 * marks where undo and redo stand.
 */
#include "history/History.h"

#include <QCoreApplication>

#include "app/Tr.h"
#include "editor/SoundParameters.h"
#include "settings/EffectParameters.h"
#include "settings/PercSetParameters.h"
#include "settings/SystemParameters.h"

namespace dazur {
namespace {

// Indexed by part - 1, so the order must match the parts 1 to 5.
const char* const kPartNames[] = {"Kick", "Snare", "Hihat", "Percussion", "Bass"};

}  // namespace

namespace names {

std::string PartName(std::uint8_t part) {
  // Out-of-range parts still get a name: part 2 gives "Snare", part 0 gives "Part 0".
  return part >= 1 && part <= 5 ? kPartNames[part - 1] : "Part " + std::to_string(part);
}

// The sound parameter's name: the caption the main window gives it, spelt out where the caption
// is a single letter or a short tag.
std::string SoundParameterName(std::uint8_t wire) {
  // The switch is checked before the slider table, so these wires get the spelled-out name even
  // where the table also lists them.
  switch (wire) {
    case kWaveWire: return Tr("dazur", "Wave");
    case 0x07: return Tr("dazur", "Mix Level");
    case 0x05: return Tr("dazur", "FX1 Send");
    case 0x06: return Tr("dazur", "FX2 Send");
    case 0x0D: return Tr("dazur", "Attack");
    case 0x0E: return Tr("dazur", "Decay");
    case 0x0F: return Tr("dazur", "Sustain");
    case 0x10: return Tr("dazur", "Release");
    case 0x09: return Tr("dazur", "Filtertyp");
    case 0x11: return Tr("dazur", "VCA Gate");
    case 0x14: return Tr("dazur", "LFO Wave");
    default: break;
  }
  for (const SoundSlider& row : kSoundSliders) {
    if (row.wire == wire) return Tr("dazur", row.caption);
  }
  // A wire found in neither place, such as 0x30, is named by its decimal number, "Parameter 48".
  return Arg(Tr("dazur", "Parameter %1"), {std::to_string(wire)});
}

std::string EffectParameterName(std::uint8_t wire) {
  if (wire == kFx1Types.wire) return Tr("dazur", "FX1 Typ");
  if (wire == kFx2Types.wire) return Tr("dazur", "FX2 Typ");
  for (const EffectSlider& row : kEffectSliders) {
    // The panel's caption comes first, so the name says which effect panel the slider belongs to.
    if (row.wire == wire) return Tr("dazur", PanelCaption(row.panel)) + " " + Tr("dazur", row.caption);
  }
  return Arg(Tr("dazur", "Effekt %1"), {std::to_string(wire)});
}

std::string SystemParameterName(std::uint8_t wire) {
  for (const SystemSwitch& row : kSystemSwitches) {
    if (row.wire == wire) return Tr("dazur", row.caption);
  }
  return Arg(Tr("dazur", "System %1"), {std::to_string(wire)});
}

std::string PercParameterName(std::uint8_t parameter) {
  if (parameter == kInstrumentParameter) return Tr("dazur", "Instrument");
  for (const PercSetSlider& row : kPercSetSliders) {
    if (row.parameter == parameter) return Tr("dazur", row.caption);
  }
  return Arg(Tr("dazur", "Parameter %1"), {std::to_string(parameter)});
}

}  // namespace names

namespace {

using namespace names;

std::string CauseText(EditCause cause) {
  switch (cause) {
    case EditCause::FileLoad: return Tr("dazur", "Datei geladen");
    case EditCause::Random: return Tr("dazur", "Zufalls Sound");
    case EditCause::Dump: return Tr("dazur", "vom Gerät geholt");
    case EditCause::Library: return QCoreApplication::translate("History", "aus der Bibliothek").toStdString();
    case EditCause::DeviceTaken: return Tr("dazur", "Gerätestand übernommen");
    case EditCause::Edit: break;
  }
  return Tr("dazur", "geändert");
}

// A name from a list the program read, where the list has it; else the number.
std::string Listed(const std::vector<std::string>* list, std::uint8_t value) {
  // Without a list, with a value past its end, or with an empty name, the number is shown: value 7
  // with a five-name list gives "7".
  if (list != nullptr && value < list->size() && !(*list)[value].empty()) return (*list)[value];
  return std::to_string(value);
}

std::string Caption(std::string_view caption, std::uint8_t value) {
  return caption.empty() ? std::to_string(value) : Tr("dazur", caption);
}

std::string ChoiceText(const SoundChoice& choice, std::uint8_t value) {
  return value < choice.captions.size() ? Caption(choice.captions[value], value) : std::to_string(value);
}

// A value as the window that edits it shows it: tune as an offset, panning by its side, a type
// or a wave by its name.
std::string ValueText(const EditTarget& t, std::uint8_t value, const EntryLists& lists) {
  switch (t.section) {
    case EditSection::Sound:
      if (t.parameter == kWaveWire) {
        // Each part has its own wave list; a unit outside 1 .. kPartCount passes no list, so only
        // the number is shown.
        return Listed(lists.waves && t.unit >= 1 && t.unit <= kPartCount ? &(*lists.waves)[t.unit - 1u] : nullptr,
                      value);
      }
      if (t.parameter == kFilterType.wire) return ChoiceText(kFilterType, value);
      if (t.parameter == kLfoWave.wire) return ChoiceText(kLfoWave, value);
      if (t.parameter == kVcaGate.wire) {
        // Only 0 and 1 are read as Off and On; any larger value is shown as it is.
        if (value > 1) return std::to_string(value);
        return value != 0 ? Tr("dazur", "On") : Tr("dazur", "Off");
      }
      for (const SoundSlider& row : kSoundSliders) {
        if (row.wire == t.parameter) return row.ValueText(value);
      }
      break;
    case EditSection::Effect:
      for (const EffectTypeList* list : {&kFx1Types, &kFx2Types}) {
        if (list->wire == t.parameter) {
          return value < list->names.size() ? Tr("dazur", list->names[value]) : std::to_string(value);
        }
      }
      break;
    case EditSection::System:
      for (const SystemSwitch& row : kSystemSwitches) {
        // The switch shows the caption of the side SwitchValue selects, not the raw byte.
        if (row.wire == t.parameter) return Tr("dazur", SwitchValue(value) != 0 ? row.on.caption : row.off.caption);
      }
      break;
    case EditSection::PercParameter:
      if (t.parameter == kInstrumentParameter) return Listed(lists.instruments, value);
      for (const PercSetSlider& row : kPercSetSliders) {
        if (row.parameter == t.parameter) return row.LabelText(value);
      }
      break;
    case EditSection::SoundRecord:
    case EditSection::PercSet:
    case EditSection::Device:
      break;
  }
  return std::to_string(value);
}

std::string Change(const HistoryEntry& e, const EntryLists& lists) {
  // The leading space lets this follow the parameter name directly: " 0 → -12".
  return " " + ValueText(e.target, e.before, lists) + " \u2192 " + ValueText(e.target, e.after, lists);
}

}  // namespace

std::span<const std::uint8_t> HistoryEntry::WholeBefore() const {
  if (!whole) return {};
  // whole holds the before bytes and then the after bytes, of equal length: of 62 bytes for a
  // sound, the first 31 are before and the last 31 after. An entry without whole bytes gives an
  // empty span.
  return std::span<const std::uint8_t>(*whole).first(whole->size() / 2);
}

std::span<const std::uint8_t> HistoryEntry::WholeAfter() const {
  if (!whole) return {};
  return std::span<const std::uint8_t>(*whole).last(whole->size() / 2);
}

std::string EntryName(const HistoryEntry& e, const EntryLists& lists) {
  const EditTarget& t = e.target;
  switch (t.section) {
    case EditSection::Sound: return PartName(t.unit) + " " + SoundParameterName(t.parameter) + Change(e, lists);
    case EditSection::Effect: return EffectParameterName(t.parameter) + Change(e, lists);
    case EditSection::System: return SystemParameterName(t.parameter) + Change(e, lists);
    case EditSection::PercParameter:
      // The slot is wrapped by kPercSlots before it indexes kNoteKeys, so at() stays in range.
      return "PercSet " + std::to_string(t.unit) + " " + std::string(kNoteKeys.at(t.slot % kPercSlots).name) + " " +
             PercParameterName(t.parameter) + Change(e, lists);
    case EditSection::SoundRecord: return PartName(t.unit) + ": " + CauseText(e.cause);
    case EditSection::PercSet: return "PercSet " + std::to_string(t.unit) + ": " + CauseText(e.cause);
    case EditSection::Device:
      return e.cause == EditCause::DeviceTaken ? Tr("dazur", "Gerätestand übernommen")
                                               : Tr("dazur", "Gerät wiederhergestellt");
  }
  // Reached only for a section value outside the listed enumerators.
  return {};
}

void History::Record(HistoryEntry entry, bool gestureHeld) {
  // What was undone and not redone is dropped, so redo can never reach past a new change.
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index_), entries_.end());
  if (!entries_.empty() && !entry.target.Whole()) {
    HistoryEntry& top = entries_.back();
    // The window is measured from the top entry's latest step, and last moves on each merge, so it
    // slides: steps at 0 ms and 800 ms merge, and a step at 1900 ms (1100 ms after the last)
    // starts a new entry.
    if (top.target == entry.target && (gestureHeld || entry.last - top.last <= kMergeWindow)) {
      top.after = entry.after;
      top.last = entry.last;
      // A gesture that returns to its start, such as 40 → 45 → 40, leaves no entry.
      if (top.after == top.before) entries_.pop_back();
      index_ = entries_.size();
      return;
    }
  }
  // A parameter step that changes nothing is not recorded; whole entries are kept even when
  // unchanged.
  if (!entry.target.Whole() && entry.before == entry.after) return;
  entries_.push_back(std::move(entry));
  while (entries_.size() > kCapacity) entries_.pop_front();
  index_ = entries_.size();
}

bool History::ReplaceLast(HistoryEntry entry) {
  // Refused when the history is empty or something is undone, so an entry that redo would reach is
  // never overwritten.
  if (entries_.empty() || index_ != entries_.size()) return false;
  entries_.back() = std::move(entry);
  return true;
}

// Clamped so Index() never passes Size().
void History::SetIndex(std::size_t index) { index_ = std::min(index, entries_.size()); }

std::size_t History::MemoryBytes() const {
  std::size_t bytes = sizeof(*this) + entries_.size() * sizeof(HistoryEntry);
  for (const HistoryEntry& e : entries_) {
    // Each entry adds its vector's capacity, and whole bytes shared by several entries are counted
    // once per entry.
    if (e.whole) bytes += sizeof(*e.whole) + e.whole->capacity();
  }
  return bytes;
}

}  // namespace dazur
