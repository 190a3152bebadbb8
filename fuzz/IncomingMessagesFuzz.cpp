// Any bytes from any client, taken as whichever reply is expected, for whichever part is shown:
// nothing is read outside the message, and only a message with the device's header for the
// expected kind changes the state.
#include <cstring>
#include <memory>

#include "FuzzInput.h"
#include "app/IncomingMessages.h"

namespace {

// Stands in for the windows: every callback adds to calls, so a change shown only on screen still
// counts, and a perc set slot of 12 or more or a part outside 1 to 5 fails the run.
class CountingViews : public dazur::DeviceViews {
 public:
  int calls = 0;
  void RefreshSoundPanel() override { ++calls; }
  void ShowSystem() override { ++calls; }
  void ShowEffects() override { ++calls; }
  void ShowPercSetEntry(std::uint8_t slot) override {
    if (slot >= 12) dazur::fuzz::Fail("perc set slot out of range");
    ++calls;
  }
  void SetLfoGroupEnabled(bool) override { ++calls; }
  void LoadWaveList(int part) override {
    if (part < 1 || part > 5) dazur::fuzz::Fail("wave list of no part");
    ++calls;
  }
  void ShowWaveList(int) override { ++calls; }
  void ShowRomVersion(const std::string&) override { ++calls; }
};

// Matches a message against a header; a negative entry matches any byte, so the -1 in the identity
// header accepts any value at index 2.
bool StartsWith(const std::vector<std::uint8_t>& message, std::initializer_list<int> prefix) {
  if (message.size() < prefix.size()) return false;
  std::size_t i = 0;
  for (int b : prefix) {
    if (b >= 0 && message[i] != b) return false;
    ++i;
  }
  return true;
}

}  // namespace

// The first three input bytes set the expected reply, the part and the note; the rest splits at
// 0xFF into messages, handled in turn against one state, so an earlier message can shape how a
// later one is taken.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dazur;
  fuzz::FuzzInput in(data, size);
  TDeviceState state;
  CountingViews views;
  IncomingMessages incoming(state, views);
  const std::uint8_t kinds[] = {kReplyNone, kReplyIdentity, kReplySystem, kReplyEffects, kReplySound, 5, kReplyPercSet};
  // The first byte modulo the array size picks the kind: a byte of 9 gives 9 % 7 = 2,
  // kReplySystem.
  state.ExpectedReply = kinds[in.Byte() % std::size(kinds)];
  // Always 1 to 5: a byte of 7 gives 1 + 7 % 5 = 3.
  state.CurrentPart = static_cast<std::uint8_t>(1 + in.Byte() % 5);
  state.CurNote = static_cast<std::uint8_t>(in.Byte() % 12);
  while (!in.Empty()) {
    // Each message in a block of its own, exactly as long as received, so the sanitizer sees
    // any read past its end.
    const std::vector<std::uint8_t> bytes = in.Until(0xFF);
    // The count is held in 16 bits, so a longer run of input is cut at 65535 bytes.
    const std::uint16_t count = static_cast<std::uint16_t>(std::min<std::size_t>(bytes.size(), 0xFFFF));
    // An empty message is handed on as a null pointer with a count of 0.
    std::unique_ptr<std::uint8_t[]> message(count > 0 ? new std::uint8_t[count] : nullptr);
    if (count > 0) std::memcpy(message.get(), bytes.data(), count);
    // Snapshots taken before Handle, so that any difference afterwards is this message's doing.
    const TDeviceState before = state;
    const int callsBefore = views.calls;
    incoming.Handle(message.get(), count);

    const bool identity = StartsWith(bytes, {0xF0, 0x7E, -1, 0x06, 0x02, 0x3F, 0x25});
    const bool dump = StartsWith(bytes, {0xF0, 0x3F, 0x00, 0x25, 0x44});
    // ExpectedReply and CurrentPart are left out of the comparison, so a change to them alone does
    // not count as a change.
    const bool changed = views.calls != callsBefore || state.PartRecords != before.PartRecords ||
                         state.SystemBlock != before.SystemBlock || state.EffectBlock != before.EffectBlock ||
                         state.PercSetTable != before.PercSetTable || state.RomVersion != before.RomVersion ||
                         state.CapabilityFlags != before.CapabilityFlags;
    if (changed && !identity && !dump) fuzz::Fail("a message without the device's header changed the state");
    if (changed && state.ExpectedReply == kReplyIdentity && !identity) fuzz::Fail("a dump taken as identity");
    // After a sound dump, only the part currently on screen may hold a different record.
    if (state.ExpectedReply == kReplySound && state.PartRecords != before.PartRecords) {
      for (int part = 1; part <= 5; ++part) {
        if (part != state.CurrentPart && state.PartRecord(part) != before.PartRecord(part)) {
          fuzz::Fail("a sound dump changed a part not on screen");
        }
      }
    }
    // Checked after every message, so it must hold from the first one onwards.
    if (state.CapabilityFlags.size() != 2 || (state.RomVersion.size() != 4 && state.RomVersion != "?.???")) {
      fuzz::Fail("flags or version malformed");
    }
  }
  return 0;
}
