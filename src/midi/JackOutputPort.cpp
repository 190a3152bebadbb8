/*
 * A standalone output on its own client: Open makes the client, its "out" port, a ring and the
 * process callback, activates and connects to the target, returning null with a code at the first
 * failure. Send, on the caller's thread, writes each message into the ring as a 32-bit length
 * followed by the bytes; Process, on JACK's thread, turns whole records into MIDI events at frame
 * 0 of the cycle. The ring has one writer and one reader, so neither side locks.
 */
#include "midi/JackOutputPort.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <cstring>

namespace dazur::midi {

std::unique_ptr<JackOutputPort> JackOutputPort::Open(const std::string& clientName, const std::string& target,
                                                     MidiResult& code, std::size_t ringBytes) {
  std::unique_ptr<JackOutputPort> port(new JackOutputPort);
  // JackNoStartServer: with no server running the open fails as NoDriver rather than launching
  // one.
  port->client_ = jack_client_open(clientName.c_str(), JackNoStartServer, nullptr);
  if (port->client_ == nullptr) {
    code = result::NoDriver;
    return nullptr;
  }
  port->port_ = jack_port_register(port->client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  port->ring_ = jack_ringbuffer_create(ringBytes);
  // A half-built port is destroyed by the unique_ptr; the destructor closes the client and frees
  // the ring if it was made.
  if (port->port_ == nullptr || port->ring_ == nullptr) {
    code = result::NoMemory;
    return nullptr;
  }
  jack_set_process_callback(port->client_, &JackOutputPort::Process, port.get());
  if (jack_activate(port->client_) != 0) {
    code = result::NotEnabled;
    return nullptr;
  }
  if (jack_connect(port->client_, jack_port_name(port->port_), target.c_str()) != 0) {
    code = result::Allocated;
    return nullptr;
  }
  code = result::Ok;
  return port;
}

JackOutputPort::~JackOutputPort() {
  if (client_ != nullptr) {
    // Deactivating before freeing the ring keeps the callback from reading freed memory.
    jack_deactivate(client_);  // the process callback is not running after this
    jack_client_close(client_);
  }
  if (ring_ != nullptr) jack_ringbuffer_free(ring_);
}

MidiResult JackOutputPort::Send(const std::uint8_t* bytes, std::size_t length) {
  const auto size = static_cast<std::uint32_t>(length);
  // Example: a three-byte note-on needs 4 + 3 = 7 bytes of write space.
  const std::size_t total = sizeof size + length;
  if (jack_ringbuffer_write_space(ring_) < total) return result::NotReady;
  // Length and payload are written into the free space and published by one advance, so the
  // process callback never sees half a message.
  jack_ringbuffer_data_t parts[2];
  jack_ringbuffer_get_write_vector(ring_, parts);
  std::size_t at = 0;
  const auto put = [&](const void* from, std::size_t n) {
    const auto* src = static_cast<const char*>(from);
    while (n > 0) {
      // Picks the part holding position at: with parts[0].len 5, the length fills bytes 0 to 3,
      // the payload's first byte lands at 4 in parts[0], the next at offset 0 of parts[1].
      jack_ringbuffer_data_t& part = at < parts[0].len ? parts[0] : parts[1];
      const std::size_t offset = at < parts[0].len ? at : at - parts[0].len;
      const std::size_t chunk = std::min(n, part.len - offset);
      std::memcpy(part.buf + offset, src, chunk);
      src += chunk;
      at += chunk;
      n -= chunk;
    }
  };
  put(&size, sizeof size);
  put(bytes, length);
  jack_ringbuffer_write_advance(ring_, total);
  return result::Ok;
}

int JackOutputPort::Process(std::uint32_t frames, void* arg) {
  auto* self = static_cast<JackOutputPort*>(arg);
  void* buffer = jack_port_get_buffer(self->port_, frames);
  jack_midi_clear_buffer(buffer);
  std::uint32_t size = 0;
  // The length is peeked, not consumed, and a record is read only once all its bytes are in the
  // ring.
  while (jack_ringbuffer_peek(self->ring_, reinterpret_cast<char*>(&size), sizeof size) == sizeof size &&
         jack_ringbuffer_read_space(self->ring_) >= sizeof size + size) {
    jack_midi_data_t* event = jack_midi_event_reserve(buffer, 0, size);
    if (event == nullptr) break;  // this cycle's buffer is full: the rest goes out next cycle
    // The length is consumed only after the reserve succeeded, so a record that does not fit stays
    // whole for the next cycle.
    jack_ringbuffer_read_advance(self->ring_, sizeof size);
    jack_ringbuffer_read(self->ring_, reinterpret_cast<char*>(event), size);
  }
  return 0;
}

}  // namespace dazur::midi
