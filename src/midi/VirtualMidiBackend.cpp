/*
 * Plays the part of a MIDI system in memory, with output and input devices kept as name lists and
 * open ports kept in maps keyed by handles drawn from one counter. Every call takes the one
 * mutex_. SendLong delivers the bytes at once and queues a completion, which a worker thread later
 * reports to the port's sink outside the lock. Per-operation and per-device-name failures can be
 * set, and every call through FailureFor is counted. Inputs receive bytes through Inject, SysEx
 * filling buffers lent by AddBuffer, and Unplug marks affected ports lost and renumbers the later
 * devices.
 */
#include "midi/VirtualMidiBackend.h"

#include <chrono>

#include "midi/LentBuffers.h"
#include "midi/TMyMidiHdr.h"

namespace dazur::midi {

// Timestamps for this port's data are measured from start, which StartInput sets.
struct VirtualMidiBackend::InputPort {
  unsigned device;
  InputSink* sink;
  LentBuffers lent;
  std::size_t lentCount = 0;
  bool started = false;
  bool lost = false;
  std::chrono::steady_clock::time_point start;

  // Milliseconds since start, cut to 32 bits, so the value wraps after about 49.7 days.
  std::uint32_t Now() const {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
  }
};

VirtualMidiBackend::VirtualMidiBackend(std::vector<std::string> outputNames,
                                       std::string defaultOutputName,
                                       std::vector<std::string> inputNames)
    : outputNames_(std::move(outputNames)),
      defaultOutputName_(std::move(defaultOutputName)),
      inputNames_(std::move(inputNames)) {
  // Each long-message completion is reported from this worker, so LongMessageDone runs off the
  // sending thread.
  worker_ = std::thread([this] { CompletionLoop(); });
}

VirtualMidiBackend::~VirtualMidiBackend() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    hold_ = false;
  }
  wake_.notify_all();
  worker_.join();
}

// Caller holds mutex_. The call is counted even when it then fails, and the configured code is
// returned in place of the operation's result.
MidiResult VirtualMidiBackend::FailureFor(Op op) {
  ++calls_[op];
  auto it = failures_.find(op);
  return it == failures_.end() ? result::Ok : it->second;
}

unsigned VirtualMidiBackend::OutputCount() {
  std::lock_guard lock(mutex_);
  return static_cast<unsigned>(outputNames_.size());
}

// The default id yields defaultOutputName_ even when no output exists, whereas other ids are
// range-checked.
MidiResult VirtualMidiBackend::OutputName(int id, std::string& name) {
  std::lock_guard lock(mutex_);
  if (MidiResult code = FailureFor(Op::OutputName)) return code;
  if (id == kDefaultOutput) {
    name = defaultOutputName_;
    return result::Ok;
  }
  if (id < 0 || static_cast<std::size_t>(id) >= outputNames_.size()) return result::BadDeviceId;
  name = outputNames_[static_cast<std::size_t>(id)];
  return result::Ok;
}

MidiResult VirtualMidiBackend::OpenOutput(int id, std::shared_ptr<LongMessageSink> sink,
                                          PortHandle& handle) {
  std::lock_guard lock(mutex_);
  if (MidiResult code = FailureFor(Op::OpenOutput)) return code;
  // The default output opens only while at least one output exists.
  const bool known = id == kDefaultOutput ? !outputNames_.empty()
                                          : id >= 0 && static_cast<std::size_t>(id) < outputNames_.size();
  if (!known) return result::BadDeviceId;
  const std::string& name = id == kDefaultOutput ? defaultOutputName_ : outputNames_[static_cast<std::size_t>(id)];
  // Failures set by FailOpening are keyed by name, so they follow a device whose index moves.
  if (auto failed = failedOpenings_.find(name); failed != failedOpenings_.end()) return failed->second;
  handle = nextHandle_++;
  ports_[handle] = OpenPort{id, std::move(sink)};
  return result::Ok;
}

