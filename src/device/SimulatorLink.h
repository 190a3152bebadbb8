#pragma once
// Puts a SimulatedDevice behind the virtual MIDI backend as the device "dazur Simulator": what the
// editor sends to that output reaches the simulator, and its replies arrive on the input of the
// same name, so the editor works with no hardware at all.
#include <memory>
#include <mutex>
#include <string>

#include "device/SimulatedDevice.h"

namespace dazur::midi {
class VirtualMidiBackend;
}

namespace dazur::device {

inline const char* const kSimulatorName = "dazur Simulator";

class SimulatorLink {
 public:
  // Adds the simulator's input and output to the backend's device lists.
  SimulatorLink(std::shared_ptr<midi::VirtualMidiBackend> backend, DeviceIdentity identity = {});
  ~SimulatorLink();

  // The device's memory, for inspection; lock Mutex() while reading it from another thread.
  SimulatedDevice& Device() { return device_; }
  std::mutex& Mutex() { return mutex_; }

 private:
  std::shared_ptr<midi::VirtualMidiBackend> backend_;
  SimulatedDevice device_;
  std::mutex mutex_;
};

}  // namespace dazur::device
