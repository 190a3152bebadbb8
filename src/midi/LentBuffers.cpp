#include "midi/LentBuffers.h"

#include "midi/TMyMidiHdr.h"

namespace dazur::midi {

bool LentBuffers::Lend(TMyMidiHdr* header) {
  const std::size_t tail = tail_.load(std::memory_order_relaxed);
  if (tail - head_.load(std::memory_order_acquire) >= kMaxLent) return false;
  slots_[tail % kMaxLent] = header;
  tail_.store(tail + 1, std::memory_order_release);
  return true;
}

TMyMidiHdr* LentBuffers::Take() {
  const std::size_t head = head_.load(std::memory_order_relaxed);
  if (head == tail_.load(std::memory_order_acquire)) return nullptr;
  TMyMidiHdr* header = slots_[head % kMaxLent];
  head_.store(head + 1, std::memory_order_release);
  return header;
}

std::size_t DeliverSysex(const std::uint8_t* bytes, std::size_t length, std::uint32_t timeStamp,
                         LentBuffers& buffers, InputSink& sink) {
  if (length > kMaxSysexMessage) return 0;
  // MIDI framing: a SysEx message ends at its F7, or is cut short by any other status byte
  // (realtime bytes aside), as a driver would end it.
  for (std::size_t i = 1; i < length; ++i) {
    if (bytes[i] == 0xF7) {
      length = i + 1;
      break;
    }
    if (bytes[i] >= 0x80 && !IsDroppedRealtime(bytes[i])) {
      length = i;
      break;
    }
  }
  std::size_t used = 0;
  std::size_t at = 0;
  for (;;) {
    while (at < length && IsDroppedRealtime(bytes[at])) ++at;  // never spend a buffer on them
    if (at >= length) break;
    TMyMidiHdr* header = buffers.Take();
    if (header == nullptr) break;  // the rest of the message is lost, as on a real port
    std::uint16_t filled = 0;
    while (at < length && filled < header->Size()) {
      const std::uint8_t byte = bytes[at++];
      if (!IsDroppedRealtime(byte)) header->Data()[filled++] = byte;
    }
    header->bytesRecorded = filled;
    sink.LongData(header, timeStamp);
    ++used;
  }
  return used;
}

}  // namespace dazur::midi
