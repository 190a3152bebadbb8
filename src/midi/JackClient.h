#pragma once
// dazur's one client on a JACK server, with one MIDI input "in" and one MIDI output "out". Both
// ports, the device list and the watch on the links go through it, so a patchbay shows one client
// and a start costs one client open. Listening to several devices at once (the search for the
// device) takes further inputs "in-2", "in-3" ..., each made for its link and removed with it,
// since JACK tells nobody which peer an event on a shared port came from. The output is written without waiting: messages go into a
// ring that the server's process callback empties into the port; a full ring (a stalled server)
// is reported as busy instead of blocking the caller.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <jack/ringbuffer.h>
#include <jack/types.h>

#include "midi/MidiResult.h"

namespace dazur::midi {

// What a link reports, on JACK's threads: it must not block.
class JackLinkListener {
 public:
  virtual ~JackLinkListener() = default;
  // One whole MIDI event arriving at "in" (the process thread; the input link only).
  virtual void Receive(const std::uint8_t* bytes, std::size_t length) = 0;
  // The connection broke: the peer's port went away, or the server did.
  virtual void Lost() = 0;
};

class JackClient {
 public:
  enum class Direction { In, Out };
  static constexpr std::size_t kDefaultRingBytes = 64 * 1024;
  // Input links at once: "in" and up to this many less one further inputs.
  static constexpr std::size_t kInputLinks = 32;

  explicit JackClient(std::string name, std::size_t ringBytes = kDefaultRingBytes);
  ~JackClient();
  JackClient(const JackClient&) = delete;
  JackClient& operator=(const JackClient&) = delete;

  // Opens the client, again when its server went away since; false while there is no server.
  bool Ensure();
  // The name the server gave the client ("dazur", or "dazur-01" beside another "dazur").
  std::string Name() const;
  // The other clients' MIDI ports our port of this direction can connect to, in the server's order.
  std::vector<std::string> Peers(Direction direction);

  // Connects our port of this direction to peer, dropping its previous peer. The listener hears
  // of arriving events and of the connection's loss until Disconnect.
  MidiResult Connect(Direction direction, const std::string& peer, JackLinkListener* listener);
  // Drops the connection to the peer, and only that one: what a user patched to our port (a
  // monitor on "out") stays. After this the listener is never called again.
  void Disconnect(Direction direction);
  // Input link 0 is "in", as Connect(Direction::In); a further link gets a port of its own for as
  // long as it is connected. result::Allocated past the last link or when the port cannot be made.
  MidiResult ConnectInput(std::size_t link, const std::string& peer, JackLinkListener* listener);
  void DisconnectInput(std::size_t link);

  // One complete message to "out": result::NotReady when the ring has no room now,
  // result::NoDevice while the output is not connected.
  MidiResult Send(const std::uint8_t* bytes, std::size_t length);

 private:
  // One of our two ports and what listens to it. The listener pointer is taken under a count of
  // callers so that Disconnect can wait for a callback that is running without any lock.
  struct Link {
    std::atomic<jack_port_t*> port{nullptr};
    std::atomic<JackLinkListener*> listener{nullptr};
    std::atomic<int> callers{0};
    std::atomic<bool> connected{false};
    std::atomic<jack_port_t*> peer{nullptr};
    std::string peerName;  // the connection's other end, for its disconnect (GUI thread only)
    // Counted up by each Connect and Disconnect, after the peer is set: the process thread ties
    // what it saw of a connection to it, since a port of a new peer may carry the number of an
    // old one's. The connection first seen in the running graph, then counted on from the next
    // cycle.
    std::atomic<unsigned> generation{0};
    std::atomic<unsigned> seenGeneration{0};
    std::atomic<unsigned> liveGeneration{0};
    template <class F>
    void Call(F f) {
      callers.fetch_add(1);
      if (JackLinkListener* l = listener.load()) f(*l);
      callers.fetch_sub(1);
    }
    void ReportLost() {
      if (connected.exchange(false)) Call([](JackLinkListener& l) { l.Lost(); });
    }
    // Process thread, once a cycle: whether the connection to the peer is in the graph this cycle
    // runs. A connect reaches the graph only at a later cycle, and another connection of the same
    // port (a user's monitor) says nothing about it. In the cycle it first shows, the peer's client
    // may still run by the graph it started with, so it counts from the cycle after; then until
    // the next Connect or Disconnect.
    bool Live();
  };

  bool Open();
  void CloseClient();
  Link& LinkOf(Direction direction) { return direction == Direction::In ? in_[0] : out_; }
  MidiResult ConnectLink(Link& link, Direction direction, const std::string& peer, JackLinkListener* listener);
  void DisconnectLink(Link& link, Direction direction);
  static int Process(std::uint32_t frames, void* self);
  int Cycle(std::uint32_t frames);
  static void PortConnected(jack_port_id_t a, jack_port_id_t b, int connect, void* self);
  static void ServerGone(jack_status_t, const char*, void* self);

  std::string name_;
  jack_client_t* client_ = nullptr;
  std::atomic<bool> serverGone_{false};
  jack_ringbuffer_t* ring_ = nullptr;
  // Counted up while a process cycle runs, so that a further input's port is removed only once no
  // cycle reads it any more.
  std::atomic<int> inProcess_{0};
  std::array<Link, kInputLinks> in_;
  Link out_;
};

}  // namespace dazur::midi
