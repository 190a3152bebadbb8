#pragma once
// The device's SysEx frame and the senders that put every device message on the output port.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "app/DeviceState.h"
#include "app/Tr.h"

namespace dazur {
namespace midi {
class TMidiOutput;
}

namespace sysex {
inline constexpr std::uint8_t kStart = 0xF0, kEnd = 0xF7;
inline constexpr std::uint8_t kManufacturer = 0x3F, kDeviceNumber = 0x00, kModel = 0x25;
inline constexpr std::uint8_t kDataSet = 0x44;      // "D"
inline constexpr std::uint8_t kDumpRequest = 0x52;  // "R"
inline constexpr std::uint8_t kSectionSystem = 0x00, kSectionSound = 0x01;
inline constexpr std::uint8_t kIdentityRequest[] = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
}  // namespace sysex

// F0 3F 00 25, command, payload, F7.
std::vector<std::uint8_t> BuildDeviceMessage(std::uint8_t command, std::span<const std::uint8_t> payload);
// Section byte of percussion set n: "P" (0x50) .. "c" (0x63); 0xFF, no valid data byte, otherwise.
std::uint8_t PercSetLetter(std::uint8_t n);
// A percussion-set value as high and low nibble.
std::pair<std::uint8_t, std::uint8_t> SplitNibbles(std::uint8_t value);

// One parameter of one note of percussion set s: section, slot, parameter, high and low nibble.
std::array<std::uint8_t, 5> PercSetParameterPayload(std::uint8_t set, std::uint8_t slot, std::uint8_t parameter,
                                                    std::uint8_t value);
// A whole entry: section, slot, 00, then the entry's 12 nibble bytes.
std::array<std::uint8_t, 15> PercSetEntryPayload(std::uint8_t set, std::uint8_t slot, const PercSetEntry& entry);

// Payloads of the dump requests.
std::vector<std::uint8_t> SystemRequestPayload();
std::vector<std::uint8_t> EffectsRequestPayload();
std::vector<std::uint8_t> SoundRequestPayload(std::uint8_t part);
std::vector<std::uint8_t> PercSetRequestPayload(std::uint8_t set);

// What an edit meets while no output port is chosen: said in words, rather than the closed port's
// own text.
inline const char* const kNoOutputChosenText = DAZUR_TR_NOOP("dazur", "Kein MIDI-Ausgang gewählt");

class SysexProtocol {
 public:
  SysexProtocol(TDeviceState& state, midi::TMidiOutput& output) : state_(state), output_(output) {}

  // An edit always goes to the port; a closed port raises its error, kNoOutputChosenText when the
  // output is "None".
  void SendEdit(std::span<const std::uint8_t> payload);
  // Sent only while neither port name is "None". The caller sets ExpectedReply either way.
  void SendRequest(std::span<const std::uint8_t> payload);
  void SendRaw(std::span<const std::uint8_t> message);
  void RequestIdentity();
  // Bytes 1 .. 30 of the part's record as one block write, addressed to the current part.
  void SendSoundRecord(int part);
  // Bytes 1 .. 30 of a record as one block write addressed to the given part.
  void SendSoundRecord(int address, const SoundPartRecord& record);
  // Entry slot of PercSetTable as one message to percussion set s.
  void SendPercSetEntry(std::uint8_t set, std::uint8_t slot);
  void SendPercSetEntry(std::uint8_t set, std::uint8_t slot, const PercSetEntry& entry);

  bool PortsChosen() const;
  // The port every message goes out through: what it reports of them (their completion).
  midi::TMidiOutput& Output() const { return output_; }

  // Raised before an edit, a dump request or the identity request goes out: a background fetch
  // of the device gives way to what the user does, so that nothing it fetched can overwrite it.
  std::function<void()> BeforeSend;
  // Raised before the identity request goes out, in place of BeforeSend: whatever was fetched
  // from the ports before is over, since the reply starts a fetch of its own.
  std::function<void()> BeforeIdentityRequest;
  // Raised after a dump request or the identity request went out: a reply is due.
  std::function<void()> OnRequestSent;
  // Raised when a dump request stayed home because a port is "None": the user asked for
  // something that will not come.
  std::function<void()> OnRequestNotSent;

 private:
  void Send(std::uint8_t command, std::span<const std::uint8_t> payload);
  void CheckOutputChosen() const;
  TDeviceState& state_;
  midi::TMidiOutput& output_;
};

}  // namespace dazur
