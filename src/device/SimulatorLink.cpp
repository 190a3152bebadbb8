/*
 * Feeds each message the editor sends to the simulator's port into one SimulatedDevice under
 * mutex_, and injects its replies back as input.
 */
#include "device/SimulatorLink.h"

#include "midi/VirtualMidiBackend.h"

namespace dazur::device {

SimulatorLink::SimulatorLink(std::shared_ptr<midi::VirtualMidiBackend> backend, DeviceIdentity identity)
    : backend_(std::move(backend)), device_(std::move(identity)) {
  backend_->SetOutputNames({kSimulatorName});
  backend_->SetInputNames({kSimulatorName});
  backend_->SetRecording(false);
  backend_->SetReceiver([this](int, const std::uint8_t* bytes, std::size_t length) {
    std::vector<Message> replies;
    {
      std::lock_guard lock(mutex_);
      replies = device_.Receive(bytes, length);
    }
    // The replies go out only after the lock is released.
    for (const Message& reply : replies) backend_->Inject(0, reply);
  });
}

// The receiver captures this, so it is removed before the link is destroyed.
SimulatorLink::~SimulatorLink() { backend_->SetReceiver(nullptr); }

}  // namespace dazur::device