MidiResult VirtualMidiBackend::CloseOutput(PortHandle handle) {
  std::lock_guard lock(mutex_);
  if (MidiResult code = FailureFor(Op::CloseOutput)) return code;
  auto it = ports_.find(handle);
  if (it == ports_.end()) return result::InvalidHandle;
  // A port stays open while the worker has not yet taken its last completion off the queue;
  // TMidiOutput::Reconnect treats this failure as "try again later".
  if (it->second.inFlight > 0) return result::StillPlaying;
  ports_.erase(it);
  return result::Ok;
}

MidiResult VirtualMidiBackend::SendShort(PortHandle handle, std::uint32_t packed) {
  int device = 0;
  {
    std::lock_guard lock(mutex_);
    if (MidiResult code = FailureFor(Op::SendShort)) return code;
    auto it = ports_.find(handle);
    if (it == ports_.end()) return result::InvalidHandle;
    if (it->second.lost) return result::NoDevice;
    device = it->second.device;
  }
  // The low byte is the status. For example, 0x00403C90 goes out as 90 3C 40. Three bytes are
  // passed on whatever the message's real length.
  const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(packed & 0xFF),
                                 static_cast<std::uint8_t>((packed >> 8) & 0xFF),
                                 static_cast<std::uint8_t>((packed >> 16) & 0xFF)};
  Deliver(device, false, bytes, sizeof bytes);
  return result::Ok;
}

MidiResult VirtualMidiBackend::SendLong(PortHandle handle, TMyMidiHdr* header) {
  int device = 0;
  {
    std::lock_guard lock(mutex_);
    if (MidiResult code = FailureFor(Op::SendLong)) return code;
    auto it = ports_.find(handle);
    if (it == ports_.end()) return result::InvalidHandle;
    if (it->second.lost) return result::NoDevice;
    device = it->second.device;
    // The completion holds the sink's shared pointer, so the sink outlives the port's close until
    // it is reported.
    ++it->second.inFlight;
    completions_.push_back(Completion{handle, it->second.sink, header});
  }
  Deliver(device, true, header->Data(), header->length);
  wake_.notify_one();
  return result::Ok;
}

void VirtualMidiBackend::Deliver(int device, bool isLong, const std::uint8_t* bytes,
                                 std::size_t length) {
  // The receiver is copied under the lock and called without it, so a receiver may call back into
  // the backend.
  Receiver receiver;
  {
    std::lock_guard lock(mutex_);
    if (recording_) sent_.push_back(SentMessage{device, isLong, {bytes, bytes + length}});
    receiver = receiver_;
  }
  if (receiver) receiver(device, bytes, length);
}

void VirtualMidiBackend::CompletionLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Completions are taken front first, so each port's messages are reported in sending order.
    wake_.wait(lock, [this] { return stop_ || (!hold_ && !completions_.empty()); });
    if (completions_.empty()) return;  // stopping with nothing left to report
    Completion done = std::move(completions_.front());
    completions_.pop_front();
    auto it = ports_.find(done.handle);
    // A port already closed simply has no count to lower.
    if (it != ports_.end()) --it->second.inFlight;
    lock.unlock();
    // Called without the lock because the sink may post work or call back into the backend.
    done.sink->LongMessageDone(done.header);
    lock.lock();
  }
}

std::string VirtualMidiBackend::ErrorText(MidiResult code) { return StandardResultText(code); }

// Open ports keep their device numbers, unlike with Unplug.
void VirtualMidiBackend::SetOutputNames(std::vector<std::string> names) {
  std::lock_guard lock(mutex_);
  outputNames_ = std::move(names);
}

// Passing Ok clears the failure; any other code makes every later call of op fail with it.
// OutputCount and InputCount never fail this way.
void VirtualMidiBackend::FailOperation(Op op, MidiResult code) {
  std::lock_guard lock(mutex_);
  if (code == result::Ok) {
    failures_.erase(op);
  } else {
    failures_[op] = code;
  }
}

// This applies to both OpenOutput and OpenInput for a device of that name.
void VirtualMidiBackend::FailOpening(const std::string& name, MidiResult code) {
  std::lock_guard lock(mutex_);
  if (code == result::Ok) {
    failedOpenings_.erase(name);
  } else {
    failedOpenings_[name] = code;
  }
}

