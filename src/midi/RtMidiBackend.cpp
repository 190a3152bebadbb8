/*
 * Implements the MIDI output and input backends on RtMidi, or forwards every call to
 * JackMidiBackend when JACK is the chosen API. Prepare runs once, at the first device query: it
 * picks the API from the constructor or the environment and builds two probe objects that only
 * list ports. Each opened port gets its own RtMidi object, heap-allocated and passed out as an
 * opaque PortHandle that the matching Close call deletes. Failures come back through an ErrorTrap
 * that RtMidi's error callback fills and each call reads right after. Input arrives on RtMidi's
 * thread and goes straight to the port's InputSink, either as a packed short word or through lent
 * SysEx buffers.
 */
#include "midi/RtMidiBackend.h"

#include <rtmidi/RtMidi.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include <atomic>
#include <chrono>

#if defined(DAZUR_HAVE_ALSA)
#include <alsa/asoundlib.h>
#endif
#if defined(DAZUR_HAVE_JACK)
#include "midi/JackMidiBackend.h"
#include "midi/ShortMessageLength.h"
#else
namespace dazur::midi {
// Gives jack_'s unique_ptr a complete type for the defaulted destructor; without DAZUR_HAVE_JACK,
// Prepare creates no JackMidiBackend, so jack_ stays null.
class JackMidiBackend : public MidiOutBackend, public MidiInBackend {};  // never made
}  // namespace dazur::midi
#endif

#include "midi/LentBuffers.h"
#include "midi/StableDeviceNames.h"
#include "midi/TMyMidiHdr.h"

namespace dazur::midi {
namespace {

// Default maps to UNSPECIFIED, which lets RtMidi pick among its compiled APIs; on Linux it only
// arrives here through an explicit constructor request.
RtMidi::Api ToRtMidi(RtApi api) {
  switch (api) {
    case RtApi::Alsa: return RtMidi::LINUX_ALSA;
    case RtApi::Jack: return RtMidi::UNIX_JACK;
    case RtApi::Default: break;
  }
  return RtMidi::UNSPECIFIED;
}

// Folds RtMidi's error kinds into the shared codes so ErrorText can word them; any kind not
// listed, such as THREAD_ERROR or SYSTEM_ERROR, becomes the generic Error.
MidiResult ToResult(RtMidiError::Type type) {
  switch (type) {
    case RtMidiError::INVALID_DEVICE:
    case RtMidiError::NO_DEVICES_FOUND: return result::BadDeviceId;
    case RtMidiError::INVALID_PARAMETER:
    case RtMidiError::INVALID_USE: return result::InvalidParam;
    case RtMidiError::MEMORY_ERROR: return result::NoMemory;
    case RtMidiError::DRIVER_ERROR: return result::NoDriver;
    default: return result::Error;
  }
}

// Once an error callback is set RtMidi stops throwing, so every call is followed by a look at
// what the callback recorded. Warnings are not failures.
struct ErrorTrap {
  // The last failure since the previous Take; a later failure overwrites an earlier one.
  MidiResult code = result::Ok;
  static void Callback(RtMidiError::Type type, const std::string&, void* self) {
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
    // self is the ErrorTrap registered with setErrorCallback; each port declares trap before its
    // RtMidi member, so the trap is destroyed after the object that points at it.
    static_cast<ErrorTrap*>(self)->code = ToResult(type);
  }
  // Reads and clears in one step, so a failure is reported once, by the call that caused it.
  MidiResult Take() { return std::exchange(code, result::Ok); }
};

// With a null trap no callback is set, so RtMidi keeps throwing; Prepare then silences the output
// probe itself.
std::unique_ptr<RtMidiOut> MakeOutput(RtApi api, const std::string& clientName, ErrorTrap* trap) {
  try {
    auto out = std::make_unique<RtMidiOut>(ToRtMidi(api), clientName);
    if (trap != nullptr) out->setErrorCallback(&ErrorTrap::Callback, trap);
    return out;
  } catch (const RtMidiError&) {
    return nullptr;  // no sequencer or server: a MIDI system without devices
  }
}

std::unique_ptr<RtMidiIn> MakeInput(RtApi api, const std::string& clientName, ErrorTrap* trap) {
  try {
    auto in = std::make_unique<RtMidiIn>(ToRtMidi(api), clientName);
    if (trap != nullptr) {
      in->setErrorCallback(&ErrorTrap::Callback, trap);
    } else {
      // Input probes get a callback that drops every error, so failures while listing ports are
      // neither thrown nor recorded.
      in->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {}, nullptr);
    }
    return in;
  } catch (const RtMidiError&) {
    return nullptr;
  }
}

}  // namespace

