#pragma once
// The device's replies: each queued SysEx message is taken for the kind of reply last asked for
// when it carries the device's header for that kind, becomes hex text, is checked for its length,
// decoded into the state and shown. Everything else is ignored without a word.
#include <cstdint>
#include <functional>
#include <string>

#include "app/DeviceState.h"
#include "app/DeviceViews.h"

namespace dazur {
namespace midi {
class TMidiInput;
}

// Two upper-case hex digits per byte, at most the first 200 bytes.
std::string HexText(const std::uint8_t* bytes, std::uint16_t count);

class IncomingMessages {
 public:
  IncomingMessages(TDeviceState& state, DeviceViews& views) : state_(state), views_(views) {}

  // The input port's OnMidiInput: drains every waiting event. A problem met on the way (a list
  // file that cannot be read) is raised once all of them are handled.
  void MidiInputMidiInput(midi::TMidiInput& port);
  // One received SysEx message, taken as ExpectedReply says; count bytes from bytes. True when
  // it was the reply asked for, whole, and was taken.
  bool Handle(const std::uint8_t* bytes, std::uint16_t count);

  void ParseIdentityReply(const std::string& text);
  void ParseSystemDump(const std::string& text);
  void ParseEffectDump(const std::string& text);
  void ParseSoundDump(const std::string& text);
  void ParsePercSetDump(const std::string& text);

  // Raised when an identity reply named the device (its 3F25), once the reply is shown.
  std::function<void()> OnDeviceIdentified;
  // Raised after a message was taken as the reply asked for.
  std::function<void()> OnReplyTaken;
  // A dump replaced the part's sound or the perc set table: what they held before.
  std::function<void(int part, const SoundPartRecord& before)> OnSoundReplaced;
  std::function<void(std::uint8_t set, const PercSet& before)> OnPercSetReplaced;
  // Sees each message first while it is set: true when it took the message for itself.
  std::function<bool(const std::uint8_t* bytes, std::uint16_t count)> Intercept;
  // Sees every message drained from the port before it is handed on, then what became of it:
  // taken tells whether anybody had asked for it. Both must be quick. In two steps, so that what
  // the handling sends (a window showing a dump) comes after the message that caused it.
  std::function<void(const std::uint8_t* bytes, std::uint16_t count)> OnReceived;
  std::function<void(bool taken)> OnReceivedFate;

 private:
  TDeviceState& state_;
  DeviceViews& views_;
  // Raised after the drain; a problem said once is not said again at every reply.
  std::string pendingReport_;
  std::string lastReport_;
};

}  // namespace dazur
