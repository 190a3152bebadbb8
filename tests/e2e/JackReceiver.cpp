/*
 * A test-side JACK client with one MIDI input. Its process callback copies each arriving event
 * into a 1 MiB ring as a 4-byte length followed by the event's bytes. On the test thread, Take
 * reads whole messages back out of that ring. The ring and the cycle and xrun counters are the
 * state the two threads share. Ok waits until the client has run two server cycles.
 */
#include "e2e/JackReceiver.h"

#include <jack/midiport.h>

#include <cstdlib>
#include <thread>

namespace dazur::test {

// Only checks that the variable is set; whether the server can be reached shows in Ok.
bool JackServerConfigured() { return std::getenv("JACK_DEFAULT_SERVER") != nullptr; }

JackReceiver::JackReceiver(const std::string& clientName) {
  client_ = jack_client_open(clientName.c_str(), JackNoStartServer, nullptr);
  if (client_ == nullptr) return;
  port_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  ring_ = jack_ringbuffer_create(1 << 20);
  jack_set_process_callback(client_, &JackReceiver::Process, this);
  jack_set_xrun_callback(client_, &JackReceiver::Xrun, this);
  // If the port or the activation fails, the client is closed and Ok reports false; the ring stays
  // and is freed by the destructor.
  if (port_ == nullptr || jack_activate(client_) != 0) {
    jack_client_close(client_);
    client_ = nullptr;
  }
}

JackReceiver::~JackReceiver() {
  if (client_ != nullptr) {
    // Deactivated first, so the process callback has stopped before the ring it writes to is
    // freed.
    jack_deactivate(client_);
    jack_client_close(client_);
  }
  if (ring_ != nullptr) jack_ringbuffer_free(ring_);
}

bool JackReceiver::Ok() const {
  if (client_ == nullptr) return false;
  // Two cycles: the first may have begun before the client was part of it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // Polls every millisecond for up to three seconds.
  while (cycles_.load() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return cycles_.load() >= 2;
}

std::string JackReceiver::PortName() const { return jack_port_name(port_); }

int JackReceiver::Xrun(void* arg) {
  static_cast<JackReceiver*>(arg)->xruns_.fetch_add(1);
  return 0;
}

int JackReceiver::Process(jack_nframes_t frames, void* arg) {
  auto* self = static_cast<JackReceiver*>(arg);
  self->cycles_.fetch_add(1);
  void* buffer = jack_port_get_buffer(self->port_, frames);
  const jack_nframes_t count = jack_midi_get_event_count(buffer);
  for (jack_nframes_t i = 0; i < count; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, buffer, i) != 0) continue;
    const std::uint32_t size = static_cast<std::uint32_t>(event.size);
    // An event that does not fit whole is dropped, length and bytes together, so the ring never
    // holds half a message; a 10-byte message needs 14 free bytes.
    if (jack_ringbuffer_write_space(self->ring_) < sizeof size + size) continue;
    jack_ringbuffer_write(self->ring_, reinterpret_cast<const char*>(&size), sizeof size);
    jack_ringbuffer_write(self->ring_, reinterpret_cast<const char*>(event.buffer), size);
  }
  return 0;
}

std::vector<std::vector<std::uint8_t>> JackReceiver::Take(std::size_t count, std::chrono::milliseconds timeout) {
  std::vector<std::vector<std::uint8_t>> messages;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (messages.size() < count && std::chrono::steady_clock::now() < deadline) {
    // The process thread writes a message's length and its bytes one after the other: a message
    // is taken only once both are there, or its first part would be read as a whole message.
    std::uint32_t size = 0;
    if (jack_ringbuffer_peek(ring_, reinterpret_cast<char*>(&size), sizeof size) < sizeof size ||
        jack_ringbuffer_read_space(ring_) < sizeof size + size) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    // The length was only peeked, so it is skipped here before the bytes are read.
    jack_ringbuffer_read_advance(ring_, sizeof size);
    std::vector<std::uint8_t> bytes(size);
    jack_ringbuffer_read(ring_, reinterpret_cast<char*>(bytes.data()), size);
    messages.push_back(std::move(bytes));
  }
  return messages;
}

}  // namespace dazur::test