// One open input. RtMidi calls Receive on its own thread with whole messages; from there on
// only lent buffers and the port's sink are touched.
struct RtMidiBackend::InputPort {
  ErrorTrap trap;
  std::unique_ptr<RtMidiIn> in;
  // Not owned: it must stay valid until ResetInput has destroyed in, after which no callback can
  // run.
  InputSink* sink = nullptr;
  LentBuffers lent;
  // False until StartInput, so messages arriving between openPort and the start are dropped;
  // StartInput's release store pairs with the acquire load in Deliver.
  std::atomic<bool> started{false};
  std::chrono::steady_clock::time_point start;

  static void Receive(double, std::vector<unsigned char>* message, void* self) {
    static_cast<InputPort*>(self)->Deliver(*message);
  }

  void Deliver(const std::vector<unsigned char>& message) {
    if (message.empty() || !started.load(std::memory_order_acquire)) return;
    // Milliseconds since StartInput, truncated to 32 bits: a message 1.5 s after the start is
    // stamped 1500. RtMidi's own delta time is not used.
    const auto stamp = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    // 0xF0 opens a SysEx message, which RtMidi delivers whole because ignoreTypes lets it through;
    // it goes into lent buffers rather than the packed word.
    if (message[0] == 0xF0) {
      DeliverSysex(message.data(), message.size(), stamp, lent, *sink);
      return;
    }
    std::uint32_t packed = 0;
    // Packs up to three bytes with the status in the low byte: note-on 90 3C 64 becomes
    // 0x00643C90. Longer messages are cut to three bytes, and shorter ones leave the high bytes
    // zero.
    for (std::size_t i = 0; i < message.size() && i < 3; ++i) packed |= std::uint32_t{message[i]} << (8 * i);
    sink->ShortData(packed, stamp);
  }
};

struct RtMidiBackend::OutputPort {
  ErrorTrap trap;
  std::unique_ptr<RtMidiOut> out;
  // Receives LongMessageDone for each header that SendLong has handed to the driver.
  std::shared_ptr<LongMessageSink> sink;

  MidiResult Send(const std::uint8_t* bytes, std::size_t length) {
    // sendMessage reports failure only through the trap, so the result is whatever was recorded
    // during this call.
    out->sendMessage(bytes, length);
    return trap.Take();
  }
};

#if defined(__linux__)
namespace {
#if defined(DAZUR_HAVE_ALSA)
// Swallows the ALSA library's messages while the probe runs.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// A machine without an ALSA sequencer is normal (JACK only, containers): the look for one stays
// silent. Only a user who asks for ALSA by name hears the library's complaints.
bool AlsaSequencerPresent() {
#if defined(DAZUR_HAVE_ALSA)
  // The handler is process-wide; it goes back to the library default (null) right after the probe.
  snd_lib_error_set_handler(&QuietAlsa);
  snd_seq_t* sequencer = nullptr;
  // Opening the default sequencer and closing it again is the whole test; no client stays open.
  const bool present = snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, 0) == 0;
  if (present) snd_seq_close(sequencer);
  snd_lib_error_set_handler(nullptr);
  return present;
#else
  try {
    // Without ALSA headers, the test is whether RtMidi can create an ALSA output; its constructor
    // throws when the sequencer cannot be opened.
    RtMidiOut alsa(RtMidi::LINUX_ALSA, "dazur-probe");
    return true;
  } catch (const RtMidiError&) {
    return false;
  }
#endif
}
}  // namespace
#endif

