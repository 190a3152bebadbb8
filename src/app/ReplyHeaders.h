#pragma once
// The start of each kind of reply the device sends, and the length of a whole dump. Whoever waits
// for a reply (the incoming message handler, the backup) takes only what carries the header of
// the kind asked for; anything else (noise, another client's SysEx, a dump of another kind, part
// or set) is not the reply.
#include <cstddef>
#include <cstdint>

#include "app/DeviceState.h"

namespace dazur {

// number is the part a sound was asked for or the set a perc set was asked for; the other kinds
// carry no number.
bool CarriesReplyHeader(std::uint8_t kind, std::uint8_t number, const std::uint8_t* bytes, std::size_t count);

// Bytes of a whole dump of that kind, frame included; 0 for a kind without a fixed length.
std::size_t DumpLength(std::uint8_t kind);

// Where the values start in a dump: parameter p of the block asked for sits at kDumpData + p.
inline constexpr std::size_t kDumpData = 8;
// The effects dump starts at parameter 00; the editor's block holds 09 .. 16.
inline constexpr std::size_t kFirstEffectParameter = 0x09;

}  // namespace dazur
