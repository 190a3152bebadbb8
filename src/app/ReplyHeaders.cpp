#include "app/ReplyHeaders.h"

#include "app/SysexProtocol.h"

namespace dazur {
namespace {

bool IsIdentityReply(const std::uint8_t* bytes, std::size_t count) {
  // F0 7E <device number> 06 02 3F 25, reaching byte 13, the last one read.
  return count >= 14 && bytes[0] == 0xF0 && bytes[1] == 0x7E && bytes[2] < 0x80 && bytes[3] == 0x06 &&
         bytes[4] == 0x02 && bytes[5] == sysex::kManufacturer && bytes[6] == sysex::kModel;
}

// F0 3F 00 25 44 section part: the dump header with its address.
bool IsDump(const std::uint8_t* bytes, std::size_t count, std::uint8_t section, std::uint8_t part) {
  return count >= 7 && bytes[0] == sysex::kStart && bytes[1] == sysex::kManufacturer &&
         bytes[2] == sysex::kDeviceNumber && bytes[3] == sysex::kModel && bytes[4] == sysex::kDataSet &&
         bytes[5] == section && bytes[6] == part;
}

}  // namespace

bool CarriesReplyHeader(std::uint8_t kind, std::uint8_t number, const std::uint8_t* bytes, std::size_t count) {
  if (bytes == nullptr) return false;
  switch (kind) {
    case kReplyIdentity:
      return IsIdentityReply(bytes, count);
    case kReplySystem:
      return IsDump(bytes, count, sysex::kSectionSystem, 0x00);
    case kReplyEffects:
      return IsDump(bytes, count, sysex::kSectionSound, 0x00);
    case kReplySound:
      // Only a dump of the part asked for: it is stored into that part.
      return number != 0x00 && IsDump(bytes, count, sysex::kSectionSound, number);
    case kReplyPercSet: {
      // Only the set asked for: it is shown and saved under that set's number. The byte after the
      // section is not looked at.
      const std::uint8_t section = PercSetLetter(number);
      return count >= 7 && section != 0xFF && IsDump(bytes, count, section, bytes[6]);
    }
    default:
      return false;
  }
}

std::size_t DumpLength(std::uint8_t kind) {
  switch (kind) {
    case kReplySystem:
      return 18;
    case kReplyEffects:
      return 32;
    case kReplySound:
      return 48;
    case kReplyPercSet:
      return 153;
    default:
      return 0;
  }
}

}  // namespace dazur