RtApi RtApiFromEnvironment() {
  // Only these exact lower-case values count; any other value falls through to the automatic
  // choice, as if unset.
  if (const char* env = std::getenv("DAZUR_MIDI_API")) {
    if (std::strcmp(env, "alsa") == 0) return RtApi::Alsa;
    if (std::strcmp(env, "jack") == 0) return RtApi::Jack;
  }
#if defined(__linux__)
  // The probe runs once per process and its answer is cached, so a sequencer that appears later is
  // not noticed. The variable is still read on each call.
  static const RtApi chosen = [] { return AlsaSequencerPresent() ? RtApi::Alsa : RtApi::Jack; }();
  return chosen;
#else
  return RtApi::Default;
#endif
}

std::string RtApiName(RtApi api) {
  switch (api) {
    case RtApi::Alsa: return "alsa";
    case RtApi::Jack: return "jack";
    case RtApi::Default: break;
  }
  return "default";
}

RtMidiBackend::RtMidiBackend(std::string clientName) : clientName_(std::move(clientName)) {}

RtMidiBackend::RtMidiBackend(RtApi api, std::string clientName)
    : requested_(api), clientName_(std::move(clientName)) {}

void RtMidiBackend::Prepare() {
  // Set before the work, so a second call returns at once even when both probes came back null.
  if (prepared_) return;
  prepared_ = true;
  api_ = requested_ ? *requested_ : RtApiFromEnvironment();
#if defined(DAZUR_HAVE_JACK)
  if (api_ == RtApi::Jack) {
    // RtMidi opens a JACK client per object and its output waits without bound on a stalled
    // server; dazur's own client does both ports and the device list with one.
    jack_ = std::make_unique<JackMidiBackend>(clientName_);
    // From here on probe_ and inProbe_ stay null, and every method forwards to jack_.
    return;
  }
#endif
  // The probes only list ports; each opened port builds its own RtMidi object.
  probe_ = MakeOutput(api_, clientName_, nullptr);
  // Silences the output probe, which MakeOutput left throwing because no trap was passed.
  if (probe_) probe_->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {}, nullptr);
  inProbe_ = MakeInput(api_, clientName_, nullptr);
}

RtMidiBackend::~RtMidiBackend() = default;

bool RtMidiBackend::SystemPresent() {
  Prepare();
  // For JACK, the server's presence decides. Otherwise the system counts as present when both
  // probes exist, even if they list no ports.
  if (jack_) return jack_->ServerPresent();
  return probe_ != nullptr && inProbe_ != nullptr;
}

RtApi RtMidiBackend::Api() {
  Prepare();
  return api_;
}

std::vector<std::string> RtMidiBackend::NamesOf(RtMidi* probe) const {
  std::vector<std::string> raw;
  if (probe == nullptr) return raw;
  // Names are read fresh on each call, so an index only means something against the current list;
  // ALSA addresses are stripped only when the API is ALSA.
  const unsigned count = probe->getPortCount();
  raw.reserve(count);
  for (unsigned i = 0; i < count; ++i) raw.push_back(probe->getPortName(i));
  return StableDeviceNames(raw, api_ == RtApi::Alsa);
}

unsigned RtMidiBackend::OutputCount() {
  Prepare();
  if (jack_) return jack_->OutputCount();
  // Counts real ports only; kDefaultOutput is not among them, yet OutputName and OpenOutput accept
  // it.
  return probe_ ? probe_->getPortCount() : 0;
}

