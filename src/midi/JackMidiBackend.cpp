/*
 * Presents the other clients' MIDI ports, as listed by the shared JackClient, as numbered devices,
 * and turns each open into a connection of that client: the output on its one "out", each input on
 * the first free input link. A handle is the address of a heap OutputPort or InputPort that is
 * also its link's listener, so JACK's threads report events and losses straight to it. Ids index
 * the listing taken at the time of each call. Events reach an input's sink only after StartInput,
 * and Unlink runs before an InputPort is freed.
 */
#include "midi/JackMidiBackend.h"

#include <jack/jack.h>

#include <atomic>
#include <chrono>

#include "midi/LentBuffers.h"
#include "midi/ShortMessageLength.h"
#include "midi/StableDeviceNames.h"
#include "midi/TMyMidiHdr.h"

namespace dazur::midi {

// Listener of the output link: nothing arrives on "out", so Receive ignores events and only a loss
// is passed on to the sink.
struct JackMidiBackend::OutputPort final : JackLinkListener {
  std::shared_ptr<LongMessageSink> sink;
  void Receive(const std::uint8_t*, std::size_t) override {}
  void Lost() override { sink->Lost(); }
};

// One open input. Events arrive whole on the server's process thread; from there on only lent
// buffers and the port's sink are touched.
struct JackMidiBackend::InputPort final : JackLinkListener {
  InputSink* sink = nullptr;
  std::size_t link = 0;
  bool linked = false;
  LentBuffers lent;
  std::atomic<bool> started{false};
  std::chrono::steady_clock::time_point start;

  // Process thread. Time stamps count milliseconds from StartInput's start, which the acquire load
  // below makes visible together with the started flag.
  void Receive(const std::uint8_t* bytes, std::size_t length) override {
    // A continuation of a SysEx message split over events carries no status byte: it is left out.
    if (!started.load(std::memory_order_acquire) || bytes[0] < 0x80) return;
    const auto stamp = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    if (bytes[0] == 0xF0) {
      DeliverSysex(bytes, length, stamp, lent, *sink);
      return;
    }
    // Packs at most three bytes, lowest first: the note-on 90 3C 64 becomes 0x643C90; a two-byte
    // event leaves the top byte zero.
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < length && i < 3; ++i) packed |= std::uint32_t{bytes[i]} << (8 * i);
    sink->ShortData(packed, stamp);
  }
  void Lost() override { sink->Lost(); }
};

// The client itself is not opened here; the first listing or ServerPresent opens it.
JackMidiBackend::JackMidiBackend(std::string clientName, std::size_t ringBytes)
    : client_(std::move(clientName), ringBytes) {
  // No server simply means no devices; the client library would say so on every look.
  jack_set_error_function([](const char*) {});
  jack_set_info_function([](const char*) {});
}

JackMidiBackend::~JackMidiBackend() = default;

// raw and names stay index-aligned, so one id picks the server's name for a connect and the shown
// name for a caller.
JackMidiBackend::Listing JackMidiBackend::List(JackClient::Direction direction) {
  Listing listing;
  listing.raw = client_.Peers(direction);
  listing.names = StableDeviceNames(listing.raw, false);
  return listing;
}

unsigned JackMidiBackend::OutputCount() {
  return static_cast<unsigned>(client_.Peers(JackClient::Direction::Out).size());
}

MidiResult JackMidiBackend::OutputName(int id, std::string& name) {
  if (id == kDefaultOutput) {
    name = kDefaultOutputName;
    return result::Ok;
  }
  const Listing listing = List(JackClient::Direction::Out);
  // Negative ids other than the default fail here, before any index is taken.
  if (id < 0 || static_cast<std::size_t>(id) >= listing.names.size()) return result::BadDeviceId;
  name = listing.names[static_cast<std::size_t>(id)];
  return result::Ok;
}

MidiResult JackMidiBackend::OpenOutput(int id, std::shared_ptr<LongMessageSink> sink, PortHandle& handle) {
  const Listing listing = List(JackClient::Direction::Out);
  // The default output is the first device there is.
  const std::size_t index = id == kDefaultOutput ? 0u : static_cast<std::size_t>(id);
  if (id < kDefaultOutput || index >= listing.raw.size()) return result::BadDeviceId;
  // The client has a single "out", so a second open is refused until CloseOutput.
  if (outputInUse_) return result::Allocated;
  auto port = std::make_unique<OutputPort>();
  port->sink = std::move(sink);
  // On failure the unique_ptr still owns the port and frees it on return; no handle is given out.
  if (MidiResult code = client_.Connect(JackClient::Direction::Out, listing.raw[index], port.get())) return code;
  outputInUse_ = true;
  handle = reinterpret_cast<PortHandle>(port.release());
  return result::Ok;
}

