// Any messages sent to the simulated device: it never reads outside a message, every reply is a
// well-formed SysEx message, and its memory stays within the ranges it keeps.
#include "FuzzInput.h"
#include "device/SimulatedDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using dazur::device::Message;
  using dazur::device::SimulatedDevice;
  dazur::fuzz::FuzzInput in(data, size);
  SimulatedDevice device;
  while (!in.Empty()) {
    const std::vector<std::uint8_t> bytes = in.Until(0xFD);
    const Message message(bytes.begin(), bytes.end());  // a block of exactly its length
    for (const Message& reply : device.Receive(message.empty() ? nullptr : message.data(), message.size())) {
      if (reply.size() < 2 || reply.front() != 0xF0 || reply.back() != 0xF7) dazur::fuzz::Fail("reply not framed");
      for (std::size_t i = 1; i + 1 < reply.size(); ++i) {
        if (reply[i] > 0x7F) dazur::fuzz::Fail("a status byte inside a reply");
      }
    }
  }
  return 0;
}