// While held, completions stay queued, so InFlight stays up and CloseOutput answers StillPlaying;
// notify_all lets a release wake the worker.
void VirtualMidiBackend::HoldCompletions(bool hold) {
  {
    std::lock_guard lock(mutex_);
    hold_ = hold;
  }
  wake_.notify_all();
}

void VirtualMidiBackend::SetRecording(bool on) {
  std::lock_guard lock(mutex_);
  recording_ = on;
}

void VirtualMidiBackend::SetReceiver(Receiver receiver) {
  std::lock_guard lock(mutex_);
  receiver_ = std::move(receiver);
}

std::vector<VirtualMidiBackend::SentMessage> VirtualMidiBackend::Sent() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

void VirtualMidiBackend::ClearSent() {
  std::lock_guard lock(mutex_);
  sent_.clear();
}

// Sums across every open output port.
std::size_t VirtualMidiBackend::InFlight() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& [handle, port] : ports_) n += port.inFlight;
  return n;
}

std::size_t VirtualMidiBackend::OpenOutputs() const {
  std::lock_guard lock(mutex_);
  return ports_.size();
}

}  // namespace dazur::midi

namespace dazur::midi {

// Zero for an operation never called; failed calls are included.
int VirtualMidiBackend::Calls(Op op) const {
  std::lock_guard lock(mutex_);
  auto it = calls_.find(op);
  return it == calls_.end() ? 0 : it->second;
}

}  // namespace dazur::midi

namespace dazur::midi {

unsigned VirtualMidiBackend::InputCount() {
  std::lock_guard lock(mutex_);
  return static_cast<unsigned>(inputNames_.size());
}

MidiResult VirtualMidiBackend::InputName(unsigned id, std::string& name) {
  std::lock_guard lock(mutex_);
  if (MidiResult code = FailureFor(Op::InputName)) return code;
  if (id >= inputNames_.size()) return result::BadDeviceId;
  name = inputNames_[id];
  return result::Ok;
}

// The sink is only pointed to, not owned, and the port receives nothing until StartInput.
MidiResult VirtualMidiBackend::OpenInput(unsigned id, InputSink* sink, PortHandle& handle) {
  std::lock_guard lock(mutex_);
  if (MidiResult code = FailureFor(Op::OpenInput)) return code;
  if (id >= inputNames_.size()) return result::BadDeviceId;
  if (auto failed = failedOpenings_.find(inputNames_[id]); failed != failedOpenings_.end()) return failed->second;
  auto port = std::make_unique<InputPort>();
  port->device = id;
  port->sink = sink;
  handle = nextHandle_++;
  inputs_[handle] = std::move(port);
  return result::Ok;
}

MidiResult VirtualMidiBackend::AddBuffer(PortHandle handle, TMyMidiHdr* header) {
  std::lock_guard lock(mutex_);
  if (MidiResult code = FailureFor(Op::AddBuffer)) return code;
  auto it = inputs_.find(handle);
  if (it == inputs_.end()) return result::InvalidHandle;
  // LentBuffers decides whether it takes the header; a refusal is reported as NoMemory.
  if (!it->second->lent.Lend(header)) return result::NoMemory;
  ++it->second->lentCount;
  return result::Ok;
}

// A second call restarts the timestamp clock from zero.
MidiResult VirtualMidiBackend::StartInput(PortHandle handle) {
  std::lock_guard lock(mutex_);
  if (MidiResult code = FailureFor(Op::StartInput)) return code;
  auto it = inputs_.find(handle);
  if (it == inputs_.end()) return result::InvalidHandle;
  it->second->started = true;
  it->second->start = std::chrono::steady_clock::now();
  return result::Ok;
}

MidiResult VirtualMidiBackend::ResetInput(PortHandle handle) {
  std::lock_guard lock(mutex_);
  if (MidiResult code = FailureFor(Op::ResetInput)) return code;
  auto it = inputs_.find(handle);
  if (it == inputs_.end()) return result::InvalidHandle;
  InputPort& port = *it->second;
  port.started = false;
  // Every lent buffer goes back to the sink empty, so the input port can reclaim its buffers
  // before closing.
  while (TMyMidiHdr* header = port.lent.Take()) {
    --port.lentCount;
    header->bytesRecorded = 0;
    port.sink->LongData(header, port.Now());
  }
  return result::Ok;
}

MidiResult VirtualMidiBackend::CloseInput(PortHandle handle) {
  std::lock_guard lock(mutex_);
  if (MidiResult code = FailureFor(Op::CloseInput)) return code;
  // Buffers still lent are dropped with the port, without being handed to the sink.
  return inputs_.erase(handle) > 0 ? result::Ok : result::InvalidHandle;
}

void VirtualMidiBackend::Inject(unsigned inputDevice, const std::uint8_t* bytes, std::size_t length) {
  // Empty input is ignored, so bytes[0] below is always readable.
  if (length == 0) return;
  std::lock_guard lock(mutex_);
  for (auto& [handle, port] : inputs_) {
    if (port->device != inputDevice || !port->started || port->lost) continue;
    if (bytes[0] == 0xF0) {
      // DeliverSysex reports how many lent buffers it used up, which keeps lentCount equal to what
      // is still lent.
      const std::size_t used = DeliverSysex(bytes, length, port->Now(), port->lent, *port->sink);
      port->lentCount -= used;
    } else {
      std::uint32_t packed = 0;
      // At most the first three bytes are packed, low byte first. For example, {0x90,0x3C,0x40}
      // packs to 0x00403C90, and a two-byte message leaves the top byte zero.
      for (std::size_t i = 0; i < length && i < 3; ++i) packed |= std::uint32_t{bytes[i]} << (8 * i);
      port->sink->ShortData(packed, port->Now());
    }
  }
}

void VirtualMidiBackend::ReturnEmptyBuffer(unsigned inputDevice) {
  std::lock_guard lock(mutex_);
  for (auto& [handle, port] : inputs_) {
    // Unlike Inject this skips no lost port, and each matching port gives back at most one buffer.
    if (port->device != inputDevice || !port->started) continue;
    if (TMyMidiHdr* header = port->lent.Take()) {
      --port->lentCount;
      header->bytesRecorded = 0;
      port->sink->LongData(header, port->Now());
    }
  }
}

std::size_t VirtualMidiBackend::LentBufferCount(unsigned inputDevice) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& [handle, port] : inputs_) {
    // Counts ports on the device whether started or not.
    if (port->device == inputDevice) n += port->lentCount;
  }
  return n;
}

