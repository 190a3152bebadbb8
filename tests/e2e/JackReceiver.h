#pragma once
// A JACK MIDI client for end-to-end tests: it owns MIDI ports on the private test server and
// collects or sends whole messages, independent of RtMidi.
#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace dazur::test {

// True when the test run has a private JACK server (scripts/test starts one).
bool JackServerConfigured();

class JackReceiver {
 public:
  explicit JackReceiver(const std::string& clientName);
  ~JackReceiver();
  // True once the client runs in the server's cycles: before that, what is sent to it is lost,
  // and a test that sends at once would measure the server's start-up of a client, not dazur.
  bool Ok() const;
  // Full name of the receiving port, as other clients list it ("client:in").
  std::string PortName() const;
  // Cycles the server reported as overrun since the client opened: a client that did not finish
  // in time, whose MIDI of that cycle is gone. A test that lost messages says how many there were.
  int Xruns() const { return xruns_.load(); }
  // Waits until count messages arrived (or the timeout passed) and returns what arrived.
  std::vector<std::vector<std::uint8_t>> Take(std::size_t count,
                                              std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

 private:
  static int Process(jack_nframes_t frames, void* self);
  static int Xrun(void* self);
  std::atomic<int> xruns_{0};
  std::atomic<int> cycles_{0};
  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  jack_ringbuffer_t* ring_ = nullptr;
};

}  // namespace dazur::test