MidiResult RtMidiBackend::OutputName(int id, std::string& name) {
  Prepare();
  if (jack_) return jack_->OutputName(id, name);
  if (id == kDefaultOutput) {
    name = kDefaultOutputName;
    return result::Ok;
  }
  const std::vector<std::string> names = NamesOf(probe_.get());
  // Negative ids other than the default, and ids past the current list, are rejected.
  if (id < 0 || static_cast<std::size_t>(id) >= names.size()) return result::BadDeviceId;
  name = names[static_cast<std::size_t>(id)];
  return result::Ok;
}

MidiResult RtMidiBackend::OpenOutput(int id, std::shared_ptr<LongMessageSink> sink,
                                     PortHandle& handle) {
  Prepare();
  if (jack_) return jack_->OpenOutput(id, std::move(sink), handle);
  const unsigned count = OutputCount();
  // The default output is the first device there is.
  const unsigned index = id == kDefaultOutput ? 0u : static_cast<unsigned>(id);
  // Ids below kDefaultOutput are invalid. With two devices, id 1 opens index 1 and id 2 fails; the
  // default opens index 0 only when at least one device exists.
  if (id < kDefaultOutput || index >= count) return result::BadDeviceId;
  auto port = std::make_unique<OutputPort>();
  // Each port gets its own RtMidiOut whose error target is the trap it owns, so one port's
  // failures never show in another's trap.
  port->out = MakeOutput(api_, clientName_, &port->trap);
  if (!port->out) return result::NoDriver;
  port->out->openPort(index, "out");
  // A trapped error is checked before isPortOpen, so a driver refusal reports its own code rather
  // than Allocated.
  if (MidiResult code = port->trap.Take()) return code;
  if (!port->out->isPortOpen()) return result::Allocated;
  port->sink = std::move(sink);
  // Ownership passes to the handle, and CloseOutput takes it back. On each earlier return, port's
  // unique_ptr frees the half-built port.
  handle = reinterpret_cast<PortHandle>(port.release());
  return result::Ok;
}

MidiResult RtMidiBackend::CloseOutput(PortHandle handle) {
  if (jack_) return jack_->CloseOutput(handle);
  // A zero handle stands for a port that was never opened.
  if (handle == 0) return result::InvalidHandle;
  // Sends are synchronous copies into the driver, so nothing is ever left in flight here.
  std::unique_ptr<OutputPort> port(reinterpret_cast<OutputPort*>(handle));
  if (port->out) port->out->closePort();
  return result::Ok;
}

MidiResult RtMidiBackend::SendShort(PortHandle handle, std::uint32_t packed) {
  if (jack_) return jack_->SendShort(handle, packed);
  if (handle == 0) return result::InvalidHandle;
  auto* port = reinterpret_cast<OutputPort*>(handle);
  // Unpacks the word low byte first, mirroring Deliver, and ShortMessageLength trims it: program
  // change 0x00002AC0 sends C0 2A, two bytes.
  const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(packed & 0xFF),
                                 static_cast<std::uint8_t>((packed >> 8) & 0xFF),
                                 static_cast<std::uint8_t>((packed >> 16) & 0xFF)};
  return port->Send(bytes, ShortMessageLength(bytes[0]));
}

MidiResult RtMidiBackend::SendLong(PortHandle handle, TMyMidiHdr* header) {
  if (jack_) return jack_->SendLong(handle, header);
  if (handle == 0) return result::InvalidHandle;
  auto* port = reinterpret_cast<OutputPort*>(handle);
  // An empty message is refused before it reaches RtMidi.
  if (header->length == 0) return result::InvalidParam;
  // On a failed send LongMessageDone is not called; the code goes back to the caller instead.
  if (MidiResult code = port->Send(header->Data(), header->length)) return code;
  // RtMidi has copied the bytes into the driver: the message is done as far as we are concerned.
  port->sink->LongMessageDone(header);
  return result::Ok;
}

// RtMidi's codes and the standard ones share one table; a code without text gives empty, which
// TMidiInput::Check replaces with kNoTextForCode.
std::string RtMidiBackend::ErrorText(MidiResult code) { return StandardResultText(code); }

