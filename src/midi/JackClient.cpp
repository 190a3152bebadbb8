#include "midi/JackClient.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

namespace dazur::midi {

JackClient::JackClient(std::string name, std::size_t ringBytes)
    : name_(std::move(name)), ring_(jack_ringbuffer_create(ringBytes)) {}

JackClient::~JackClient() {
  for (std::size_t link = 0; link < in_.size(); ++link) DisconnectInput(link);
  Disconnect(Direction::Out);
  CloseClient();
  if (ring_ != nullptr) jack_ringbuffer_free(ring_);
}

bool JackClient::Ensure() {
  if (client_ != nullptr && !serverGone_.load()) return true;
  if (client_ != nullptr) CloseClient();  // what is left of a client whose server went away
  return Open();
}

bool JackClient::Open() {
  if (ring_ == nullptr) return false;
  client_ = jack_client_open(name_.c_str(), JackNoStartServer, nullptr);
  if (client_ == nullptr) return false;
  serverGone_.store(false);
  in_[0].port = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  out_.port = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  // Nothing reads the ring now: what a lost server left in it must not reach the next device.
  jack_ringbuffer_reset(ring_);
  jack_set_process_callback(client_, &JackClient::Process, this);
  jack_set_port_connect_callback(client_, &JackClient::PortConnected, this);
  jack_on_info_shutdown(client_, &JackClient::ServerGone, this);
  if (in_[0].port.load() == nullptr || out_.port.load() == nullptr || jack_activate(client_) != 0) {
    CloseClient();
    return false;
  }
  return true;
}

void JackClient::CloseClient() {
  jack_client_t* client = client_;
  if (client == nullptr) return;
  // A client whose server went away is left as it is: closing it reads the dead server's shared
  // memory and may crash (JACK 2), and nothing of it runs any more. A few bytes per lost server.
  const bool gone = serverGone_.load();
  if (!gone) jack_deactivate(client);  // the callbacks are not running after this
  client_ = nullptr;
  for (Link& link : in_) link.port.store(nullptr);  // the further inputs go with the client
  out_.port.store(nullptr);
  if (!gone) jack_client_close(client);
}

std::string JackClient::Name() const {
  return client_ != nullptr ? std::string(jack_get_client_name(client_)) : name_;
}

std::vector<std::string> JackClient::Peers(Direction direction) {
  std::vector<std::string> peers;
  if (!Ensure()) return peers;
  // Our input listens to other clients' outputs, our output sends to their inputs.
  const unsigned long flags = direction == Direction::In ? JackPortIsOutput : JackPortIsInput;
  const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
  if (ports == nullptr) return peers;
  const std::string own = Name() + ":";
  for (const char** p = ports; *p != nullptr; ++p) {
    if (std::strncmp(*p, own.c_str(), own.size()) != 0) peers.emplace_back(*p);
  }
  jack_free(ports);
  return peers;
}

MidiResult JackClient::Connect(Direction direction, const std::string& peer, JackLinkListener* listener) {
  if (!Ensure()) return result::NoDriver;
  return ConnectLink(LinkOf(direction), direction, peer, listener);
}

void JackClient::Disconnect(Direction direction) { DisconnectLink(LinkOf(direction), direction); }

MidiResult JackClient::ConnectInput(std::size_t index, const std::string& peer, JackLinkListener* listener) {
  if (index >= in_.size()) return result::Allocated;
  if (!Ensure()) return result::NoDriver;
  Link& link = in_[index];
  DisconnectLink(link, Direction::In);
  if (link.port.load() == nullptr) {
    const std::string name = "in-" + std::to_string(index + 1);
    jack_port_t* port = jack_port_register(client_, name.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (port == nullptr) return result::Allocated;
    link.port.store(port);
  }
  const MidiResult code = ConnectLink(link, Direction::In, peer, listener);
  if (code != result::Ok) DisconnectInput(index);
  return code;
}

void JackClient::DisconnectInput(std::size_t index) {
  if (index >= in_.size()) return;
  Link& link = in_[index];
  DisconnectLink(link, Direction::In);
  if (index == 0) return;  // "in" stays for the client's life
  jack_port_t* port = link.port.exchange(nullptr);
  if (port == nullptr) return;
  // A cycle that took the port before it was cleared may still read its buffer.
  while (inProcess_.load() != 0) std::this_thread::yield();
  if (client_ != nullptr && !serverGone_.load()) jack_port_unregister(client_, port);
}

MidiResult JackClient::ConnectLink(Link& link, Direction direction, const std::string& peer,
                                   JackLinkListener* listener) {
  DisconnectLink(link, direction);
  jack_port_t* peerPort = jack_port_by_name(client_, peer.c_str());
  if (peerPort == nullptr) return result::BadDeviceId;
  link.peer.store(peerPort);
  link.generation.fetch_add(1);
  link.peerName = peer;
  link.listener.store(listener);
  link.connected.store(true);  // before the connection exists, so that no loss goes unheard
  const char* ours = jack_port_name(link.port.load());
  const int code = direction == Direction::Out ? jack_connect(client_, ours, peer.c_str())
                                               : jack_connect(client_, peer.c_str(), ours);
  if (code != 0 && code != EEXIST) {
    DisconnectLink(link, direction);
    return result::Allocated;
  }
  return result::Ok;
}

void JackClient::DisconnectLink(Link& link, Direction direction) {
  link.connected.store(false);
  link.listener.store(nullptr);
  while (link.callers.load() != 0) std::this_thread::yield();  // a callback still running
  jack_port_t* port = link.port.load();
  if (client_ != nullptr && !serverGone_.load() && port != nullptr && !link.peerName.empty()) {
    // A peer that went away took its connection with it; this then fails, harmlessly.
    const char* ours = jack_port_name(port);
    if (direction == Direction::Out) {
      jack_disconnect(client_, ours, link.peerName.c_str());
    } else {
      jack_disconnect(client_, link.peerName.c_str(), ours);
    }
  }
  link.peer.store(nullptr);
  link.generation.fetch_add(1);
  link.peerName.clear();
}

MidiResult JackClient::Send(const std::uint8_t* bytes, std::size_t length) {
  if (!out_.connected.load()) return result::NoDevice;
  const auto size = static_cast<std::uint32_t>(length);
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

int JackClient::Process(std::uint32_t frames, void* arg) {
  auto* self = static_cast<JackClient*>(arg);
  self->inProcess_.fetch_add(1);
  const int result = self->Cycle(frames);
  self->inProcess_.fetch_sub(1);
  return result;
}

int JackClient::Cycle(std::uint32_t frames) {
  bool inputsLive = true;
  for (Link& link : in_) {
    jack_port_t* port = link.port.load();
    if (port == nullptr) continue;
    void* input = jack_port_get_buffer(port, frames);
    const std::uint32_t count = jack_midi_get_event_count(input);
    for (std::uint32_t i = 0; i < count; ++i) {
      jack_midi_event_t event;
      if (jack_midi_event_get(&event, input, i) != 0 || event.size == 0) continue;
      link.Call([&](JackLinkListener& l) { l.Receive(event.buffer, event.size); });
    }
    if (link.peer.load() != nullptr && !link.Live()) inputsLive = false;
  }

  void* output = jack_port_get_buffer(out_.port.load(), frames);
  jack_midi_clear_buffer(output);
  // What waits in the ring stays there until the output's connection to its peer is in the
  // running graph, rather than go out to nobody or to a monitor alone, and until every input's is
  // too, so that a reply cannot come back before its way in exists (the identity request right
  // after the ports open).
  if (!out_.Live() || !inputsLive) return 0;
  std::uint32_t size = 0;
  while (jack_ringbuffer_peek(ring_, reinterpret_cast<char*>(&size), sizeof size) == sizeof size &&
         jack_ringbuffer_read_space(ring_) >= sizeof size + size) {
    jack_midi_data_t* event = jack_midi_event_reserve(output, 0, size);
    if (event == nullptr) break;  // this cycle's buffer is full: the rest goes out next cycle
    jack_ringbuffer_read_advance(ring_, sizeof size);
    jack_ringbuffer_read(ring_, reinterpret_cast<char*>(event), size);
  }
  return 0;
}

bool JackClient::Link::Live() {
  const unsigned now = generation.load();
  jack_port_t* other = peer.load();
  jack_port_t* own = port.load();
  if (other == nullptr || own == nullptr) return false;
  if (liveGeneration.load() == now) return true;
  if (seenGeneration.load() == now) {
    liveGeneration.store(now);
    return true;
  }
  const char* name = jack_port_name(other);
  if (name != nullptr && jack_port_connected_to(own, name) != 0) seenGeneration.store(now);
  return false;
}

void JackClient::PortConnected(jack_port_id_t a, jack_port_id_t b, int connect, void* arg) {
  if (connect != 0) return;
  auto* self = static_cast<JackClient*>(arg);
  jack_port_t* first = jack_port_by_id(self->client_, a);
  jack_port_t* second = jack_port_by_id(self->client_, b);
  auto check = [&](Link& link) {
    const jack_port_t* peer = link.peer.load();
    const jack_port_t* own = link.port.load();
    if (own != nullptr && ((first == own && second == peer) || (second == own && first == peer))) link.ReportLost();
  };
  for (Link& link : self->in_) check(link);
  check(self->out_);
}

void JackClient::ServerGone(jack_status_t, const char*, void* arg) {
  auto* self = static_cast<JackClient*>(arg);
  self->serverGone_.store(true);
  for (Link& link : self->in_) link.ReportLost();
  self->out_.ReportLost();
}

}  // namespace dazur::midi
