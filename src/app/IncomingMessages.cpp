#include "app/IncomingMessages.h"

#include <stdexcept>
#include <utility>

#include "app/ReplyHeaders.h"
#include "midi/TMidiInput.h"

namespace dazur {
namespace {

constexpr std::uint16_t kHexTextBytes = 200;

// Byte i of a message held as hex text.
std::uint8_t ByteAt(const std::string& text, std::size_t i) {
  return static_cast<std::uint8_t>(std::stoi(text.substr(2 * i, 2), nullptr, 16));
}

// The expected kind stays set after a reply, so that the device can push further dumps of that
// kind; only what carries the device's header for that kind is taken.
struct ReplyKind {
  std::uint8_t expected;
  void (IncomingMessages::*parse)(const std::string&);
};
constexpr ReplyKind kParsers[] = {
    {kReplyIdentity, &IncomingMessages::ParseIdentityReply},
    {kReplySystem, &IncomingMessages::ParseSystemDump},
    {kReplyEffects, &IncomingMessages::ParseEffectDump},
    {kReplySound, &IncomingMessages::ParseSoundDump},
    {kReplyPercSet, &IncomingMessages::ParsePercSetDump},
};

// Hex characters of a whole dump of that kind.
std::size_t DumpTextLength(std::uint8_t kind) { return 2 * DumpLength(kind); }

}  // namespace

std::string HexText(const std::uint8_t* bytes, std::uint16_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::uint16_t n = count < kHexTextBytes ? count : kHexTextBytes;
  std::string text(2u * n, '0');
  for (std::uint16_t i = 0; i < n; ++i) {
    text[2u * i] = kDigits[bytes[i] >> 4];
    text[2u * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return text;
}

void IncomingMessages::MidiInputMidiInput(midi::TMidiInput& port) {
  state_.ReceivedHex.clear();
  while (port.EventCount() > 0) {
    std::unique_ptr<midi::TMyMidiEvent> event = port.NextEvent();
    if (!event) break;
    if (OnReceived) OnReceived(event->SysexData.get(), event->SysexSize);
    const bool taken = (Intercept && Intercept(event->SysexData.get(), event->SysexSize)) ||
                       Handle(event->SysexData.get(), event->SysexSize);
    if (OnReceivedFate) OnReceivedFate(taken);
  }
  if (pendingReport_.empty()) return;
  const std::string report = std::move(pendingReport_);
  pendingReport_.clear();
  throw std::runtime_error(report);
}

bool IncomingMessages::Handle(const std::uint8_t* bytes, std::uint16_t count) {
  if (bytes == nullptr) count = 0;
  for (const ReplyKind& kind : kParsers) {
    if (kind.expected != state_.ExpectedReply) continue;
    const std::uint8_t number = kind.expected == kReplyPercSet ? state_.RequestedPercSet : state_.CurrentPart;
    if (!CarriesReplyHeader(kind.expected, number, bytes, count)) return false;
    // One reply per question: a second one, or one nobody asked for, changes nothing.
    if (kind.expected == kReplyIdentity && !std::exchange(state_.IdentityAsked, false)) return false;
    state_.ReceivedHex = HexText(bytes, count);
    (this->*kind.parse)(state_.ReceivedHex);
    if (OnReplyTaken) OnReplyTaken();
    // A dump of another length is dropped by its parser.
    return kind.expected == kReplyIdentity || count == DumpLength(kind.expected);
  }
  // Nothing asked for: the message is dropped unread.
  return false;
}

void IncomingMessages::ParseIdentityReply(const std::string& text) {
  state_.CapabilityFlags = "00";
  state_.RomVersion = "?.???";
  // The manufacturer and model bytes 3F 25 must appear within the first 15 bytes, and the reply
  // must reach byte 13, the last one read; a shorter reply leaves the reset values.
  constexpr std::size_t kLastByteRead = 13;
  if (text.substr(0, 30).find("3F25") == std::string::npos || text.size() < 2 * (kLastByteRead + 1)) {
    views_.ShowRomVersion("RomVers: " + state_.RomVersion);
    return;
  }
  if (text.compare(14, 2, "01") == 0) {
    state_.CapabilityFlags[0] = '1';
    views_.SetLfoGroupEnabled(true);
  } else {
    views_.SetLfoGroupEnabled(false);
  }
  if (text.compare(16, 2, "01") == 0) state_.CapabilityFlags[1] = '1';
  // A list file that cannot be read must not cost the reply: the flags and the version are
  // taken and the device counts as answered; the file is reported once the messages are handled.
  try {
    views_.LoadWaveList(kKick);
    // The wave field shows the Kick list only while Kick is on screen: on another part it would
    // name that part's waves after the Kick's.
    if (state_.CurrentPart == kKick) views_.ShowWaveList(kKick);
    lastReport_.clear();
  } catch (const std::exception& error) {
    if (error.what() != lastReport_) pendingReport_ = lastReport_ = error.what();
  }
  state_.RomVersion = {text[21], '.', text[25], text[27]};
  views_.ShowRomVersion("RomVers: " + state_.RomVersion);
  if (OnDeviceIdentified) OnDeviceIdentified();
}

void IncomingMessages::ParseSystemDump(const std::string& text) {
  if (text.size() != DumpTextLength(kReplySystem)) return;
  for (std::size_t k = 0; k < state_.SystemBlock.size(); ++k) state_.SystemBlock[k] = ByteAt(text, 8 + k);
  views_.ShowSystem();
}

void IncomingMessages::ParseEffectDump(const std::string& text) {
  if (text.size() != DumpTextLength(kReplyEffects)) return;
  for (std::size_t k = 0; k < state_.EffectBlock.size(); ++k) state_.EffectBlock[k] = ByteAt(text, 17 + k);
  views_.ShowEffects();
}

void IncomingMessages::ParseSoundDump(const std::string& text) {
  if (text.size() != DumpTextLength(kReplySound)) return;
  // Start from the current part's own record, so bytes the dump does not carry keep that part's
  // values instead of whatever another part left in the work copy.
  SoundPartRecord& record = state_.CurrentRecord();
  const SoundPartRecord before = record;
  state_.SoundWorkCopy = record;
  SoundDumpParameters dump;
  for (std::size_t p = 0; p < dump.size(); ++p) dump[p] = ByteAt(text, kDumpData + p);
  TakeSoundDump(state_.SoundWorkCopy, dump);
  record = state_.SoundWorkCopy;
  if (OnSoundReplaced) OnSoundReplaced(state_.CurrentPart, before);
  views_.RefreshSoundPanel();
}

void IncomingMessages::ParsePercSetDump(const std::string& text) {
  if (text.size() != DumpTextLength(kReplyPercSet)) return;
  const PercSet before = state_.PercSetTable;
  for (std::size_t slot = 0; slot < state_.PercSetTable.size(); ++slot) {
    for (std::size_t j = 0; j < state_.PercSetTable[slot].size(); ++j) {
      state_.PercSetTable[slot][j] = ByteAt(text, 8 + 12 * slot + j);
    }
  }
  if (OnPercSetReplaced) OnPercSetReplaced(state_.RequestedPercSet, before);
  views_.ShowPercSetEntry(state_.CurNote);
}

}  // namespace dazur
