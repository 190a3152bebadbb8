#pragma once
// One long-message buffer: owned by the port while the platform may touch it, then released on
// the GUI thread. The same holder lends SysEx input buffers to a backend.
#include <atomic>
#include <cstdint>
#include <memory>

namespace dazur::midi {

class TMyMidiHdr {
 public:
  explicit TMyMidiHdr(std::uint16_t size);
  ~TMyMidiHdr();
  TMyMidiHdr(const TMyMidiHdr&) = delete;
  TMyMidiHdr& operator=(const TMyMidiHdr&) = delete;

  std::uint8_t* Data() { return data_.get(); }
  const std::uint8_t* Data() const { return data_.get(); }
  std::uint16_t Size() const { return size_; }  // capacity of the data block

  // Bytes of an outgoing message held in the block (a pooled holder may be larger).
  std::uint16_t length = 0;
  // Bytes the backend wrote into an input buffer (the low 16 bits are what a port reads).
  std::uint32_t bytesRecorded = 0;
  // Back reference set by the creator, so a header handed back by a backend finds its holder.
  void* user = nullptr;
  // Intrusive link for the lock-free completion list; only the completion path touches it.
  TMyMidiHdr* next = nullptr;

  // Holders alive in the process: the check that every sent buffer is released again.
  static long LiveCount() { return live_.load(std::memory_order_relaxed); }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::uint16_t size_;
  static std::atomic<long> live_;
};

}  // namespace dazur::midi
