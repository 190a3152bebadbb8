#include "midi/TMidiOutput.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "midi/GuiThreadPost.h"
#include "midi/ShortMessageLength.h"
#include "midi/TMyMidiHdr.h"

namespace dazur::midi {

// Shared with the backend, which reports finished long messages on its own thread or, for a
// driver that copies at once, on the sending (GUI) thread. Headers finished on another thread
// are pushed onto a lock-free list and released by a flush posted to the GUI thread; only the
// first completion of a burst posts it, so the send path takes no lock and a slider drag costs
// one hand-off per burst. Headers finished on the GUI thread itself are released at once and
// only the notification waits for the flush. Released holders of the common small size go back
// to a pool that only the GUI thread touches, so an edit allocates nothing.
class OutputCallbackContext final : public LongMessageSink,
                                    public std::enable_shared_from_this<OutputCallbackContext> {
 public:
  static constexpr std::uint16_t kPooledSize = 64;  // every edit and block write fits
  static constexpr std::size_t kPoolLimit = 512;

  explicit OutputCallbackContext(TMidiOutput* port)
      : port_(port), guiThread_(std::this_thread::get_id()) {}
  ~OutputCallbackContext() override {
    // Completions whose flush never ran (the program ended first) are finished all the same.
    for (TMyMidiHdr* h = shared_.exchange(nullptr, std::memory_order_acquire); h != nullptr;) {
      TMyMidiHdr* next = h->next;
      delete static_cast<TMyMidiHdr*>(h->user);
      h = next;
    }
    while (free_ != nullptr) delete std::exchange(free_, free_->next);
  }

  void LongMessageDone(TMyMidiHdr* header) override {
    if (std::this_thread::get_id() == guiThread_) {
      Recycle(static_cast<TMyMidiHdr*>(header->user));
      ++finishedHere_;
      if (!flushPosted_) {
        flushPosted_ = true;
        PostFlush();
      }
      return;
    }
    TMyMidiHdr* head = shared_.load(std::memory_order_relaxed);
    do {
      header->next = head;
    } while (!shared_.compare_exchange_weak(head, header, std::memory_order_release,
                                            std::memory_order_relaxed));
    if (head == nullptr) PostFlush();
  }

  // GUI thread: a holder for a message of this length, from the pool when one fits.
  TMyMidiHdr* Acquire(std::uint16_t length) {
    if (length <= kPooledSize && free_ != nullptr) {
      TMyMidiHdr* header = std::exchange(free_, free_->next);
      header->next = nullptr;
      --pooled_;
      return header;
    }
    return new TMyMidiHdr(length <= kPooledSize ? kPooledSize : length);
  }

  // GUI thread: a holder that never reached the backend.
  void Recycle(TMyMidiHdr* header) {
    if (header->Size() == kPooledSize && pooled_ < kPoolLimit) {
      header->next = free_;
      free_ = header;
      ++pooled_;
    } else {
      delete header;
    }
  }

  std::size_t Pooled() const { return pooled_; }

  // GUI thread only: the port pointer is cleared there when the port goes away.
  void Detach() { port_ = nullptr; }

  // Counted up by the GUI thread at each open, so that a loss reported for an earlier opening
  // that is handled only after the port was opened again is not taken for the new one.
  std::atomic<unsigned> generation{0};

  void Lost() override {
    PostToGuiThread([self = shared_from_this(), generation = generation.load()] {
      if (self->port_ != nullptr) self->port_->LinkLost(generation);
    });
  }

 private:
  void PostFlush() { PostToGuiThread([self = shared_from_this()] { self->Flush(); }); }

  void Flush() {
    flushPosted_ = false;
    for (long n = std::exchange(finishedHere_, 0); n > 0; --n) Finished();
    Release(shared_.exchange(nullptr, std::memory_order_acquire));
  }

  void Release(TMyMidiHdr* list) {
    TMyMidiHdr* fifo = nullptr;  // lists are pushed newest first; report in sending order
    while (list != nullptr) {
      TMyMidiHdr* next = list->next;
      list->next = fifo;
      fifo = list;
      list = next;
    }
    while (fifo != nullptr) {
      TMyMidiHdr* next = fifo->next;
      fifo->next = nullptr;
      Recycle(static_cast<TMyMidiHdr*>(fifo->user));
      Finished();
      fifo = next;
    }
  }

  void Finished() {
    if (port_ != nullptr) port_->LongMessageFinished();
  }

  std::atomic<TMyMidiHdr*> shared_{nullptr};
  long finishedHere_ = 0;
  bool flushPosted_ = false;
  TMyMidiHdr* free_ = nullptr;  // the pool, linked through the holders themselves
  std::size_t pooled_ = 0;
  TMidiOutput* port_;
  const std::thread::id guiThread_;
};

TMidiOutput::TMidiOutput(std::shared_ptr<MidiOutBackend> backend) : backend_(std::move(backend)) {}

std::uint16_t TMidiOutput::DeviceCount() const {
  if (!counted_) {
    deviceCount_ = static_cast<std::uint16_t>(backend_->OutputCount());
    counted_ = true;
  }
  return deviceCount_;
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
  if (text.empty()) text = kNoTextForCode;
  if (code == result::NotReady) throw EOutputBusy(text);
  throw EmidioutputError(text);
}

void TMidiOutput::CheckSent(MidiResult code, const std::uint8_t* bytes, std::size_t length) {
  if (!OnSent) {
    Check(code);
    return;
  }
  try {
    Check(code);
  } catch (const EmidioutputError& error) {
    OnSent(bytes, length, error.what());
    throw;
  }
  OnSent(bytes, length, nullptr);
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
  context_->generation.fetch_add(1);
  PortHandle handle = 0;
  error_ = backend_->OpenOutput(deviceId_, context_, handle);
  if (error_ != result::Ok) {
    context_->Detach();
    context_.reset();
    return false;
  }
  handle_ = handle;
  open_ = true;
  lost_ = false;
  awaited_ = false;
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
  lost_ = false;
  awaited_ = false;
  return closed;
}

void TMidiOutput::LinkLost(unsigned generation) {
  if (!open_ || lost_ || !context_ || generation != context_->generation.load()) return;
  lost_ = true;
  if (OnLinkLost) OnLinkLost();
}

void TMidiOutput::AwaitDevice(const std::string& name) {
  if (open_) return;
  productName_ = name;
  lost_ = true;
  awaited_ = true;
  if (OnLinkLost) OnLinkLost();
}

bool TMidiOutput::Reconnect() {
  if (!lost_) return true;
  const int count = static_cast<int>(backend_->OutputCount());
  int found = count > 0 && deviceId_ == MidiOutBackend::kDefaultOutput ? deviceId_ : count;
  for (int id = 0; id < count && found == count; ++id) {
    std::string candidate;
    if (backend_->OutputName(id, candidate) == result::Ok && candidate == productName_) found = id;
  }
  if (found == count) return false;
  if (open_) {
    if (backend_->CloseOutput(handle_) != result::Ok) return false;  // still sending: next time
    handle_ = 0;
    open_ = false;
  }
  deviceId_ = found;
  return OpenPort();  // a port that does not open stays lost and is tried again
}

void TMidiOutput::SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  const std::uint32_t packed = std::uint32_t{status} | (std::uint32_t{data1} << 8) |
                               (std::uint32_t{data2} << 16);
  const MidiResult code = lost_ ? result::NoDevice : backend_->SendShort(handle_, packed);
  if (!OnSent) {
    Check(code);
    return;
  }
  const std::uint8_t bytes[3] = {status, data1, data2};
  CheckSent(code, bytes, ShortMessageLength(status));
}

void TMidiOutput::SendLongMessage(const std::uint8_t* bytes, std::uint16_t length) {
  if (lost_) CheckSent(result::NoDevice, bytes, length);
  TMyMidiHdr* header = context_ ? context_->Acquire(length) : new TMyMidiHdr(length);
  if (length > 0) std::memcpy(header->Data(), bytes, length);
  header->length = length;
  header->user = header;
  const MidiResult code = backend_->SendLong(handle_, header);
  if (code == result::Ok) {
    error_ = code;
    ++pending_;  // the holder is the backend's until it reports the message done
    if (OnSent) OnSent(bytes, length, nullptr);
    return;
  }
  if (context_) {
    context_->Recycle(header);
  } else {
    delete header;
  }
  CheckSent(code, bytes, length);
}

std::size_t TMidiOutput::PooledBuffers() const { return context_ ? context_->Pooled() : 0; }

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
