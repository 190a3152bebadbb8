#pragma once
// The input port's event ring: a fixed-capacity single-producer single-consumer FIFO. The MIDI
// callback alone puts (and owns the put position), the GUI thread alone reads and removes (and
// owns the get position); the count is the one value both change, always atomically. The
// producer writes the item before it raises the count, so the consumer never sees a half-written
// item. Nothing here allocates after construction or takes a lock.
#include <atomic>
#include <cstdint>
#include <memory>

namespace dazur::midi {

class TMyMidiHdr;

struct RingItem {
  std::uint32_t timeStamp = 0;  // milliseconds since the input was started
  std::uint32_t packed = 0;     // the short message, 0 for SysEx
  TMyMidiHdr* header = nullptr; // the returned SysEx buffer, null for a short message
};

class EventRing {
 public:
  explicit EventRing(std::uint16_t capacity)
      : items_(std::make_unique<RingItem[]>(capacity)), capacity_(capacity) {}

  std::uint16_t Capacity() const { return capacity_; }
  std::uint16_t Count() const { return count_.load(std::memory_order_acquire); }

  // Producer side. False when the ring is full.
  bool Put(const RingItem& item) {
    if (count_.load(std::memory_order_acquire) >= capacity_) return false;
    items_[put_] = item;
    put_ = put_ + 1 == capacity_ ? 0 : put_ + 1;
    count_.fetch_add(1, std::memory_order_release);
    return true;
  }

  // Consumer side: copies the oldest item; false when empty.
  bool Read(RingItem& item) const {
    if (Count() == 0) return false;
    item = items_[get_];
    return true;
  }
  bool Remove() {
    if (Count() == 0) return false;
    get_ = get_ + 1 == capacity_ ? 0 : get_ + 1;
    count_.fetch_sub(1, std::memory_order_release);
    return true;
  }

 private:
  std::unique_ptr<RingItem[]> items_;
  const std::uint16_t capacity_;
  std::uint16_t put_ = 0;
  std::uint16_t get_ = 0;
  std::atomic<std::uint16_t> count_{0};
};

}  // namespace dazur::midi