MidiResult JackMidiBackend::CloseOutput(PortHandle handle) {
  if (handle == 0) return result::InvalidHandle;
  // Sends are copies into the ring, so nothing is ever left in flight here.
  std::unique_ptr<OutputPort> port(reinterpret_cast<OutputPort*>(handle));
  client_.Disconnect(JackClient::Direction::Out);
  outputInUse_ = false;
  return result::Ok;
}

MidiResult JackMidiBackend::SendShort(PortHandle handle, std::uint32_t packed) {
  if (handle == 0) return result::InvalidHandle;
  // Unpacks status, data1 and data2; ShortMessageLength of the status decides how many of the
  // three bytes are sent.
  const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(packed & 0xFF),
                                 static_cast<std::uint8_t>((packed >> 8) & 0xFF),
                                 static_cast<std::uint8_t>((packed >> 16) & 0xFF)};
  return client_.Send(bytes, ShortMessageLength(bytes[0]));
}

MidiResult JackMidiBackend::SendLong(PortHandle handle, TMyMidiHdr* header) {
  if (handle == 0) return result::InvalidHandle;
  if (header->length == 0) return result::InvalidParam;
  // On a failed Send the caller keeps the header; on success it is handed back at once, on the
  // caller's thread.
  if (MidiResult code = client_.Send(header->Data(), header->length)) return code;
  // The bytes are in the ring: the message is done as far as the caller is concerned.
  reinterpret_cast<OutputPort*>(handle)->sink->LongMessageDone(header);
  return result::Ok;
}

std::string JackMidiBackend::ErrorText(MidiResult code) { return StandardResultText(code); }

unsigned JackMidiBackend::InputCount() {
  return static_cast<unsigned>(client_.Peers(JackClient::Direction::In).size());
}

MidiResult JackMidiBackend::InputName(unsigned id, std::string& name) {
  const Listing listing = List(JackClient::Direction::In);
  if (id >= listing.names.size()) return result::BadDeviceId;
  name = listing.names[id];
  return result::Ok;
}

MidiResult JackMidiBackend::OpenInput(unsigned id, InputSink* sink, PortHandle& handle) {
  const Listing listing = List(JackClient::Direction::In);
  if (id >= listing.raw.size()) return result::BadDeviceId;
  std::size_t link = 0;
  while (link < inputInUse_.size() && inputInUse_[link]) ++link;
  if (link == inputInUse_.size()) return result::Allocated;
  auto port = std::make_unique<InputPort>();
  port->sink = sink;
  port->link = link;
  // The link is marked in use only once the connect succeeded, so a failed open leaves it free.
  if (MidiResult code = client_.ConnectInput(link, listing.raw[id], port.get())) return code;
  inputInUse_[link] = true;
  port->linked = true;
  handle = reinterpret_cast<PortHandle>(port.release());
  return result::Ok;
}

// linked makes this run once, since ResetInput and CloseInput may both reach it.
void JackMidiBackend::Unlink(InputPort& port) {
  if (!port.linked) return;
  client_.DisconnectInput(port.link);  // no callback after this
  inputInUse_[port.link] = false;
  port.linked = false;
}

MidiResult JackMidiBackend::AddBuffer(PortHandle handle, TMyMidiHdr* header) {
  if (handle == 0) return result::InvalidHandle;
  // NoMemory when kMaxLent buffers are already lent and not yet taken.
  return reinterpret_cast<InputPort*>(handle)->lent.Lend(header) ? result::Ok : result::NoMemory;
}

MidiResult JackMidiBackend::StartInput(PortHandle handle) {
  if (handle == 0) return result::InvalidHandle;
  auto* port = reinterpret_cast<InputPort*>(handle);
  // start is written before the release store that Receive's acquire load pairs with.
  port->start = std::chrono::steady_clock::now();
  port->started.store(true, std::memory_order_release);
  return result::Ok;
}

MidiResult JackMidiBackend::ResetInput(PortHandle handle) {
  if (handle == 0) return result::InvalidHandle;
  auto* port = reinterpret_cast<InputPort*>(handle);
  // Cleared first so Receive drops events while the link is taken down.
  port->started.store(false, std::memory_order_release);
  Unlink(*port);
  // After Unlink no process-thread Take can run, so this thread is the queue's only consumer;
  // every buffer still lent goes back empty.
  while (TMyMidiHdr* header = port->lent.Take()) {
    header->bytesRecorded = 0;
    port->sink->LongData(header, 0);
  }
  return result::Ok;
}

MidiResult JackMidiBackend::CloseInput(PortHandle handle) {
  if (handle == 0) return result::InvalidHandle;
  auto* port = reinterpret_cast<InputPort*>(handle);
  Unlink(*port);
  // Unlink first: after DisconnectInput no callback can touch the InputPort being deleted.
  delete port;
  return result::Ok;
}

}  // namespace dazur::midi
