#include "midi/TMidiInput.h"

#include <atomic>
#include <cstring>
#include <utility>

#include "midi/EventRing.h"
#include "midi/LentBuffers.h"
#include "midi/TMyMidiHdr.h"
#include "midi/WakeSignal.h"

namespace dazur::midi {

// What the backend's callback sees of the port. It runs on the MIDI system's thread: it puts
// one item into the ring, counts one notice and wakes the GUI thread; it allocates nothing and
// takes no lock. Everything else happens on the GUI thread.
class InputCallbackContext final : public InputSink {
 public:
  explicit InputCallbackContext(WakeSignal& wake) : wake_(wake) {}

  void ShortData(std::uint32_t packed, std::uint32_t timeStamp) override {
    if (IsDroppedRealtime(static_cast<std::uint8_t>(packed & 0xFF))) return;
    if (sysexOnly.load(std::memory_order_relaxed)) return;
    Queue(RingItem{timeStamp, packed, nullptr});
  }

  void Lost() override {
    lost.store(true, std::memory_order_release);
    wake_.Notify();
  }

  void LongData(TMyMidiHdr* header, std::uint32_t timeStamp) override {
    if (!Queue(RingItem{timeStamp, 0, header})) {
      // Keep the buffer: the GUI thread lends it to the backend again.
      TMyMidiHdr* head = dropped.load(std::memory_order_relaxed);
      do {
        header->next = head;
      } while (!dropped.compare_exchange_weak(head, header, std::memory_order_release,
                                              std::memory_order_relaxed));
    }
  }

  std::atomic<EventRing*> ring{nullptr};
  std::atomic<bool> sysexOnly{false};
  std::atomic<unsigned> notices{0};      // one per queued message
  std::atomic<bool> overflowed{false};
  std::atomic<bool> lost{false};
  std::atomic<TMyMidiHdr*> dropped{nullptr};

 private:
  bool Queue(const RingItem& item) {
    EventRing* target = ring.load(std::memory_order_acquire);
    if (target == nullptr) return true;  // closing: the port frees every buffer itself
    const bool queued = target->Put(item);
    if (queued) {
      notices.fetch_add(1, std::memory_order_release);
    } else {
      overflowed.store(true, std::memory_order_release);
    }
    wake_.Notify();
    return queued;
  }

