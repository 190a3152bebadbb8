/*
 * Counts live holders in a process-wide atomic, raised on construction and lowered on destruction;
 * a zero size allocates no block.
 */
#include "midi/TMyMidiHdr.h"

namespace dazur::midi {

std::atomic<long> TMyMidiHdr::live_{0};

TMyMidiHdr::TMyMidiHdr(std::uint16_t size)
    : data_(size > 0 ? std::make_unique<std::uint8_t[]>(size) : nullptr), size_(size) {
  live_.fetch_add(1, std::memory_order_relaxed);
}

TMyMidiHdr::~TMyMidiHdr() { live_.fetch_sub(1, std::memory_order_relaxed); }

}  // namespace dazur::midi