unsigned RtMidiBackend::InputCount() {
  Prepare();
  if (jack_) return jack_->InputCount();
  return inProbe_ ? inProbe_->getPortCount() : 0;
}

MidiResult RtMidiBackend::InputName(unsigned id, std::string& name) {
  Prepare();
  if (jack_) return jack_->InputName(id, name);
  const std::vector<std::string> names = NamesOf(inProbe_.get());
  // Input ids are unsigned, so only the upper bound needs checking; there is no default input.
  if (id >= names.size()) return result::BadDeviceId;
  name = names[id];
  return result::Ok;
}

MidiResult RtMidiBackend::OpenInput(unsigned id, InputSink* sink, PortHandle& handle) {
  Prepare();
  if (jack_) return jack_->OpenInput(id, sink, handle);
  // The count is read at open time, so a device unplugged since the listing fails here with
  // BadDeviceId.
  if (id >= InputCount()) return result::BadDeviceId;
  auto port = std::make_unique<InputPort>();
  port->sink = sink;
  port->in = MakeInput(api_, clientName_, &port->trap);
  if (!port->in) return result::NoDriver;
  // SysEx must come through; clock and sensing stay out, since a clock byte let through inside
  // a SysEx message would corrupt it. Both settings and the callback precede the open.
  port->in->ignoreTypes(false, true, true);
  // The callback's user data is the port itself, which stays at one heap address while only its
  // pointer moves into the handle.
  port->in->setCallback(&InputPort::Receive, port.get());
  port->in->openPort(id, "in");
  if (MidiResult code = port->trap.Take()) return code;
  if (!port->in->isPortOpen()) return result::Allocated;
  handle = reinterpret_cast<PortHandle>(port.release());
  return result::Ok;
}

MidiResult RtMidiBackend::AddBuffer(PortHandle handle, TMyMidiHdr* header) {
  if (jack_) return jack_->AddBuffer(handle, header);
  if (handle == 0) return result::InvalidHandle;
  // When the lent list cannot take the buffer, the call answers NoMemory and the port does not
  // keep the header.
  return reinterpret_cast<InputPort*>(handle)->lent.Lend(header) ? result::Ok : result::NoMemory;
}

MidiResult RtMidiBackend::StartInput(PortHandle handle) {
  if (jack_) return jack_->StartInput(handle);
  if (handle == 0) return result::InvalidHandle;
  auto* port = reinterpret_cast<InputPort*>(handle);
  // start is written before the release store of started, so the callback thread sees a finished
  // time point once it reads true.
  port->start = std::chrono::steady_clock::now();
  port->started.store(true, std::memory_order_release);
  return result::Ok;
}

MidiResult RtMidiBackend::ResetInput(PortHandle handle) {
  if (jack_) return jack_->ResetInput(handle);
  if (handle == 0) return result::InvalidHandle;
  auto* port = reinterpret_cast<InputPort*>(handle);
  // Cleared first, so a callback racing with the reset drops its message instead of delivering it.
  port->started.store(false, std::memory_order_release);
  // Destroying the RtMidi object closes its client and ends its thread: no callback after this.
  port->in.reset();
  // Each buffer still lent goes back to the sink as an empty long message (bytesRecorded 0, stamp
  // 0), so its owner gets back every buffer it lent.
  while (TMyMidiHdr* header = port->lent.Take()) {
    header->bytesRecorded = 0;
    port->sink->LongData(header, 0);
  }
  return result::Ok;
}

MidiResult RtMidiBackend::CloseInput(PortHandle handle) {
  if (jack_) return jack_->CloseInput(handle);
  if (handle == 0) return result::InvalidHandle;
  // TMidiInput calls ResetInput before this on each close path, so by now in is gone and the lent
  // buffers are back with their owner.
  delete reinterpret_cast<InputPort*>(handle);
  return result::Ok;
}

}  // namespace dazur::midi
