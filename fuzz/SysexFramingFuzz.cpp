// The input port's SysEx framing over lent buffers of any size and number: every byte handed on
// lies inside a lent buffer, buffers come back in the order lent, and what arrives is the message
// up to its end without the realtime bytes.
#include <memory>
#include <vector>

#include "FuzzInput.h"
#include "midi/LentBuffers.h"
#include "midi/TMyMidiHdr.h"

namespace {

class CollectingSink : public dazur::midi::InputSink {
 public:
  std::vector<dazur::midi::TMyMidiHdr*> returned;
  std::vector<std::uint8_t> bytes;
  void ShortData(std::uint32_t, std::uint32_t) override { dazur::fuzz::Fail("SysEx came back as a short message"); }
  void LongData(dazur::midi::TMyMidiHdr* header, std::uint32_t) override {
    if (header->bytesRecorded > header->Size()) dazur::fuzz::Fail("more bytes recorded than the buffer holds");
    returned.push_back(header);
    bytes.insert(bytes.end(), header->Data(), header->Data() + header->bytesRecorded);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dazur::midi;
  dazur::fuzz::FuzzInput in(data, size);
  const std::size_t bufferCount = in.Byte() % 9;
  const std::uint16_t bufferSize = static_cast<std::uint16_t>(in.Byte() % 64);
  std::vector<std::unique_ptr<TMyMidiHdr>> holders;
  LentBuffers lent;
  for (std::size_t i = 0; i < bufferCount; ++i) {
    holders.push_back(std::make_unique<TMyMidiHdr>(bufferSize));
    if (!lent.Lend(holders.back().get())) dazur::fuzz::Fail("lending a few buffers failed");
  }
  CollectingSink sink;
  std::size_t usedTotal = 0;
  while (!in.Empty()) {
    std::vector<std::uint8_t> message = in.Until(0xFD);  // 0xFD: undefined in MIDI, our separator
    if (message.empty()) continue;
    message[0] = 0xF0;
    const std::size_t before = sink.returned.size();
    const std::size_t used = DeliverSysex(message.data(), message.size(), 0, lent, sink);
    if (used != sink.returned.size() - before) dazur::fuzz::Fail("buffers used and returned differ");
    // The expected bytes: up to F7 or another status byte, realtime bytes left out.
    std::vector<std::uint8_t> expected;
    for (std::size_t i = 0; i < message.size(); ++i) {
      const std::uint8_t b = message[i];
      if (b == 0xF8 || b == 0xFE) continue;
      if (i > 0 && b >= 0x80 && b != 0xF7) break;
      expected.push_back(b);
      if (b == 0xF7) break;
    }
    if (message.size() > kMaxSysexMessage) expected.clear();  // dropped whole
    const std::size_t capacity = (bufferCount - usedTotal) * bufferSize;
    const std::size_t arrived = sink.bytes.size();
    const std::size_t wanted = std::min(expected.size(), capacity);
    if (bufferSize > 0 && arrived != wanted) dazur::fuzz::Fail("bytes lost or made up within the lent room");
    if (!std::equal(sink.bytes.begin(), sink.bytes.end(), expected.begin())) dazur::fuzz::Fail("bytes changed");
    sink.bytes.clear();
    usedTotal += used;
  }
  for (std::size_t i = 0; i < sink.returned.size(); ++i) {
    if (sink.returned[i] != holders[i].get()) dazur::fuzz::Fail("buffers not returned in the order lent");
  }
  return 0;
}
