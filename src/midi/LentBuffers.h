#pragma once
// SysEx input buffers lent to a backend: the GUI thread lends them, the backend's thread fills
// and returns them. A fixed single-producer single-consumer queue, so the backend's thread never
// allocates or locks to find a buffer.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "midi/MidiBackend.h"

namespace dazur::midi {

class TMyMidiHdr;

class LentBuffers {
 public:
  static constexpr std::size_t kMaxLent = 1024;

  // GUI thread. False when already kMaxLent buffers are lent.
  bool Lend(TMyMidiHdr* header);
  // Backend thread: the oldest lent buffer, or null when none is left.
  TMyMidiHdr* Take();

 private:
  std::array<TMyMidiHdr*, kMaxLent> slots_{};
  std::atomic<std::size_t> head_{0};  // next to take (backend thread)
  std::atomic<std::size_t> tail_{0};  // next to lend (GUI thread)
};

// Bytes the port must never queue: Timing Clock and Active Sensing. Inside a SysEx message such
// a byte would corrupt the dump; between messages it is noise to an editor.
inline bool IsDroppedRealtime(std::uint8_t byte) { return byte == 0xF8 || byte == 0xFE; }

// Largest SysEx message accepted from a backend; anything longer is dropped whole.
inline constexpr std::size_t kMaxSysexMessage = 64 * 1024;

// Hands one SysEx message to the sink in lent buffers, a buffer's worth at a time, leaving out
// dropped realtime bytes; stops when no buffer is left. The message ends at its F7 or where
// another status byte cuts it short. Returns the buffers used.
std::size_t DeliverSysex(const std::uint8_t* bytes, std::size_t length, std::uint32_t timeStamp,
                         LentBuffers& buffers, InputSink& sink);

}  // namespace dazur::midi
