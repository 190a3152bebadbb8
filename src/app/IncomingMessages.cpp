#include "app/IncomingMessages.h"

#include "midi/TMidiInput.h"

namespace dazur {
namespace {

constexpr std::uint16_t kHexTextBytes = 200;

// Byte i of a message held as hex text.
std::uint8_t ByteAt(const std::string& text, std::size_t i) {
  return static_cast<std::uint8_t>(std::stoi(text.substr(2 * i, 2), nullptr, 16));
}

// Reply kinds with a fixed length, and the parser for each.
struct DumpKind {
  std::uint8_t expected;
  void (IncomingMessages::*parse)(const std::string&);
};
constexpr DumpKind kParsers[] = {
    {kReplyIdentity, &IncomingMessages::ParseIdentityReply},
    {kReplySystem, &IncomingMessages::ParseSystemDump},
    {kReplyEffects, &IncomingMessages::ParseEffectDump},
    {kReplySound, &IncomingMessages::ParseSoundDump},
    {kReplyPercSet, &IncomingMessages::ParsePercSetDump},
};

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
    Handle(event->SysexData.get(), event->SysexSize);
  }
}

void IncomingMessages::Handle(const std::uint8_t* bytes, std::uint16_t count) {
  for (const DumpKind& kind : kParsers) {
    if (kind.expected != state_.ExpectedReply) continue;
    state_.ReceivedHex = HexText(bytes, count);
    (this->*kind.parse)(state_.ReceivedHex);
    if (OnReplyTaken) OnReplyTaken();
    return;
  }
  // Nothing asked for: the message is dropped unread.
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
  views_.LoadWaveList(kKick);
  views_.ShowWaveList(kKick);
  state_.RomVersion = {text[21], '.', text[25], text[27]};
  views_.ShowRomVersion("RomVers: " + state_.RomVersion);
}

void IncomingMessages::ParseSystemDump(const std::string& text) {
  if (text.size() != 36) return;
  for (std::size_t k = 0; k < state_.SystemBlock.size(); ++k) state_.SystemBlock[k] = ByteAt(text, 8 + k);
  views_.ShowSystem();
}

void IncomingMessages::ParseEffectDump(const std::string& text) {
  if (text.size() != 64) return;
  for (std::size_t k = 0; k < state_.EffectBlock.size(); ++k) state_.EffectBlock[k] = ByteAt(text, 17 + k);
  views_.ShowEffects();
}

void IncomingMessages::ParseSoundDump(const std::string& text) {
  if (text.size() != 96) return;
  // Start from the current part's own record, so bytes the dump does not carry keep that part's
  // values instead of whatever another part left in the work copy.
  SoundPartRecord& record = state_.CurrentRecord();
  state_.SoundWorkCopy = record;
  state_.SoundWorkCopy[1] = 1;
  for (std::size_t k = 3; k <= 26; ++k) state_.SoundWorkCopy[k] = ByteAt(text, 7 + k);
  state_.SoundWorkCopy[28] = ByteAt(text, 35);
  state_.SoundWorkCopy[30] = ByteAt(text, 37);
  record = state_.SoundWorkCopy;
  views_.RefreshSoundPanel();
}

void IncomingMessages::ParsePercSetDump(const std::string& text) {
  if (text.size() != 306) return;
  for (std::size_t slot = 0; slot < state_.PercSetTable.size(); ++slot) {
    for (std::size_t j = 0; j < state_.PercSetTable[slot].size(); ++j) {
      state_.PercSetTable[slot][j] = ByteAt(text, 8 + 12 * slot + j);
    }
  }
  views_.ShowPercSetEntry(state_.CurNote);
}

}  // namespace dazur
