#pragma once
// One MIDI output on a JACK server, written without waiting: messages go into a ring that the
// server's process callback empties into the port. A full ring (a stalled or vanished server)
// is reported as "busy" instead of blocking the caller, as RtMidi's JACK output would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "midi/MidiResult.h"

#include <jack/ringbuffer.h>
#include <jack/types.h>

namespace dazur::midi {

class JackOutputPort {
 public:
  static constexpr std::size_t kDefaultRingBytes = 64 * 1024;

  // Opens a client with one output port and connects it to the JACK port named target.
  static std::unique_ptr<JackOutputPort> Open(const std::string& clientName, const std::string& target,
                                              MidiResult& code, std::size_t ringBytes = kDefaultRingBytes);
  ~JackOutputPort();
  JackOutputPort(const JackOutputPort&) = delete;
  JackOutputPort& operator=(const JackOutputPort&) = delete;

  // One complete message; result::NotReady when the ring has no room for it now.
  MidiResult Send(const std::uint8_t* bytes, std::size_t length);

 private:
  JackOutputPort() = default;
  static int Process(std::uint32_t frames, void* self);

  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  jack_ringbuffer_t* ring_ = nullptr;
};

}  // namespace dazur::midi
