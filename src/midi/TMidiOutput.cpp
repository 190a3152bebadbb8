#include "midi/TMidiOutput.h"

#include <atomic>
#include <cstring>

#include "midi/GuiThreadPost.h"
#include "midi/TMyMidiHdr.h"

namespace dazur::midi {

// Shared with the backend, which reports finished long messages on its own thread. Finished
// headers are pushed onto a lock-free list; only the push that finds the list empty posts a
// flush to the GUI thread, so a burst of completions costs one hand-off, and the send path
// never takes a lock.
class OutputCallbackContext final : public LongMessageSink,
                                    public std::enable_shared_from_this<OutputCallbackContext> {
 public:
  explicit OutputCallbackContext(TMidiOutput* port) : port_(port) {}

  void LongMessageDone(TMyMidiHdr* header) override {
    TMyMidiHdr* head = done_.load(std::memory_order_relaxed);
    do {
      header->next = head;
    } while (!done_.compare_exchange_weak(head, header, std::memory_order_release,
                                          std::memory_order_relaxed));
    if (head == nullptr) PostToGuiThread([self = shared_from_this()] { self->Flush(); });
  }

  // GUI thread only: the port pointer is cleared there when the port goes away.
  void Detach() { port_ = nullptr; }

 private:
  void Flush() {
    TMyMidiHdr* list = done_.exchange(nullptr, std::memory_order_acquire);
    TMyMidiHdr* fifo = nullptr;  // the list was pushed newest first; report in sending order
    while (list != nullptr) {
      TMyMidiHdr* next = list->next;
      list->next = fifo;
      fifo = list;
      list = next;
    }
    while (fifo != nullptr) {
      TMyMidiHdr* next = fifo->next;
      delete static_cast<TMyMidiHdr*>(fifo->user);
      if (port_ != nullptr) port_->LongMessageFinished();
      fifo = next;
    }
  }

  std::atomic<TMyMidiHdr*> done_{nullptr};
  TMidiOutput* port_;
};

TMidiOutput::TMidiOutput(std::shared_ptr<MidiOutBackend> backend) : backend_(std::move(backend)) {
  deviceCount_ = static_cast<std::uint16_t>(backend_->OutputCount());
}

TMidiOutput::~TMidiOutput() {
  if (context_) context_->Detach();
  if (open_) {
    try {
      ClosePort();
    } catch (const EmidioutputError&) {
      // Messages still in flight: the backend keeps the context alive until they are done.
    }
  }
}

void TMidiOutput::Check(MidiResult code) {
  error_ = code;
  if (code == result::Ok) return;
  std::string text = backend_->ErrorText(code);
  throw EmidioutputError(text.empty() ? kNoTextForCode : text);
}

void TMidiOutput::SetDeviceID(int id) {
  if (open_) throw EmidioutputError("Change to DeviceID while device was open");
  const unsigned count = backend_->OutputCount();
  if (id >= 0 && static_cast<unsigned>(id) >= count) throw EmidioutputError("Invalid device ID");
  deviceId_ = id;
  std::string name;
  Check(backend_->OutputName(id, name));
  productName_ = name;
}

void TMidiOutput::SetProductName(const std::string& name) {
  if (open_) throw EmidioutputError("Change to ProductName while device was open");
  const int count = static_cast<int>(backend_->OutputCount());
  for (int id = MidiOutBackend::kDefaultOutput; id < count; ++id) {
    std::string candidate;
    Check(backend_->OutputName(id, candidate));
    if (candidate == name) {
      SetDeviceID(id);
      return;
    }
  }
  throw EmidioutputError("MIDI output Device " + name + " not installed");
}

bool TMidiOutput::OpenPort() {
  if (open_) return true;
  if (!context_) context_ = std::make_shared<OutputCallbackContext>(this);
  PortHandle handle = 0;
  error_ = backend_->OpenOutput(deviceId_, context_, handle);
  if (error_ != result::Ok) {
    context_->Detach();
    context_.reset();
    return false;
  }
  handle_ = handle;
  open_ = true;
  return true;
}

bool TMidiOutput::ClosePort() {
  bool closed = false;
  if (open_) {
    Check(backend_->CloseOutput(handle_));
    closed = true;
  }
  handle_ = 0;
  open_ = false;
  return closed;
}

void TMidiOutput::SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  const std::uint32_t packed = std::uint32_t{status} | (std::uint32_t{data1} << 8) |
                               (std::uint32_t{data2} << 16);
  Check(backend_->SendShort(handle_, packed));
}

void TMidiOutput::SendLongMessage(const std::uint8_t* bytes, std::uint16_t length) {
  auto header = std::make_unique<TMyMidiHdr>(length);
  if (length > 0) std::memcpy(header->Data(), bytes, length);
  header->user = header.get();
  const MidiResult code = backend_->SendLong(handle_, header.get());
  if (code == result::Ok) {
    header.release();  // now the backend's until it reports the message done
    ++pending_;
  }
  Check(code);
}

void TMidiOutput::SendEvent(const TMyMidiEvent& event) {
  if (!open_) throw EmidioutputError("MIDI Output device not open");
  if (event.SysexData && event.SysexSize > 0) {
    SendLongMessage(event.SysexData.get(), event.SysexSize);
  } else {
    SendShortMessage(event.StatusByte, event.DataByte1, event.DataByte2);
  }
}

void TMidiOutput::LongMessageFinished() {
  --pending_;
  if (Onmidioutput) Onmidioutput();
}

}  // namespace dazur::midi
