#pragma once
// TDeviceState: the editor's mirror of the device, one instance for the whole run. Every value
// is held in the device's own encoding, the byte that goes on the wire.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dazur {

inline constexpr int kPartCount = 5;
inline constexpr int kKick = 1, kSnare = 2, kHihat = 3, kPercussion = 4, kBass = 5;

// Byte 0: part number of a saved sound; byte p + 1: sound parameter p (0x00 .. 0x1D).
using SoundPartRecord = std::array<std::uint8_t, 31>;
inline constexpr std::size_t kPanByte = 5;
// Twelve nibble bytes per percussion slot: six parameters as high and low nibble.
using PercSetEntry = std::array<std::uint8_t, 12>;
// One percussion set: an entry per note C .. B.
inline constexpr std::size_t kPercSlots = 12;
using PercSet = std::array<PercSetEntry, kPercSlots>;

// What the next incoming SysEx message is taken to be.
enum ExpectedReplyKind : std::uint8_t {
  kReplyNone = 0,
  kReplyIdentity = 1,
  kReplySystem = 2,
  kReplyEffects = 3,
  kReplySound = 4,
  kReplyPercSet = 6,
};

inline const char* const kNoPort = "None";

SoundPartRecord InitialSoundPartRecord();  // all zero but the pan byte at centre (64)

// A sound dump's parameters 00 .. 1D, as the device sent them.
inline constexpr std::size_t kSoundDumpParameters = 30;
using SoundDumpParameters = std::array<std::uint8_t, kSoundDumpParameters>;
// What a record takes from a sound dump: parameters 02 .. 19, 1B and 1D; byte 1 becomes 1. The
// other bytes keep the record's own values.
void TakeSoundDump(SoundPartRecord& record, const SoundDumpParameters& dump);

struct TDeviceState {
  // The start values of a run.
  void Reset() { *this = TDeviceState{}; }

  SoundPartRecord& PartRecord(int part) { return PartRecords.at(static_cast<std::size_t>(part - 1)); }
  const SoundPartRecord& PartRecord(int part) const {
    return PartRecords.at(static_cast<std::size_t>(part - 1));
  }
  SoundPartRecord& CurrentRecord() { return PartRecord(CurrentPart); }

  std::string MidiInName = kNoPort;
  std::string MidiOutName = kNoPort;
  std::vector<std::string> InputDeviceNames;
  std::vector<std::string> OutputDeviceNames;
  std::uint8_t ExpectedReply = kReplyNone;
  std::string ReceivedHex;
  std::string CapabilityFlags = "00";  // flag 1 and flag 2, each "0" or "1"
  std::string RomVersion = "?.???";
  std::array<std::uint8_t, 9> SystemBlock{};
  std::array<std::uint8_t, 14> EffectBlock{};
  std::array<std::vector<std::string>, kPartCount> WaveLists;  // index part - 1
  std::uint8_t CurrentPart = kKick;
  SoundPartRecord SoundWorkCopy{};
  std::array<SoundPartRecord, kPartCount> PartRecords{
      InitialSoundPartRecord(), InitialSoundPartRecord(), InitialSoundPartRecord(),
      InitialSoundPartRecord(), InitialSoundPartRecord()};  // index part - 1; see PartRecord()
  PercSet PercSetTable{};
  std::uint8_t CurNote = 0;
  std::uint8_t ChosenPercSet = 0;
  // The set the last perc set request asked for: a dump of any other set is not taken for it.
  std::uint8_t RequestedPercSet = 0;
  // An identity request went out and its reply has not come: only that reply is taken, so that
  // replies nobody asked for change nothing.
  bool IdentityAsked = false;
};

}  // namespace dazur
