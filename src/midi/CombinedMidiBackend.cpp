/*
 * Joins several MIDI backends into one device list by numbering their ports one after another,
 * first part first. Each combined id is turned into a part and that part's own id by subtracting
 * the port counts of the parts before it. Opening a port allocates an Opened record holding the
 * part index and the inner handle, and its address becomes the combined handle. Every later call
 * on that handle goes to the same part. Closing frees the record only after the inner close
 * succeeds.
 */
#include "midi/CombinedMidiBackend.h"

namespace dazur::midi {

CombinedMidiBackend::CombinedMidiBackend(std::vector<Part> parts) : parts_(std::move(parts)) {}
CombinedMidiBackend::~CombinedMidiBackend() = default;

// Counts are asked afresh on each call, so ids follow any change in a part's port count. Example:
// counts 3 and 2, id 4 gives rest 1 after the first part, which is below 2, so part 1, inner 1. Id
// 5 runs past both and gives false.
bool CombinedMidiBackend::Locate(unsigned id, const std::function<unsigned(const Part&)>& count, std::size_t& part,
                                 unsigned& inner) const {
  unsigned rest = id;
  for (std::size_t p = 0; p < parts_.size(); ++p) {
    const unsigned n = count(parts_[p]);
    if (rest < n) {
      part = p;
      inner = rest;
      return true;
    }
    rest -= n;
  }
  return false;
}

bool CombinedMidiBackend::LocateOutput(int id, std::size_t& part, int& inner) {
  // The default output always goes to the first part as its own default; it fails only when there
  // are no parts.
  if (id == kDefaultOutput) {
    part = 0;
    inner = kDefaultOutput;
    return !parts_.empty();
  }
  unsigned index = 0;
  // Negative ids other than the default are rejected before the unsigned cast, so they cannot wrap
  // into large ids.
  if (id < 0 || !Locate(static_cast<unsigned>(id), [](const Part& p) { return p.out->OutputCount(); }, part, index)) {
    return false;
  }
  inner = static_cast<int>(index);
  return true;
}

bool CombinedMidiBackend::LocateInput(unsigned id, std::size_t& part, unsigned& inner) {
  return Locate(id, [](const Part& p) { return p.in->InputCount(); }, part, inner);
}

unsigned CombinedMidiBackend::OutputCount() {
  unsigned n = 0;
  for (const Part& part : parts_) n += part.out->OutputCount();
  return n;
}

MidiResult CombinedMidiBackend::OutputName(int id, std::string& name) {
  std::size_t part;
  int inner;
  if (!LocateOutput(id, part, inner)) return result::BadDeviceId;
  return parts_[part].out->OutputName(inner, name);
}

MidiResult CombinedMidiBackend::OpenOutput(int id, std::shared_ptr<LongMessageSink> sink, PortHandle& handle) {
  std::size_t part;
  int inner;
  if (!LocateOutput(id, part, inner)) return result::BadDeviceId;
  PortHandle innerHandle = 0;
  if (MidiResult code = parts_[part].out->OpenOutput(inner, std::move(sink), innerHandle)) return code;
  // The inner handle is kept so that later calls reach the right port without searching again.
  handle = reinterpret_cast<PortHandle>(new Opened{part, innerHandle});
  return result::Ok;
}

MidiResult CombinedMidiBackend::CloseOutput(PortHandle handle) {
  if (handle == 0) return result::InvalidHandle;
  // When the inner close fails, the record is kept and the handle stays usable for another close.
  if (MidiResult code = parts_[Of(handle)->part].out->CloseOutput(Of(handle)->inner)) return code;
  delete Of(handle);
  return result::Ok;
}

MidiResult CombinedMidiBackend::SendShort(PortHandle handle, std::uint32_t packed) {
  if (handle == 0) return result::InvalidHandle;
  return parts_[Of(handle)->part].out->SendShort(Of(handle)->inner, packed);
}

MidiResult CombinedMidiBackend::SendLong(PortHandle handle, TMyMidiHdr* header) {
  if (handle == 0) return result::InvalidHandle;
  return parts_[Of(handle)->part].out->SendLong(Of(handle)->inner, header);
}

// Error texts are the standard ones for every part, not asked of the parts.
std::string CombinedMidiBackend::ErrorText(MidiResult code) { return StandardResultText(code); }

unsigned CombinedMidiBackend::InputCount() {
  unsigned n = 0;
  for (const Part& part : parts_) n += part.in->InputCount();
  return n;
}

MidiResult CombinedMidiBackend::InputName(unsigned id, std::string& name) {
  std::size_t part;
  unsigned inner;
  if (!LocateInput(id, part, inner)) return result::BadDeviceId;
  return parts_[part].in->InputName(inner, name);
}

MidiResult CombinedMidiBackend::OpenInput(unsigned id, InputSink* sink, PortHandle& handle) {
  std::size_t part;
  unsigned inner;
  if (!LocateInput(id, part, inner)) return result::BadDeviceId;
  PortHandle innerHandle = 0;
  if (MidiResult code = parts_[part].in->OpenInput(inner, sink, innerHandle)) return code;
  handle = reinterpret_cast<PortHandle>(new Opened{part, innerHandle});
  return result::Ok;
}

MidiResult CombinedMidiBackend::AddBuffer(PortHandle handle, TMyMidiHdr* header) {
  if (handle == 0) return result::InvalidHandle;
  return parts_[Of(handle)->part].in->AddBuffer(Of(handle)->inner, header);
}

MidiResult CombinedMidiBackend::StartInput(PortHandle handle) {
  if (handle == 0) return result::InvalidHandle;
  return parts_[Of(handle)->part].in->StartInput(Of(handle)->inner);
}

MidiResult CombinedMidiBackend::ResetInput(PortHandle handle) {
  if (handle == 0) return result::InvalidHandle;
  return parts_[Of(handle)->part].in->ResetInput(Of(handle)->inner);
}

MidiResult CombinedMidiBackend::CloseInput(PortHandle handle) {
  if (handle == 0) return result::InvalidHandle;
  if (MidiResult code = parts_[Of(handle)->part].in->CloseInput(Of(handle)->inner)) return code;
  delete Of(handle);
  return result::Ok;
}

}  // namespace dazur::midi
