#pragma once
// What a MIDI message says, in the words of the program's own tables: "Snare Level = 100",
// "Anfrage Perc.Set 7", "Sound-Dump Kick (48 Bytes)", "Identitätsantwort, RomVers 1.25". The same
// bytes mean the same whichever way they went; a message the program does not know is named by
// its kind and length.
#include <QString>
#include <cstdint>
#include <span>

namespace dazur::monitor {

QString MessageMeaning(std::span<const std::uint8_t> bytes);

// The bytes as two upper-case hex digits each, blank-separated; at most `shown` bytes, then "…".
QString HexBytes(std::span<const std::uint8_t> bytes, std::size_t shown = SIZE_MAX);

}  // namespace dazur::monitor
