#pragma once
// Result codes of the MIDI platform layer: 0 is success, every other value names a failure
// whose text the backend supplies. The numbers follow the common multimedia MIDI codes so that
// a code means the same thing whichever backend produced it.
#include <cstdint>
#include <string>

namespace dazur::midi {

using MidiResult = std::uint16_t;

namespace result {
inline constexpr MidiResult Ok = 0;
inline constexpr MidiResult Error = 1;           // unspecified failure
inline constexpr MidiResult BadDeviceId = 2;
inline constexpr MidiResult NotEnabled = 3;
inline constexpr MidiResult Allocated = 4;       // device in use
inline constexpr MidiResult InvalidHandle = 5;
inline constexpr MidiResult NoDriver = 6;
inline constexpr MidiResult NoMemory = 7;
inline constexpr MidiResult InvalidParam = 11;
inline constexpr MidiResult Unprepared = 64;
inline constexpr MidiResult StillPlaying = 65;   // long messages still in flight
inline constexpr MidiResult NotReady = 67;
inline constexpr MidiResult NoDevice = 68;       // the open device or its MIDI system went away
}  // namespace result

// The stock text for a code, or empty when there is none.
std::string StandardResultText(MidiResult code);

// The text a port raises for a failed code: the backend's text, or the fixed fallback.
inline const char* const kNoTextForCode = "Specified error number is out of range";

}  // namespace dazur::midi