void VirtualMidiBackend::SetInputNames(std::vector<std::string> names) {
  std::lock_guard lock(mutex_);
  inputNames_ = std::move(names);
}

// Only the first output and the first input bearing the name are removed. For example, with
// outputs A,B,C and ports on 1 and 2, unplugging B marks the port on 1 lost and moves the port on
// 2 to 1. Lost ports stay open, so SendShort and SendLong then answer NoDevice.
void VirtualMidiBackend::Unplug(const std::string& name) {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < outputNames_.size(); ++i) {
    if (outputNames_[i] != name) continue;
    const int gone = static_cast<int>(i);
    for (auto& [handle, port] : ports_) {
      // A port opened on the default output goes with device 0.
      if (port.device == gone || (port.device == kDefaultOutput && gone == 0)) {
        // The sink hears of a loss once, on the port's first change to lost.
        if (!port.lost) port.sink->Lost();
        port.lost = true;
      } else if (port.device > gone) {
        --port.device;  // the later devices move up the list
      }
    }
    outputNames_.erase(outputNames_.begin() + gone);
    break;
  }
  for (std::size_t i = 0; i < inputNames_.size(); ++i) {
    if (inputNames_[i] != name) continue;
    const auto gone = static_cast<unsigned>(i);
    for (auto& [handle, port] : inputs_) {
      // Input ports on the removed device are marked lost and told once, as for outputs.
      if (port->device == gone) {
        if (!port->lost) port->sink->Lost();
        port->lost = true;
      } else if (port->device > gone) {
        --port->device;
      }
    }
    inputNames_.erase(inputNames_.begin() + gone);
    break;
  }
}

}  // namespace dazur::midi
