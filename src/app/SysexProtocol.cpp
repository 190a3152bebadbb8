/*
 * Builds the device's SysEx frames and puts them on the output port. WriteFrame lays out the
 * header, command, payload and end byte, and is shared by the heap path (BuildDeviceMessage) and
 * the stack path in Send, so both give the same bytes. SendEdit and SendRequest wrap Send with the
 * callbacks, and SendRaw carries ready-made messages such as the identity request. Every send
 * first passes CheckOutputChosen. The senders read port names, CurrentPart and PercSetTable from
 * the shared TDeviceState, and RequestIdentity also sets ExpectedReply and IdentityAsked there.
 */
#include "app/SysexProtocol.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "midi/TMidiOutput.h"

namespace dazur {

namespace {

// Five bytes go before the payload and one after it, so a 5-byte parameter payload makes an
// 11-byte message.
constexpr std::size_t kFrameBytes = 6;  // F0 3F 00 25 command ... F7

// Writes the framed message into out, which has room for payload.size() + kFrameBytes bytes.
void WriteFrame(std::uint8_t command, std::span<const std::uint8_t> payload, std::uint8_t* out) {
  out[0] = sysex::kStart;
  out[1] = sysex::kManufacturer;
  out[2] = sysex::kDeviceNumber;
  out[3] = sysex::kModel;
  out[4] = command;
  std::copy(payload.begin(), payload.end(), out + 5);
  // The end byte follows the last payload byte; with an empty payload it lands at out[5].
  out[5 + payload.size()] = sysex::kEnd;
}

}  // namespace

std::vector<std::uint8_t> BuildDeviceMessage(std::uint8_t command,
                                             std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> message(payload.size() + kFrameBytes);
  WriteFrame(command, payload, message.data());
  return message;
}

// For example, n = 0 gives 0x50 and n = 19 gives 0x63; any n from 20 up gives 0xFF.
std::uint8_t PercSetLetter(std::uint8_t n) { return n <= 19 ? static_cast<std::uint8_t>(0x50 + n) : 0xFF; }

std::pair<std::uint8_t, std::uint8_t> SplitNibbles(std::uint8_t value) {
  // For example, 123 (0x7B) splits into 7 and 11, so both halves stay below 0x80 as SysEx data
  // bytes must.
  return {static_cast<std::uint8_t>(value / 16), static_cast<std::uint8_t>(value % 16)};
}

std::array<std::uint8_t, 5> PercSetParameterPayload(std::uint8_t set, std::uint8_t slot, std::uint8_t parameter,
                                                    std::uint8_t value) {
  const auto [high, low] = SplitNibbles(value);
  return {PercSetLetter(set), slot, parameter, high, low};
}

std::array<std::uint8_t, 15> PercSetEntryPayload(std::uint8_t set, std::uint8_t slot, const PercSetEntry& entry) {
  // Only the first three bytes are set here; the copy then fills bytes 3 to 14 with the entry.
  std::array<std::uint8_t, 15> payload{PercSetLetter(set), slot, 0x00};
  std::copy(entry.begin(), entry.end(), payload.begin() + 3);
  return payload;
}

std::vector<std::uint8_t> SystemRequestPayload() { return {0x00, 0x00, 0x00, 0x00, 0x00, 0x09}; }
std::vector<std::uint8_t> EffectsRequestPayload() { return {0x01, 0x00, 0x00, 0x00, 0x00, 0x17}; }
std::vector<std::uint8_t> SoundRequestPayload(std::uint8_t part) {
  return {0x01, part, 0x00, 0x00, 0x00, 0x27};
}
std::vector<std::uint8_t> PercSetRequestPayload(std::uint8_t set) {
  return {PercSetLetter(set), 0x00, 0x00, 0x00, 0x00, 0x48};
}

bool SysexProtocol::PortsChosen() const {
  return state_.MidiInName != kNoPort && state_.MidiOutName != kNoPort;
}

void SysexProtocol::CheckOutputChosen() const {
  // Raises only while the output name is "None" and the port is neither open nor lost; otherwise
  // the call goes on to the port itself.
  if (state_.MidiOutName == kNoPort && !output_.IsOpen() && !output_.IsLost()) {
    throw midi::EmidioutputError(Tr("dazur", kNoOutputChosenText));
  }
}

void SysexProtocol::Send(std::uint8_t command, std::span<const std::uint8_t> payload) {
  CheckOutputChosen();
  // Every message the editor builds fits on the stack; an edit costs one copy into the port.
  std::array<std::uint8_t, 64> small;
  // The stack path takes payloads of up to 58 bytes; the 33-byte sound record makes a 39-byte
  // message.
  if (payload.size() + kFrameBytes <= small.size()) {
    WriteFrame(command, payload, small.data());
    output_.SendLongMessage(small.data(), static_cast<std::uint16_t>(payload.size() + kFrameBytes));
    return;
  }
  SendRaw(BuildDeviceMessage(command, payload));
}

void SysexProtocol::SendEdit(std::span<const std::uint8_t> payload) {
  // BeforeSend runs before Send, so it has already run when Send throws.
  if (BeforeSend) BeforeSend();
  Send(sysex::kDataSet, payload);
}

void SysexProtocol::SendRequest(std::span<const std::uint8_t> payload) {
  if (!PortsChosen()) {
    if (OnRequestNotSent) OnRequestNotSent();
    return;
  }
  if (BeforeSend) BeforeSend();
  Send(sysex::kDumpRequest, payload);
  // OnRequestSent is reached only when Send returned without throwing.
  if (OnRequestSent) OnRequestSent();
}

void SysexProtocol::SendRaw(std::span<const std::uint8_t> message) {
  // The length goes to the port as a 16-bit count, so 65535 bytes is the most one message may
  // hold.
  if (message.size() > 0xFFFF) throw std::length_error(Tr("dazur", "SysEx-Nachricht zu lang"));
  CheckOutputChosen();
  output_.SendLongMessage(message.data(), static_cast<std::uint16_t>(message.size()));
}

void SysexProtocol::RequestIdentity() {
  // Returns without OnRequestNotSent, unlike SendRequest.
  if (!PortsChosen()) return;
  if (BeforeIdentityRequest) BeforeIdentityRequest();
  // ExpectedReply is set before the send; IdentityAsked only after SendRaw returned.
  state_.ExpectedReply = kReplyIdentity;
  SendRaw(sysex::kIdentityRequest);
  state_.IdentityAsked = true;
  if (OnRequestSent) OnRequestSent();
}

// The record is the given part's, but the message is addressed to CurrentPart.
void SysexProtocol::SendSoundRecord(int part) { SendSoundRecord(state_.CurrentPart, state_.PartRecord(part)); }

void SysexProtocol::SendSoundRecord(int address, const SoundPartRecord& record) {
  // Section, address and 00, then the record from its byte 1 onward; the record's byte 0 is not
  // sent.
  std::array<std::uint8_t, 33> payload{};
  payload[0] = sysex::kSectionSound;
  payload[1] = static_cast<std::uint8_t>(address);
  payload[2] = 0x00;
  std::copy(record.begin() + 1, record.end(), payload.begin() + 3);
  SendEdit(payload);
}

void SysexProtocol::SendPercSetEntry(std::uint8_t set, std::uint8_t slot) {
  // at() throws std::out_of_range for a slot beyond the table, before anything is sent.
  SendPercSetEntry(set, slot, state_.PercSetTable.at(slot));
}

void SysexProtocol::SendPercSetEntry(std::uint8_t set, std::uint8_t slot, const PercSetEntry& entry) {
  SendEdit(PercSetEntryPayload(set, slot, entry));
}

}  // namespace dazur