  WakeSignal& wake_;
};

TMidiInput::TMidiInput(std::shared_ptr<MidiInBackend> backend) : backend_(std::move(backend)) {
  wake_ = std::make_unique<WakeSignal>([this] { Wake(); });
}

void TMidiInput::Resolve() const {
  if (resolved_) return;
  resolved_ = true;
  deviceCount_ = static_cast<std::uint16_t>(backend_->InputCount());
  // A machine without input devices still gets a usable, closed port.
  if (deviceCount_ == 0) return;
  std::string name;
  if (backend_->InputName(0, name) == result::Ok) productName_ = name;
}

std::uint16_t TMidiInput::DeviceID() const {
  Resolve();
  return deviceId_;
}

const std::string& TMidiInput::ProductName() const {
  Resolve();
  return productName_;
}

std::uint16_t TMidiInput::DeviceCount() const {
  Resolve();
  return deviceCount_;
}

TMidiInput::~TMidiInput() {
  if (handle_ != 0) {
    // The backend must have let go of the ring and the buffers before they are freed.
    backend_->ResetInput(handle_);
    backend_->CloseInput(handle_);
  }
  open_ = false;
  ReleaseOpenState();
}

void TMidiInput::Check(MidiResult code) {
  error_ = code;
  if (code == result::Ok) return;
  std::string text = backend_->ErrorText(code);
  throw EMidiInputError(text.empty() ? kNoTextForCode : text);
}

void TMidiInput::SetDeviceID(std::uint16_t id) {
  if (open_) throw EMidiInputError("Change to DeviceID while device was open");
  const unsigned count = backend_->InputCount();
  if (!resolved_) {
    resolved_ = true;
    deviceCount_ = static_cast<std::uint16_t>(count);
  }
  if (id >= count) throw EMidiInputError("Invalid device ID");
  deviceId_ = id;
  std::string name;
  Check(backend_->InputName(id, name));
  productName_ = name;
}

void TMidiInput::SetProductName(const std::string& name) {
  if (open_) throw EMidiInputError("Change to ProductName while device was open");
  const unsigned count = backend_->InputCount();
  for (unsigned id = 0; id < count; ++id) {
    std::string candidate;
    Check(backend_->InputName(id, candidate));
    if (candidate == name) {
      SetDeviceID(static_cast<std::uint16_t>(id));
      return;
    }
  }
  throw EMidiInputError("MIDI Input Device " + name + " not installed ");
}

void TMidiInput::SetSysexBufferSize(std::uint16_t size) {
  if (open_) throw EMidiInputError("Change to SysexBufferSize while device was open");
  sysexBufferSize_ = size;
}

void TMidiInput::SetSysexBufferCount(std::uint16_t count) {
  if (open_) throw EMidiInputError("Change to SysexBuffercount while device was open");
  sysexBufferCount_ = count;
}

void TMidiInput::SetSysexOnly(bool only) {
  sysexOnly_ = only;
  if (context_) context_->sysexOnly.store(only, std::memory_order_relaxed);
}

void TMidiInput::OpenPort() {
  if (open_) return;
  Resolve();
  if (!ring_) ring_ = std::make_unique<EventRing>(capacity_);
  if (!context_) context_ = std::make_unique<InputCallbackContext>(*wake_);
  context_->sysexOnly.store(sysexOnly_, std::memory_order_relaxed);
  context_->ring.store(ring_.get(), std::memory_order_release);

  PortHandle handle = 0;
  error_ = backend_->OpenInput(deviceId_, context_.get(), handle);
  if (error_ != result::Ok) {
    ReleaseOpenState();
    return;
  }
  handle_ = handle;
  if (sysexBufferCount_ > 0 && sysexBufferSize_ > 0) {
    for (std::uint16_t i = 0; i < sysexBufferCount_; ++i) {
      auto header = std::make_unique<TMyMidiHdr>(sysexBufferSize_);
      header->user = header.get();
      buffers_.push_back(std::move(header));
      error_ = backend_->AddBuffer(handle_, buffers_.back().get());
      if (error_ != result::Ok) {
        // Nothing stays half-open: the backend gives the lent buffers back and lets go of us.
        const MidiResult failed = error_;
        backend_->ResetInput(handle_);
        backend_->CloseInput(handle_);
        ReleaseOpenState();
        error_ = failed;
        return;
      }
    }
  }
  open_ = true;
  lost_ = false;
}

void TMidiInput::StartPort() {
  if (!open_) return;
  Check(backend_->StartInput(handle_));
  started_ = true;
}

std::uint16_t TMidiInput::EventCount() const { return open_ && ring_ ? ring_->Count() : 0; }

std::unique_ptr<TMyMidiEvent> TMidiInput::NextEvent() {
  if (!open_ || !ring_) return nullptr;
  RingItem item;
  if (!ring_->Read(item)) return nullptr;
  auto event = std::make_unique<TMyMidiEvent>();
  event->TimeStamp = item.timeStamp;
  if (item.header != nullptr) {
    TMyMidiHdr* header = item.header;
    event->StatusByte = 0xF0;
    event->SysexSize = static_cast<std::uint16_t>(header->bytesRecorded & 0xFFFF);
    if (event->SysexSize > 0) {
      event->SysexData.reset(new std::uint8_t[event->SysexSize]);
      std::memcpy(event->SysexData.get(), header->Data(), event->SysexSize);
    }
    // The buffer goes back empty; once it is back the MIDI thread owns it, so the count is
    // cleared before and put back if the hand-over failed: the item stays for a retry, whole.
    const std::uint32_t recorded = std::exchange(header->bytesRecorded, 0);
    const MidiResult code = backend_->AddBuffer(handle_, header);
    if (code != result::Ok) header->bytesRecorded = recorded;
    Check(code);
  } else {
    event->StatusByte = static_cast<std::uint8_t>(item.packed & 0xFF);
    event->DataByte1 = static_cast<std::uint8_t>((item.packed >> 8) & 0xFF);
    event->DataByte2 = static_cast<std::uint8_t>((item.packed >> 16) & 0xFF);
  }
  ring_->Remove();
  return event;
}

void TMidiInput::ClosePort() {
  lost_ = false;
  awaited_ = false;
  started_ = false;
  if (!open_) return;
  open_ = false;  // first, so nothing more is delivered
  Check(backend_->ResetInput(handle_));
  Check(backend_->CloseInput(handle_));
  ReleaseOpenState();
}

void TMidiInput::ReleaseOpenState() {
  if (context_) {
    context_->ring.store(nullptr, std::memory_order_release);
    context_->dropped.store(nullptr, std::memory_order_relaxed);
    context_->notices.store(0, std::memory_order_relaxed);
    context_->overflowed.store(false, std::memory_order_relaxed);
    context_->lost.store(false, std::memory_order_relaxed);
  }
  handle_ = 0;
  buffers_.clear();
  ring_.reset();
}

void TMidiInput::AwaitDevice(const std::string& name) {
  if (open_) return;
  Resolve();
  productName_ = name;
  lost_ = true;
  awaited_ = true;
  // Started as soon as it opens, as the start would have done.
  started_ = true;
  if (OnLinkLost) OnLinkLost();
}

bool TMidiInput::Reconnect() {
  if (!lost_) return true;
  const unsigned count = backend_->InputCount();
  unsigned found = count;
  for (unsigned id = 0; id < count && found == count; ++id) {
    std::string candidate;
    if (backend_->InputName(id, candidate) == result::Ok && candidate == productName_) found = id;
  }
  if (found == count) return false;
  if (open_) {
    // As ClosePort, without raising: a backend that will not let go is simply tried again.
    open_ = false;
    backend_->ResetInput(handle_);
    backend_->CloseInput(handle_);
    ReleaseOpenState();
  }
  deviceId_ = static_cast<std::uint16_t>(found);
  OpenPort();
  if (!open_) return false;
  lost_ = false;
  awaited_ = false;
  if (started_ && backend_->StartInput(handle_) != result::Ok) {
    lost_ = true;
    return false;
  }
  return true;
}

void TMidiInput::Wake() {
  if (!context_) return;
  if (context_->lost.exchange(false, std::memory_order_acquire) && open_ && !lost_) {
    lost_ = true;
    if (OnLinkLost) OnLinkLost();
  }
  // Buffers whose message a full ring dropped go back to the backend.
  for (TMyMidiHdr* header = context_->dropped.exchange(nullptr, std::memory_order_acquire);
       header != nullptr;) {
    TMyMidiHdr* next = header->next;
    header->next = nullptr;
    header->bytesRecorded = 0;
    if (open_) backend_->AddBuffer(handle_, header);
    header = next;
  }
  // One notice per queued message; a notice finds the ring empty once a handler drained it.
  for (unsigned n = context_->notices.exchange(0, std::memory_order_acquire); n > 0; --n) {
    if (!OnMidiInput || !open_ || EventCount() == 0) break;
    OnMidiInput();
  }
  if (context_->overflowed.exchange(false, std::memory_order_acquire) && OnOverflow && open_) {
    OnOverflow();
  }
}

}  // namespace dazur::midi
