#pragma once
// An in-process MIDI system: a list of named devices that records every byte sent, can fail any
// operation with a chosen result code, and completes long messages on its own thread as a real
// driver does. Tests drive the ports through it; the built-in simulated device sits behind it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "midi/MidiBackend.h"

namespace dazur::midi {

class VirtualMidiBackend : public MidiOutBackend, public MidiInBackend {
 public:
  enum class Op {
    OutputName, OpenOutput, CloseOutput, SendShort, SendLong,
    InputName, OpenInput, AddBuffer, StartInput, ResetInput, CloseInput,
  };

  struct SentMessage {
    int device;  // the output device id the port was opened on (-1 for the default output)
    bool isLong;
    std::vector<std::uint8_t> bytes;  // a short message as its three bytes
  };
  // Sees every message that goes out, on the sending thread.
  using Receiver = std::function<void(int device, const std::uint8_t* bytes, std::size_t length)>;

  explicit VirtualMidiBackend(std::vector<std::string> outputNames = {"Virtual Out 1"},
                              std::string defaultOutputName = "Virtual Default Output",
                              std::vector<std::string> inputNames = {"Virtual In 1"});
  ~VirtualMidiBackend() override;

  unsigned OutputCount() override;
  MidiResult OutputName(int id, std::string& name) override;
  MidiResult OpenOutput(int id, std::shared_ptr<LongMessageSink> sink, PortHandle& handle) override;
  MidiResult CloseOutput(PortHandle handle) override;
  MidiResult SendShort(PortHandle handle, std::uint32_t packed) override;
  MidiResult SendLong(PortHandle handle, TMyMidiHdr* header) override;
  std::string ErrorText(MidiResult code) override;

  unsigned InputCount() override;
  MidiResult InputName(unsigned id, std::string& name) override;
  MidiResult OpenInput(unsigned id, InputSink* sink, PortHandle& handle) override;
  MidiResult AddBuffer(PortHandle handle, TMyMidiHdr* header) override;
  MidiResult StartInput(PortHandle handle) override;
  MidiResult ResetInput(PortHandle handle) override;
  MidiResult CloseInput(PortHandle handle) override;

  // Plays one message (SysEx, short, or a lone realtime byte) into every started input port
  // open on the input device, as a driver would from any thread.
  void Inject(unsigned inputDevice, const std::uint8_t* bytes, std::size_t length);
  void Inject(unsigned inputDevice, const std::vector<std::uint8_t>& bytes) {
    Inject(inputDevice, bytes.data(), bytes.size());
  }
  // Hands back one lent buffer with no bytes recorded, as a driver may.
  void ReturnEmptyBuffer(unsigned inputDevice);
  std::size_t LentBufferCount(unsigned inputDevice) const;
  void SetInputNames(std::vector<std::string> names);
  // The device of this name goes away, as when it is unplugged or its MIDI system stops: it
  // leaves both lists, and every port open on it is told so and fails its sends with
  // result::NoDevice. It comes back through SetOutputNames / SetInputNames.
  void Unplug(const std::string& name);

  // Controls for tests and for the built-in device.
  void SetOutputNames(std::vector<std::string> names);
  void FailOperation(Op op, MidiResult code);  // code 0 lets the operation succeed again
  // Opening the device of this name (input or output) fails with code, as a device held by
  // another program does; code 0 lets it open again.
  void FailOpening(const std::string& name, MidiResult code);
  void HoldCompletions(bool hold);             // while held, long messages stay in flight
  void SetRecording(bool on);
  void SetReceiver(Receiver receiver);
  std::vector<SentMessage> Sent() const;
  void ClearSent();
  std::size_t InFlight() const;
  std::size_t OpenOutputs() const;
  int Calls(Op op) const;  // how often the port asked for an operation

 private:
  struct OpenPort {
    int device;
    std::shared_ptr<LongMessageSink> sink;
    std::size_t inFlight = 0;
    bool lost = false;
  };
  struct InputPort;
  struct Completion {
    PortHandle handle;
    std::shared_ptr<LongMessageSink> sink;
    TMyMidiHdr* header;
  };
  MidiResult FailureFor(Op op);  // counts the call; caller holds mutex_
  void Deliver(int device, bool isLong, const std::uint8_t* bytes, std::size_t length);
  void CompletionLoop();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::string> outputNames_;
  std::string defaultOutputName_;
  std::map<Op, MidiResult> failures_;
  std::map<std::string, MidiResult> failedOpenings_;
  std::map<Op, int> calls_;
  std::map<PortHandle, OpenPort> ports_;
  std::vector<std::string> inputNames_;
  std::map<PortHandle, std::unique_ptr<InputPort>> inputs_;
  PortHandle nextHandle_ = 1;
  std::deque<Completion> completions_;
  bool hold_ = false;
  bool stop_ = false;
  bool recording_ = true;
  std::vector<SentMessage> sent_;
  Receiver receiver_;
  std::thread worker_;
};

}  // namespace dazur::midi
