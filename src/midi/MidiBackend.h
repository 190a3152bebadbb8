#pragma once
// The platform operations the ports rely on, and nothing more. A backend (RtMidi, the in-process
// virtual one) implements them; the ports never see a platform API.
#include <cstdint>
#include <memory>
#include <string>

#include "midi/MidiResult.h"

namespace dazur::midi {

class TMyMidiHdr;

// Opaque handle of an opened platform port; 0 is "no port" and every operation on it fails with
// result::InvalidHandle.
using PortHandle = std::uintptr_t;

// Receives finished long messages. Called on any thread (a driver's), exactly once per message
// that SendLong accepted; it must not block.
class LongMessageSink {
 public:
  virtual ~LongMessageSink() = default;
  virtual void LongMessageDone(TMyMidiHdr* header) = 0;
  // The device went away while the port was open (unplugged, its MIDI system stopped). Called on
  // any thread, at most once per loss; sends fail with result::NoDevice until the port is opened
  // again.
  virtual void Lost() {}
};

class MidiOutBackend {
 public:
  static constexpr int kDefaultOutput = -1;

  virtual ~MidiOutBackend() = default;
  virtual unsigned OutputCount() = 0;
  // Name of output id, where id -1 is the system's default output.
  virtual MidiResult OutputName(int id, std::string& name) = 0;
  // The backend keeps the sink until every message sent on the port has been reported done.
  virtual MidiResult OpenOutput(int id, std::shared_ptr<LongMessageSink> sink, PortHandle& handle) = 0;
  // Fails with result::StillPlaying while long messages are in flight; the port stays open.
  virtual MidiResult CloseOutput(PortHandle handle) = 0;
  virtual MidiResult SendShort(PortHandle handle, std::uint32_t packed) = 0;
  // Queues the header's bytes without waiting. On success the sink later gets the header back;
  // on failure the caller keeps it.
  virtual MidiResult SendLong(PortHandle handle, TMyMidiHdr* header) = 0;
  // The backend's text for a failed code, or empty when it has none.
  virtual std::string ErrorText(MidiResult code) = 0;
};

// Receives input from a backend on the backend's own thread. Implementations must not block,
// allocate or lock: this runs in the MIDI system's callback.
class InputSink {
 public:
  virtual ~InputSink() = default;
  // A short message packed as status | data1 << 8 | data2 << 16.
  virtual void ShortData(std::uint32_t packed, std::uint32_t timeStamp) = 0;
  // A lent buffer comes back, holding header->bytesRecorded bytes (0 when returned by a reset).
  virtual void LongData(TMyMidiHdr* header, std::uint32_t timeStamp) = 0;
  // The device went away while the port was open; nothing more arrives until it is opened again.
  virtual void Lost() {}
};

class MidiInBackend {
 public:
  virtual ~MidiInBackend() = default;
  virtual unsigned InputCount() = 0;
  virtual MidiResult InputName(unsigned id, std::string& name) = 0;
  // The sink must stay valid until CloseInput has returned.
  virtual MidiResult OpenInput(unsigned id, InputSink* sink, PortHandle& handle) = 0;
  // Lends a buffer for SysEx; it comes back through the sink's LongData.
  virtual MidiResult AddBuffer(PortHandle handle, TMyMidiHdr* header) = 0;
  // Input flows only after this; time stamps count from here.
  virtual MidiResult StartInput(PortHandle handle) = 0;
  // Stops input and returns every lent buffer through the sink, each with 0 bytes.
  virtual MidiResult ResetInput(PortHandle handle) = 0;
  // After this the sink is never called again for the port.
  virtual MidiResult CloseInput(PortHandle handle) = 0;
  virtual std::string ErrorText(MidiResult code) = 0;
};

}  // namespace dazur::midi
